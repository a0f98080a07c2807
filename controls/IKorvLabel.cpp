/*
 * Paints one line of text over an optional panel fill and turns presses, drags and wheel turns
 * into calls of the parameter callbacks. Label_SetText drops the measured width, the next Paint
 * measures again, and the width painted before is kept so that a shorter text still erases a
 * longer one. A left press stores the starting value and row that later drags count from, so a
 * drag relies on the press before it. Parameter numbers of 0 and below take no input.
 */
#include "controls/IKorvLabel.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IKorvLabel::IKorvLabel(IPlugBase* plugIn, IGraphics* graphicsIn, int paramIdx, int style, int pageMaskIn,
                       int modeMaskIn, int align, int verticalCentring, int panelIdIn, SetParamFunc setParam,
                       GetParamFunc getParam, RightClickFunc rightClick)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, paramIdx, 1, 0), style_(style), align_(align),
      verticalCentring_(verticalCentring), setParam_(std::move(setParam)), getParam_(std::move(getParam)),
      rightClick_(std::move(rightClick)) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panelIdIn;
}

ITextStyle IKorvLabel::StyleForPaint() const {
    const GuiScaleState& gui = GuiScale();
    const int align = align_ == kLabelLeft ? 0 : align_ == kLabelRight ? 2 : 1;
    auto lit = [this](int normal, int highlighted) { return SkinColour(highlight ? highlighted : normal); };
    ITextStyle style;
    switch (style_) {
    case kLabelMedium:
    case kLabelUnderlined:
        style = ControlTextStyle(kFaceMedium, gui.baseSize, lit(kBoxLabelFontColorNrm, kBoxLabelFontColorSel),
                                 align);
        break;
    case kLabelInfo:
        style = ControlTextStyle(kFaceRegular, Scaled(13), SkinColour(kGuiInfoPanelFontColor), align);
        break;
    case kLabelSemiBold:
        style = ControlTextStyle(kFaceSemiBold, Scaled(12), lit(kBoxLabelFontColorNrm, kBoxLabelFontColorSel),
                                 align);
        break;
    case kLabelTiny:
        style = ControlTextStyle(kFaceMedium, gui.tinySize, lit(kBoxLabelFontColorNrm, kBoxLabelFontColorSel),
                                 align);
        break;
    case kLabelTitle:
        style = ControlTextStyle(kFaceBold, gui.titleSize, lit(kBarLabelFontColorNrm, kBarLabelFontColorSel),
                                 align);
        break;
    // A style number outside the six uses the control's own text style; the cached font is dropped
    // so that the copy does not carry over the original's.
    default:
        style = textStyle;
        style.align = align;
        style.cachedFont = nullptr;
        break;
    }
    // Done last, so that it greys whichever colour the style picked above.
    if (greyed) style.color = GreyedColour(style.color, SkinColour(panelId));
    return style;
}

bool IKorvLabel::Paint(IGraphics* target) {
    if (!visible) return true;
    ITextStyle style = StyleForPaint();
    IRECT textRect = drawRect;
    textRect.right += 1;
    textRect.top -= textRaise;
    // Measured before the fill, so that the first paint of a new text already covers the old one.
    if (measuredWidth_ == 0 && text_[0] != '\0') {
        IRECT extent = textRect;
        target->MeasureText(&style, text_, &extent);
        measuredWidth_ = extent.right - extent.left + 2;
    }
    if (panelId > 0) {
        const uint32_t fill = SkinColour(panelId).Pixel();
        // If the last text was 60 wide and the new one is 35, the fill still covers 61 columns, so
        // the tail of the old text goes too.
        if (style_ == kLabelMedium && align_ == kLabelLeft) {
            // Only under the text, as far as the wider of this text and the one drawn before.
            const int width = std::max(measuredWidth_, paintedWidth_);
            if (width > 0)
                KitFillRect(target->BackBuffer(), drawRect.left, drawRect.top, width + 1,
                            drawRect.DrawHeight(), fill, 1.0f, kKitCopyAlpha);
        } else {
            KitFillRect(target->BackBuffer(), drawRect.left, drawRect.top, drawRect.DrawWidth(),
                        drawRect.DrawHeight(), fill, 1.0f, kKitCopyAlpha);
        }
    }
    // Set before the return for an empty text: the fill above has just erased the old text, so the
    // next paint need not cover it again.
    paintedWidth_ = measuredWidth_;
    if (text_[0] == '\0') return true;

    if (verticalCentring_ == 1) {
        IRECT extent = textRect;
        target->MeasureText(&style, text_, &extent);
        const int height = extent.bottom - extent.top;
        // Replaces the raised top, so textRaise does not shift a label centred this way. Only 0.9
        // of the measured height counts: a text 10 high in a span of 20 starts int((20 - 9) * 0.5)
        // = 5 rows down.
        textRect.top = drawRect.top + int(((drawRect.bottom - drawRect.top) - 0.9 * height) * 0.5);
    }
    target->DrawTextInRect(&style, text_, &textRect, false);
    if (style_ == kLabelUnderlined)
        KitLine(target->BackBuffer(), drawRect.left, drawRect.bottom, drawRect.right, drawRect.bottom,
                SkinColour(kEditBoxUnderlineColor).Pixel(), 1.0f, kKitCopyAlpha, false);
    return true;
}

void IKorvLabel::MouseDown(int, int y, IMouseMods* mods) {
    const int param = binding.paramIdx;
    if (param <= 0 || mods == nullptr) return;
    if (mods->left) {
        if (setParam_) {
            setParam_(param, subIndex, clickValue_);
            // A drag that follows moves on from the clicked value.
            dragStartValue_ = lastDragValue_ = clickValue_;
            dragStartY_ = y;
        } else if (getParam_) {
            // Without a setter the press changes nothing, and the drag state starts from the
            // parameter's present value.
            dragStartValue_ = lastDragValue_ = getParam_(param, subIndex, nullptr, nullptr);
            dragStartY_ = y;
        }
    } else if (rightClick_) {
        IRECT rect = drawRect;
        rightClick_(&rect, param);
    }
}

void IKorvLabel::MouseDrag(int, int y, int, int, IMouseMods* mods) {
    const int param = binding.paramIdx;
    if (param <= 0 || mods == nullptr || !mods->left || !getParam_) return;
    int range = 0;
    getParam_(param, subIndex, nullptr, &range);
    // Rows moved upwards count as positive, and the square root lets wide ranges move faster,
    // though less than in proportion. With range 100 and scale 1, a drag of 50 rows up gives 10 *
    // (20 * 50 * 0.07) / 100 = 7. A negative range is taken as 0, which keeps the root defined and
    // the value still.
    const double amount =
        std::sqrt(double(std::max(range, 0))) * (20.0 / GuiScale().scale * (dragStartY_ - y) * 0.07) / 100.0;
    const int value = dragStartValue_ + int(amount + 0.5);
    // Most pointer moves round to the same value; the setter is called only when the result
    // differs from the last one.
    if (value == lastDragValue_) return;
    if (setParam_) setParam_(param, subIndex, value);
    lastDragValue_ = value;
}

void IKorvLabel::MouseWheel(int, int, IMouseMods*, int delta) {
    const int param = binding.paramIdx;
    if (param <= 0 || !getParam_ || delta == 0) return;
    // Read afresh at each turn, so the wheel adds to the present value and not to one remembered
    // from a press or drag.
    const int value = getParam_(param, subIndex, nullptr, nullptr);
    if (setParam_) setParam_(param, subIndex, value + delta);
}

// Both widths are in pixels of the old layout; 0 makes the next paint measure the text again.
void IKorvLabel::Relayout() {
    measuredWidth_ = 0;
    paintedWidth_ = 0;
}

void Label_SetText(IKorvLabel* label, const char* text) {
    if (label == nullptr) return;
    if (text == nullptr) text = "";
    // One byte of the buffer is kept for the terminator. A longer text is cut before the
    // comparison, so two texts that differ only after the 255th character count as equal.
    const size_t length = BoundedLength(text, IKorvLabel::kTextSize - 1);
    if (std::strlen(label->text_) == length && std::memcmp(label->text_, text, length) == 0) return;
    std::memcpy(label->text_, text, length);
    label->text_[length] = '\0';
    // paintedWidth_ is left alone here, because the next paint needs it to erase the old text.
    label->measuredWidth_ = 0;
    label->MarkDirty();
}

void Label_SetClickValue(IKorvLabel* label, int value) {
    if (label != nullptr) label->clickValue_ = value;
}
