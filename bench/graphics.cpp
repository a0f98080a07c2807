// Repainting the whole editor window, and drawing text alone.
//
// The window is the editor's design size (964 × 671) times the scale, filled with a grid of
// a few hundred controls much like the editor's: value boxes with a rounded outline and a
// centred value, labels, and bordered buttons. Each repaint marks every control and runs the
// paint pass over the whole window into the back buffer and on to a headless window.
// A second scene holds the editor's own simple controls with the built-in skin: panels with
// the logo, headings, labels, name fields, buttons and check boxes.

#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const std::string kFonts = std::string(KORVEL_FONTS_DIR) + "/";

// Truncates towards zero instead of rounding. The scales used in these benchmarks are 1 and 2, so
// the products are whole and nothing is lost: 47 gives 47 or 94.
int Scaled(int d, double s) {
    return int(d * s);
}

// Sets the four fields the scene's text needs and leaves the rest of ITextStyle at its defaults.
// Label changes the alignment afterwards.
ITextStyle Style(const char* face, int size) {
    ITextStyle style;
    style.face = face;
    style.size = size;
    style.color = {255, 230, 230, 230};
    style.quality = 3;
    return style;
}

// Editor registers this one before the cells, with a rectangle that spans the whole window.
class Background : public IControl {
  public:
    Background(IGraphics* g, IRECT r) : IControl(nullptr, r, g) {}
    bool Paint(IGraphics* g) override {
        g->FillRoundedBox({255, 24, 26, 30}, drawRect, nullptr, 0, false);
        return true;
    }
};

class ValueBox : public IControl {
  public:
    ValueBox(IGraphics* g, IRECT r, int n, int size)
        : IControl(nullptr, r, g), style_(Style("Oxanium SemiBold", size)) {
        // The remainder keeps the value in 0 to 127, so the text has at most three digits and fits
        // the 8 bytes. Cell 19 gives 133 % 128, shown as "5".
        std::snprintf(text_, sizeof text_, "%d", n * 7 % 128);
    }
    bool Paint(IGraphics* g) override {
        g->FillBoxWithBorder({255, 90, 140, 200}, &fill_, {255, 24, 26, 30}, drawRect, 1, 3.5f);
        // The text call gets the address of a copy, so whatever it writes there leaves drawRect as
        // laid out for the next repaint.
        IRECT r = drawRect;
        g->DrawTextInRect(&style_, text_, &r, false);
        return true;
    }

  private:
    ITextStyle style_;
    IArgb fill_{255, 40, 44, 52};
    char text_[8];
};

class Label : public IControl {
  public:
    Label(IGraphics* g, IRECT r, int n, int size)
        : IControl(nullptr, r, g), style_(Style("Oxanium Medium", size)) {
        // The note follows from the drum, since 4 divides 8, so the labels share eight different
        // texts. Cell 9 shows "Drum2: Note2". The longest text is 12 characters, well within the
        // buffer.
        std::snprintf(text_, sizeof text_, "Drum%d: Note%d", n % 8 + 1, n % 4 + 1);
        style_.align = 0;
    }
    bool Paint(IGraphics* g) override {
        g->FillRoundedBox({255, 32, 34, 40}, drawRect, nullptr, 2, true);
        IRECT r = drawRect;
        g->DrawTextInRect(&style_, text_, &r, false);
        return true;
    }

  private:
    ITextStyle style_;
    char text_[24];
};

class Button : public IControl {
  public:
    Button(IGraphics* g, IRECT r, int size) : IControl(nullptr, r, g), style_(Style("Oxanium Bold", size)) {}
    bool Paint(IGraphics* g) override {
        g->FillBoxWithPixelFrame({255, 200, 120, 40}, {255, 60, 50, 40}, drawRect, 1);
        // The offset of 6 and the radius of 3 are pixels and do not grow with the scale. The
        // second colour repeats the one passed to the box above, so the circle's edge can blend
        // into it.
        g->FillAntialiasedCircle({255, 250, 60, 60}, {255, 60, 50, 40}, float(drawRect.left + 6),
                                 float(drawRect.top + 6), 3.0f);
        IRECT r = drawRect;
        g->DrawTextInRect(&style_, "MENU", &r, false);
        return true;
    }

  private:
    ITextStyle style_;
};

// The editor's window at scale s with its controls: 24 columns by 15 rows of cells.
struct Editor {
    // The window size is rounded up, so a fractional scale would still get whole pixels that cover
    // the design size. Scale 2 gives 1928 by 1342.
    explicit Editor(double s)
        : window(std::make_unique<HeadlessBackend>(kFonts)), width(int(std::ceil(964 * s))),
          height(int(std::ceil(671 * s))), graphics(nullptr, width, height, &window) {
        window.Open(width, height, "bench");
        graphics.pageMask = graphics.modeMask = 1;
        graphics.drawingEnabled = true;
        graphics.CreateBackBuffer();
        // The graphics owns the controls registered with it, so nothing here deletes them.
        // Rectangles include their right and bottom edges, hence the - 1.
        graphics.RegisterControl(new Background(&graphics, {0, 0, width - 1, height - 1}));
        const int text = Scaled(11, s);
        for (int row = 0; row < 15; ++row) {
            for (int col = 0; col < 24; ++col) {
                // Cells are numbered row by row from 0 to 359. As 24 is a multiple of 3, n % 3
                // depends on the column alone: each kind fills whole columns and gets 120 cells.
                const int n = row * 24 + col;
                // Each edge is scaled from its own design coordinate, so rounding cannot add up
                // across the grid. Cells are 36 by 18 on a pitch of 39 by 43, and the last one
                // ends at 941, 630, inside the 964 by 671 design.
                const IRECT r{Scaled(8 + col * 39, s), Scaled(10 + row * 43, s), Scaled(8 + col * 39 + 36, s),
                              Scaled(10 + row * 43 + 18, s)};
                if (n % 3 == 0)
                    graphics.RegisterControl(new Label(&graphics, r, n, text));
                else if (n % 3 == 1)
                    graphics.RegisterControl(new ValueBox(&graphics, r, n, Scaled(12, s)));
                else
                    graphics.RegisterControl(new Button(&graphics, r, text));
            }
        }
    }
    // The paint pass works on controls marked dirty, so the marking has to come first on each
    // call, or later iterations would measure an almost empty pass.
    void RepaintAll() {
        for (int i = 0; i < graphics.NControls(); ++i) graphics.GetControl(i)->MarkDirty();
        graphics.PaintDirtyControls({0, 0, width - 1, height - 1});
    }
    // The order of these members matters. The graphics is built from the width, the height and the
    // window's address, so it stands last, and it is then destroyed while the window still exists.
    PlatformWindow window;
    int width;
    int height;
    IGraphics graphics;
};

void BM_FullRepaint(benchmark::State& state) {
    Editor editor(double(state.range(0)));
    editor.RepaintAll(); // fonts and glyphs made once, as after the editor opens
    for (auto _ : state) editor.RepaintAll();
    state.counters["controls"] = editor.graphics.NControls();
    // The pixels of one repaint are multiplied by the iterations and divided by the time. One
    // repaint counts 0.647 million pixels at scale 1 and 2.587 million at scale 2.
    state.counters["Mpx/s"] = benchmark::Counter(double(editor.width) * editor.height / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The editor's simple controls at GUI scale s: the background, the header panel with the logo,
// two section panels with four blocks each of a heading, eight parameter labels, a name field,
// four buttons and three check boxes.
struct ControlScene {
    // Scale and skin are set up before the first control is made, because both are state shared
    // outside this scene. The scene then calls place 140 times: two controls at the top, and for
    // each section its panel and 68 controls.
    explicit ControlScene(float s)
        : window(std::make_unique<HeadlessBackend>(kFonts)), width(int(std::ceil(964 * s))),
          height(int(std::ceil(671 * s))), graphics(nullptr, width, height, &window) {
        window.Open(width, height, "bench");
        graphics.pageMask = graphics.modeMask = 1;
        graphics.drawingEnabled = true;
        graphics.CreateBackBuffer();
        GuiScale() = GuiScaleState{};
        GuiScale().graphicsRef = &graphics;
        ApplyGuiScale(GuiScale(), s, false);
        // The three callbacks capture this, so the scene must stay at one address while they are
        // installed. The destructor takes them out again.
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
        // Takes design edges, not a width and height. The controls are made without a rectangle,
        // so both rectangles are set before Relayout runs.
        auto place = [&](IControl* c, int l, int t, int r, int b) {
            graphics.RegisterControl(c);
            c->drawRect = c->targetRect = {Scaled(l, s), Scaled(t, s), Scaled(r, s), Scaled(b, s)};
            c->Relayout();
        };
        // Callback for the check boxes: it ignores its arguments, writes through neither pointer
        // and returns 1.
        auto value = [](int, int, bool*, int*) { return 1; };
        place(new IKorvBGPanel(nullptr, &graphics), 0, 0, 963, 670);
        place(new IKorvPanel(nullptr, &graphics, kPanelLogo, kGuiTopPanelColor), 5, 5, 958, 70);
        char text[32];
        for (int p = 0; p < 2; ++p) {
            // The sections span 5 to 479 and 483 to 957. The second uses the colour slot after
            // kGuiLeftPanelColor, and the controls on it that take a panel colour get the same
            // slot.
            const int left = 5 + p * 478;
            place(new IKorvPanel(nullptr, &graphics, kPanelPlain, kGuiLeftPanelColor + p), left, 80,
                  left + 474, 665);
            for (int b = 0; b < 4; ++b) {
                // The blocks start at 90, 234, 378 and 522. The last one's check boxes end at 651,
                // above the panel's bottom edge at 665.
                const int top = 90 + b * 144;
                place(new IKorvBlockLabel(nullptr, &graphics, 1, 255, "ARP / MAIN"), left + 5, top,
                      left + 469, top + 10);
                for (int i = 0; i < 8; ++i) {
                    auto* label = new IKorvLabel(nullptr, &graphics, 8, i % 3, 1, 255, kLabelLeft, 0,
                                                 kGuiLeftPanelColor + p);
                    // Two columns of four rows: i % 2 picks the column and i / 2 the row. Label 5
                    // goes to left + 240, top + 52.
                    place(label, left + 10 + (i % 2) * 230, top + 16 + (i / 2) * 18,
                          left + 230 + (i % 2) * 230, top + 31 + (i / 2) * 18);
                    std::snprintf(text, sizeof text, "Parameter %d: %d", b * 8 + i, i * 13);
                    Label_SetText(label, text);
                }
                auto* name = new IKorvEdit(nullptr, &graphics, 1, kGuiLeftPanelColor + p);
                place(name, left + 10, top + 90, left + 240, top + 108);
                Edit_SetText(name, "Init Program 001");
                for (int i = 0; i < 4; ++i)
                    place(new IKorvButton(nullptr, &graphics, "PANIC", 1, kGuiLeftPanelColor + p,
                                          kActionNotesOff, i % 4),
                          left + 250 + i * 55, top + 90, left + 300 + i * 55, top + 108);
                for (int i = 0; i < 3; ++i)
                    place(new IKorvCheckBox(nullptr, &graphics, 21, 1, 0, "latch", 1, 255,
                                            kGuiLeftPanelColor + p, {}, value),
                          left + 10 + i * 120, top + 116, left + 120 + i * 120, top + 129);
            }
        }
    }
    // This body runs before the members are destroyed, so the shared state drops its callbacks and
    // its pointer to the graphics while both are still valid.
    ~ControlScene() {
        InstallSkin({});
        GuiScale() = GuiScaleState{};
    }
    void RepaintAll() {
        for (int i = 0; i < graphics.NControls(); ++i) graphics.GetControl(i)->MarkDirty();
        graphics.PaintDirtyControls({0, 0, width - 1, height - 1});
    }
    SkinTable skins; // the built-in skin
    PlatformWindow window;
    int width;
    int height;
    IGraphics graphics;
};

void BM_ControlsFullRepaint(benchmark::State& state) {
    ControlScene scene(float(state.range(0)));
    // An untimed first pass, so that one-time work such as making glyphs stays out of the
    // measurement.
    scene.RepaintAll();
    for (auto _ : state) scene.RepaintAll();
    state.counters["controls"] = scene.graphics.NControls();
    state.counters["Mpx/s"] = benchmark::Counter(double(scene.width) * scene.height / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ControlsFullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Uses only the editor's graphics as a place to draw; its controls are never painted here. The
// benchmark argument is the text size.
void BM_TextOnly(benchmark::State& state) {
    Editor editor(1.0);
    ITextStyle style = Style("Oxanium Medium", int(state.range(0)));
    const char* texts[] = {"P001", "Chain 12", "Drum1: Note1", "KEY SELECT", "Vel 127", "Oxanium Medium"};
    int64_t drawn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Lays 100 texts out in ten rows of ten. Text 57 is "KEY SELECT" at 630, 300, and the
            // last rectangle ends at 898, 580, inside the window.
            IRECT r{(i % 10) * 90, (i / 10) * 60, (i % 10) * 90 + 88, (i / 10) * 60 + 40};
            editor.graphics.DrawTextInRect(&style, texts[i % 6], &r, false);
        }
        drawn += 100;
    }
    // Counts texts, not iterations, so the reported rate is texts per second.
    state.SetItemsProcessed(drawn);
}
BENCHMARK(BM_TextOnly)->Arg(11)->Arg(22)->Unit(benchmark::kMicrosecond);

void BM_TextMeasure(benchmark::State& state) {
    Editor editor(1.0);
    ITextStyle style = Style("Oxanium SemiBold", 12);
    int64_t measured = 0;
    for (auto _ : state) {
        // Made anew each time because the call is given its address and may change it; every
        // iteration then starts from the same rectangle.
        IRECT r{0, 0, 100, 20};
        editor.graphics.MeasureText(&style, "Drum1: Note1", &r);
        benchmark::DoNotOptimize(r);
        ++measured;
    }
    state.SetItemsProcessed(measured);
}
BENCHMARK(BM_TextMeasure);

} // namespace
