/*
 * Lays out a row of three block buttons and keeps their selected state in step with a block mask.
 * The constructor creates the buttons and registers each with the graphics as a control of its
 * own, so Paint here draws nothing. BlockSelector_Select updates the buttons, then reports the
 * mask through the change callback.
 */
#include "controls/IKorvBlockSelector.h"

#include "controls/ControlDrawing.h"
#include "controls/IKorvBlockSelectorButton.h"
#include "framework/IGraphics.h"

namespace {

// Indexed in step with buttons_, left to right.
constexpr BlockMask kButtonValues[] = {kBlockArpMain, kBlockSettings, kBlockHwOnly};

} // namespace

IKorvBlockSelector::IKorvBlockSelector(IPlugBase* plugIn, IGraphics* graphicsIn, BlockChangeFunc change)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), change_(std::move(change)) {
    takesMouse = false;
    for (size_t k = 0; k < buttons_.size(); ++k) {
        buttons_[k] = new IKorvBlockSelectorButton(plugIn, graphicsIn, this, kButtonValues[k]);
        graphicsIn->RegisterControl(buttons_[k]);
    }
}

IKorvBlockSelectorButton* IKorvBlockSelector::Button(int k) const {
    return k >= 0 && k < int(buttons_.size()) ? buttons_[size_t(k)] : nullptr;
}

bool IKorvBlockSelector::Paint(IGraphics*) {
    return true;
}

void IKorvBlockSelector::Relayout() {
    const IRECT& r = drawRect;
    gap_ = Scaled(10);
    // Right edges count as inclusive here: from 0 to 319 with a gap of 10, each button is 100
    // wide, at 0-99, 110-209 and 220-319. A division remainder widens the second gap.
    buttonWidth_ = (r.right - r.left + 1 - 2 * gap_) / 3;
    const int b = buttonWidth_, e = gap_;
    const IRECT rects[] = {{r.left, r.top, r.left + b - 1, r.bottom},
                           {r.left + b + e, r.top, r.left + 2 * b + e - 1, r.bottom},
                           {r.right - b + 1, r.top, r.right, r.bottom}};
    for (size_t k = 0; k < buttons_.size(); ++k) {
        buttons_[k]->drawRect = rects[k];
        buttons_[k]->targetRect = rects[k];
        buttons_[k]->Relayout();
    }
}

void BlockSelector_Select(IKorvBlockSelector* selector, BlockMask mask, bool redraw) {
    if (selector == nullptr) return;
    // A mask without block bits leaves buttons and callback alone but is still stored.
    if ((mask & kBlockBits) != 0) {
        for (IKorvBlockSelectorButton* button : selector->buttons_) {
            const bool selected = (mask & button->Value()) != 0;
            if (button->selected == selected) continue;
            button->selected = selected;
            button->MarkDirty();
        }
        // Called even if no button changed, and before currentMask_ takes the new mask.
        if (selector->change_) selector->change_(mask, kBlockBits, redraw);
    }
    selector->currentMask_ = mask;
}
