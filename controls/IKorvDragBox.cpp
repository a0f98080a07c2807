/*
 * Shows a parameter's value as text and changes it by dragging or by the wheel, through the
 * callbacks alone. A press or StartDrag records the starting value and row, and each later move
 * computes the value afresh from those two, so rounding does not build up over a long drag. The
 * callbacks are called without a test for emptiness, so they have to be set before the box is
 * painted or gets the mouse.
 */
#include "controls/IKorvDragBox.h"

#include "controls/ControlDrawing.h"
#include "controls/GuiMetrics.h"
#include "controls/Hover.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The value steps a drag of `rows` pixels upward is worth at scale s for a parameter of `range`
// values: sqrt(range) × (20 / s) × rows × 0.07 / 100, in single precision, rounded half up
// toward zero. A downward drag thus drops the value only after one and a half steps' worth.
int DragSteps(int range, float s, int rows) {
    // With 100 values at scale 1, ten rows are worth 10 * 20 * 10 * 0.07 / 100 = 1.4 steps. Upward
    // that gives int(1.9) = 1, downward int(-0.9) = 0; the first step down comes at 11 rows. The
    // two limits keep a negative range out of the root and a tiny scale out of the divisor.
    const float amount = std::sqrt(float(std::max(range, 0))) * (20.0f / std::max(s, kMinGuiScale)) *
                         float(rows) * 0.07f / 100.0f;
    return int(std::trunc(double(amount) + 0.5));
}

} // namespace

IKorvDragBox::IKorvDragBox(IPlugBase* plugIn, IGraphics* graphicsIn, int paramIdx, int count, int stride,
                           int panel, int pageMaskIn, int modeMaskIn, DragBoxCallbacks callbacksIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, paramIdx, count, stride),
      callbacks(std::move(callbacksIn)) {
    panelId = panel;
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    clickableWhenGreyed = true;
}

void IKorvDragBox::Repaint() {
    if (owner == nullptr) MarkDirty();
}

void IKorvDragBox::StartDrag(int y) {
    // lastValue starts equal to the start value, so a move too short for a step writes nothing.
    dragStartValue = lastValue = callbacks.getParam(binding.paramIdx, subIndex, nullptr, nullptr);
    dragStartY = y;
    dragging = true;
}

void IKorvDragBox::MouseDown(int, int y, IMouseMods* mods) {
    // The constructor lets a greyed box receive the mouse, so the handlers have to turn it away
    // themselves.
    if (greyed) return;
    if (mods->left) {
        StartDrag(y);
        Repaint();
        callbacks.leftClick(&targetRect, binding.paramIdx);
    } else if (mods->right) {
        callbacks.rightClick(&targetRect, binding.paramIdx);
    }
}

void IKorvDragBox::MouseUp(int, int, IMouseMods*) {
    // There is no test for greyed here: a box greyed in the middle of a drag still has to end it.
    dragging = false;
    Repaint();
}

void IKorvDragBox::MouseDrag(int, int y, int, int, IMouseMods* mods) {
    if (greyed || !mods->left) return;
    int range = 0;
    callbacks.getParam(binding.paramIdx, subIndex, nullptr, &range);
    // Rows count downward, so moving up makes the difference positive and raises the value. The
    // result is not limited to the range here; setParam receives it as computed.
    const int value = dragStartValue + DragSteps(range, GuiScale().scale, dragStartY - y);
    if (value != lastValue) {
        callbacks.setParam(binding.paramIdx, subIndex, value);
        callbacks.leftClick(&targetRect, binding.paramIdx);
    }
    // This is the value asked for, not the one stored, so setParam is called again only when the
    // drag reaches another step.
    lastValue = value;
}

void IKorvDragBox::MouseWheel(int, int, IMouseMods*, int delta) {
    if (greyed) return;
    const int value = callbacks.getParam(binding.paramIdx, subIndex, nullptr, nullptr);
    if (delta != 0) callbacks.setParam(binding.paramIdx, subIndex, value + delta);
}

void IKorvDragBox::MouseEnter(int, int, IMouseMods*) {
    if (!greyed && ChangeHover(hover, true)) Repaint();
}

void IKorvDragBox::MouseLeave() {
    // Unlike entering, leaving ignores greyed, so a box greyed under the pointer still loses its
    // highlight.
    if (ChangeHover(hover, false)) Repaint();
}

bool IKorvDragBox::Paint(IGraphics* target) {
    if (!visible) return true;
    bool isDefault = false;
    callbacks.getParam(binding.paramIdx, subIndex, &isDefault, nullptr);
    const IArgb panel = SkinColour(panelId);
    IArgb line = SkinColour(hover ? kBoxLineColorSel : kBoxLineColorNrm);
    IArgb fill = SkinColour(hover ? kBoxFillColorSel : kBoxFillColorNrm);
    // Hovering takes precedence over the colour that marks a default value.
    IArgb text = SkinColour(hover ? kBoxFontColorSel : isDefault ? kBoxFontColorDef : kBoxFontColorNrm);
    if (greyed) {
        line = GreyedColour(line, panel);
        fill = GreyedColour(fill, panel);
        text = GreyedColour(text, panel);
    }
    // Selection comes after greying, so its frame keeps the full colour even on a greyed box. With
    // kSelFrameStyle set, the fill and text colours also change places.
    if (selected) {
        line = SkinColour(kBoxSelFrameColor);
        if (SkinFlag(kSelFrameStyle) != 0) std::swap(fill, text);
    }
    const GuiScaleState& gui = GuiScale();
    if (cornerRadius > 0.0f)
        target->FillBoxWithBorder(line, &fill, panel, drawRect, gui.outlineWidth, cornerRadius * gui.scale);
    else
        target->FillBoxWithPixelFrame(line, fill, drawRect, gui.outlineWidth);

    char valueText[kParamTextSize] = {};
    callbacks.paramText(binding.paramIdx, subIndex, valueText);
    // The last byte is forced to zero, so the text ends inside the buffer whatever paramText
    // wrote. An empty text leaves just the box.
    valueText[kParamTextSize - 1] = '\0';
    if (valueText[0] == '\0') return true;
    ITextStyle style = ControlTextStyle(kFaceSemiBold, gui.valueSize, text, 1);
    IRECT textRect{drawRect.left + 1, InkCentredTop(drawRect.top, drawRect.bottom, gui.valueInk),
                   drawRect.right, drawRect.bottom - 1};
    target->DrawTextInRect(&style, valueText, &textRect, false);
    return true;
}
