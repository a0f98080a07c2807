/*
 * Holds the default behaviour of a control: handlers that do nothing, showing and greying, a hit
 * test on the target rectangle, and the redraw state. MarkDirty also lists the control with the
 * graphics that registered it; the paint pass then calls BeginDraw, paints, and calls MarkClean. A
 * mark that arrives during painting is kept as a separate state, which MarkClean turns back into
 * dirty so that the change is drawn in a later pass.
 */
#include "framework/IControl.h"

#include "framework/IGraphics.h"

IControl::IControl(IPlugBase* plugIn, const IRECT& rect, IGraphics* graphicsIn, int paramIdx, int count,
                   int stride, IBlend blendIn)
    : graphics(graphicsIn), plug(plugIn), drawRect(rect),
      targetRect(rect), binding{paramIdx, paramIdx, count, stride}, blend(blendIn) {}

void IControl::MouseDown(int, int, IMouseMods*) {}
void IControl::MouseUp(int, int, IMouseMods*) {}
void IControl::MouseDrag(int, int, int, int, IMouseMods*) {}
void IControl::MouseDoubleClick(int, int, IMouseMods*) {}
void IControl::MouseWheel(int, int, IMouseMods*, int) {}
bool IControl::KeyDown(int, int, KeyCode) {
    return false;
}
void IControl::MouseEnter(int, int, IMouseMods*) {}
void IControl::MouseLeave() {}
void IControl::TextEntered(const char*) {}
void IControl::TextEntryCancelled() {}
void IControl::Relayout() {}

void IControl::SetShown(bool shown, bool force) {
    if (shown != visible) {
        visible = shown;
        MarkDirty();
    } else if (force) {
        MarkDirty();
    }
}

void IControl::SetGreyed(bool greyedIn) {
    greyed = greyedIn;
    blend.weight = greyed ? 0.25f : 1.0f;
    MarkDirty();
}

bool IControl::HitTest(int x, int y) {
    return !targetRect.IsEmpty() && targetRect.Contains(x, y);
}

void IControl::MarkDirty() {
    dirty_ = (dirty_ == kControlDrawing || dirty_ == kControlDirtiedWhileDrawing)
                 ? kControlDirtiedWhileDrawing
                 : kControlDirty;
    if (registeredIn_ != nullptr) registeredIn_->ListMarked(*this);
}

void IControl::MarkClean() {
    dirty_ = dirty_ == kControlDirtiedWhileDrawing ? kControlDirty : kControlClean;
}

void IControl::BeginDraw() {
    // The dirtied-while-drawing state is kept, so IsPainting stays false and the MarkClean that
    // follows still leaves the control dirty.
    if (dirty_ != kControlDirtiedWhileDrawing) dirty_ = kControlDrawing;
}

void IControl::Control_SetHighlight(bool on) {
    highlight = on;
    MarkDirty();
}
