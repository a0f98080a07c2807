/*
 * Empties a menu context for reuse, clearing the item kinds along with their count and the value
 * rule.
 */
#include "app/ParamMenuContext.h"

void ParamMenuContext::Clear() {
    param = 0;
    instance = 0;
    def = ParamInfo_t{};
    PopupMenu_Init(top);
    PopupMenu_InitElement(submenus, kSubmenuCount);
    submenusUsed = 0;
    keyLearn = 0;
    firstNoteSubmenu = 0;
    valueOffset = 0;
    for (int& kind : kinds) kind = 0;
    kindCount = 0;
    rule = ValueMenuRule::None;
}
