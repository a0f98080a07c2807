// The main object: opening and closing the editor, its layout and repaint, and the skin it draws with.

#include "app/Korvel.h"

#include "app/SavedSkin.h"
#include "app/SkinTable.h"
#include "controls/GuiMetrics.h"
#include "framework/IGraphics.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/PlayState.h"
#include "platform/Paths.h"

namespace {

// Survives CloseEditor, which lowers its open count but leaves the table in place, so a later open
// reuses the same skins and count.
std::unique_ptr<SkinTable> gSkins; // made by the first editor open

} // namespace

// Null until the first OpenEditor has made the table. The table stays owned here, so callers must
// not delete the pointer.
SkinTable* GuiSkins() {
    return gSkins.get();
}

void Korvel::OpenEditor(PlatformWindow* /*parent*/) {
    if (!HasEditor()) return;
    GuiScaleState& gui = GuiScale();
    if (!gSkins) {
        // gui refers to the shared scale state, so this resets it for the whole editor before the
        // window size is read from it below.
        gui = GuiScaleState{};
        gSkins = std::make_unique<SkinTable>();
        gSkins->SetProgramFolder(ExecutableFolder());
    }
    if (!GetGraphics()) {
        std::unique_ptr<IGraphics> graphics =
            makeGraphics ? makeGraphics(*this, gui.windowWidth, gui.windowHeight)
                         : std::make_unique<IGraphics>(this, gui.windowWidth, gui.windowHeight);
        graphics->framesPerSecond = 60;
        // Ownership moves away here and the local pointer is left empty, which is why the graphics
        // is fetched again through GetGraphics().
        AttachGui(std::move(graphics));
        IGraphics& g = *GetGraphics();
        gui.graphicsRef = &g;
        // Tested before the count goes up: 0 to 1 installs the fonts, 1 to 2 does not. CloseEditor
        // mirrors this and removes them when the count is back at 0.
        if (gSkins->guiOpenCount == 0) g.InstallGuiFonts();
        ++gSkins->guiOpenCount;
        view_->BuildControls(g);
        view_->SelectBlock(kBlockArpMain, false);
        const GuiSettings& saved = GuiSettingsBlock();
        // A saved 100 percent, or index -3, goes by the index. Otherwise the percentage wins: 125
        // percent with index 2 applies 125.
        if (saved.guiScalePercent == 100 || saved.guiScaleIndex == -3)
            ApplyGuiScaleIndex(saved.guiScaleIndex);
        else
            ApplyGuiScalePercent(saved.guiScalePercent);
        LayoutControls();
        // Has to precede DirtyAllVisibleControls, which returns at once while IsGuiOpen() is
        // false.
        guiOpen_ = true;
        g.BeginBatch();
        view_->DirtyPanels();
        g.EndBatch();
        DirtyAllVisibleControls();
    }
    // Runs on reopening too, since OnEditorClosing turns drawing off on a graphics object that may
    // still exist.
    GetGraphics()->drawingEnabled = true;
    InstanceModel& current = Current();
    const int page = GetParamValue(current, kParamPatternPage, current.currentProgram, true);
    if (page > 0) Page_Select(current, page, 0);
    if (current.playingChain >= 0) {
        Editor().SetProgSeqPosition(current.instanceNumber, current.seqPosition);
        current.shownSeqPosition = current.seqPosition;
    }
    // Everything that shows the current instance takes the model's values, as a switch to the
    // instance shows them (its pages and LEDs, buttons and names with its program): none keeps
    // the state it was made with.
    SelectCurrentInstance(current, kChangeRefresh);
}

// The three lookups capture nothing and ask GuiSkins() at call time, so they may be handed out
// before the table exists. Until then they answer kUnset, 0 and 0.0.
SkinLookup Korvel::PrepareSkin() {
    if (gSkins) SelectSavedSkin(*gSkins);
    return {.colour =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetColour(slot) : SkinTable::kUnset;
                },
            .flag =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetFlag(slot) : int16_t{0};
                },
            .radius =
                [](int slot) {
                    const SkinTable* skins = GuiSkins();
                    return skins ? skins->GetRadius(slot) : 0.0f;
                }};
}

void Korvel::SelectSkin(int skin) {
    if (gSkins) gSkins->SelectSkin(skin);
}

void Korvel::OnEditorClosing() {
    if (IGraphics* graphics = GetGraphics()) graphics->drawingEnabled = false;
}

void Korvel::CloseEditor() {
    IGraphics* graphics = GetGraphics();
    if (!graphics || !gSkins) return;
    // The guard keeps a surplus close from taking the count below 0.
    if (gSkins->guiOpenCount > 0) --gSkins->guiOpenCount;
    if (gSkins->guiOpenCount == 0) graphics->RemoveGuiFonts();
}

void Korvel::LayoutControls() {
    view_->LayoutPass();
}

void Korvel::DirtyAllVisibleControls() {
    IGraphics* graphics = GetGraphics();
    if (!IsGuiOpen() || !graphics) return;
    graphics->BeginBatch();
    for (int i = 0; i < graphics->NControls(); ++i) {
        IControl* control = graphics->GetControl(i);
        if (control && control->visible) control->MarkDirty();
    }
    graphics->EndBatch();
}
