// The real editor window at scales 1 and 2: one layout pass (every control placed and its parts
// placed by their Relayout, the per-mode blocks and lane titles included), and a full repaint
// (every control marked and painted into the back buffer, then copied to a headless window),
// as a scale change, a resize or a skin change leaves it to do. The fonts are the real ones.

#include "app/Korvel.h"
#include "controls/GuiMetrics.h"
#include "editor/EditorWindow.h"
#include "framework/IGraphicsWin.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The main object with the editor open on a headless window at the scale (1 or 2).
struct OpenEditor {
    explicit OpenEditor(float s) {
        GuiSettingsBlock() = GuiSettings{};
        GuiSettingsBlock().guiScaleIndex = s == 2.0f ? 4 : 0; // the fixed steps of 200 % and 100 %
        GuiScale() = GuiScaleState{};
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        screen = std::make_unique<PlatformWindow>(std::move(owned));
        plug = std::make_unique<Korvel>(link, clock);
        plug->SetEditorView(std::make_unique<EditorWindow>(*plug));
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            auto made = std::make_unique<IGraphicsWin>(&owner, width, height, screen.get());
            win = made.get();
            return std::unique_ptr<IGraphics>(std::move(made));
        };
        plug->OpenEditor(nullptr);
        win->OpenGraphicsWindow();
        Repaint(); // the first paint makes the fonts and glyphs
    }
    ~OpenEditor() {
        win->CloseGraphicsWindow();
        plug->CloseEditor();
        plug.reset();
        GuiScale() = GuiScaleState{};
        GuiSettingsBlock() = GuiSettings{};
    }

    void Repaint() {
        for (int i = 0; i < win->NControls(); ++i) win->GetControl(i)->MarkDirty();
        win->PaintDirtyControls({0, 0, win->Width() - 1, win->Height() - 1});
        win->RequestRepaint(nullptr);
        screen->UpdateNow();
    }

    FakeClock clock{41000};
    UnitLink link{clock};
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    std::unique_ptr<Korvel> plug;
    IGraphicsWin* win = nullptr; // owned by the main object
};

float ScaleOf(const benchmark::State& state) {
    return float(state.range(0)) / 100.0f;
}

void BM_LayoutPass(benchmark::State& state) {
    OpenEditor editor(ScaleOf(state));
    for (auto _ : state) editor.plug->LayoutControls();
    state.SetLabel(std::to_string(editor.win->NControls()) + " controls, " +
                   std::to_string(editor.win->Width()) + " x " + std::to_string(editor.win->Height()));
}
BENCHMARK(BM_LayoutPass)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    OpenEditor editor(ScaleOf(state));
    for (auto _ : state) editor.Repaint();
    state.SetLabel(std::to_string(editor.win->Width()) + " x " + std::to_string(editor.win->Height()));
}
BENCHMARK(BM_FullRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
