// Repainting the matrix editor: the whole editor, after one step changed, and after every step
// of the shown page changed, for four kinds of lane at scale 1.
//
// The editor sits at its place in the 964 × 671 window with the built-in skin, bound to a
// started model as the editor binds it. A step change goes into the model's step byte and is
// reported to the editor, as the refresh after a change from the unit does; the paint pass
// then draws the editor into the back buffer. Copying the editor's rectangle on to the window,
// which the paint pass does after every repaint whatever was drawn, is measured on its own.

#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/ParamCallbacks.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const std::string kFonts = std::string(KORVEL_FONTS_DIR) + "/";

// The lanes measured: operation mode, the lane's first step parameter and the two step bytes
// a change moves between.
struct Lane {
    int mode;
    int base;
    int byteA;
    int byteB;
};
constexpr Lane kLanes[] = {
    {1, 384, 1, 4},                 // step types: one brick with a text per step
    {1, 320, 0x04, 0x7C},           // key select: up to seven bricks with texts per step
    {1, 512, 96, 20},               // velocity: a bar per step
    {3, 192, 31 << 3 | 2, 16 << 3}, // drum: a velocity bar and a choice brick per step
};

// The graphics of the editor, whose paint pass leaves the back buffer where it is.
class BufferOnly : public IGraphics {
  public:
    using IGraphics::IGraphics;
    bool BlitBackBuffer(const IRECT*) override { return true; }
};

struct Matrix {
    Matrix() : window(std::make_unique<HeadlessBackend>(kFonts)), graphics(nullptr, 964, 671, &window) {
        window.Open(964, 671, "bench");
        graphics.pageMask = 256;
        graphics.modeMask = 15;
        graphics.drawingEnabled = true;
        graphics.CreateBackBuffer();
        GuiScale() = GuiScaleState{};
        GuiScale().graphicsRef = &graphics;
        ApplyGuiScale(GuiScale(), 1.0f, false);
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
        InitInstanceModels();
        Bank_Initialize(Inst(), 0, 1);
        Inst().stepsOnPage = 16;
        editor = new IKorvMatrixEditor(nullptr, &graphics, 0, Roles());
        graphics.RegisterControl(editor);
        editor->drawRect = editor->targetRect = {438, 185, 952, 405};
        editor->Relayout();
    }
    ~Matrix() { InstallSkin({}); }

    static InstanceModel& Inst() { return *GetInstance(0); }
    static int Program() { return Inst().currentProgram; }
    static void SetStep(int param, int byte) {
        Inst().CurLanes().lane[(param - 192) / 64][(param - 192) % 64] = static_cast<int8_t>(byte);
    }

    MatrixRoles Roles() {
        MatrixRoles r;
        r.shownPage = [] { return int(Inst().shownPage); };
        r.pageSteps = [] { return int(Inst().stepsOnPage); };
        r.mode = [] { return int(Inst().opMode); };
        r.getValue = [](int p, bool decode) { return GetParamValue(Inst(), p, Program(), decode); };
        r.valueText = [](int p, char* text) { ParamValueToText(Inst(), p, text, kParamTextSize, false); };
        r.formatValue = [](int p, char* text, int v, bool unit) {
            FormatParamValue(Inst(), p, text, kParamTextSize, v, unit);
        };
        r.paramDef = [](int p) { return GetParamDef(Inst(), p); };
        r.isValueSet = [](int p, int v) {
            const int e = v - GetParamDef(Inst(), p).min;
            return e >= 0 && e <= 7 && (GetParamValue(Inst(), p, Program(), false) >> e & 1) != 0;
        };
        r.toggleValue = [](int, int) {};
        r.setValue = [](int, int) {};
        r.getVelocity = [](int p) { return GetStepVelocity(Inst(), p, Program()); };
        r.setVelocity = [](int, int) {};
        r.dialogAnswer = [](ScreenDialogAction_t, int) {};
        r.laneMenu = [](IRECT*, int, bool, int) {};
        return r;
    }

    void Show(const Lane& lane) {
        Inst().opMode = static_cast<int8_t>(lane.mode);
        for (int i = 0; i < 16; ++i) SetStep(lane.base + i, i % 3 == 0 ? lane.byteB : lane.byteA);
        editor->MatrixEditor_SetBaseParam(lane.base);
        Paint();
    }
    void Paint() { graphics.PaintDirtyControls(editor->drawRect); }

    PlatformWindow window;
    BufferOnly graphics;
    SkinTable skins;
    IKorvMatrixEditor* editor = nullptr; // owned by the graphics
};

void BM_MatrixWholeRepaint(benchmark::State& state) {
    Matrix m;
    m.Show(kLanes[state.range(0)]);
    for (auto _ : state) {
        m.editor->MarkDirty();
        m.Paint();
    }
}

void BM_MatrixOneStepChanged(benchmark::State& state) {
    Matrix m;
    const Lane& lane = kLanes[state.range(0)];
    m.Show(lane);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        Matrix::SetStep(lane.base + 5, flip ? lane.byteB : lane.byteA);
        m.editor->MatrixEditor_StepChanged(lane.base + 5);
        m.Paint();
    }
}

void BM_MatrixWholeLaneChanged(benchmark::State& state) {
    Matrix m;
    const Lane& lane = kLanes[state.range(0)];
    m.Show(lane);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (int i = 0; i < 16; ++i) {
            Matrix::SetStep(lane.base + i, (i % 2 == 0) == flip ? lane.byteB : lane.byteA);
            m.editor->MatrixEditor_StepChanged(lane.base + i);
        }
        m.Paint();
    }
}

void BM_MatrixCopyToWindow(benchmark::State& state) {
    Matrix m;
    m.Show(kLanes[0]);
    for (auto _ : state) m.graphics.IGraphics::BlitBackBuffer(&m.editor->drawRect);
}

} // namespace

// Argument: 0 step types, 1 key select, 2 velocity, 3 drum lane.
BENCHMARK(BM_MatrixWholeRepaint)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixOneStepChanged)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixWholeLaneChanged)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixCopyToWindow)->Unit(benchmark::kMicrosecond);
