/*
 * Draws a small lane switch in one of four styles and changes its parameter on a press. The style
 * chosen at construction selects both the painter in Paint and the action in MouseDown. Values are
 * not kept here: painting and presses read them through the getter, so the mark shows the
 * parameter as it is at that moment. The drum active mark also reads the solo switch and the
 * selected lane, which together decide whether it shows a solo and what a press does.
 */
#include "controls/IKorvMark.h"

#include "controls/ControlDrawing.h"
#include "controls/PageBits.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"
#include "framework/PopupMenu.h"
#include "model/ParamNames.h"

#include <cstdio>

namespace {

constexpr int kRollOff = -1; // the roll value of a lane that does not roll
constexpr int kRollOn = 2;   // what a press on a lane without roll sets

constexpr const char* kGateModeItems[] = {"1: GATE / STEP", "2: CHANNEL / STEP", "3: CHANCE / STEP"};

void FillBar(IGraphics& g, int x, int y, int width, int height, IArgb colour) {
    KitFillRect(g.BackBuffer(), x, y, width, height, colour.Pixel(), 1.0f, kKitCopyAlpha);
}

// A rounded box of outline width w with the given outline, fill and corner colours.
void Box(IGraphics& g, const IRECT& r, int w, IArgb outline, IArgb fill, IArgb corner, float radius) {
    g.FillBoxWithBorder(outline, &fill, corner, r, w, radius);
}

// A one-character text in Oxanium Bold at titleSize, centred in the mark on the title's ink.
void DrawMarkText(IGraphics& g, const IRECT& r, const char* text, IArgb colour) {
    const GuiScaleState& gui = GuiScale();
    ITextStyle style = ControlTextStyle(kFaceBold, gui.titleSize, colour, 1);
    IRECT textRect{r.left + 1, InkCentredTop(r.top, r.bottom, gui.titleInk), r.right, r.bottom - 1};
    g.DrawTextInRect(&style, text, &textRect, false);
}

} // namespace

IKorvMark::IKorvMark(IPlugBase* plugIn, IGraphics* graphicsIn, int paramIdx, int, int style,
                     SetParamFunc setParam, GetParamFunc getParam, RightClickFunc rightClick)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, paramIdx, 1, 0), style_(style),
      setParam_(std::move(setParam)), getParam_(std::move(getParam)), rightClick_(std::move(rightClick)) {
    pageMask = kPageStepEditor;
}

// Without a getter a value reads as 0, so the mark can still be painted.
int IKorvMark::Get(int param) const {
    return getParam_ ? getParam_(param, subIndex, nullptr, nullptr) : 0;
}

void IKorvMark::Set(int param, int value) {
    if (setParam_) setParam_(param, subIndex, value);
}

// ---- input

void IKorvMark::MouseEnter(int, int, IMouseMods*) {
    // Repeated enter events stop here, so only a real change of hover causes a repaint.
    if (hover_) return;
    hover_ = hoverLook_ = true;
    MarkDirty();
}

void IKorvMark::MouseLeave() {
    if (!hover_) return;
    hover_ = hoverLook_ = false;
    MarkDirty();
}

void IKorvMark::MouseDown(int, int, IMouseMods* mods) {
    if (mods == nullptr) return;
    const int param = binding.paramIdx;
    // Handled before the test for the left button because either button opens this menu; the
    // right-click callback is therefore not used for this style.
    if (style_ == kMarkGateMode) {
        if (mods->left || mods->right) ShowGateModeMenu();
        return;
    }
    if (!mods->left) {
        if (mods->right && rightClick_) {
            IRECT rect = drawRect;
            rightClick_(&rect, param);
        }
        return;
    }
    switch (style_) {
    case kMarkPolyphony: Set(param, 1 - Get(param)); break;
    case kMarkDrumActive: {
        // The active parameters of neighbouring lanes lie one stride apart, so a parameter two
        // strides above lane 0's gives lane 2.
        const int lane = (param - DrumParam(0, kDrumActive)) / kDrumLaneParamStride;
        // While a solo is on, a press leaves the lane's active value alone. On the soloed lane it
        // ends the solo; on another lane it selects that lane, and the solo moves along, because
        // the soloed lane is by definition the selected one.
        if (Get(kParamDrumLaneSolo) == 1) {
            if (Get(kParamSelectedLane) == lane)
                Set(kParamDrumLaneSolo, 0);
            else
                Set(kParamSelectedLane, lane);
        } else {
            Set(param, 1 - Get(param));
        }
        break;
    }
    // A roll value other than -1 or 2 also goes to -1 first, so the next press after that sets 2.
    case kMarkDrumRoll: Set(param, Get(param) == kRollOff ? kRollOn : kRollOff); break;
    default: break;
    }
}

void IKorvMark::ShowGateModeMenu() {
    PopupMenu menu;
    // The order of the items is the parameter's numbering: choosing "2: CHANNEL / STEP" stores 1.
    for (const char* item : kGateModeItems) PopupMenu_AddTextItem(menu, item);
    IRECT rect = drawRect;
    rect.top += 1;
    rect.bottom += 1;
    // The draw rectangle is in scaled pixels, so the copy is converted before it places the menu.
    graphics->UnscaleRect(&rect);
    const PopupMenu* chosen = graphics->ShowPopupMenu(&menu, &rect);
    // The parameter is stored only when this very menu comes back with an index among its items;
    // anything else leaves it unchanged.
    if (chosen == &menu && chosen->chosenIndex >= 0 && chosen->chosenIndex < PopupMenu_ItemCount(menu))
        Set(binding.paramIdx, chosen->chosenIndex);
}

// ---- painting

bool IKorvMark::Paint(IGraphics* target) {
    if (!visible) return true;
    const int w = GuiScale().outlineWidth;
    switch (style_) {
    case kMarkPolyphony: PaintPolyphony(*target, w); break;
    case kMarkGateMode: PaintDigitBox(*target, w); break;
    case kMarkDrumActive: PaintDrumActive(*target, w); break;
    case kMarkDrumRoll: PaintDrumRoll(*target, w); break;
    default: break;
    }
    return true;
}

void IKorvMark::PaintPolyphony(IGraphics& g, int w) {
    const IRECT& r = drawRect;
    const IArgb screen = SkinColour(kScrBackColor), on = SkinColour(kLedOnColorInner),
                off = SkinColour(kLedOffColorInner);
    Box(g, r, w, hoverLook_ ? on : off, screen, screen, float(w));
    // Only the outer two bars follow the value; the middle one is lit in both states.
    const IArgb outerBars = Get(binding.paramIdx) != 0 ? on : off;
    // f is the side of the area left inside two outline widths on both sides. With 13 rows and w =
    // 1, f is 9 and span, the rows without the two gaps, is 7; m becomes 2 and the middle bar gets
    // the other 3, so 2 + 1 + 3 + 1 + 2 = 9. When span divides by 3, m is made one smaller, which
    // keeps the middle bar the thickest.
    const int f = r.bottom - r.top + 1 - 4 * w;
    int span = f - 2 * w;
    int m = span / 3 - (span % 3 == 0 ? 1 : 0);
    int gap = w;
    if (f == 3) { // three one-row bars without gaps fill the three rows
        span = 3;
        m = 1;
        gap = 0;
    }
    const int x = r.left + 2 * w;
    const int top = r.top + 2 * w;
    const int middle = top + m + gap;
    const int bottom = middle + span - 2 * m + gap;
    FillBar(g, x, top, f, m, outerBars);
    FillBar(g, x, middle, f, span - 2 * m, on);
    FillBar(g, x, bottom, f, m, outerBars);
}

void IKorvMark::PaintDigitBox(IGraphics& g, int w) {
    const IRECT& r = drawRect;
    const IArgb screen = SkinColour(kScrBackColor), on = SkinColour(kLedOnColorInner);
    Box(g, r, w, hoverLook_ ? on : SkinColour(kLedOffColorInner), screen, screen, float(w));
    char digit[16];
    // Counted from 1 to agree with the numbers in the menu.
    std::snprintf(digit, sizeof digit, "%d", Get(binding.paramIdx) + 1);
    DrawMarkText(g, r, digit, on);
}

void IKorvMark::PaintDrumActive(IGraphics& g, int w) {
    const IRECT& r = drawRect;
    const int param = binding.paramIdx;
    const int active = Get(param);
    const bool soloed = Get(kParamDrumLaneSolo) == 1 &&
                        (param - DrumParam(0, kDrumActive)) / kDrumLaneParamStride == Get(kParamSelectedLane);
    const IArgb fill = SkinColour(kBarFillColor);
    // A soloed lane shows a filled box with an "S" in the bar's colour and returns, so its active
    // value is not visible meanwhile.
    if (soloed) {
        const IArgb c = SkinColour(hoverLook_ ? kBarLabelFontColorSel : kBarLabelFontColorNrm);
        Box(g, r, w, c, c, fill, float(w));
        DrawMarkText(g, r, "S", fill);
        return;
    }
    const IArgb ring = hoverLook_ ? SkinColour(kBarLabelFontColorSel)
                                  : MovedColour(fill, SkinColour(kBarLabelFontColorNrm), 0.6);
    // The ring below is inset by w, so the whole rectangle is cleared first; otherwise the edge of
    // a solo box painted earlier would remain.
    FillBar(g, r.left, r.top, r.DrawWidth(), r.DrawHeight(), fill);
    Box(g, {r.left + w, r.top + w, r.right - w, r.bottom - w}, w, ring, fill, fill, float(w));
    // The ring takes the outline width from w to 2 * w, so a core that starts at 3 * w leaves a
    // gap of one outline width.
    if (active != 0)
        Box(g, {r.left + 3 * w, r.top + 3 * w, r.right - 3 * w, r.bottom - 3 * w}, w, ring, ring, fill,
            float(w / 2));
}

void IKorvMark::PaintDrumRoll(IGraphics& g, int w) {
    const IRECT& r = drawRect;
    const IArgb fill = SkinColour(kBarFillColor);
    // The columns stay visible without roll, only closer to the background.
    const double toward = Get(binding.paramIdx) == kRollOff ? 0.2 : 0.8;
    const IArgb c = hoverLook_ ? SkinColour(kBarLabelFontColorSel)
                               : MovedColour(fill, SkinColour(kBarLabelFontColorNrm), toward);
    FillBar(g, r.left, r.top, r.DrawWidth(), r.DrawHeight(), fill);
    const int top = r.top + 2 * w;
    const int height = r.bottom - top - 2 * w + 1;
    const int t = r.right - r.left + 1;
    // The middle column takes what the division leaves over: with t = 13 and w = 1 the outer
    // columns are 3 wide and the middle one 5, so 3 + 1 + 5 + 1 + 3 fills the width.
    const int u = (t - 2 * w) / 3;
    FillBar(g, r.left, top, u, height, c);
    FillBar(g, r.left + u + w, top, t - 2 * (w + u), height, c);
    FillBar(g, r.right - u + 1, top, u, height, c);
}
