/*
 * Converts between scale indexes, percents and window sizes, and fits the design into a window of
 * another size. Only the resize percent reads the scale record; the rest depends on its arguments
 * alone.
 */
#include "controls/GuiScaleArithmetic.h"

#include "controls/GuiMetrics.h"

#include <algorithm>

namespace {

struct IndexSize {
    int index;
    GuiSize size;
};
constexpr IndexSize kIndexSizes[] = {
    {-2, {482, 335}},  {-1, {723, 503}},  {1, {1205, 838}},  {2, {1446, 1006}},
    {3, {1687, 1174}}, {4, {1928, 1342}}, {5, {2410, 1677}}, {6, {2892, 2013}},
};

} // namespace

GuiSize GuiSizeOfIndex(int index) {
    for (const IndexSize& entry : kIndexSizes)
        if (entry.index == index) return entry.size;
    return {};
}

int SystemScalePercent(float factor) {
    return int(std::clamp(factor, kMinGuiScale, kMaxGuiScale) * 100.0f);
}

int ClampScalePercent(int percent) {
    return std::clamp(percent, int(kMinGuiScale * 100), int(kMaxGuiScale * 100));
}

WindowFit FitToWindow(int width, int height) {
    const double sx = double(width) / kDesignWidth;
    const double sy = double(height) / kDesignHeight;
    const double s = std::clamp(std::min(sx, sy), double(kMinGuiScale), double(kMaxGuiScale));
    // The axis that limits the scale gets no offset. A 1928 x 671 window has sx 2 and sy 1, so s
    // is 1, left is (1928 - 964) / 2 = 482 and top is 0.
    const int left = sx > s ? std::max(0, int((width - s * kDesignWidth) * 0.5)) : 0;
    const int top = sy > s ? std::max(0, int((height - s * kDesignHeight) * 0.5)) : 0;
    return {s, left, top};
}

int ResizePercent(const GuiScaleState& gui, double scale) {
    const int percent = int(scale * 100.0);
    // A size that matches a scale step exactly is saved as that step.
    return int(GuiScaleFactor(gui, gui.scaleIndex) * 100.0f) == percent ? 100 : percent;
}
