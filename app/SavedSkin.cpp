#include "app/SavedSkin.h"

#include "app/AppSettings.h"
#include "app/SkinTable.h"
#include "model/GlobalState.h"

void SelectSavedSkin(SkinTable& skins) {
    if (!skins.IsListed()) {
        skins.ListSkins();
        int32_t& saved = GuiSettingsBlock().skinIndex;
        if (saved >= 0 && saved < skins.GetSkinCount()) {
            skins.SelectSkin(saved);
        } else {
            skins.SelectSkin(0);
            saved = 0;
            Settings().WriteSettingsIni();
        }
    }
    SetSkinCount(skins.GetSkinCount());
    // The table keeps each name whole, so a name's characters end in a NUL; a skin that is not
    // listed has none.
    SetSkinNameSource([&skins](int skin) -> const char* { return skins.GetSkinName(skin).data(); });
}
