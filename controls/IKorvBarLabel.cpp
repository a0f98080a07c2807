/*
 * Builds a lane's title from two parts that it lays out and paints itself, an LED and a caption.
 * Pointer events end in one of two places: a press calls the parameter setter with the lane
 * number, and enter or leave goes through SetHover to the caption's highlight. Relayout derives
 * both parts' rectangles from drawRect.
 */
#include "controls/IKorvBarLabel.h"

#include "controls/ControlDrawing.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLabel.h"
#include "controls/PageBits.h"
#include "controls/SkinSlots.h"
#include "model/ParamNames.h"

#include <utility>

namespace {

constexpr int kAllModes = 15;

} // namespace

// The setter is copied into setParam_ before being moved into the caption. This relies on
// setParam_ being declared ahead of caption_, since members initialise in declaration order.
IKorvBarLabel::IKorvBarLabel(IPlugBase* plugIn, IGraphics* graphicsIn, int lane, SetParamFunc setParam,
                             GetParamFunc getParam)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, kParamSelectedLane, 1, 0), lane_(lane),
      setParam_(setParam),
      led_(std::make_unique<IKorvLED>(plugIn, graphicsIn, kPageStepEditor, true, kBarFillColor)),
      caption_(std::make_unique<IKorvLabel>(plugIn, graphicsIn, kParamSelectedLane, kLabelTitle,
                                            kPageStepEditor, kAllModes, kLabelLeft, 0, kBarFillColor,
                                            std::move(setParam), std::move(getParam))) {
    pageMask = kPageStepEditor;
    Label_SetClickValue(caption_.get(), lane);
}

// Defined here because unique_ptr needs the complete LED and label types to delete them.
IKorvBarLabel::~IKorvBarLabel() = default;

void IKorvBarLabel::MouseDown(int, int, IMouseMods*) {
    if (owner != nullptr) setParam_(kParamSelectedLane, -1, lane_);
}

void IKorvBarLabel::SetHover(bool on) {
    if (hover_ == on) return;
    hover_ = on;
    // A caption already in the wanted state needs no repaint.
    if (caption_->highlight == on) return;
    caption_->Control_SetHighlight(on);
    MarkDirty();
}

void IKorvBarLabel::MouseEnter(int, int, IMouseMods*) {
    SetHover(true);
}

void IKorvBarLabel::MouseLeave() {
    SetHover(false);
}

bool IKorvBarLabel::Paint(IGraphics* target) {
    led_->Paint(target);
    caption_->Paint(target);
    return true;
}

void IKorvBarLabel::Relayout() {
    const GuiScaleState& gui = GuiScale();
    const int l = drawRect.left, t = drawRect.top, r = drawRect.right, b = drawRect.bottom;
    caption_->drawRect = caption_->targetRect = {l + (b - t) + Scaled(2), InkCentredTop(t, b, gui.titleInk),
                                                 r, b - gui.outlineWidth};
    caption_->Relayout();
    // With a height of 21 and a side of 13 the inset is 4, so the LED spans l + 4 to l + 17.
    const int side = Scaled(13), inset = (b - t - side) / 2;
    led_->drawRect = led_->targetRect = {l + inset, t + inset, l + inset + side, t + inset + side};
    led_->Relayout();
}
