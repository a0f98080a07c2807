#pragma once
// The menus the editor's controls open. The menu code of the editor gives each hook its menu;
// a hook left empty opens nothing.

#include "framework/ControlTypes.h"

#include <functional>

struct EditorMenuHooks {
    // The menu of a parameter (chain, variation, page, meta-chain, program chooser or the value
    // menu) for an instance, -1 the current one.
    std::function<void(int instance, IRECT* rect, int param)> showParamPopupMenu;
    // Solo, mute and un-mute of drum lane `param`'s "Active" parameter.
    std::function<void(IRECT* rect, int param)> showDrumLaneSoloMenu;
    // The program menu (load, save and the edit commands of the current program).
    std::function<void(IRECT* rect)> showProgramMenu;
    // The chain name's menu.
    std::function<void(IRECT* rect)> showChainNameMenu;
    // Solo on or off for an instance.
    std::function<void(IRECT* rect, int instance)> showInstanceSoloMenu;
    // The step lane's menu at a point of the matrix editor, with the value found there.
    std::function<void(IRECT* rect, int param, bool velocityArea, int value)> showStepLaneMenu;
    // The program chooser under the chooser button.
    std::function<void(IRECT* rect, int param)> showProgramChooser;
    // The main menu, and the send and receive menus of the unit link.
    std::function<void(IRECT* rect)> showMainMenu;
    std::function<void(IRECT* rect)> showSendMenu;
    std::function<void(IRECT* rect)> showReceiveMenu;
};
