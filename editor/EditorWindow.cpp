/*
 * Turns the main object's calls into changes of the editor's controls, which it reaches through a
 * table of pointers filled once by BuildControls. The layout calls return early until the build
 * has run and the graphics exists, and many of the others skip a control whose pointer is null.
 * LayoutPass computes the metrics and places everything; LayoutLanes reuses those metrics when
 * only the lanes have to follow a mode, so a full pass comes first.
 */
#include "editor/EditorWindow.h"

#include "controls/GuiScaleState.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinColours.h"
#include "editor/BlockLayouts.h"
#include "editor/BuildEditorControls.h"
#include "editor/LayoutControls.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "model/ParamNames.h"

namespace {

// The info labels that show values, by InfoLabel.
constexpr int kInfoValueLabels[] = {1, 3, 5, 8, 10, 14, 12};

} // namespace

// The rows and lanes go first; the graphics, which owns their parts, outlives the window.
EditorWindow::~EditorWindow() {
    unattached_.clear();
    InstallSkin({});
}

void EditorWindow::BuildControls(IGraphics& graphics) {
    // A later editor open keeps the first set of controls. The flag is set before the build, so a
    // call made during the build returns here too.
    if (built_) return;
    built_ = true;
    BuildEditorControls(host_, graphics, callbacks_, controls_, unattached_);
}

void EditorWindow::LayoutPass() {
    const IGraphics* graphics = host_.Plug().GetGraphics();
    // Both tests matter: the pass takes the window size and letterbox from the graphics, and it
    // reads control pointers without testing them.
    if (!graphics || !built_) return;
    IPlugBase& plug = host_.Plug();
    ::LayoutControls(controls_, metrics_, *graphics, GuiScale(), plug.GetParamInt(kParamOperationMode),
                     plug.GetParamInt(kParamGateLaneMode));
    // The pass puts the condition texts and value boxes where three values stand; the panel puts
    // them back for the chain in effect.
    refresh_.RefreshProgramSequencePanel();
    // A scale change or a resize may have changed the value the info line shows.
    refresh_.RefreshParamInfo();
}

void EditorWindow::LayoutLanes(int mode) {
    // The graphics is only tested for here; the places come from the scale and the stored metrics.
    if (!host_.Plug().GetGraphics() || !built_) return;
    ::LayoutLanes(controls_, metrics_, GuiScale(), mode, host_.Plug().GetParamInt(kParamGateLaneMode));
}

int EditorWindow::SelectedBlock() const {
    return controls_.mBlockSelector ? controls_.mBlockSelector->CurrentMask() : kBlockArpMain;
}

void EditorWindow::SelectBlock(int block, bool redraw) {
    BlockSelector_Select(controls_.mBlockSelector, block, redraw);
}

void EditorWindow::DirtyPanels() {
    IGraphics* graphics = host_.Plug().GetGraphics();
    if (!graphics || !controls_.mBackgroundPanel) return;
    controls_.mBackgroundPanel->MarkDirty();
    for (IKorvPanel* panel :
         {controls_.mHeaderPanel, controls_.mInfoPanel, controls_.mAuthorPanel, controls_.mTopStripPanel})
        graphics->DirtyOverlappingControls(panel, true);
}

void EditorWindow::SetOverlayState(OverlayTarget target, int state) {
    // Whatever is not the automation list goes to the matrix editor, so a third target would need
    // its own branch.
    if (target == OverlayTarget::AutomationList) {
        if (controls_.mAutomationList) controls_.mAutomationList->SetOverlayState(state);
    } else if (controls_.mMatrixEditor) {
        controls_.mMatrixEditor->MatrixEditor_SetOverlayState(OverlayState(state));
    }
}

void EditorWindow::SetIndicator(Indicator led, bool lit) {
    // The enum value is the index (Rx 0, Tx 1, Sync 2), and the layout pass places the LEDs by the
    // same numbers.
    IKorvLED* light = controls_.mLinkLeds[int(led)];
    if (!light || light->lit == lit) return;
    light->lit = lit;
    light->MarkDirty();
}

bool EditorWindow::IsIndicatorLit(Indicator led) const {
    const IKorvLED* light = controls_.mLinkLeds[int(led)];
    return light && light->lit;
}

void EditorWindow::SetInfoText(InfoLabel label, const char* text) {
    // Two lookups: NoteOut is 6, entry 6 of the table is 12, so the text goes to mInfoLabels[12].
    // The table must follow the order of InfoLabel.
    Label_SetText(controls_.mInfoLabels[kInfoValueLabels[int(label)]], text);
}

void EditorWindow::MarkAutomationListDirty() {
    if (controls_.mAutomationList) controls_.mAutomationList->MarkDirty();
}

void EditorWindow::SetPortNames(PortBox box, const std::vector<std::string>& names, int selected) {
    IKorvDragBoxBtPort* chooser =
        box == PortBox::MidiIn ? controls_.mMidiInPortBox : controls_.mMidiOutPortBox;
    if (chooser) chooser->PortBox_SetNames(names, selected);
}

void EditorWindow::SetMatrixParam(int param) {
    if (controls_.mMatrixEditor) controls_.mMatrixEditor->MatrixEditor_SetBaseParam(param);
}
