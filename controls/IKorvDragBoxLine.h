#pragma once
// A row of value boxes for like parameters, such as one page of a step lane: the boxes are
// registered with the graphics as controls of their own, placed side by side in cells, moved
// to another page of their parameters, and greyed beyond a step count. The row itself draws
// nothing.

#include "controls/IKorvDragBox.h"

#include <array>

class IKorvDragBoxLine : public IControl {
  public:
    static constexpr int kMaxBoxes = 16;

    // n boxes (at most 16) for the parameters first, first + 1, ... (or all first when
    // sameParam is set); each box stands for count parameters rowStride apart (the pages) and
    // gets copies of the callbacks.
    IKorvDragBoxLine(IPlugBase* plug, IGraphics* graphics, bool sameParam, int pageMask, int modeMask,
                     int first, int n, int count, int rowStride, int panel,
                     const DragBoxCallbacks& callbacks);

    // Marks every box; the row has nothing of its own to draw.
    void MarkDirty() override;
    // Places box i in cell i of the row's rectangle; the last box reaches the row's right end.
    void Relayout() override;
    bool Paint(IGraphics* graphics) override;

    // Shows page `page` of the parameters, and greys the boxes past the step count on it.
    void DragBoxLine_SetPage(int page);
    // Greys the boxes whose step number (i + n × page) is at or beyond steps.
    void DragBoxLine_SetStepCount(int steps);

    int BoxCount() const { return n_; }
    IKorvDragBox& Box(int i) { return *boxes_[size_t(i)]; }
    int Page() const { return page_; }
    int Steps() const { return steps_; }

    int cellWidth = 29; // pixels of one box and its gap; design pixels until the owner sets it
    int gap = 1;        // pixels between two boxes

  private:
    void GreyPastSteps(int steps, int page);

    std::array<IKorvDragBox*, kMaxBoxes> boxes_{}; // owned by the graphics
    int n_;                                        // boxes in the row
    int steps_ = 64;                               // boxes from this step number on are greyed
    int page_ = 0;                                 // the page the boxes show
    int rowStride_;                                // parameters between two pages
};
