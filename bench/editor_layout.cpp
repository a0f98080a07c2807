// The real editor, built and opened as the program does it, on a headless window with the
// built-in skin and the real fonts, at scales 1, 1.5 and 2 and in each operation mode:
//   BM_LayoutPass      one layout pass (every control and its parts placed, the per-mode blocks
//                      and lane titles included);
//   BM_BufferCopy      one plain copy of the back buffer's pixels into an image of its size: what
//                      a window that keeps an image of its own would pay on every whole present;
//   BM_FullRepaint     every control marked and painted into the back buffer, then presented to
//                      the window, as a scale change, a resize or a skin change leaves it to do;
//   BM_IdleTick        one timer tick while nothing changed;
//   BM_ValueBoxTick    the tick after one value box's parameter changed;
//   BM_LedTick         the tick after one LED (the receive indicator) went on or off;
//   BM_StepLaneTick    the tick after all the steps of a lane (the one the matrix shows) changed.
// The headless window presents as the desktop one does: it shows the back buffer's own pixels,
// and a present only notes the area. Times are the benchmark thread's own CPU time. Each figure
// also comes as a ratio: x_copy to the buffer copy measured in the same run, and for the ticks
// x_full to a full repaint.

#include "app/Korvel.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvMatrixEditor.h"
#include "editor/EditorWindow.h"
#include "framework/IGraphicsWin.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/Records.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTickMs = 16;
constexpr int kMatrixLane = 2; // the lane the matrix editor shows after the build

// The fixed scale steps by percent: 100 %, 150 % and 200 %.
int ScaleIndexOf(int percent) {
    return percent == 150 ? 2 : percent == 200 ? 4 : 0;
}

// The main object with the editor open on a headless window at the scale, in the mode, its
// timer tick wired as the program wires it.
struct OpenEditor {
    OpenEditor(int percent, int mode) {
        GuiSettingsBlock() = GuiSettings{};
        GuiSettingsBlock().guiScaleIndex = ScaleIndexOf(percent);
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
        win->onGuiTimer = [this] { plug->OnGuiTimer(); };
        win->OpenGraphicsWindow();
        InstanceModel& current = plug->Current();
        current.opMode = int8_t(mode);
        current.bank.bytes[kBankOperationMode] = int8_t(mode);
        plug->ApplyOperationMode(mode);
        Repaint(); // the first paint makes the fonts and glyphs
        for (int i = 0; i < 4; ++i) Tick();
    }
    ~OpenEditor() {
        win->CloseGraphicsWindow();
        plug->CloseEditor();
        plug.reset();
        GuiScale() = GuiScaleState{};
        GuiSettingsBlock() = GuiSettings{};
    }

    const EditorControls& Controls() const {
        return static_cast<const EditorWindow&>(plug->View()).Controls();
    }

    void Repaint() {
        for (int i = 0; i < win->NControls(); ++i) win->GetControl(i)->MarkDirty();
        win->PaintDirtyControls({0, 0, win->Width() - 1, win->Height() - 1});
    }
    void Tick() {
        clock.Advance(kTickMs);
        backend->Tick();
    }
    // A parameter of the current program takes a value, and the editor is refreshed for it.
    void SetParam(int param, int value) {
        InstanceModel& current = plug->Current();
        SetParamValue(current, param, current.currentProgram, value, false);
        ApplyParamChange(current, param, kChangeRefresh);
    }
    void CopyBuffer() {
        const LICE_SysBitmap& buffer = win->BackBuffer();
        const size_t pixels = size_t(buffer.RowSpan()) * size_t(buffer.Height());
        copy.resize(pixels);
        std::copy_n(buffer.Bits(), pixels, copy.data());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }

    FakeClock clock{41000};
    UnitLink link{clock};
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    std::unique_ptr<Korvel> plug;
    IGraphicsWin* win = nullptr; // owned by the main object
    std::vector<uint32_t> copy;  // the image BM_BufferCopy copies the back buffer into
};

// The time the thread spent on the work: on a machine other programs share, what waiting for a
// core adds is left out.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Seconds(const std::function<void()>& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// The median time of a few runs of the work.
double MedianSeconds(const std::function<void()>& work, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(Seconds(work));
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

// Times each iteration's step (after its untimed preparation) and reports the ratios.
void Measure(benchmark::State& state, OpenEditor& editor, const std::function<void()>& prepare,
             const std::function<void()>& step, bool againstFull) {
    const double copy = MedianSeconds([&] { editor.CopyBuffer(); }, 31);
    const double full = againstFull ? MedianSeconds([&] { editor.Repaint(); }, 11) : 0.0;
    double total = 0.0;
    for (auto _ : state) {
        prepare();
        const double t = Seconds(step);
        state.SetIterationTime(t);
        total += t;
    }
    const double each = total / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["x_copy"] = each / copy;
    if (againstFull) state.counters["x_full"] = each / full;
    state.SetLabel(std::to_string(editor.win->Width()) + " x " + std::to_string(editor.win->Height()) +
                   ", mode " + std::to_string(state.range(1)));
}

void BM_LayoutPass(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) editor.plug->LayoutControls();
    state.SetLabel(std::to_string(editor.win->NControls()) + " controls, " +
                   std::to_string(editor.win->Width()) + " x " + std::to_string(editor.win->Height()));
}

void BM_BufferCopy(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    Measure(
        state, editor, [] {}, [&] { editor.CopyBuffer(); }, false);
}

void BM_FullRepaint(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    Measure(
        state, editor, [] {}, [&] { editor.Repaint(); }, false);
}

void BM_IdleTick(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    Measure(
        state, editor, [] {}, [&] { editor.Tick(); }, true);
}

void BM_ValueBoxTick(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    int value = 0;
    Measure(
        state, editor, [&] { editor.SetParam(kParamSwing, value = (value + 7) % 50); },
        [&] { editor.Tick(); }, true);
}

void BM_LedTick(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    bool lit = false;
    Measure(
        state, editor, [&] { editor.plug->SetRxIndicator(lit = !lit); }, [&] { editor.Tick(); }, true);
}

void BM_StepLaneTick(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)), int(state.range(1)));
    int value = 0;
    Measure(
        state, editor,
        [&] {
            value = (value + 1) % 4;
            for (int step = 0; step < IKorvDragBoxBar::kBoxes; ++step)
                editor.SetParam(LaneParam(kMatrixLane, step), (value + step) % 4);
            editor.Controls().mLaneBars[kMatrixLane]->MarkDirty();
            editor.Controls().mMatrixEditor->MarkDirty();
        },
        [&] { editor.Tick(); }, true);
}

void ScalesAndModes(benchmark::internal::Benchmark* b) {
    for (int percent : {100, 150, 200})
        for (int mode = 1; mode <= 4; ++mode) b->Args({percent, mode});
}

BENCHMARK(BM_LayoutPass)->Args({100, 1})->Args({200, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferCopy)
    ->Args({100, 1})
    ->Args({150, 1})
    ->Args({200, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Apply(ScalesAndModes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTick)->Apply(ScalesAndModes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueBoxTick)->Apply(ScalesAndModes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LedTick)->Apply(ScalesAndModes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLaneTick)->Apply(ScalesAndModes)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
