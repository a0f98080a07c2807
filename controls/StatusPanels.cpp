/*
 * Draws a message box, a progress box and a small arrow straight onto the graphics.
 * DrawStatusPanel picks the box from the overlay state and hands on the content's text and
 * percentage. Both boxes take their text through PanelText, which bounds it, and their type style
 * from PanelStyle. They are placed from the area's vertical middle by scaled distances, and
 * nothing is remembered between calls.
 */
#include "controls/StatusPanels.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/GuiScaleState.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMessageRadius = 3;
constexpr int kLongestText = 255;

// The text as a terminated copy of at most 255 characters, so an unterminated record cannot be
// read past its end.
struct PanelText {
    // One character beyond the limit leaves room for the terminating zero.
    char chars[kLongestText + 1] = {};
    explicit PanelText(const char* text) { CopyBounded(chars, sizeof chars, text); }
    bool Empty() const { return chars[0] == '\0'; }
};

ITextStyle PanelStyle() {
    return ControlTextStyle(kFaceSemiBold, Scaled(16), SkinColour(kScrLabelColorBright), 1);
}

} // namespace

void DrawMessageOverlay(IGraphics* graphics, const IRECT* area, const char* text) {
    if (graphics == nullptr || area == nullptr) return;
    const int cy = (area->top + area->bottom) / 2;
    // Half of the panel's height lies above the middle: at scale 1 an area from 0 to 200 gives cy
    // 100 and a panel from 75 to 125.
    const int top = cy - Scaled(25);
    const IRECT panel{area->left + Scaled(40), top, area->right - Scaled(50), top + Scaled(50)};
    const IBlend copy{1, 1.0f};
    graphics->FillRoundedBox(SkinColour(kScrBackColor), panel, &copy, kMessageRadius, false);
    // On the panel's own edge pixels: the kit's outline spans as many pixels as it is given.
    KitRoundRectOutline(graphics->BackBuffer(), float(panel.left), float(panel.top), float(panel.DrawWidth()),
                        float(panel.DrawHeight()), SkinColour(kScrLineColorDark).Pixel(), 1.0f, kKitCopy);
    const PanelText shown(text);
    if (shown.Empty()) return;
    ITextStyle style = PanelStyle();
    // The measured height is read back from the rectangle handed in, so a copy goes in and the
    // panel keeps its own edges for the text box below.
    IRECT measured = panel;
    graphics->MeasureText(&style, shown.chars, &measured);
    const int textHeight = measured.bottom - measured.top;
    // Only the top moves, by half of the height left over: a text 20 high in a panel 50 high
    // starts 15 below the panel's top.
    IRECT box{panel.left, panel.top + (panel.bottom - panel.top - textHeight) / 2, panel.right, panel.bottom};
    graphics->DrawTextInRect(&style, shown.chars, &box, false);
}

void DrawProgressOverlay(IGraphics* graphics, const IRECT* area, const char* text, int percent) {
    if (graphics == nullptr || area == nullptr) return;
    const float s = GuiScale().scale;
    const int cy = (area->top + area->bottom) / 2;
    const int top = cy - Scaled(50);
    const IRECT panel{area->left + Scaled(60), top, area->right - Scaled(31), top + Scaled(80)};
    const IArgb fill = SkinColour(kScrBackColor), dark = SkinColour(kScrLabelColorDark),
                bright = SkinColour(kScrLabelColorBright);
    graphics->FillBoxWithBorder(dark, &fill, fill, panel, Scaled(2), 5.0f * s);

    ITextStyle style = PanelStyle();
    const PanelText shown(text);
    if (!shown.Empty()) {
        IRECT title{panel.left, panel.top + Scaled(10), panel.right, panel.top + Scaled(10) + Scaled(12)};
        graphics->DrawTextInRect(&style, shown.chars, &title, false);
    }

    const IRECT track{panel.left + Scaled(30), panel.bottom - Scaled(26), panel.right - Scaled(30),
                      panel.bottom - Scaled(16)};
    graphics->FillBoxWithBorder(dark, &dark, fill, track, Scaled(1), 2.0f * s);
    // A transfer can report far more than 100 % (or a peer a negative figure): the fill stays
    // on the track.
    const int shownPercent = std::clamp(percent, 0, 100);
    IRECT done = track;
    // Multiplying before the integer division keeps the fraction: a track 200 wide at 37 % is
    // filled over 74.
    done.right = track.left + (track.right - track.left) * shownPercent / 100;
    graphics->FillBoxWithBorder(bright, &bright, fill, done, Scaled(1), 2.0f * s);

    char figure[16];
    // The figure shows the percentage as reported, so 250 reads "250 %" over a full track. The
    // longest int takes 11 characters, 14 with the suffix and the zero, which fits.
    std::snprintf(figure, sizeof figure, "%d %%", percent);
    IRECT figureBox{panel.left, panel.top + int(0.4 * (panel.bottom - panel.top)), panel.right, panel.bottom};
    graphics->DrawTextInRect(&style, figure, &figureBox, false);
}

void DrawRightArrow(IGraphics* graphics, const IRECT* box, IArgb colour) {
    if (graphics == nullptr || box == nullptr) return;
    const int t = Scaled(3);
    const int x = box->left + 2 * (box->right - box->left) / 3;
    const int cy = (box->top + box->bottom) / 2;
    // An odd height puts the middle half a pixel low, so the bottom corner goes one further down:
    // a box from 0 to 21 with t = 3 gives 7, 10 and 14.
    const int p = (box->bottom - box->top) % 2;
    const int xs[3] = {x - t, x, x - t};
    const int ys[3] = {cy - t, cy, cy + t + p};
    KitFillTriangle(graphics->BackBuffer(), xs, ys, colour.Pixel(), 1.0f, kKitCopyAlpha);
}

void DrawStatusPanel(IGraphics* graphics, const IRECT* area, OverlayState state,
                     const StatusPanelContent& content) {
    if (state == kOverlayMessage) DrawMessageOverlay(graphics, area, content.text);
    if (state == kOverlayProgress) DrawProgressOverlay(graphics, area, content.text, content.percent);
}
