/*
 * Draws a box with its mark and caption, and flips the bound parameter on a left press. The
 * control keeps no checked state of its own: Paint and MouseDown both ask getParam_, so the box
 * cannot disagree with the stored value once painted. A toggle goes out through setParam_ and does
 * not mark the control dirty here, so the repaint has to come from whoever handles the change.
 */
#include "controls/IKorvCheckBox.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/Hover.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

IKorvCheckBox::IKorvCheckBox(IPlugBase* plugIn, IGraphics* graphicsIn, int paramIdx, int count, int stride,
                             const char* caption, int pageMaskIn, int modeMaskIn, int panelIdIn,
                             SetParamFunc setParam, GetParamFunc getParam, RightClickFunc rightClick)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, paramIdx, count, stride),
      setParam_(std::move(setParam)), getParam_(std::move(getParam)), rightClick_(std::move(rightClick)) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panelIdIn;
    CopyBounded(caption_, sizeof caption_, caption);
}

bool IKorvCheckBox::Paint(IGraphics* target) {
    if (!visible) return true;
    const GuiScaleState& gui = GuiScale();
    const IRECT& r = drawRect;
    const IArgb panel = panelId != 0 ? SkinColour(panelId) : IArgb{255, 0, 0, 0};
    if (panelId != 0)
        KitFillRect(target->BackBuffer(), r.left, r.top, r.DrawWidth(), r.DrawHeight(), panel.Pixel(), 1.0f,
                    kKitCopyAlpha);

    // The box, full height, int(13 s) wide.
    const IRECT box{r.left, r.top, r.left + Scaled(13) - 1, r.bottom};
    // The frame's colour is used for the caption too, so hovering changes both, while the mark
    // inside keeps its normal colour.
    const IArgb frame = SkinColour(hover_ ? kBoxLabelFontColorSel : kBoxLabelFontColorNrm);
    const float radius = SkinRadiusPixels(kCheckBoxRound);
    const int n = gui.outlineWidth;
    if (radius > 0.0f)
        target->FillBoxWithBorder(frame, nullptr, panel, box, n, radius);
    else
        target->DrawPixelFrame(frame, box, n);

    // Any value but 0 shows as checked, and a missing getter shows an empty box.
    if (getParam_ && getParam_(binding.paramIdx, subIndex, nullptr, nullptr) != 0) {
        // The mark is inset by two outline widths, one for the frame and one for a gap. With n = 1
        // and a box from column 10 to 22, it runs from 12 to 20.
        const int o = 2 * n;
        const IRECT mark{box.left + o, box.top + o, box.right - o, box.bottom - o};
        const IArgb ink = SkinColour(kBoxLabelFontColorNrm);
        // The mark's corners are one outline width tighter than the box's. When that leaves no
        // radius the mark is a plain rectangle, skipped if the inset has used up all its area.
        if (radius - float(n) > 0.0f)
            target->FillBoxWithBorder(ink, &ink, panel, mark, n, radius - float(n));
        else if (mark.DrawWidth() > 0 && mark.DrawHeight() > 0)
            KitFillRect(target->BackBuffer(), mark.left, mark.top, mark.DrawWidth(), mark.DrawHeight(),
                        ink.Pixel(), 1.0f, kKitCopyAlpha);
    }

    ITextStyle style = ControlTextStyle(kFaceMedium, gui.valueSize, frame, 0);
    IRECT rect{box.right + Scaled(5), InkCentredTop(r.top, r.bottom, gui.baseInkSmallLetters), r.right,
               r.bottom};
    target->DrawTextInRect(&style, caption_, &rect, false);
    return true;
}

void IKorvCheckBox::MouseDown(int, int, IMouseMods* mods) {
    if (mods == nullptr) return;
    if (mods->left) {
        if (!getParam_ || !setParam_) return;
        const int value = getParam_(binding.paramIdx, subIndex, nullptr, nullptr);
        // 1 - value swaps 0 and 1 only; a stored 3 would become -2, so the bound parameter must be
        // two-valued.
        setParam_(binding.paramIdx, subIndex, 1 - value);
    } else if (rightClick_) {
        // Any press without the left button gets here, and the callback is given a copy of the
        // rectangle.
        IRECT rect = drawRect;
        rightClick_(&rect, binding.paramIdx);
    }
}

void IKorvCheckBox::MouseEnter(int, int, IMouseMods*) {
    if (ChangeHover(hover_, true)) MarkDirty();
}

void IKorvCheckBox::MouseLeave() {
    if (ChangeHover(hover_, false)) MarkDirty();
}
