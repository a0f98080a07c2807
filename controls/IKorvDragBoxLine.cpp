/*
 * Builds a row of value boxes, registers them with the graphics and then steers them through plain
 * pointers. Paging rebinds the same boxes to other parameters instead of making new ones. Greying
 * depends on both the page and the step count, so each setter combines its new value with the
 * stored other one.
 */
#include "controls/IKorvDragBoxLine.h"

#include "controls/SkinColours.h"
#include "framework/IGraphics.h"

#include <algorithm>

IKorvDragBoxLine::IKorvDragBoxLine(IPlugBase* plugIn, IGraphics* graphicsIn, bool sameParam, int pageMaskIn,
                                   int modeMaskIn, int first, int n, int count, int rowStride, int panel,
                                   const DragBoxCallbacks& callbacks)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn), n_(std::clamp(n, 0, kMaxBoxes)),
      rowStride_(rowStride) {
    pageMask = pageMaskIn;
    modeMask = modeMaskIn;
    panelId = panel;
    for (int i = 0; i < n_; ++i) {
        // With sameParam every box starts at the same parameter; otherwise box i starts at first +
        // i.
        auto* box = new IKorvDragBox(plugIn, graphicsIn, sameParam ? first : first + i, count, rowStride,
                                     panel, pageMaskIn, modeMaskIn, callbacks);
        graphicsIn->RegisterControl(box);
        boxes_[size_t(i)] = box;
    }
}

void IKorvDragBoxLine::MarkDirty() {
    for (int i = 0; i < n_; ++i) boxes_[size_t(i)]->MarkDirty();
}

bool IKorvDragBoxLine::Paint(IGraphics*) {
    return true;
}

void IKorvDragBoxLine::Relayout() {
    const int l = drawRect.left, t = drawRect.top, r = drawRect.right, b = drawRect.bottom;
    for (int i = 0; i < n_; ++i) {
        IKorvDragBox& box = *boxes_[size_t(i)];
        const int left = l + i * cellWidth;
        int right = left + cellWidth - gap - 1;
        // The last box runs to the row's right edge and takes up what the cell widths leave over,
        // unless it would start at or beyond that edge.
        if (i == n_ - 1 && left < r) right = r;
        box.drawRect = box.targetRect = {left, t, right, b};
        box.cornerRadius = SkinRadius(kStepBoxRound);
        box.Relayout();
    }
}

void IKorvDragBoxLine::GreyPastSteps(int steps, int page) {
    for (int i = 0; i < n_; ++i) {
        IKorvDragBox& box = *boxes_[size_t(i)];
        // With 16 boxes, page 1 and 20 steps, box 3 shows step 19 and stays normal, while box 4 is
        // greyed.
        const bool grey = i + page * n_ >= steps;
        if (grey == box.greyed) continue;
        if (box.owner == nullptr)
            box.SetGreyed(grey);
        else
            box.greyed = grey;
    }
}

void IKorvDragBoxLine::DragBoxLine_SetPage(int page) {
    for (int i = 0; i < n_; ++i) {
        IKorvDragBox& box = *boxes_[size_t(i)];
        // Counted from baseIdx, not from the current index, so repeated page changes do not add
        // up: base 195, stride 16 and page 2 give 227.
        box.binding.paramIdx = page * rowStride_ + box.binding.baseIdx;
        box.MarkDirty();
    }
    GreyPastSteps(steps_, page);
    page_ = page;
}

void IKorvDragBoxLine::DragBoxLine_SetStepCount(int steps) {
    GreyPastSteps(steps, page_);
    steps_ = steps;
}
