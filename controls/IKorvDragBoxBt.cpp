/*
 * Lays out, paints and drives a caption, a storage mark and a value box as one control. Relayout
 * sets the rectangles used for painting, while the mouse handlers sort a position by drawRect and
 * the current scale into caption line, end zone or middle. A press in a zone goes to the parameter
 * callbacks held by the inner box; the middle is passed on to that box itself. captured_ and
 * pressInBox_ carry a drag from one mouse event to the next, and the release clears both.
 */
#include "controls/IKorvDragBoxBt.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <utility>

// Sections: construction and layout; mouse; end zones.

namespace {

// The gap between a zone and the box in the old style.
int ZoneGap() {
    return GuiScale().scale >= 1.5f ? 2 : 1;
}

void FillTriangle(IGraphics* target, int x0, int y0, int x1, int y1, int x2, int y2, IArgb colour) {
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    KitFillTriangle(target->BackBuffer(), xs, ys, colour.Pixel(), 1.0f, kKitCopyAlpha);
}

} // namespace

// ---- Construction and layout

IKorvDragBoxBt::IKorvDragBoxBt(IPlugBase* plugIn, IGraphics* graphicsIn, int paramIdx, int count, int stride,
                               int noStepZones, const char* caption, int pageMaskIn, int modeMaskIn,
                               int panel, int storageClass, DragBoxCallbacks callbacks)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, paramIdx, count, stride), noStepZones_(noStepZones),
      box_(std::make_unique<IKorvDragBox>(plugIn, graphicsIn, paramIdx, count, stride, panel, pageMaskIn,
                                          modeMaskIn, std::move(callbacks))),
      caption_(std::make_unique<IKorvLabel>(plugIn, graphicsIn, 0, kLabelMedium, pageMaskIn, modeMaskIn,
                                            kLabelLeft, 0, panel)),
      mark_(std::make_unique<IKorvDragBoxMark>(plugIn, graphicsIn, pageMaskIn, modeMaskIn, panel)) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panel;
    box_->owner = this;
    box_->mark = mark_.get();
    Label_SetText(caption_.get(), caption);
    mark_->storageClass = uint8_t(storageClass);
}

void IKorvDragBoxBt::Relayout() {
    const GuiScaleState& gui = GuiScale();
    const int l = drawRect.left, r = drawRect.right, b = drawRect.bottom;
    const int h = gui.boxHeight, z = gui.zoneWidth, g = ZoneGap(), w = gui.outlineWidth;
    const bool oldStyle = SkinFlag(kNewStyle) == 0;
    leftZone_ = rightZone_ = IRECT{};
    box_->cornerRadius = SkinRadius(kBoxRound);

    // Both ends of a rectangle are inclusive: with bottom 100 and a box height of 20 the box takes
    // rows 81 to 100. In the old style with zones it is inset so that g columns stay free beside
    // each zone; otherwise it spans the full width and the new style's zones lie on top of it.
    const IRECT boxRect =
        noStepZones_ == 0 && oldStyle ? IRECT{l + g + z, b + 1 - h, r - g - z, b} : IRECT{l, b + 1 - h, r, b};
    box_->drawRect = box_->targetRect = boxRect;
    box_->Relayout();
    if (noStepZones_ == 0) {
        leftZone_ = {l, b + 1 - h, l + z - 1, b};
        rightZone_ = {r - z + 1, b + 1 - h, r, b};
    }
    // The mark is a square at the right edge, two outline widths above the box: bottom 100, box
    // height 20, outline 1 and mark size 6 give rows 73 to 78.
    const int markBottom = b - 2 * w - h;
    mark_->drawRect =
        mark_->targetRect = {r - gui.markSize + 1, markBottom - gui.markSize + 1, r, markBottom};
    mark_->Relayout();
    const int captionBottom = b - h - w + 1;
    caption_->drawRect =
        caption_->targetRect = {l, captionBottom - (gui.baseInk.height + gui.baseInk.top), r, captionBottom};
    caption_->Relayout();
}

bool IKorvDragBoxBt::Paint(IGraphics* target) {
    box_->Paint(target);
    caption_->Paint(target);
    mark_->Paint(target);
    // The zones come last because in the new style they lie inside the box's rectangle, and the
    // box would cover their arrows.
    PaintZones(target);
    return true;
}

void IKorvDragBoxBt::SetGreyed(bool greyedIn) {
    IControl::SetGreyed(greyedIn);
    box_->SetGreyed(greyedIn);
    caption_->SetGreyed(greyedIn);
}

void IKorvDragBoxBt::DragBoxBt_LinkPair(const IKorvDragBoxBt* first) {
    if (first == nullptr) return;
    box_->owner = this;
    // The pointer is borrowed from the first composite, which must stay alive while this box can
    // use it. This composite's own mark_ is still laid out and painted.
    box_->mark = first->box_->mark;
}

// ---- Mouse

bool IKorvDragBoxBt::OnCaptionLine(int y) const {
    // With bottom 100 and a box height of 20, row 80 is still the caption line and row 81 is the
    // box.
    return y <= drawRect.bottom - GuiScale().boxHeight;
}

bool IKorvDragBoxBt::InMiddle(int x) const {
    // For a control from column 10 to 109 with zones 12 wide, the middle is columns 22 to 97,
    // which takes in the old style's gaps. With noStepZones 1 it is the full width.
    const int z = noStepZones_ == 1 ? 0 : GuiScale().zoneWidth;
    return x >= drawRect.left + z && x <= drawRect.right - (noStepZones_ != 0 ? 0 : z);
}

void IKorvDragBoxBt::Step(int delta) {
    DragBoxCallbacks& c = box_->callbacks;
    // The current value is read afresh for each step, so a press builds on changes made elsewhere:
    // 7 with delta -1 sends 6.
    const int value = c.getParam(binding.paramIdx, subIndex, nullptr, nullptr);
    if (value + delta != value) c.setParam(binding.paramIdx, subIndex, value + delta);
}

void IKorvDragBoxBt::MouseDown(int x, int y, IMouseMods* mods) {
    pressInBox_ = false;
    if (OnCaptionLine(y)) return;
    // Outside the middle only the two zones are left, so one comparison with the left zone's width
    // picks the direction. The button is not looked at here.
    if (!InMiddle(x)) {
        Step(x < drawRect.left + GuiScale().zoneWidth ? -1 : 1);
        return;
    }
    // Only a left press counts as having started the box's drag, although the box is told of
    // presses with other buttons too.
    pressInBox_ = mods->left;
    box_->MouseDown(x, y, mods);
}

void IKorvDragBoxBt::MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) {
    // The position matters only until the drag is captured; afterwards the box gets each move,
    // even over a zone or the caption.
    if (!captured_) {
        if (OnCaptionLine(y) || !InMiddle(x)) return;
        captured_ = true;
        // A drag that began in a zone starts the box's drag where it enters the middle, so the
        // value moves on from what it is now.
        if (!pressInBox_) box_->StartDrag(y);
    }
    box_->MouseDrag(x, y, dX, dY, mods);
}

void IKorvDragBoxBt::MouseUp(int x, int y, IMouseMods* mods) {
    // Cleared before the position tests, so that a release on the caption line also ends the
    // capture.
    captured_ = false;
    pressInBox_ = false;
    if (OnCaptionLine(y)) return;
    if (InMiddle(x)) box_->MouseUp(x, y, mods);
    MarkDirty();
}

void IKorvDragBoxBt::MouseWheel(int x, int y, IMouseMods* mods, int delta) {
    if (!OnCaptionLine(y) && InMiddle(x)) box_->MouseWheel(x, y, mods, delta);
}

void IKorvDragBoxBt::SetHover(bool on) {
    if (hover_ == on) return;
    hover_ = on;
    // The box is told through its own enter and leave handlers, with a dummy position and null
    // mods, so its MouseEnter must not depend on either.
    if (on)
        box_->MouseEnter(0, 0, nullptr);
    else
        box_->MouseLeave();
    caption_->Control_SetHighlight(on);
    mark_->Control_SetHighlight(on);
    box_->MarkDirty();
    MarkDirty();
}

void IKorvDragBoxBt::MouseEnter(int, int, IMouseMods*) {
    SetHover(true);
}

void IKorvDragBoxBt::MouseLeave() {
    SetHover(false);
}

// ---- End zones

void IKorvDragBoxBt::PaintZones(IGraphics* target) {
    if (!visible) return;
    const GuiScaleState& gui = GuiScale();
    const IArgb panel = SkinColour(panelId);
    auto grey = [this](IArgb c, IArgb toward) { return greyed ? GreyedColour(c, toward) : c; };
    const int t = Scaled(3);

    if (SkinFlag(kNewStyle) != 0 && noStepZones_ != 1) {
        // A queued switch gives the arrow the box's fill colour, and greying then blends toward
        // the font colour instead of the panel.
        const IArgb arrow =
            queuedHighlight
                ? grey(SkinColour(hover_ ? kBoxFillColorSel : kBoxFillColorNrm), SkinColour(kBoxFontColorNrm))
                : grey(SkinColour(hover_ ? kBoxArwMarkColorSel : kBoxArwMarkColorNrm), panel);
        for (const IRECT* zone : {&leftZone_, &rightZone_}) {
            if (zone->IsEmpty()) continue;
            // p is 1 when the zone has an even number of rows and lengthens the triangle by one to
            // keep it centred: rows 81 to 100 give cy 90, and with t 3 the arrow spans 87 to 94,
            // six rows from either end.
            const int cy = (zone->top + zone->bottom) / 2, p = (zone->bottom - zone->top) % 2;
            const int w = zone->right - zone->left;
            if (zone == &leftZone_) {
                const int x0 = zone->left + w / 3;
                FillTriangle(target, x0 + t, cy - t, x0, cy, x0 + t, cy + t + p, arrow);
            } else {
                const int x1 = zone->left + 2 * w / 3;
                FillTriangle(target, x1 - t, cy - t, x1, cy, x1 - t, cy + t + p, arrow);
            }
        }
        return;
    }

    IArgb fill = grey(SkinColour(hover_ ? kBoxArwFillColorSel : kBoxArwFillColorNrm), panel);
    // Without outlines the frame is drawn in the fill colour, so it merges with the zone and the
    // geometry stays the same.
    IArgb line = SkinFlag(kNoOutline) != 0
                     ? fill
                     : grey(SkinColour(hover_ ? kBoxArwLineColorSel : kBoxArwLineColorNrm), panel);
    const IArgb arrow = grey(SkinColour(hover_ ? kBoxArwMarkColorSel : kBoxArwMarkColorNrm), panel);
    for (const IRECT* zone : {&leftZone_, &rightZone_}) {
        if (zone->IsEmpty()) continue;
        if (box_->cornerRadius > 0.0f)
            target->FillBoxWithBorder(line, &fill, panel, *zone, gui.outlineWidth,
                                      box_->cornerRadius * gui.scale);
        else
            target->FillBoxWithPixelFrame(line, fill, *zone, gui.outlineWidth);
        const int cy = (zone->top + zone->bottom) / 2, p = (zone->bottom - zone->top) % 2;
        const int w = zone->right - zone->left;
        if (zone == &leftZone_) {
            // This is the arrow's upright side, with the tip t columns further out. For w 11 and t
            // 3 the side is at left + 6 and the tip at left + 3; the right zone mirrors this from
            // its right edge.
            const int x = zone->left + int(0.6 * w);
            FillTriangle(target, x - t, cy, x, cy - t, x, cy + t + p, arrow);
        } else {
            const int x = zone->right - int(0.6 * w);
            FillTriangle(target, x + t, cy, x, cy - t, x, cy + t + p, arrow);
        }
    }
}
