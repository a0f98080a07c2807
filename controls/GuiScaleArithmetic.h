#pragma once
// The arithmetic of the GUI scale outside the scale record: the window sizes of the scale
// steps, the percents a scale is saved with, and how a window the user sized shows the design.

#include "controls/GuiScaleState.h"

// The editor's design size at scale 1.
inline constexpr int kDesignWidth = 964;
inline constexpr int kDesignHeight = 671;

struct GuiSize {
    int width = kDesignWidth;   // client width
    int height = kDesignHeight; // client height
};

// How a window of a given client size shows the design: at the largest scale within 50 % to
// 400 % that fits, centred on the axis with room left over.
struct WindowFit {
    double scale = 1.0; // the factor s
    int left = 0;       // letterbox offset on x
    int top = 0;        // letterbox offset on y
};

// The window size the host is told for a GUI-scale index: the fixed steps -2, -1 and 1 to 6;
// any other index (the system DPI, 100 %, the largest steps) the design size.
GuiSize GuiSizeOfIndex(int index);
// The percent a scale taken from the system DPI is saved with: the factor within 50 % to
// 400 %, truncated.
int SystemScalePercent(float factor);
// A percent brought into 50 to 400.
int ClampScalePercent(int percent);
// The scale and the letterbox of a window of width x height.
WindowFit FitToWindow(int width, int height);
// The percent a window resize saves: int(100 s), or 100 (the index decides) when that is the
// percent of the record's own scale step.
int ResizePercent(const GuiScaleState& gui, double scale);
