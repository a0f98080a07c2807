// Bringing the open editor up to date after a whole bank of 128 programs was loaded into the
// current instance, at scale 1 with the real fonts: the refresh the load ends with (texts,
// highlights, places and marks, nothing drawn), then that refresh with the paint pass of what it
// marked, and for scale the whole load from a chunk in memory with its refresh.

#include "app/Korvel.h"
#include "controls/GuiScaleState.h"
#include "editor/EditorWindow.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/ResultText.h"
#include "framework/IGraphicsWin.h"
#include "link/UnitLink.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRefreshAfterLoad = 1; // the load's refresh bit

// The main object with the editor open on a headless window at scale 1, drawn once, and the
// current instance's bank as a compressed chunk.
struct LoadedEditor {
    LoadedEditor() {
        GuiSettingsBlock() = GuiSettings{};
        GuiSettingsBlock().guiScaleIndex = 0; // the fixed step of 100 %
        GuiScale() = GuiScaleState{};
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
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
        for (int i = 0; i < win->NControls(); ++i) win->GetControl(i)->MarkDirty();
        Paint();
        Bank_GetChunk(plug->Current(), bank, true);
    }
    ~LoadedEditor() {
        win->CloseGraphicsWindow();
        plug->CloseEditor();
        plug.reset();
        GuiScale() = GuiScaleState{};
        GuiSettingsBlock() = GuiSettings{};
    }

    // The paint pass of the marked controls, shown on the window.
    void Paint() {
        win->PaintDirtyControls({0, 0, win->Width() - 1, win->Height() - 1});
        win->RequestRepaint(nullptr);
        screen->UpdateNow();
    }
    // The marked controls, counted and made clean without drawing them.
    int TakeMarks() {
        int marked = 0;
        for (int i = 0; i < win->NControls(); ++i) {
            IControl* control = win->GetControl(i);
            marked += control->DirtyState() != kControlClean;
            control->MarkClean();
        }
        return marked;
    }
    void Refresh() { Editor().RefreshProgramView(plug->Current().instanceNumber); }

    FakeClock clock{41000};
    UnitLink link{clock};
    std::unique_ptr<PlatformWindow> screen;
    std::unique_ptr<Korvel> plug;
    IGraphicsWin* win = nullptr; // owned by the main object
    ChunkBuffer bank;            // the bank, compressed
};

void BM_RefreshAfterBankLoad(benchmark::State& state) {
    LoadedEditor editor;
    int marked = 0;
    for (auto _ : state) {
        editor.Refresh();
        state.PauseTiming();
        marked = editor.TakeMarks();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(marked) + " of " + std::to_string(editor.win->NControls()) +
                   " controls marked");
}
BENCHMARK(BM_RefreshAfterBankLoad)->Unit(benchmark::kMicrosecond);

void BM_RefreshAndPaintAfterBankLoad(benchmark::State& state) {
    LoadedEditor editor;
    for (auto _ : state) {
        editor.Refresh();
        editor.Paint();
    }
}
BENCHMARK(BM_RefreshAndPaintAfterBankLoad)->Unit(benchmark::kMicrosecond);

void BM_BankLoadWithRefresh(benchmark::State& state) {
    LoadedEditor editor;
    for (auto _ : state) {
        ResultText result;
        Bank_SetChunk(editor.plug->Current(), editor.bank, 0, kBankLoadAll, kRefreshAfterLoad, result);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        editor.TakeMarks();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BankLoadWithRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
