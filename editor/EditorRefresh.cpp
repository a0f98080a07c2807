/*
 * Carries the current instance's model state over to the editor's controls. Before touching a
 * control, the calls pass OpenGraphics or IsShown, so a closed editor or another instance ends
 * them early. The larger refreshes are built from the small ones: a change of instance runs the
 * names, lane view, program header and chain panel inside one batch, then sets the sequence
 * position. A few calls also write to the model, among them the matrix lane, the sequence position
 * and the conditions toggle. Two members remember what is on display, the highlighted sequence box
 * and the info line's parameter, so a later call can clear or renew it.
 */
#include "editor/EditorRefresh.h"

// Sections:
//   helpers
//   parameters and the program header
//   names
//   lanes, pages and titles
//   the chain panel and the condition value boxes
//   instances
//   the instance's own helpers: page, lane, sequence position, play state, info line, LEDs
//   single controls

#include "controls/IKorvArrow.h"
#include "controls/IKorvBarLabel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "editor/BlockLayouts.h"
#include "editor/EditorControls.h"
#include "editor/EditorHost.h"
#include "editor/LayoutGrid.h"
#include "editor/LayoutMetrics.h"
#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"
#include "model/ChainConditions.h"
#include "model/GlobalState.h"
#include "model/InstanceModel.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"
#include "model/PlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Steps count from 0 through all pages, so step / 16 gives the page and step % 16 the LED on it.
constexpr int kStepsPerPage = 16;
constexpr int kPages = 4;
constexpr int kSequenceSlots = 8;
constexpr int kConditionTextSize = 256;
constexpr int kInfoTextSize = 128;
constexpr int kParamInfoLabel = 6; // the info line among the info labels
constexpr int kInfoScale = 127;    // the info line's second value runs 0..127
constexpr int kLaneStepType = 3;   // the lane a lane number outside 0..5 stands for
constexpr int kSoloOn = 1;         // 'SoloMode' with the solo mark shown
// RefreshForInstance walks every index between these two, so whatever parameters the table places
// between them are refreshed as well.
constexpr int kFirstMetaChainParam = kParamMetaChainI1;
constexpr int kLastMetaChainParam = kParamRefLoopBeats;
constexpr int kConditionFieldValue1 = 2; // fields 2..4 of a condition row: its three values
constexpr int kOperatorCount = 6;        // equal, not equal, >=, <=, in range, not in range
constexpr int kGateLaneModes = 4;        // the gate lane's titles: gate time, channel, chance, ratchet

// Any lane outside 0..5 is shown as the step-type lane.
int ShownLane(int lane) {
    return lane >= 0 && lane < kLaneCount ? lane : kLaneStepType;
}

int ProgramCurrent(const InstanceModel& instance) {
    return instance.CurrentProgramIndex();
}

// Reads for the instance's current program. RefreshForInstance does not use this for "Instance"
// but asks with program 0.
int Value(const InstanceModel& instance, int index) {
    return GetParamValue(instance, index, ProgramCurrent(instance), true);
}

// A value box with caption shown or hidden together with its caption and storage mark.
void ShowBox(IKorvDragBoxBt* box, bool shown) {
    box->Caption().SetShown(shown, false);
    box->Mark().SetShown(shown, false);
    box->Box().SetShown(shown, false);
    box->SetShown(shown, false);
}

// The caption of a value box with caption: replaced and repainted only when it differs.
void SetBoxCaption(IKorvDragBoxBt* box, const char* caption) {
    if (std::strcmp(box->Caption().Text(), caption) == 0) return;
    Label_SetText(&box->Caption(), caption);
    box->MarkDirty();
}

// Calls the control only when the state differs, so repeating a refresh with the same state costs
// nothing. The next two helpers do the same for the greyed state and for button captions.
void SetHighlight(IControl* control, bool on) {
    if (control->highlight != on) control->Control_SetHighlight(on);
}

void SetGreyed(IControl* control, bool greyed) {
    if (control->greyed != greyed) control->SetGreyed(greyed);
}

void SetCaption(IKorvButton* button, const char* caption) {
    if (std::strcmp(button->Caption(), caption) != 0) button->SetCaption(caption);
}

// Points a control bound to one parameter of each drum lane at the lane's one.
void PointAtDrumLane(IControl* control, int lane) {
    // Counts from baseIdx, not from the present paramIdx, so repeated calls do not add up: lane 2
    // gives base + 2 * stride, and lane 0 afterwards gives the base again.
    control->binding.paramIdx = control->binding.baseIdx + kDrumLaneParamStride * lane;
    control->MarkDirty();
}

void PointAtDrumLane(IKorvDragBoxBt* box, int lane) {
    // The outer box and its inner box each have a binding, and both must move to the same lane.
    // The cast picks the IControl overload; without it this function would call itself without
    // end.
    PointAtDrumLane(static_cast<IControl*>(box), lane);
    PointAtDrumLane(&box->Box(), lane);
}

// Whether variation v of the chain holds anything: a condition input or its first program.
bool VariationInUse(const ChainVariation& variation) {
    // Only -1 means empty here, so input 0 and program 0 count as in use.
    return variation.conditions[0].input != -1 || variation.conditions[1].input != -1 ||
           variation.programs[0] != -1;
}

} // namespace

// ---- helpers

IGraphics* EditorRefresh::OpenGraphics() const {
    IPlugBase& plug = host_.Plug();
    IGraphics* graphics = plug.GetGraphics();
    // The background panel stands for the whole set of controls: callers use the other control
    // pointers without testing them, so it must not be set before the rest exist.
    return plug.IsGuiOpen() && graphics && c_.mBackgroundPanel ? graphics : nullptr;
}

bool EditorRefresh::IsShown(int instance) const {
    // The graphics are tested first, so the current instance is not looked up while the editor is
    // closed.
    return OpenGraphics() && instance == Current().instanceNumber;
}

InstanceModel& EditorRefresh::Current() const {
    return host_.Current();
}

// ---- parameters and the program header

void EditorRefresh::RefreshParamControls(int index) {
    IGraphics* graphics = OpenGraphics();
    if (!graphics || index < 0) return;
    // A parameter without a name marks no bound controls, but the steps below still run for it.
    if (GetParamDef(Current(), index).name[0] != '\0')
        for (IControl* control : graphics->ControlsForParam(index))
            if (control->visible) control->MarkDirty();
    if (index == kParamCurrentChain || index == kParamChainVariation) ShowPendingSwitch(index);
    if (index >= kFirstLaneParam && index <= kLastLaneParam)
        c_.mMatrixEditor->MatrixEditor_StepChanged(index);
    // infoIndex_ is 0 while the info line shows nothing. Index 0 then matches as well, but
    // RefreshParamInfo does nothing for 0.
    if (index == infoIndex_) RefreshParamInfo();
}

// A chain or variation switch waiting for its quantize point shows on its box.
void EditorRefresh::ShowPendingSwitch(int index) {
    // Expects one of the two indices RefreshParamControls passes: anything but the chain index is
    // treated as the variation. Nothing counts as pending while playingStep is -1, since a stopped
    // instance has no quantize point to wait for.
    const InstanceModel& m = Current();
    const bool playing = m.playingStep != -1;
    IKorvDragBoxBt* box = nullptr;
    bool pending = false;
    if (index == kParamCurrentChain) {
        // With chain 1 in effect, choosing chain 3 during play with a quantize above 0 is pending
        // until chain 3 takes effect. Choosing chain 1 again changes no number, so
        // chainRestartPending has to report that case.
        const int selected = m.Bank(kBankCurrentChain);
        box = c_.mCurrentChainBox;
        pending = selected >= 0 && playing && m.Bank(kBankChainQuantize) > 0 &&
                  (selected != m.ChainInEffect() || m.chainRestartPending != 0);
    } else {
        box = c_.mVariationBox;
        // Unlike the chain, a negative selection is not ruled out here, so going back to the
        // default variation can also show as pending.
        pending =
            playing && m.Bank(kBankInputQuantize) > 0 && m.VariationInEffect() != m.Bank(kBankChainVariation);
    }
    // queuedHighlight holds the state last shown. It must change together with the inner box's
    // selected flag, or this early return would keep a wrong highlight in place.
    if (box->queuedHighlight == pending) return;
    box->queuedHighlight = pending;
    box->Box().selected = pending;
    box->Box().MarkDirty();
    box->MarkDirty();
}

void EditorRefresh::RefreshProgramHeader(bool repaintStepPanel) {
    IGraphics* graphics = OpenGraphics();
    if (!graphics) return;
    InstanceModel& m = Current();
    // No return may come between this and EndBatch, or the batch would stay open. Under
    // RefreshForInstance this pair runs inside that method's own batch.
    graphics->BeginBatch();
    char text[16];
    // Programs count from 0 in the model and from 1 on screen: program 4 of 64 reads "05 / 64".
    std::snprintf(text, sizeof text, "%02d / %02d", m.currentProgram + 1, m.ProgramCount());
    Label_SetText(c_.mProgramNumberLabel, text);
    RefreshProgramName();
    for (IKorvDragBoxBar* lane : c_.mLaneBars) lane->Line().DragBoxLine_SetStepCount(CurrentSteps(m));
    graphics->DirtyOverlappingControls(c_.mBlockPanel, true);
    if (repaintStepPanel) graphics->DirtyOverlappingControls(c_.mStepPanel, true);
    if (m.opMode == kModeArpeggiator || m.opMode == kModeFixedKeys) {
        RefreshLaneTitle(kLaneGateTime);
        RefreshLaneTitle(kLaneScaleStep);
    }
    // A load, a receive or another program may have changed the value the info line shows.
    RefreshParamInfo();
    graphics->EndBatch();
    UpdatePageBoundsAndStep(m);
}

void EditorRefresh::RefreshLaneView() {
    if (!OpenGraphics()) return;
    InstanceModel& m = Current();
    c_.mOperationModeBox->MarkDirty();
    c_.mStateBox->MarkDirty();
    // Drum-lane mode gets there by applying the selected drum lane's parameter again as a refresh.
    // The other modes hand the stored lane to SelectLane, which turns an out-of-range lane into
    // lane 3.
    if (m.opMode == kModeDrumLane)
        ApplyParamChange(m, kParamDrumLaneSelected, kChangeRefresh);
    else
        SelectLane(m.instanceNumber, m.Bank(kBankSelectedLane));
}

// ---- names

void EditorRefresh::RefreshProgramName() {
    if (!OpenGraphics()) return;
    const InstanceModel& m = Current();
    // The number is checked before it indexes the names; a program number out of range empties the
    // field.
    Edit_SetText(c_.mProgramNameEdit,
                 IsProgramNumber(m.currentProgram) ? m.programNames[m.currentProgram] : "");
}

void EditorRefresh::RefreshChainName() {
    if (!OpenGraphics()) return;
    // This is the chain in effect, not the selected one, so the old name stays while a switch
    // waits for its quantize point.
    const ChainRecord* chain = Current().ChainInEffectRecord();
    Edit_SetText(c_.mChainNameEdit, chain ? chain->name : "- no chain -");
}

// The current meta-chain counts only while it lies below the meta-chain count.
void EditorRefresh::RefreshMetaChainName() {
    if (!OpenGraphics()) return;
    const MetaChainTable& table = MetaChains();
    // The stored count is limited to the table size first, so a current index below it is also a
    // valid index into the names. A count of 0 or less makes every index invalid and shows the
    // placeholder.
    const int count = std::clamp<int>(table.count, 0, kMetaChainCount);
    const bool valid = table.current >= 0 && table.current < count;
    Edit_SetText(c_.mMetaChainNameEdit,
                 valid ? MetaChainNameTable().names[table.current] : "- no meta-chain -");
    c_.mMetaChainNameEdit->MarkDirty();
}

void EditorRefresh::RefreshInstanceName() {
    if (!OpenGraphics()) return;
    const int n = Current().instanceNumber;
    // An instance number outside the table leaves the name field as it was.
    if (n < 0 || n >= kInstanceCount) return;
    Edit_SetText(c_.mInstanceNameEdit, InstanceNameTable().names[n]);
    c_.mInstanceNameEdit->MarkDirty();
}

// ---- lanes, pages and titles

void EditorRefresh::RefreshStepLanes() {
    if (!OpenGraphics()) return;
    c_.mMatrixEditor->MarkDirty();
    const int steps = CurrentSteps(Current());
    for (IKorvDragBoxBar* lane : c_.mLaneBars) lane->Line().DragBoxLine_SetStepCount(steps);
}

void EditorRefresh::RefreshLaneTitle(int lane) {
    if (!OpenGraphics()) return;
    const InstanceModel& m = Current();
    if (m.opMode != kModeArpeggiator && m.opMode != kModeFixedKeys) return;
    // Stays null for lanes without a changing title and for a gate lane mode outside 0..3; the old
    // title is then kept. Both operation modes use the arpeggiator's titles.
    const char* title = nullptr;
    if (lane == kLaneGateTime) {
        const int gateLaneMode = Value(m, kParamGateLaneMode);
        if (gateLaneMode >= 0 && gateLaneMode < kGateLaneModes)
            title = LaneTitle(kModeArpeggiator, lane, gateLaneMode);
    } else if (lane == kLaneScaleStep) {
        title = LaneTitle(kModeArpeggiator, lane, 0);
    }
    if (!title) return;
    IKorvBarLabel& bar = c_.mLaneBars[lane]->Title();
    Label_SetText(&bar.Caption(), title);
    bar.MarkDirty();
}

void EditorRefresh::RefreshPageLabels(int page) {
    if (!OpenGraphics()) return;
    // The playing page is read back from the LED bar, so ShowPlayingPage has to run first. With
    // page 1 shown and LED 1 lit, label 1 is highlighted; with LED 2 lit, none is.
    const int playing = c_.mPlayingPageLedBar->LitLed();
    for (int k = 0; k < kPages; ++k) c_.mPageLabels[k]->Control_SetHighlight(page == k && playing == k);
}

// ---- the chain panel and the condition value boxes

void EditorRefresh::RefreshProgramSequencePanel() {
    IGraphics* graphics = OpenGraphics();
    if (!graphics) return;
    InstanceModel& m = Current();
    // Both are the values in effect, and a negative one means none. A chain without a variation
    // runs its default variation, the case in which the chain name and the variation dots are
    // shown.
    const int chain = m.ChainInEffect();
    const int variation = m.VariationInEffect();
    const bool hasChain = chain >= 0, hasVariation = variation >= 0;
    const bool conditions = m.showConditions != 0;

    char title[64] = "program sequence";
    if (hasChain && hasVariation)
        std::snprintf(title, sizeof title, "prog. seq. for chain %i / variation %i", chain + 1,
                      variation + 1);
    else if (hasChain)
        std::snprintf(title, sizeof title, "prog. seq. for chain %i / default variation", chain + 1);
    Label_SetText(c_.mProgSeqTitle, title);

    // The chain name gives way to the conditions button and the two condition texts once a
    // variation is in effect.
    c_.mChainNameEdit->SetShown(!hasVariation, false);
    if (!hasVariation) RefreshChainName();

    c_.mConditionsButton->SetShown(hasVariation, false);
    SetCaption(c_.mConditionsButton, conditions ? "cond <<" : "cond >>");

    c_.mConditionLabel1->SetShown(hasVariation, false);
    c_.mConditionLabel2->SetShown(hasVariation, false);
    if (hasVariation && !conditions) {
        char first[kConditionTextSize], second[kConditionTextSize];
        ChainVar_ConditionText(m, chain, variation, 0, first, sizeof first);
        ChainVar_ConditionText(m, chain, variation, 1, second, sizeof second);
        // A second text that begins with '-' is taken as no second condition: its label is emptied
        // and the first text moves to the middle line.
        const bool single = second[0] == '-';
        Label_SetText(c_.mConditionLabel1, first);
        Label_SetText(c_.mConditionLabel2, single ? "" : second);
        PlaceConditionLabels(single);
    }

    c_.mChainArrows[1]->SetShown(hasVariation, false);
    c_.mChainArrows[2]->SetShown(hasChain && !conditions, false);
    c_.mChainArrows[3]->SetShown(hasVariation && !conditions, false);

    // The dots need a valid chain, since its number indexes the chain records in the loop; without
    // one they are hidden and the records are not read.
    const bool dots = hasChain && !hasVariation;
    for (int v = 0; v < kVariationCount; ++v) {
        c_.mVariationDots[v]->SetShown(dots, false);
        c_.mVariationLabels[v]->SetShown(dots, false);
        if (dots) Circle_SetFilled(c_.mVariationDots[v], VariationInUse(m.chains[chain].variations[v]));
    }

    for (IKorvDragBoxBt* box : {c_.mSendBankBox, c_.mSendPatchBox, c_.mSendVolumeBox})
        SetGreyed(box, hasVariation);

    // The 0 asks for placing only. The page is chosen once, below, from showConditions.
    if (conditions) {
        LayoutConditionValueBoxes(kParamCondOperator1, 0);
        LayoutConditionValueBoxes(kParamCondOperator2, 0);
    }
    // The two pages exclude each other: one bit is cleared as the other is set, and the remaining
    // bits of the mask stay as they are.
    const int page = graphics->pageMask;
    graphics->Graphics_SetPageMask(conditions ? (page & ~kPageProgSeq) | kPageConditions
                                              : (page & ~kPageConditions) | kPageProgSeq);
    graphics->DirtyOverlappingControls(c_.mChainPanel, true);
}

// The first condition text alone takes the middle line; two take the upper and the lower one.
void EditorRefresh::PlaceConditionLabels(bool single) {
    const LayoutMetrics& m = metrics_;
    PlaceControl(c_.mConditionLabel1, m.progSeqLeft,
                 single ? m.conditionLabelSingleTop : m.conditionLabelUpperTop, m.progSeqWidth,
                 m.labelHeight);
    PlaceControl(c_.mConditionLabel2, m.progSeqLeft, m.conditionLabelLowerTop, m.progSeqWidth, m.labelHeight);
    c_.mConditionLabel1->MarkDirty();
    c_.mConditionLabel2->MarkDirty();
}

void EditorRefresh::LayoutConditionValueBoxes(int operatorIndex, int showConditionsPage) {
    IGraphics* graphics = OpenGraphics();
    if (!graphics || (operatorIndex != kParamCondOperator1 && operatorIndex != kParamCondOperator2)) return;
    InstanceModel& m = Current();
    const int condition = operatorIndex == kParamCondOperator1 ? 0 : 1;
    const LayoutMetrics& lm = metrics_;
    const int x = condition == 0 ? lm.condition1Left : lm.condition2Left;
    const int y = lm.conditionRowTop, h = lm.rowHeight, gap = lm.conditionGap;
    IKorvDragBoxBt* value1 = c_.mConditionBoxes[kConditionFieldValue1][condition];
    IKorvDragBoxBt* value2 = c_.mConditionBoxes[kConditionFieldValue1 + 1][condition];
    IKorvDragBoxBt* value3 = c_.mConditionBoxes[kConditionFieldValue1 + 2][condition];
    // Operators go in pairs: 0 and 1 show three narrow boxes, 2 and 3 one wide box, 4 and 5 a
    // from/to pair. An operator outside 0..5 leaves the boxes as they were, but the page can still
    // turn.
    const int op = Value(m, operatorIndex);
    if (op >= 0 && op < kOperatorCount) {
        // Left edge of the second place in the two-box layout. With x = 10, a first width of 60
        // and a gap of 4 it is 74. A single comparison puts value 1 there and leaves the first
        // place empty.
        const int wide = x + lm.conditionWideFirstWidth + gap;
        if (op <= 1) {
            PlaceControl(value1, x, y, lm.conditionNarrowWidth, h);
            PlaceControl(value2, x + lm.conditionNarrowWidth + gap, y, lm.conditionMiddleWidth, h);
            PlaceControl(value3, x + lm.conditionNarrowWidth + lm.conditionMiddleWidth + 2 * gap, y,
                         lm.conditionNarrowWidth, h);
            SetBoxCaption(value1, "value 1");
            SetBoxCaption(value2, "value 2");
            SetBoxCaption(value3, "value 3");
        } else if (op <= 3) {
            PlaceControl(value1, wide, y, lm.conditionWideWidth, h);
            SetBoxCaption(value1, "value");
        } else {
            PlaceControl(value1, x, y, lm.conditionWideFirstWidth, h);
            PlaceControl(value2, wide, y, lm.conditionWideWidth, h);
            SetBoxCaption(value1, "value from");
            SetBoxCaption(value2, "to");
        }
        // The boxes are reused between operators, so the unneeded ones must be hidden each time:
        // going from operator 0 to 4 hides value 3, and going on to 2 hides value 2 as well.
        ShowBox(value1, true);
        ShowBox(value2, op <= 1 || op >= 4);
        ShowBox(value3, op <= 1);
        for (IKorvDragBoxBt* box : {value1, value2, value3}) box->MarkDirty();
    }
    if (!showConditionsPage) return;
    // The conditions page and the panel's toggle stay in step: a switch made for the unit's
    // change of a condition also sets the toggle while a variation is in effect.
    if (m.VariationInEffect() >= 0) {
        m.showConditions = 1;
        SetCaption(c_.mConditionsButton, "cond <<");
    }
    graphics->Graphics_SetPageMask((graphics->pageMask & ~kPageProgSeq) | kPageConditions);
    graphics->DirtyOverlappingControls(c_.mChainPanel, true);
}

// ---- instances

void EditorRefresh::RefreshForInstance() {
    IGraphics* graphics = OpenGraphics();
    if (!graphics) return;
    graphics->BeginBatch();
    // "Instance" may come from a file or the unit: it names one of the eight or the nearest.
    const int n = std::clamp(GetParamValue(Current(), kParamInstance, 0, true), 0, kInstanceCount - 1);
    // Must come before the model is fetched below: every refresh called from here reads through
    // Current(), and a reference taken earlier would still name the previous instance.
    SetCurrentInstancePointer(n);
    InstanceModel& m = Current();
    for (int k = 0; k < kInstanceCount; ++k) c_.mRoutingInstanceLabels[k]->Control_SetHighlight(k == n);
    c_.mInstanceBox->MarkDirty();
    c_.mInstanceBar->currentInstance = n;
    for (int k = 0; k < IKorvLEDButtonBar::kButtons; ++k) {
        IKorvLEDButton* button = c_.mInstanceBar->Button(k);
        button->selected = k == n;
        button->MarkDirty();
    }
    c_.mInstanceBar->MarkDirty();
    RefreshInstanceName();
    for (int index = kFirstMetaChainParam; index <= kLastMetaChainParam; ++index) RefreshParamControls(index);
    RefreshMetaChainName();
    RefreshLaneView();
    RefreshProgramHeader(true);
    RefreshProgramSequencePanel();
    graphics->EndBatch();
    // seqBox_ still names the box lit for the previous instance. This call clears it and lights
    // the new instance's box.
    SetProgSeqPosition(m.instanceNumber, m.seqPosition);
}

void EditorRefresh::RefreshInstanceButtons() {
    if (!OpenGraphics()) return;
    const bool solo = Value(Current(), kParamSoloMode) == kSoloOn;
    // -1 takes the mark off every button.
    LEDButtonBar_SetSoloMark(c_.mInstanceBar, solo ? Current().instanceNumber : -1);
}

// ---- the instance's own helpers

// A page beyond the program's pages (a byte from the unit) shows its last page.
void EditorRefresh::ShowStepPage(int instance, int page) {
    if (!IsShown(instance)) return;
    const InstanceModel& m = Current();
    // With 2 pages, page 5 becomes 1. A page count of 0 counts as one page, so the result is 0.
    page = std::clamp(page, 0, std::clamp<int>(m.pageCount, 1, kPages) - 1);
    LEDBar_SetLit(c_.mPageLedBar, page);
    // Step 37 lies on page 2 at LED 5, so LED 5 is lit while page 2 is shown; any other page, or
    // no playing step, gives -1 and no LED.
    const bool playingHere = m.playingStep >= 0 && m.playingStep / kStepsPerPage == page;
    LEDBar_SetLit(c_.mStepLedBar, playingHere ? m.playingStep % kStepsPerPage : -1);
    for (IKorvDragBoxBar* lane : c_.mLaneBars) lane->Line().DragBoxLine_SetPage(page);
    // A picked LED belongs to the page it was picked on, so the pick is dropped before the bar's
    // page offset changes.
    LEDBar_DropSelection(c_.mStepLedBar);
    c_.mStepLedBar->pageOffset = page;
    RefreshStepLanes();
    RefreshPageLabels(page);
}

void EditorRefresh::SelectLane(int instance, int lane) {
    if (!IsShown(instance)) return;
    InstanceModel& m = Current();
    lane = ShownLane(lane);
    // Every lane is cleared first, so that at most the chosen lane carries the selected step.
    for (IKorvDragBoxBar* bar : c_.mLaneBars) bar->DragBoxBar_SetSelectedStep(-1);
    if (m.selectedStep >= 0) c_.mLaneBars[lane]->DragBoxBar_SetSelectedStep(m.selectedStep);
    // The lane is stored after the range check: a call with lane 9 leaves 3 here.
    m.matrixLane = uint8_t(lane);
    host_.ShowLaneInMatrix(lane);
}

void EditorRefresh::RefreshProgramView(int instance) {
    if (!IsShown(instance)) return;
    RefreshLaneView();
    RefreshProgramHeader(true);
    RefreshProgramSequencePanel();
}

void EditorRefresh::SetProgSeqPosition(int instance, int position) {
    if (!IsShown(instance)) return;
    IKorvDragBoxLine& row = *c_.mProgSeqRow;
    // A position without a box, such as -1 or one past the row, lights nothing, but the old box is
    // still cleared.
    const int box = position >= 0 && position < std::min(row.BoxCount(), kSequenceSlots) ? position : -1;
    if (seqBox_ >= 0 && seqBox_ != box) {
        row.Box(seqBox_).selected = false;
        row.Box(seqBox_).MarkDirty();
    }
    if (box >= 0) {
        row.Box(box).selected = true;
        row.Box(box).MarkDirty();
    }
    seqBox_ = box;
    // Stores the position as given, not the box, so one outside the row is kept too. Nothing is
    // stored when the instance is not the one shown.
    Current().seqPosition = int8_t(position);
}

void EditorRefresh::ShowPlayState(int instance, bool playing) {
    if (!IsShown(instance)) return;
    c_.mPlayButton->SetCaption(playing ? "STOP" : "PLAY");
}

void EditorRefresh::ShowParamInfo(int instance, int index) {
    if (!IsShown(instance) || index < 1) return;
    const InstanceModel& m = Current();
    const ParamInfo_t row = GetParamDef(m, index);
    const int value = Value(m, index);
    const int span = row.max - row.min + 1;
    // Divides by the number of values, not by max - min, and rounds up. In 0..127 the value 64
    // gives 63.5, shown as 64, and 127 gives 126.01, shown as 127. In 0..1 the value 1 gives 63.5
    // and also shows 64. A range with max below min shows 0 and avoids dividing by zero.
    const double scaled = span > 0 ? std::ceil(double(value - row.min) * kInfoScale / span) : 0.0;
    char name[64] = {};
    GetParamName(m, index, name, sizeof name);
    char text[kInfoTextSize];
    std::snprintf(text, sizeof text, "%03d: %s = %d / %.0f", index, name, value, scaled);
    Label_SetText(c_.mInfoLabels[kParamInfoLabel], text);
    // Remembered only once the line has been written. The index outlives a change of instance, so
    // RefreshParamInfo then shows the same parameter with the new instance's value.
    infoIndex_ = index;
}

void EditorRefresh::RefreshParamInfo() {
    if (infoIndex_ > 0) ShowParamInfo(Current().instanceNumber, infoIndex_);
}

void EditorRefresh::ShowPlayingPage(int instance, int page) {
    // Moves the LED only. The page labels depend on it but change at the next RefreshPageLabels.
    if (IsShown(instance)) LEDBar_SetLit(c_.mPlayingPageLedBar, page);
}

void EditorRefresh::LightStepLed(int instance, int led) {
    // The LED is counted within the page, not over the whole program; -1 lights none, as
    // ShowStepPage uses it.
    if (IsShown(instance)) LEDBar_SetLit(c_.mStepLedBar, led);
}

void EditorRefresh::DropStepSelection(int instance) {
    if (IsShown(instance)) LEDBar_DropSelection(c_.mStepLedBar);
}

void EditorRefresh::MarkSelectedStep(int instance, int lane, int step) {
    if (IsShown(instance) && lane >= 0 && lane < kLaneCount)
        c_.mLaneBars[lane]->DragBoxBar_SetSelectedStep(step);
}

// ---- single controls

void EditorRefresh::RepaintLane(int lane) {
    if (OpenGraphics() && lane >= 0 && lane < kLaneCount) c_.mLaneBars[lane]->MarkDirty();
}

void EditorRefresh::ShowDrumLane(int lane) {
    IGraphics* graphics = OpenGraphics();
    if (!graphics || lane < 0 || lane >= kLaneCount) return;
    // The notes row keeps one page for each drum lane, so the lane number serves as the page.
    c_.mDrumNotesRow->DragBoxLine_SetPage(lane);
    c_.mDrumNotesRow->MarkDirty();
    for (IControl* check :
         {static_cast<IControl*>(c_.mDrumActiveCheck), static_cast<IControl*>(c_.mDrumVeloAmpCheck)})
        PointAtDrumLane(check, lane);
    // These four go through the overload that also moves the inner box, so that both parts name
    // the same parameter.
    for (IKorvDragBoxBt* box :
         {c_.mDrumRandVeloBox, c_.mDrumRandStartBox, c_.mDrumChanceBox, c_.mDrumRollBox})
        PointAtDrumLane(box, lane);
    graphics->DirtyOverlappingControls(c_.mBlockPanel, true);
}

void EditorRefresh::ClearDrumNoteHighlight(int lane, int note) {
    // Besides the lane, the note is checked against the boxes the row really has before it picks
    // one.
    if (!OpenGraphics() || lane < 0 || lane >= kLaneCount || note < 0 || note >= c_.mDrumNotesRow->BoxCount())
        return;
    IKorvDragBox& box = c_.mDrumNotesRow->Box(note);
    box.selected = false;
    box.MarkDirty();
}

void EditorRefresh::SetLaneTitleLit(int lane, bool lit) {
    if (!OpenGraphics() || lane < 0 || lane >= kLaneCount) return;
    IKorvBarLabel& title = c_.mLaneBars[lane]->Title();
    title.Led().lit = lit;
    title.Led().MarkDirty();
    SetHighlight(&title.Caption(), lit);
    title.MarkDirty();
}

void EditorRefresh::DropStepHighlight(int lane) {
    // Step -1 stands for no selected step, as in SelectLane.
    if (OpenGraphics() && lane >= 0 && lane < kLaneCount) c_.mLaneBars[lane]->DragBoxBar_SetSelectedStep(-1);
}

void EditorRefresh::SetSelectedStep(int lane, int step) {
    // Does the same as MarkSelectedStep but without asking for an instance, so the caller must
    // mean the current one.
    if (OpenGraphics() && lane >= 0 && lane < kLaneCount)
        c_.mLaneBars[lane]->DragBoxBar_SetSelectedStep(step);
}

void EditorRefresh::BlinkStepLed() {
    if (OpenGraphics()) LEDBar_Blink(c_.mStepLedBar);
}
