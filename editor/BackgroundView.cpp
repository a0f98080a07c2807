/*
 * Starts the editor and shows its window background alone. BuildControls sets the masks, installs
 * the host's skin look-ups and then registers the background; LayoutPass and DirtyPanels do
 * nothing until that has happened, and the destructor takes the look-ups out again.
 */
#include "editor/BackgroundView.h"

#include "controls/IKorvBGPanel.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "model/InstanceModel.h"

namespace {

constexpr int kStartPageMask = 307; // always, block "ARP / MAIN", chain view, program sequence, step editor

} // namespace

BackgroundView::~BackgroundView() {
    InstallSkin({});
}

void BackgroundView::BuildControls(IGraphics& graphics) {
    graphics.Graphics_SetPageMask(kStartPageMask);
    // As ApplyOperationMode: a mode outside 1..4 is shown as the arpeggiator.
    const int mode = host_.Current().opMode;
    // Mode 3 gives bit 2, so mask 4; modes 0 and 7 both fall back to bit 0, mask 1.
    graphics.Graphics_SetModeMask(1 << (mode >= 1 && mode <= 4 ? mode - 1 : 0));
    InstallSkin(host_.PrepareSkin());
    graphics.Graphics_EnableMouseOver();

    background_ = new IKorvBGPanel(&host_.Plug(), &graphics);
    graphics.RegisterControl(background_);
}

void BackgroundView::LayoutPass() {
    const IGraphics* graphics = host_.Plug().GetGraphics();
    if (!graphics || !background_) return;
    background_->drawRect = {0, 0, graphics->Width() - 1, graphics->Height() - 1};
    background_->targetRect = background_->drawRect;
    background_->Relayout();
}

void BackgroundView::DirtyPanels() {
    if (background_) background_->MarkDirty();
}
