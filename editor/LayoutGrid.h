#pragma once
// The arithmetic the layout pass and the per-mode block layouts share: design distances at the
// scale, giving a control its place, and the grid of the blocks in the block panel.

#include "editor/LayoutMetrics.h"
#include "framework/IControl.h"

// A design distance d at scale s: the float product truncated toward zero.
inline int ScaledDistance(int d, float s) {
    return static_cast<int>(static_cast<float>(d) * s);
}

// Gives the control the place left, top, width × height (right and bottom inclusive) as both
// draw and target rectangle, and lets it place its own parts from there.
inline void PlaceControl(IControl* control, int left, int top, int width, int height) {
    control->drawRect = {left, top, left + width - 1, top + height - 1};
    control->targetRect = control->drawRect;
    control->Relayout();
}

// The top of row r of the block whose title has its top at titleTop.
inline int BlockRowTop(const LayoutMetrics& m, int titleTop, int row) {
    return titleTop + m.titleHeight + m.titleSpace + row * (m.rowHeight + m.rowGap);
}

// The top of the title that follows a block of n rows.
inline int NextTitleTop(const LayoutMetrics& m, int titleTop, int rows) {
    return BlockRowTop(m, titleTop, rows) + m.titleGap;
}

// A block title: at column 1, across the four columns.
inline void PlaceBlockTitle(IControl* title, const LayoutMetrics& m, int top) {
    PlaceControl(title, m.column1, top, m.titleWidth, m.titleHeight);
}
