#include "app/SavedSkin.h"

#include "app/AppSettings.h"
#include "app/SkinTable.h"
#include "model/GlobalState.h"

void SelectSavedSkin(SkinTable& skins) {
    if (skins.IsListed()) return;
    skins.ListSkins();
    const int count = skins.GetSkinCount();
    int32_t& saved = GuiSettingsBlock().skinIndex;
    if (saved >= 0 && saved < count) {
        skins.SelectSkin(saved);
    } else {
        skins.SelectSkin(0);
        saved = 0;
        Settings().WriteSettingsIni();
    }
    SetSkinCount(count);
}
