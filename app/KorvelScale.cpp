// The main object: the GUI scale by index, by percent and by the size the user gave the window.

#include "app/Korvel.h"

#include "app/AppSettings.h"
#include "controls/GuiMetrics.h"
#include "controls/GuiScaleArithmetic.h"
#include "framework/IGraphics.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"

namespace {

constexpr int kMinResizeWidth = 100; // smaller client areas are passing states of a drag
constexpr int kMinResizeHeight = 70;

} // namespace

// Returns without writing when both values match the saved ones, so the settings file isn't
// rewritten for each resize step that ends at the same scale. Both parameters are set before the
// file is written.
void Korvel::SaveScale(int index, int percent) {
    const GuiSettings& saved = GuiSettingsBlock();
    if (saved.guiScaleIndex == index && saved.guiScalePercent == percent) return;
    InstanceModel& current = Current();
    SetParamValue(current, kParamGuiScale, current.currentProgram, index, true);
    SetParamValue(current, kParamGuiScalePercent, current.currentProgram, percent, true);
    Settings().WriteSettingsIni();
}

// Takes the window size from GuiScale, so ApplyGuiScale must run first. It uses the graphics
// without a check; its callers return early when there are none.
void Korvel::ResizeToScale() {
    IGraphics& graphics = *GetGraphics();
    const GuiScaleState& gui = GuiScale();
    graphics.ResizeGraphicsWindow(gui.windowWidth, gui.windowHeight);
    LayoutControls();
    DirtyAllVisibleControls();
    OnWindowResized(graphics.designWidth, graphics.designHeight);
}

void Korvel::ApplyGuiScaleIndex(int index) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    // Drops the margins that OnEditorResize may have left, because here the window takes the size
    // of the scale.
    graphics->letterboxX = graphics->letterboxY = 0;
    GuiScaleState& gui = GuiScale();
    const float factor = GuiScaleFactor(gui, index);
    // Index -3 follows the system scale, and the percent saved is worked out from the factor.
    // Other indexes save 100.
    const bool fromSystem = index == -3;
    ApplyGuiScale(gui, factor, fromSystem);
    if (fromSystem) {
        SaveScale(gui.scaleIndex, SystemScalePercent(factor));
    } else {
        SaveScale(gui.scaleIndex, 100);
    }
    ResizeToScale();
}

void Korvel::ApplyGuiScalePercent(int percent) {
    IGraphics* graphics = GetGraphics();
    if (!graphics) return;
    graphics->letterboxX = graphics->letterboxY = 0;
    // Clamped before use, so the factor and the saved percent agree: 125 gives a factor of 1.25.
    percent = ClampScalePercent(percent);
    GuiScaleState& gui = GuiScale();
    ApplyGuiScale(gui, float(percent) / 100.0f, false);
    if (percent != GuiSettingsBlock().guiScalePercent) SaveScale(gui.scaleIndex, percent);
    ResizeToScale();
}

void Korvel::OnEditorResize(int width, int height) {
    IGraphics* graphics = GetGraphics();
    if (!IsGuiOpen() || !graphics) return;
    if (width == graphics->designWidth && height == graphics->designHeight) return;
    if (width < kMinResizeWidth || height < kMinResizeHeight) return;
    const WindowFit fit = FitToWindow(width, height);

    // The user's window size is kept and the margins take up the rest, which is why ResizeToScale
    // isn't used here. Nothing may return before EndBatch, or the batch stays open.
    graphics->BeginBatch();
    GuiScaleState& gui = GuiScale();
    ApplyGuiScale(gui, float(fit.scale), false);
    SaveScale(gui.scaleIndex, ResizePercent(gui, fit.scale));
    graphics->ResizeWindowOnly(width, height);
    graphics->letterboxX = fit.left;
    graphics->letterboxY = fit.top;
    LayoutControls();
    DirtyAllVisibleControls();
    graphics->EndBatch();
}

// Uses the saved scale index, so it needs no open window.
int Korvel::GetGuiWidth() {
    return GuiSizeOfIndex(GuiSettingsBlock().guiScaleIndex).width;
}

int Korvel::GetGuiHeight() {
    return GuiSizeOfIndex(GuiSettingsBlock().guiScaleIndex).height;
}
