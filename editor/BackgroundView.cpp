#include "app/BackgroundView.h"

#include "app/AppSettings.h"
#include "app/Korvel.h"
#include "app/SkinTable.h"
#include "controls/IKorvBGPanel.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "model/GlobalState.h"

namespace {

constexpr int kStartPageMask = 307; // always, block "ARP / MAIN", chain view, program sequence, step editor

} // namespace

void SelectSavedSkin(SkinTable& skins) {
    if (skins.IsListed()) return;
    skins.ListSkins();
    const int count = skins.GetSkinCount();
    int32_t& saved = GuiSettingsBlock().skinIndex;
    if (saved < count) {
        skins.SelectSkin(saved);
    } else {
        skins.SelectSkin(0);
        saved = 0;
        Settings().WriteSettingsIni();
    }
    SetSkinCount(count);
}

BackgroundView::~BackgroundView() {
    InstallSkin({});
}

void BackgroundView::BuildControls(IGraphics& graphics) {
    graphics.Graphics_SetPageMask(kStartPageMask);
    // As ApplyOperationMode: a mode outside 1..4 is shown as the arpeggiator.
    const int mode = plug_.Current().opMode;
    graphics.Graphics_SetModeMask(1 << (mode >= 1 && mode <= 4 ? mode - 1 : 0));
    if (SkinTable* skins = GuiSkins()) SelectSavedSkin(*skins);
    InstallSkin({.colour =
                     [](int slot) {
                         const SkinTable* skins = GuiSkins();
                         return skins ? skins->GetColour(slot) : SkinTable::kUnset;
                     },
                 .flag =
                     [](int slot) {
                         const SkinTable* skins = GuiSkins();
                         return skins ? skins->GetFlag(slot) : int16_t{0};
                     },
                 .radius =
                     [](int slot) {
                         const SkinTable* skins = GuiSkins();
                         return skins ? skins->GetRadius(slot) : 0.0f;
                     }});
    graphics.Graphics_EnableMouseOver();

    background_ = new IKorvBGPanel(&plug_, &graphics);
    graphics.RegisterControl(background_);
}

void BackgroundView::LayoutPass() {
    const IGraphics* graphics = plug_.GetGraphics();
    if (!graphics || !background_) return;
    background_->drawRect = {0, 0, graphics->Width() - 1, graphics->Height() - 1};
    background_->targetRect = background_->drawRect;
    background_->Relayout();
}

void BackgroundView::DirtyPanels() {
    if (background_) background_->MarkDirty();
}
