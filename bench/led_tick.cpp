// One timer tick of the editor window while every LED of the editor changes: the step LED bar,
// the page and playing-page bars, the three link indicators, the six lane-title LEDs, the three
// block buttons and the eight instance buttons with their stripes. Each tick flips every LED,
// moves the selected instance and the chosen block, and lets the window repaint what changed
// into the back buffer and on to a headless window, as the 16 ms timer does.
//
// The controls stand where the layout pass puts them at the scale.

#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPageStepEditor = 256;
constexpr int kLaneTops[] = {138, 157, 439, 458, 486, 505}; // design rows of the six lanes

struct Scene {
    explicit Scene(float s) {
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        window = std::make_unique<PlatformWindow>(std::move(owned));
        GuiScale() = GuiScaleState{};
        graphics = std::make_unique<IGraphicsWin>(nullptr, 964, 671, window.get());
        GuiScale().graphicsRef = graphics.get();
        ApplyGuiScale(GuiScale(), s, false);
        graphics->SetSize(GuiScale().windowWidth, GuiScale().windowHeight);
        graphics->pageMask = 1 | kPageStepEditor;
        graphics->modeMask = 1;
        graphics->drawingEnabled = true;
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
        graphics->OpenGraphicsWindow();
        Build();
        graphics->onGuiTimer = [this] { Flip(); };
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkDirty();
        backend->Advance(16); // the first full paint makes the fonts and glyphs
    }
    ~Scene() {
        InstallSkin({});
        GuiScale() = GuiScaleState{};
    }

    int S(double d) const { return int(float(d) * GuiScale().scale); }
    void Place(IControl* c, int x, int y, int w, int h) {
        c->drawRect = {x, y, x + w - 1, y + h - 1};
        c->targetRect = c->drawRect;
        c->Relayout();
    }
    IKorvLED* AddLed(bool alt, int slot) {
        auto* led = new IKorvLED(nullptr, graphics.get(), 1, alt, slot);
        graphics->RegisterControl(led);
        leds.push_back(led);
        return led;
    }

    void Build() {
        const int w = GuiScale().outlineWidth;
        for (int k = 0; k < 3; ++k) Place(AddLed(true, kBarFillColor), S(180), S(22 + 16 * k), S(11), S(11));
        const int side = S(13);
        for (int top : kLaneTops) {
            const int inset = (GuiScale().boxHeightOutlined - 1 - side) / 2;
            IKorvLED* led = AddLed(true, kBarFillColor);
            led->drawRect = {S(362) + inset, S(top) + inset, S(362) + inset + side, S(top) + inset + side};
            led->targetRect = led->drawRect;
        }
        stepBar = new IKorvLEDBar(nullptr, graphics.get(), 16, false, true, 46, 30, 13, 0, kScrBackColor, {});
        graphics->RegisterControl(stepBar);
        stepBar->leadingSpace = S(47);
        stepBar->pitch = S(29);
        stepBar->ledSize = S(17) - 4 * w;
        Place(stepBar, S(438), S(414), S(515), S(17));
        const int pitch = int((float(S(85) - 2 * S(9)) - float(S(12)) - 4.0f * GuiScale().scale) / 3.0f);
        for (int y : {277, 303}) {
            auto* bar = new IKorvLEDBar(nullptr, graphics.get(), 4, true, false, 0, 17, 12, 0,
                                        kGuiMainPanelColor, {});
            graphics->RegisterControl(bar);
            bar->pitch = pitch;
            bar->ledSize = S(12);
            Place(bar, S(364), S(y), S(12) + 3 * pitch, S(12));
            pageBars.push_back(bar);
        }
        for (IKorvLEDBar* bar : {stepBar, pageBars[0], pageBars[1]})
            for (int i = 0; i < bar->Count(); ++i) leds.push_back(bar->Led(i));
        instanceBar = new IKorvLEDButtonBar(nullptr, graphics.get(), 40, [](int k) { return k % 2; }, {}, {});
        graphics->RegisterControl(instanceBar);
        instanceBar->pitch = S(36);
        Place(instanceBar, S(514), S(39), S(286), S(28));
        selector = new IKorvBlockSelector(nullptr, graphics.get(), {});
        graphics->RegisterControl(selector);
        Place(selector, S(36), S(138), S(281), GuiScale().boxHeightOutlined);
    }

    // What changes on a tick: every LED, the instance shown and the block chosen.
    void Flip() {
        for (IKorvLED* led : leds) {
            led->lit = !led->lit;
            led->MarkDirty();
        }
        ++ticks;
        for (int k = 0; k < IKorvLEDButtonBar::kButtons; ++k) {
            IKorvLEDButton* b = instanceBar->Button(k);
            b->selected = k == ticks % IKorvLEDButtonBar::kButtons;
        }
        instanceBar->MarkDirty();
        static constexpr BlockMask kBlocks[] = {kBlockArpMain, kBlockSettings, kBlockHwOnly};
        BlockSelector_Select(selector, kBlocks[ticks % 3], true);
    }

    SkinTable skins;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<IGraphicsWin> graphics;
    std::vector<IKorvLED*> leds;
    IKorvLEDBar* stepBar = nullptr;
    std::vector<IKorvLEDBar*> pageBars;
    IKorvLEDButtonBar* instanceBar = nullptr;
    IKorvBlockSelector* selector = nullptr;
    int ticks = 0;
};

void BM_TickWithEveryLedChanging(benchmark::State& state) {
    Scene scene(float(state.range(0)));
    for (auto _ : state) scene.backend->Advance(16);
    state.counters["leds"] = double(scene.leds.size());
}
BENCHMARK(BM_TickWithEveryLedChanging)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The controls' share of that tick: the same changes painted into the back buffer, without the
// copy of the changed area to the window.
void BM_LedPaintsOnly(benchmark::State& state) {
    Scene scene(float(state.range(0)));
    IGraphics& g = *scene.graphics;
    for (auto _ : state) {
        scene.Flip();
        for (int i = 0; i < g.NControls(); ++i) {
            IControl* c = g.GetControl(i);
            if (!c->NeedsRedraw()) continue;
            c->Paint(&g);
            c->MarkClean();
        }
    }
}
BENCHMARK(BM_LedPaintsOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
