#include "controls/GuiMetrics.h"

#include "framework/IGraphics.h"
#include "framework/LICE_CachedFont.h"
#include "framework/LICE_SysBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ScaleBand kBands[11] = {
    {0.75f, -2, 1, 1, 5}, {1.0f, -1, 1, 1, 7}, {1.25f, 0, 1, 1, 9},     {1.5f, 1, 1, 2, 11},
    {1.75f, 2, 1, 2, 13}, {2.0f, 3, 1, 2, 15}, {2.5f, 4, 2, 2, 17},     {3.0f, 5, 2, 2, 23},
    {3.5f, 6, 3, 3, 27},  {4.0f, 7, 3, 3, 31}, {INFINITY, 8, 4, 4, 35},
};

// A factor inside the editor's range, so that no size, division or buffer is made from 0, a
// negative or a huge factor.
float Bounded(float factor) {
    if (std::isnan(factor)) return 1.0f;
    return std::clamp(factor, kMinGuiScale, kMaxGuiScale);
}

// int(d × s): the float product truncated toward zero.
int Scaled(float d, float s) {
    return static_cast<int>(d * s);
}

// The ink box of one sample text in one of the editor's faces at a size.
InkBox Measure(const GuiScaleState& gui, const char* face, int size, const char* text) {
    if (gui.graphicsRef == nullptr) return {};
    ITextStyle style;
    style.face = face;
    style.size = size;
    style.color = {255, 255, 255, 255};
    style.style = 0;
    style.align = 1;
    style.quality = 3;
    return MeasureInkBox(*gui.graphicsRef, style, text);
}

// A text size of the record: int(design × s), and the ink of a sample text in a face at it.
struct TextSize {
    int GuiScaleState::*size;
    InkBox GuiScaleState::*ink;
    float design; // the size at factor 1
    const char* face;
    const char* sample;
};
constexpr TextSize kTextSizes[] = {
    {&GuiScaleState::valueSize, &GuiScaleState::valueInk, 14, "Oxanium SemiBold", "TIT"},
    {&GuiScaleState::buttonSize, &GuiScaleState::buttonInk, 14, "Oxanium Bold", "MENU"},
    {&GuiScaleState::mediumSize, &GuiScaleState::mediumInk, 14, "Oxanium Medium", "PANIC"},
    {&GuiScaleState::titleSize, &GuiScaleState::titleInk, 14, "Oxanium Bold", "KEY SELECT"},
    {&GuiScaleState::smallSize, &GuiScaleState::smallInk, 12, "Oxanium SemiBold", "Chord"},
    {&GuiScaleState::largeSize, &GuiScaleState::largeInk, 16, "Oxanium SemiBold", "OK"},
    {&GuiScaleState::tinySize, &GuiScaleState::tinyInk, 11, "Oxanium Medium", "oooo"},
    {&GuiScaleState::logoSize, &GuiScaleState::logoInk, 30, "Oxanium Bold", "KORV"},
};

} // namespace

GuiScaleState& GuiScale() {
    static GuiScaleState state;
    return state;
}

const ScaleBand& ScaleBandOf(float factor) {
    for (const ScaleBand& band : kBands)
        if (factor < band.below) return band;
    return kBands[10];
}

void ApplyGuiScale(GuiScaleState& gui, float factor, bool fromSystemDpi) {
    const float f = Bounded(factor);
    const ScaleBand& band = ScaleBandOf(f);
    gui.scaleIndex = fromSystemDpi ? -3 : band.index;
    gui.scale = band.index <= 4 ? Bounded(f * gui.userFactor) : f;
    const ScaleBand& scaled = ScaleBandOf(gui.scale);
    gui.outlineWidth = scaled.outlineWidth;
    gui.outlineWidth2 = scaled.outlineWidth2;
    gui.markSize = scaled.markSize;
    MeasureGuiFonts(gui, gui.scale);
    gui.windowWidth = static_cast<int>(std::ceil(964.0f * gui.scale));
    gui.windowHeight = static_cast<int>(std::ceil(671.0f * gui.scale));
}

float GuiScaleFactor(const GuiScaleState& gui, int index) {
    static constexpr float kSteps[11] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f};
    if (index == -3) return gui.graphicsRef ? gui.graphicsRef->GetWindowDpiScale() : 1.0f;
    if (index < -2 || index > 8) return 1.0f;
    return kSteps[index + 2];
}

void MeasureGuiFonts(GuiScaleState& gui, float factor) {
    const float s = Bounded(factor);
    const int reduction = gui.scaleIndex >= 3 ? 3 : gui.scaleIndex >= 1 ? gui.scaleIndex : 0;
    gui.boxHeight = Scaled(16, s) - reduction;
    gui.boxHeightOutlined = gui.boxHeight + 2 * (gui.outlineWidth + gui.outlineWidth2);
    gui.baseSize = s < 1.25f ? Scaled(14, s) : Scaled(13, s);
    gui.baseInk = Measure(gui, "Oxanium Medium", gui.baseSize, "TIyg");
    gui.baseInkSmallLetters = Measure(gui, "Oxanium Medium", gui.baseSize, "oooo");
    gui.zoneWidth = Scaled(13, s);
    if (gui.zoneWidth % 2 == 0) --gui.zoneWidth;
    for (const TextSize& text : kTextSizes) {
        gui.*text.size = Scaled(text.design, s);
        gui.*text.ink = Measure(gui, text.face, gui.*text.size, text.sample);
    }
}

InkBox MeasureInkBox(IGraphics& graphics, const ITextStyle& styleIn, const char* text) {
    InkBox ink;
    if (text == nullptr || text[0] == '\0') return ink;
    ITextStyle style = styleIn;
    IRECT box{};
    graphics.MeasureText(&style, text, &box);
    const int w = box.right - box.left;
    LICE_CachedFont* font = style.cachedFont ? style.cachedFont : graphics.GetCachedFont(&style);
    if (font == nullptr || w <= 0 || box.bottom <= 0) return ink;
    // The text is drawn into a bitmap of its own, tall enough for all of its ink: the back
    // buffer may be smaller than a large text, or hold other pixels below it.
    LICE_SysBitmap scratch(w + 11, box.bottom + 11);
    std::fill_n(scratch.Bits(), size_t(scratch.Width()) * size_t(scratch.Height()), 0xFF000000u);
    font->SetTextColor(0xFFFFFFFFu);
    const int align = style.align == 0 ? kTextLeft : style.align == 1 ? kTextCenter : kTextRight;
    IRECT where{0, box.top, w + 10, box.bottom + 10};
    font->DrawText(&scratch, text, -1, &where, align | kTextNoClip);
    for (int y = 0; y < scratch.Height(); ++y) {
        bool inked = false;
        for (int x = 0; x < w + 10 && !inked; ++x) {
            const uint32_t p = scratch.At(x, y);
            inked = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3 > 80;
        }
        if (inked && ink.top < 0) ink.top = y;
        if (!inked && ink.top >= 0) {
            ink.height = y - ink.top;
            break;
        }
    }
    return ink;
}
