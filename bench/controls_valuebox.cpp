// Repainting one value box after its value changed: the box is marked dirty, and the paint pass
// over the dirty area (the box's rectangle, as the window's tick forms it) draws the box
// (outline, fill and value text) into the back buffer and hands that area to a headless window. The editor's
// built-in skin and scale record are used, at scales 1 and 2, with square and with rounded corners.

#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvDragBox.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "model/ParamNames.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const std::string kFonts = std::string(KORVEL_FONTS_DIR) + "/";
constexpr int kParam = LaneParam(kLaneScaleStep, 8);

struct OneBox {
    explicit OneBox(float scale, float radius) : window(std::make_unique<HeadlessBackend>(kFonts)) {
        GuiScale() = GuiScaleState{};
        GuiScale().graphicsRef = &probe;
        probe.drawingEnabled = true;
        probe.CreateBackBuffer();
        ApplyGuiScale(GuiScale(), scale, false);
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
        const int width = GuiScale().windowWidth, height = GuiScale().windowHeight;
        window.Open(width, height, "bench");
        graphics = std::make_unique<IGraphics>(nullptr, width, height, &window);
        graphics->pageMask = graphics->modeMask = 1;
        graphics->drawingEnabled = true;
        graphics->CreateBackBuffer();
        box = new IKorvDragBox(
            nullptr, graphics.get(), kParam, 4, 16, kBarFillColor, 1, 1,
            {.setParam = [](int, int, int) {},
             .getParam =
                 [this](int, int, bool* isDefault, int* range) {
                     if (isDefault) *isDefault = value == 0;
                     if (range) *range = 128;
                     return value;
                 },
             .paramText = [this](int, int, char* text) { std::snprintf(text, 8, "%d", value); },
             .leftClick = [](IRECT*, int) {},
             .rightClick = [](IRECT*, int) {}});
        box->cornerRadius = radius;
        graphics->RegisterControl(box);
        const int s29 = int(29.0f * GuiScale().scale);
        box->drawRect = box->targetRect = {s29 * 4, s29 * 4, s29 * 5 - 2, s29 * 4 + GuiScale().boxHeight - 1};
        Repaint(); // fonts and glyphs made once, as after the editor opens
    }
    ~OneBox() {
        InstallSkin({});
        GuiScale() = GuiScaleState{};
    }
    void Repaint() {
        value = (value + 1) % 128;
        box->MarkDirty();
        graphics->PaintDirtyControls(box->drawRect);
    }

    SkinTable skins;
    IGraphics probe{nullptr, 200, 200}; // measures the scale record's ink boxes
    PlatformWindow window;
    std::unique_ptr<IGraphics> graphics;
    IKorvDragBox* box = nullptr; // owned by the graphics
    int value = 0;
};

void BM_ValueBoxRepaint(benchmark::State& state) {
    OneBox bench(float(state.range(0)), float(state.range(1)));
    for (auto _ : state) bench.Repaint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValueBoxRepaint)
    ->ArgNames({"scale", "radius"})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({2, 0})
    ->Args({2, 2})
    ->Unit(benchmark::kMicrosecond);

} // namespace
