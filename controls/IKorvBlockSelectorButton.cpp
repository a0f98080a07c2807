/*
 * Draws one bar of the block selector and turns a press on it into a selection. A press does not
 * change the button itself: it hands the button's page bit to BlockSelector_Select, and Paint
 * later reads selected, which is set from outside, for both the LED and the caption colour.
 * Relayout works from drawRect, so it has to run again whenever that rectangle changes.
 */
#include "controls/IKorvBlockSelectorButton.h"

#include "controls/ControlDrawing.h"
#include "controls/Hover.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

namespace {

const char* Caption(BlockMask value) {
    switch (value) {
    case kBlockArpMain: return "ARP / MAIN";
    case kBlockSettings: return "SETTINGS";
    case kBlockHwOnly: return "HW-ONLY";
    default: return "???";
    }
}

} // namespace

IKorvBlockSelectorButton::IKorvBlockSelectorButton(IPlugBase* plugIn, IGraphics* graphicsIn,
                                                   IKorvBlockSelector* selector, BlockMask value)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0),
      led_(plugIn, graphicsIn, value, true, kBarFillColor), selector_(selector), value_(value) {}

void IKorvBlockSelectorButton::Relayout() {
    const int a = Scaled(13);
    // The LED is a square centred in the bar's height, and the same margin m is kept at its left:
    // a bar 25 rows high with a 13 pixel LED gives m = 6.
    const int m = (drawRect.bottom - drawRect.top - a) / 2;
    led_.drawRect = {drawRect.left + m, drawRect.top + m, drawRect.left + m + a, drawRect.top + m + a};
    led_.targetRect = led_.drawRect;
    led_.Relayout();
}

void IKorvBlockSelectorButton::MouseDown(int, int, IMouseMods*) {
    BlockSelector_Select(selector_, value_, true);
}

void IKorvBlockSelectorButton::MouseEnter(int, int, IMouseMods*) {
    if (ChangeHover(hovered_, true)) MarkDirty();
}

void IKorvBlockSelectorButton::MouseLeave() {
    if (ChangeHover(hovered_, false)) MarkDirty();
}

bool IKorvBlockSelectorButton::Paint(IGraphics* target) {
    if (!visible) return true;
    const GuiScaleState& gui = GuiScale();
    const IRECT& r = drawRect;
    const IArgb fill = SkinColour(kBarFillColor);
    target->FillBoxWithBorder(SkinColour(kBarOutlineColor), &fill, SkinColour(kGuiLeftPanelColor), r,
                              gui.outlineWidth, SkinRadiusPixels(kBarRound));
    const int h = r.bottom - r.top;
    ITextStyle style =
        ControlTextStyle(kFaceBold, gui.titleSize,
                         SkinColour(hovered_ || selected ? kBarLabelFontColorSel : kBarLabelFontColorNrm), 0);
    // Both ends give up the bar's height h, the left one to clear the LED, so the caption has
    // equal margins.
    IRECT textRect{r.left + h, InkCentredTop(r.top, r.bottom, gui.titleInk), r.right - h, r.bottom - 1};
    target->DrawTextInRect(&style, Caption(value_), &textRect, false);
    // The LED follows selected only here, so a change of selected shows at the button's next
    // paint.
    led_.lit = selected;
    led_.Paint(target);
    return true;
}
