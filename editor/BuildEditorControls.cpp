/*
 * Creates the editor's controls and enters them in the EditorControls table. A Builder, alive for
 * one call, sets the masks and the skin and then goes through the window section by section. Small
 * tables list the boxes and labels, and helpers turn each entry into a control bound to its
 * parameter and callbacks. Controls are registered with the graphics as they are made, while rows
 * and lanes go to a separate owning list. Order matters: later sections read the ids of panels
 * made earlier, and the lower box of a pair must exist before its upper one.
 */
#include "editor/BuildEditorControls.h"

#include "controls/IKorvArrow.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "controls/MidiPortAccess.h"
#include "controls/SkinColours.h"
#include "editor/EditorCallbacks.h"
#include "editor/EditorControls.h"
#include "editor/EditorHost.h"
#include "editor/LayoutMetrics.h"
#include "editor/StatusOverlay.h"
#include "framework/IGraphics.h"
#include "model/InstanceModel.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"

#include <cstdio>
#include <span>

// Sections:
//   row types of the tables
//   the builder's helpers
//   prologue
//   top strip, panels, automation view, program header
//   program blocks
//   bank and settings blocks
//   step editor
//   chain, info and author panels

namespace {

// ---- row types of the tables

// A value box with caption.
struct BoxEntry {
    // The address of the table's pointer: Box stores the new control through it, so the table is
    // filled as the entries are worked off.
    IKorvDragBoxBt** slot;               // its table entry
    // Empty for the upper box of a pair; the text stands on the lower one.
    const char* caption;                 //
    int param;                           // the parameter, or the first of `count` stride apart
    int mode = kModeBitsAll;             // operation modes it is shown in
    // False for boxes such as the fixed input keys and the palm mute note, whose ends then do not
    // step the value.
    bool endZones = true;                // presses on its ends step the value
    // With param 100, count 6 and stride 13 the box stands for 100, 113, 126, 139, 152 and 165.
    // The defaults 1 and 0 bind it to param alone.
    int count = 1;                       //
    int stride = 0;                      //
    // Points to the slot and not to the box, because the entry is written before either box
    // exists. The lower box must therefore stand above this entry in its table.
    IKorvDragBoxBt** pairWith = nullptr; // the lower box of the pair this upper box completes
};

// A label without a parameter.
struct LabelEntry {
    IKorvLabel** slot;
    const char* text;
    // The defaults suit a plain caption: an entry with just a slot and a text gives a medium
    // label, aligned left.
    int style = kLabelMedium;
    int align = kLabelLeft;
    int centred = 0; // 1: centred vertically on its text
};

// A block of value boxes under its title.
struct BoxBlock {
    IKorvBlockLabel** title;
    const char* text;
    // Only a view: the array behind it has to live as long as the block is used, as the local
    // tables of SettingsBlocks do.
    std::span<const BoxEntry> boxes;
};

// A row of value boxes.
struct RowSpec {
    IKorvDragBoxLine** slot;
    // Which of the two is meant depends on the sameParam argument of Row: RoutingBlock passes
    // true, ClockBlock false.
    int first; // the parameter of the first box, or of every box
};

constexpr int kNotCentred = 0;
constexpr int kCentred = 1;
constexpr int kUnused = 0;            // the constructor arguments the controls do not read
constexpr int kMarkPanelOfBlocks = 0; // a storage mark made with 0 takes the block panel's colour
constexpr int kStepsPerRow = 16;      // LEDs of the step LED bar
constexpr int kPages = 4;             // LEDs of the page LED bars
// Lanes count from 0, so this is "KEY SELECT".
constexpr int kMatrixFirstLane = 2;   // the lane the matrix editor shows at first
constexpr int kInstanceColumns = 8;   // boxes of the routing rows and of the meta-chain row
constexpr int kClockColumns = 4;      // boxes of the clock rows
constexpr int kProgSeqSlots = 8;      // boxes of the program-sequence row
constexpr int kDrumNoteFields = 5;    // boxes of the drum note row
constexpr int kDrumLaneCount = 6;     // a drum box stands for its parameter in each drum lane
constexpr int kVariationCount = 3;    // dots and labels of the chain variations
constexpr int kConditionCount = 2;    // conditions of a chain variation
// Free for this use because the operation modes count from 1.
constexpr int kModeInEffect = 0;      // a box's definition row: that of the operation mode in effect

// The author panel's texts.
constexpr const char* kAuthorCredit = "Korvel-Ctrl 2.8.7 by selvane-instruments";
constexpr const char* kAuthorLink = "selvane-instruments";

// ---- the builder's helpers

class Builder {
  public:
    // Stores only references and pointers, so everything passed in has to outlive the builder.
    Builder(EditorHost& host, IGraphics& graphics, const EditorCallbacks& callbacks, EditorControls& controls,
            std::vector<std::unique_ptr<IControl>>& unattached)
        : host_(host), plug_(&host.Plug()), g_(&graphics), cb_(callbacks), c_(controls),
          unattached_(unattached) {}

    // The order of the sections is a requirement. The prologue installs the skin before the first
    // control is made. Panels creates the panels whose ids all sections after it read.
    // AutomationView creates the close button that SettingsBlocks later links to the edit button.
    // A section moved up past one of these would read a table slot that is not filled yet.
    void Build() {
        Prologue();
        TopStrip();
        Panels();
        AutomationView();
        ProgramHeader();
        ProgramBlocks();
        SettingsBlocks();
        StepEditor();
        ChainPanel();
        InfoAndAuthorPanels();
    }

  private:
    void Prologue();
    void TopStrip();
    void Panels();
    void AutomationView();
    void ProgramHeader();
    void ProgramBlocks();
    void DrumLaneBlock(int page, int panel);
    void StrumBlock(int page, int panel);
    void SettingsBlocks();
    void RoutingBlock(int page, int panel);
    void ClockBlock(int page, int panel);
    void StepEditor();
    void ChainPanel();
    void InfoAndAuthorPanels();

    // Attaches a control to the graphics at once.
    template <typename T>
    T* Attach(T* control) {
        // The graphics owns the control from here on; the table and the builder hold plain
        // pointers to it.
        g_->RegisterControl(control);
        return control;
    }
    // Keeps a row or a lane, which attached its parts itself.
    template <typename T>
    T* Keep(T* control) {
        // The list is the owner of the row or lane, so the table's pointer to it is valid only
        // while the list keeps the entry. Growth of the vector moves the unique_ptrs but not the
        // controls, so pointers taken earlier stay good.
        unattached_.emplace_back(control);
        return control;
    }

    // The box's storage mark shows where its parameter lives in operation mode `opMode`: the one
    // in effect now, or the mode of a block shown in one mode only.
    IKorvDragBoxBt* Box(const BoxEntry& entry, int page, int panel, int opMode = kModeInEffect);
    // Works through the table from top to bottom, which is what lets an upper box link to a lower
    // one listed before it.
    void Boxes(std::span<const BoxEntry> boxes, int page, int panel, int opMode = kModeInEffect) {
        for (const BoxEntry& entry : boxes) Box(entry, page, panel, opMode);
    }
    IKorvLabel* Label(const LabelEntry& entry, int page, int mode, int panel);
    void Labels(std::span<const LabelEntry> labels, int page, int mode, int panel) {
        for (const LabelEntry& entry : labels) Label(entry, page, mode, panel);
    }
    IKorvBlockLabel* Title(const char* text, int page, int mode = kModeBitsAll) {
        return Attach(new IKorvBlockLabel(plug_, g_, page, mode, text));
    }
    IKorvEdit* NameField(int type, const char* text, int page, int panel);
    // count and stride have the same meaning as in a BoxEntry: the drum lane's check boxes pass
    // the lane count and stride, the others 1 and 0.
    IKorvCheckBox* Check(const char* caption, int param, int count, int stride, int page, int mode,
                         int panel) {
        return Attach(new IKorvCheckBox(plug_, g_, param, count, stride, caption, page, mode, panel,
                                        cb_.SetParam(), cb_.GetParam(), cb_.RightClick()));
    }
    // Returns a row that is kept, not registered itself. Here, too, count and stride bind each box
    // to one parameter in several drum lanes; the drum note row uses this, and the other rows pass
    // 1 and 0.
    IKorvDragBoxLine* Row(bool sameParam, int first, int boxes, int count, int stride, int page, int mode,
                          int panel) {
        return Keep(new IKorvDragBoxLine(plug_, g_, sameParam, page, mode, first, boxes, count, stride, panel,
                                         cb_.Param()));
    }
    // The sub argument is a glyph or the caption marker. Two buttons can share an action and
    // differ in the glyph alone, as the previous and next program buttons do.
    IKorvButton* Button(const char* caption, int page, int panel, int action, int sub) {
        return Attach(new IKorvButton(plug_, g_, caption, page, panel, action, sub));
    }
    IKorvDragBoxBtPort* PortChooser(const char* caption, PortKind kind, int panel);
    // Unpacks the size record, so a caller chooses between the step and the page format with one
    // argument; all bars get the same swap callback.
    IKorvLEDBar* LedBar(int count, bool altBackground, bool framed, const LedBarSizes& sizes, int ledSlot) {
        return Attach(new IKorvLEDBar(plug_, g_, count, altBackground, framed, sizes.leadingSpace,
                                      sizes.pitch, sizes.ledSize, kUnused, ledSlot, cb_.LedBarSwap()));
    }

    EditorHost& host_;                                   // the main object
    IPlugBase* plug_;                                    // its framework base, given to every control
    IGraphics* g_;                                       // where the controls are attached
    const EditorCallbacks& cb_;                          // the callbacks the controls get
    EditorControls& c_;                                  // the table being filled
    std::vector<std::unique_ptr<IControl>>& unattached_; // the rows and lanes made
};

IKorvDragBoxBt* Builder::Box(const BoxEntry& entry, int page, int panel, int opMode) {
    const InstanceModel& current = host_.Current();
    // The definition, and so the storage mark, is looked up once, when the box is made. A strum
    // box built while mode 1 is in effect is called with kModeGuitarStrum and takes that mode's
    // definition row, not that of mode 1.
    const int mode = opMode == kModeInEffect ? current.opMode : opMode;
    const int storage = GetParamDefInMode(current, entry.param, mode).storage;
    // The constructor's flag has the opposite sense of endZones: true is passed as 0 and false as
    // 1.
    auto* box =
        Attach(new IKorvDragBoxBt(plug_, g_, entry.param, entry.count, entry.stride, entry.endZones ? 0 : 1,
                                  entry.caption, page, entry.mode, panel, storage, cb_.Param()));
    *entry.slot = box;
    if (entry.pairWith) box->DragBoxBt_LinkPair(*entry.pairWith);
    return box;
}

// Made with parameter -1 and without callbacks, for texts that stand for no parameter. Labels
// bound to a parameter, such as the program number, are constructed where they are needed.
IKorvLabel* Builder::Label(const LabelEntry& entry, int page, int mode, int panel) {
    auto* label =
        Attach(new IKorvLabel(plug_, g_, -1, entry.style, page, mode, entry.align, entry.centred, panel));
    Label_SetText(label, entry.text);
    *entry.slot = label;
    return label;
}

// The four name fields get the same three callbacks, and editType is what tells them apart, so it
// has to be set for each field.
IKorvEdit* Builder::NameField(int type, const char* text, int page, int panel) {
    auto* field =
        Attach(new IKorvEdit(plug_, g_, page, panel, cb_.NameCommit(), cb_.NameMayEdit(), cb_.NameMenu()));
    field->editType = type;
    Edit_SetText(field, text);
    return field;
}

// The two choosers differ in caption and kind. The kind also selects the direction in the calls of
// MidiPortAccess, so it must agree with the caption.
IKorvDragBoxBtPort* Builder::PortChooser(const char* caption, PortKind kind, int panel) {
    auto* chooser = Attach(new IKorvDragBoxBtPort(plug_, g_, caption, panel));
    chooser->kind = kind;
    chooser->ports = host_.PortAccess();
    return chooser;
}

// ---- prologue

void Builder::Prologue() {
    g_->Graphics_SetPageMask(kStartPageMask);
    g_->Graphics_SetModeMask(ModeMaskOf(host_.Current().opMode));
    // Done before any control is made; until the look-ups are installed, every colour slot reads
    // as unset and every flag and radius as 0.
    InstallSkin(host_.PrepareSkin());
    g_->Graphics_EnableMouseOver();
}

// ---- top strip, panels, automation view, program header

void Builder::TopStrip() {
    c_.mBackgroundPanel = Attach(new IKorvBGPanel(plug_, g_));
    c_.mTopStripPanel = Attach(new IKorvPanel(plug_, g_, kPanelPlain, kPanelTopStrip));
    // The top strip has its own panel, made just above, because Panels has not run yet. The
    // controls of this section that need a panel id use this one.
    const int panel = Panel_GetId(c_.mTopStripPanel);
    c_.mMidiInPortBox = PortChooser("midi in (from korvel hx)", kPortMidiIn, panel);
    c_.mMidiOutPortBox = PortChooser("midi out (to korvel hx)", kPortMidiOut, panel);
    // A reference to the pointer in the table, so the loop fills the slots themselves and makes as
    // many LEDs as the table has places.
    for (IKorvLED*& led : c_.mLinkLeds)
        led = Attach(new IKorvLED(plug_, g_, kPageAlways, true, kBarFillColor));
    const LabelEntry labels[] = {
        {&c_.mRxLabel, "RX", kLabelSemiBold},
        {&c_.mSyncLabel, "SYNC", kLabelSemiBold},
        {&c_.mTxLabel, "TX", kLabelSemiBold},
        {&c_.mSysexSyncLabel, "sysex sync"},
    };
    Labels(labels, kPageAlways, kModeBitsAll, panel);

    c_.mReceiveButton = Attach(new IKorvSyncMenuReceiveBtn(plug_, g_, panel));
    c_.mReceiveButton->showMenu = cb_.ReceiveMenu();
    c_.mSendButton = Attach(new IKorvSyncMenuSendBtn(plug_, g_, panel));
    c_.mSendButton->showMenu = cb_.SendMenu();
    c_.mPlayButton = Button("PLAY", kPageAlways, panel, kActionPlay, kGlyphCaption);
    c_.mPlayButton->unitPlaying = cb_.UnitPlaying();

    Box({&c_.mMetaChainBox, "meta-chain", kParamCurMetaChain}, kPageAlways, panel);
    c_.mMetaChainNameEdit = NameField(kEditMetaChain, "- no meta-chain -", kPageAlways, panel);
    Label({&c_.mMetaChainHintLabel, "sets chain for each instance"}, kPageAlways, kModeBitsAll, panel);
    // With sameParam false the row starts at the parameter of instance 1 and has one box for each
    // of the eight instances.
    c_.mMetaChainRow =
        Row(false, kParamMetaChainI1, kInstanceColumns, 1, 0, kPageAlways, kModeBitsAll, panel);
    c_.mInstanceBar = Attach(new IKorvLEDButtonBar(plug_, g_, kUnused, cb_.InstanceActive(),
                                                   cb_.InstanceSelect(), cb_.InstanceMenu()));
    Box({&c_.mInstanceBox, "instance", kParamInstance}, kPageAlways, panel);
    c_.mInstanceNameEdit = NameField(kEditInstance, "Instance 1", kPageAlways, panel);
}

void Builder::Panels() {
    // The id given here is what Panel_GetId returns to the later sections. They pass it on to
    // their controls, and it names the skin slot of the colour they stand on, so a control made
    // with the wrong panel would take a wrong background.
    const struct {
        IKorvPanel** slot;
        int kind;
        int id;
    } panels[] = {
        {&c_.mHeaderPanel, kPanelLogo, kPanelHeader}, {&c_.mBlockPanel, kPanelPlain, kPanelBlocks},
        {&c_.mStepPanel, kPanelPlain, kPanelSteps},   {&c_.mChainPanel, kPanelPlain, kPanelChains},
        {&c_.mInfoPanel, kPanelPlain, kPanelInfo},    {&c_.mAuthorPanel, kPanelPlain, kPanelAuthor},
    };
    for (const auto& p : panels) *p.slot = Attach(new IKorvPanel(plug_, g_, p.kind, p.id));
}

void Builder::AutomationView() {
    c_.mAutomationList = Attach(new IKorvAutomationList(plug_, g_));
    c_.mAutomationList->statusContent = cb_.StatusContent();
    c_.mAutomationList->closeStatus = cb_.CloseStatus();
    // Stands on the header panel but belongs to the automation page, so it shows with that view
    // only. Its counterpart "edit automation >>" does not exist yet; SettingsBlocks links the two.
    c_.mCloseAutomationButton =
        Button("CLOSE", kPageAutomation, Panel_GetId(c_.mHeaderPanel), kActionCloseAutomation, kGlyphCaption);
    // Copies the pointer, so the step panel must have been made by now.
    c_.mCloseAutomationButton->stepPanel = c_.mStepPanel;
}

void Builder::ProgramHeader() {
    const int panel = Panel_GetId(c_.mHeaderPanel);
    const BoxEntry boxes[] = {
        {&c_.mStateBox, "state", kParamArpState},
        {&c_.mOperationModeBox, "operation mode", kParamOperationMode},
    };
    Boxes(boxes, kPageAlways, panel);
    c_.mProgramPrevButton = Button("", kPageAlways, panel, kActionProgramStep, kGlyphLeft);
    c_.mProgramChooserButton = Button("", kPageAlways, panel, kActionProgramChooser, kGlyphDown);
    c_.mProgramChooserButton->showProgramChooser = cb_.ProgramChooser();
    // Constructed directly and not through Label, because it is bound to a parameter and needs
    // callbacks to read it, store it and answer a right press.
    c_.mProgramNumberLabel = Attach(new IKorvLabel(
        plug_, g_, kParamCurrentProgram, kLabelUnderlined, kPageAlways, kModeBitsAll, kLabelCentre,
        kNotCentred, panel, cb_.SetParam(), cb_.GetParam(), cb_.LabelRightClick()));
    Label_SetText(c_.mProgramNumberLabel, "1 / 64");
    c_.mProgramNextButton = Button("", kPageAlways, panel, kActionProgramStep, kGlyphRight);
    c_.mProgramNameEdit = NameField(kEditProgram, "Program 01", kPageAlways, panel);
    c_.mBlockSelector = Attach(new IKorvBlockSelector(plug_, g_, cb_.BlockChange()));
}

// ---- program blocks

void Builder::ProgramBlocks() {
    // Which boxes show is decided by the mode masks in the tables below, and where they stand by
    // GridPlaces in BlockLayouts.cpp. The two have to agree: mInputWrapLowBox has the arpeggiator
    // and guitar strum bits here and cells for modes 1 and 4 there. A box given another mask
    // without a cell would show in a place left over from another mode.
    const int page = kPageArpMain, panel = Panel_GetId(c_.mBlockPanel);

    c_.mInputFilterTitle = Title("INPUT FILTER", page);
    // Entries that set pairWith name their fields, which lets them leave out endZones, count and
    // stride in between.
    const BoxEntry inputFilter[] = {
        {&c_.mInputRangeLowBox, "input range filter", kParamInputRangeLow},
        {.slot = &c_.mInputRangeHighBox,
         .caption = "",
         .param = kParamInputRangeHigh,
         .pairWith = &c_.mInputRangeLowBox},
        {&c_.mOutOfRangeKeysBox, "out of range keys", kParamOutOfRangeKeys, kModeBitArp},
        {&c_.mOrderAlgorithmBox, "order algorithm", kParamOrderAlgorithm, kModeBitArp | kModeBitDrumLane},
        {&c_.mInputWrapLowBox, "input range (wrap)", kParamInputWrapLow, kModeBitArp | kModeBitGuitarStrum},
        {.slot = &c_.mInputWrapHighBox,
         .caption = "",
         .param = kParamInputWrapHigh,
         .mode = kModeBitArp | kModeBitGuitarStrum,
         .pairWith = &c_.mInputWrapLowBox},
        {&c_.mMissingKeySubstBox, "missing keys substitution", kParamMissingKeySubst,
         kModeBitArp | kModeBitDrumLane},
        {&c_.mMissingKeyTransposeBox, "missing keys transpose", kParamMissingKeyTranspose, kModeBitArp},
        {&c_.mInQuantizeBox, "in quantize", kParamInputQuantize},
        {&c_.mQuantizeToleranceBox, "q. tolerance", kParamInQuantTolerance},
        {&c_.mLatchBox, "arp. latch", kParamLatch},
    };
    Boxes(inputFilter, page, panel);
    // Takes the id of the header panel although it stands in the "INPUT FILTER" block, so its
    // background colour slot differs from that of the boxes around it.
    c_.mNotesOffButton =
        Button("notes off", page, Panel_GetId(c_.mHeaderPanel), kActionNotesOff, kGlyphCaption);
    static const char* const kKeyCaptions[kFixedInputKeyCount] = {"key 1", "key 2", "key 3", "key 4",
                                                                  "key 5"};
    // One box for each key, shown in fixed keys mode only and without end zones.
    // FixedInputKeyParam turns the index 0 to 4 into the parameter, so "key 1" is index 0.
    for (int key = 0; key < kFixedInputKeyCount; ++key)
        Box({&c_.mFixedInputKeyBoxes[key], kKeyCaptions[key], FixedInputKeyParam(key), kModeBitFixedKeys,
             false},
            page, panel);

    c_.mArpEngineTitle = Title("ARP ENGINE", page);
    // The order of the entries is the order of creation, not the arrangement on the screen; the
    // columns and rows are given by LayoutLanes.
    const BoxEntry arpEngine[] = {
        {&c_.mStepsBox, "steps", kParamSteps},
        {&c_.mSyncBox, "sync", kParamSync},
        {&c_.mScaleRootBox, "force to scale: root key", kParamForceScaleKey, kModeBitArp | kModeBitFixedKeys},
        {&c_.mGateTimeBox, "gate time", kParamGate, kModeBitArp | kModeBitFixedKeys | kModeBitDrumLane},
        {&c_.mSwingBox, "swing", kParamSwing},
        {&c_.mScaleBox, "force to scale: scale", kParamForceScaleScale, kModeBitArp | kModeBitFixedKeys},
        {&c_.mRestartOnBox, "restart on", kParamRestartOn},
        {&c_.mFixedKeyBox, "fixed key", kParamFixedKey, kModeBitArp | kModeBitFixedKeys},
        {&c_.mScaleModeBox, "force to scale: mode", kParamForceScaleMode, kModeBitArp | kModeBitFixedKeys},
        {&c_.mOutputVelocityBox, "output note velocity", kParamOutputVeloMode, kModeBitArp},
    };
    Boxes(arpEngine, page, panel);

    // Both blocks are built whatever the operation mode is, and their mode masks keep them hidden
    // outside their own mode. Switching the mode therefore needs no new controls.
    DrumLaneBlock(page, panel);
    StrumBlock(page, panel);

    c_.mOutputFilterTitle = Title("OUTPUT FILTER", page);
    const BoxEntry outputFilter[] = {
        {&c_.mTransposeOctBox, "transp. oct", kParamMasterTranspOct},
        {&c_.mTransposeBox, "transpose", kParamMasterTranspSemi},
        {&c_.mOutputWrapLowBox, "output range (wrap)", kParamOutputWrapLow,
         kModeBitArp | kModeBitFixedKeys | kModeBitDrumLane},
        {.slot = &c_.mOutputWrapHighBox,
         .caption = "",
         .param = kParamOutputWrapHigh,
         .mode = kModeBitArp | kModeBitFixedKeys | kModeBitDrumLane,
         .pairWith = &c_.mOutputWrapLowBox},
        {&c_.mRandVelocityBox, "rand. velo", kParamRandomizeVelocity,
         kModeBitArp | kModeBitFixedKeys | kModeBitGuitarStrum},
        {&c_.mRandGateBox, "rand. gate", kParamRandomizeGate, kModeBitArp | kModeBitFixedKeys},
        {&c_.mRandStartBox, "rand. start", kParamRandomizeStart,
         kModeBitArp | kModeBitFixedKeys | kModeBitGuitarStrum},
    };
    Boxes(outputFilter, page, panel);
}

// A drum box bound (p, 6, 13) stands for p of each drum lane; the lane selection picks the one it
// shows. The boxes of this block and of the strum block take the definition rows, and so the
// storage marks, of their operation modes.
void Builder::DrumLaneBlock(int page, int panel) {
    // lanes and stride go to each control below that has its own value in every drum lane. The
    // lane selection itself and the "velo amp:" and "base velo" boxes pass neither, as each of
    // them stands for one parameter whatever lane is selected.
    const int mode = kModeBitDrumLane, lanes = kDrumLaneCount, stride = kDrumLaneParamStride;
    c_.mDrumLaneTitle = Title("DRUM LANE", page, mode);
    Box({&c_.mDrumLaneBox, "drum lane", kParamDrumLaneSelected, mode}, page, panel, kModeDrumLane);
    c_.mDrumActiveCheck = Check("active", DrumParam(0, kDrumActive), lanes, stride, page, mode, panel);
    c_.mDrumVeloAmpCheck =
        Check("velo amp.", DrumParam(0, kDrumDynamicsOn), lanes, stride, page, mode, panel);
    c_.mDrumSoloCheck = Check("drum lane solo", kParamDrumLaneSolo, lanes, stride, page, mode, panel);
    const BoxEntry boxes[] = {
        {&c_.mDrumRandVeloBox, "rand. velo", DrumParam(0, kDrumRandomizeVelocity), mode, true, lanes, stride},
        {&c_.mDrumRandStartBox, "rand. start", DrumParam(0, kDrumRandomizeStart), mode, true, lanes, stride},
        {&c_.mDrumVeloAmpBox, "velo amp:", kParamVeloAmpValue, mode},
        {&c_.mDrumBaseVeloBox, "base velo", kParamVeloAmpBaseVelocity, mode},
    };
    Boxes(boxes, page, panel, kModeDrumLane);
    Label({&c_.mDrumNotesLabel, "drum notes (n1 .. n5)"}, page, mode, panel);
    // Five boxes from note 1 of lane 0 on, each standing for its note in six lanes: at a stride of
    // 13 the first box covers p, p + 13 and so on up to p + 65.
    c_.mDrumNotesRow =
        Row(false, DrumParam(0, kDrumNote1), kDrumNoteFields, lanes, stride, page, mode, panel);
    c_.mDrumNotesMark = Attach(new IKorvDragBoxMark(plug_, g_, page, mode, kMarkPanelOfBlocks));
    // One mark serves the whole row, so it takes its storage class from the first note of lane 0.
    c_.mDrumNotesMark->storageClass = GetParamDefStatic(DrumParam(0, kDrumNote1)).storage;
    const BoxEntry last[] = {
        {&c_.mDrumChanceBox, "chance", DrumParam(0, kDrumTriggerChance), mode, true, lanes, stride},
        {&c_.mDrumRollBox, "roll on n1", DrumParam(0, kDrumRoll), mode, true, lanes, stride},
    };
    Boxes(last, page, panel, kModeDrumLane);
    c_.mDrumArrow = Attach(new IKorvArrow(plug_, g_, page, mode, panel, kArrowRight));
}

void Builder::StrumBlock(int page, int panel) {
    const int mode = kModeBitGuitarStrum;
    c_.mStrumTitle = Title("GUITAR STRUM", page, mode);
    // The guitar strum mode appears twice on purpose. The mask in each entry decides when a box is
    // shown; the mode passed to Boxes below decides which definition row its storage mark follows.
    // Without the second, the marks would depend on the mode in effect while the editor is built.
    const BoxEntry boxes[] = {
        {&c_.mChordVoicingBox, "chord voicing", GuitarParam(kGuitarChordVoicing), mode},
        {&c_.mPalmMuteBox, "palm mute", GuitarParam(kGuitarPalmMuteNote), mode, false},
        {&c_.mPalmMuteChannelBox, "p. mute ch.", GuitarParam(kGuitarPalmMuteChannel), mode, false},
        {&c_.mChuckModeBox, "chuck mode", GuitarParam(kGuitarChuckStrumMode), mode},
        {&c_.mChuckValueBox, "chuck val.", GuitarParam(kGuitarChuckStrumValue), mode},
        {&c_.mStrumSpeedBox, "strum speed", GuitarParam(kGuitarStrummingSpeed), mode},
        {&c_.mStrumSpeedRandBox, "speed rand.", GuitarParam(kGuitarStrumSpeedRand), mode},
        {&c_.mVeloSpreadBox, "velo spread", GuitarParam(kGuitarVelocitySpread), mode},
        {&c_.mVeloSpreadRandBox, "spread rand.", GuitarParam(kGuitarVeloSpreadRand), mode},
        {&c_.mStringsHitRandBox, "str. hit rand.", GuitarParam(kGuitarStringsHitRand), mode},
        {&c_.mCapoBox, "capo", GuitarParam(kGuitarCapo), mode},
        {&c_.mStrumVeloAmpBox, "velo amp.", GuitarParam(kGuitarVeloAmpValue), mode},
        {&c_.mStrumBaseVeloBox, "base velo", GuitarParam(kGuitarVeloAmpBaseVelocity), mode},
    };
    Boxes(boxes, page, panel, kModeGuitarStrum);
}

// ---- bank and settings blocks

void Builder::SettingsBlocks() {
    const int panel = Panel_GetId(c_.mBlockPanel);

    // Built here but shown on the "ARP / MAIN" page, where LayoutLanes stacks it under "OUTPUT
    // FILTER". Its own contents are the same in all modes, yet its position follows the heights of
    // the blocks above it.
    c_.mChainsTitle = Title("CHAINS", kPageArpMain);
    const BoxEntry chains[] = {
        {&c_.mNumChainsBox, "num. of chains", kParamNumChains},
        {&c_.mSendBankMsgBox, "send bank message", kParamSendBankMsgFormat},
        {&c_.mChainQuantizeBox, "chain quantize", kParamChainQuantize},
    };
    Boxes(chains, kPageArpMain, panel);
    c_.mChainRestartCheck =
        Check("restart chain on switch", kParamChainRestartOnSwitch, 1, 0, kPageArpMain, kModeBitsAll, panel);

    const BoxEntry routing[] = {
        {&c_.mMidiInChannelBox, "midi in channel", kParamMidiInChannel},
        {&c_.mMidiOutChannelBox, "midi out channel", kParamMidiOutChannel},
        {&c_.mMidiThruBox, "midi thru mode", kParamMidiThruMode},
    };
    const BoxEntry filters[] = {
        {&c_.mProgChangeFilterBox, "prog.change msg", kParamFltProgChange},
        {&c_.mPitchBendFilterBox, "pitch bend msg", kParamFltPitchBend},
        {&c_.mModWheelFilterBox, "mod wheel msg", kParamFltModWheel},
        {&c_.mAftertouchFilterBox, "aftertouch msg", kParamFltAftertouch},
        {&c_.mSustainFilterBox, "sustain msg", kParamFltSustain},
        {&c_.mSustainPolarityBox, "sustain polarity", kParamFltSustainPolarity},
        {&c_.mOtherCcFilterBox, "other CC msg", kParamFltOtherCc},
    };
    const BoxEntry timing[] = {
        {&c_.mSampleAccurateBox, "sample-accurate", kParamSampleAccurateTiming},
        {&c_.mClockOffsetBox, "clock offset, ms", kParamClockOffset},
    };
    const BoxEntry gui[] = {
        {&c_.mColorSchemeBox, "color scheme", kParamGuiSkin},
        {&c_.mGuiScaleBox, "size / scaling", kParamGuiScale},
        {&c_.mOctaveNumberingBox, "octave numbering", kParamOctNumbering},
        {&c_.mMatrixRangeBox, "matrix scale step range", kParamSemitoneRange},
    };
    // Joins each title with one of the arrays above. A new block on the settings page needs an
    // array and a row here; the loop makes its title first and then its boxes.
    const BoxBlock settings[] = {
        {&c_.mMidiRoutingTitle, "MIDI ROUTING", routing},
        {&c_.mMidiFiltersTitle, "MIDI FILTERS", filters},
        {&c_.mTimingTitle, "TIMING / CLOCK", timing},
        {&c_.mGuiTitle, "GUI", gui},
    };
    for (const BoxBlock& block : settings) {
        *block.title = Title(block.text, kPageSettings);
        Boxes(block.boxes, kPageSettings, panel);
    }

    RoutingBlock(kPageHwOnly, panel);
    ClockBlock(kPageHwOnly, panel);

    c_.mSystemTitle = Title("SYSTEM", kPageHwOnly);
    const BoxEntry system[] = {
        {&c_.mAutoLoadBox, "auto-load last project", kParamAutoloadLastProject},
        {&c_.mProgramsInBankBox, "programs in a bank", kParamMaxPrograms},
    };
    Boxes(system, kPageHwOnly, panel);
    c_.mOtherTitle = Title("OTHER", kPageHwOnly);
    c_.mEditAutomationButton = Button("edit automation >>", kPageHwOnly, Panel_GetId(c_.mHeaderPanel),
                                      kActionEditAutomation, kGlyphCaption);
    // As for the close button, the step panel is handed over by pointer and must already exist.
    c_.mEditAutomationButton->stepPanel = c_.mStepPanel;
    // Set here because both buttons exist only now: AutomationView made the close button before
    // this one. Running the two sections the other way round would write through a pointer that is
    // not set yet.
    c_.mCloseAutomationButton->editAutomationButton = c_.mEditAutomationButton;
}

// Box k of each routing row stands for its parameter of instance k once the layout numbers the
// boxes; a right press opens the menu of the instance its box shows.
void Builder::RoutingBlock(int page, int panel) {
    c_.mRoutingTitle = Title("ROUTING", page);
    for (int k = 0; k < kInstanceColumns; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "i%d", k + 1);
        Label({&c_.mRoutingInstanceLabels[k], text, kLabelMedium, kLabelCentre}, page, kModeBitsAll, panel);
    }
    const RowSpec rows[] = {
        {&c_.mRoutingInPortRow, kParamMidiInPort},
        {&c_.mRoutingInChanRow, kParamMidiInChannel},
        {&c_.mRoutingOutPortRow, kParamMidiOutPort},
        {&c_.mRoutingOutChanRow, kParamMidiOutChannel},
    };
    for (const RowSpec& row : rows) {
        IKorvDragBoxLine* line = Row(true, row.first, kInstanceColumns, 1, 0, page, kModeBitsAll, panel);
        // The boxes already have the callbacks that Row passed, and only the right press is
        // replaced. Each replacement is given the address of its own box, because the shared
        // callback gets just a rectangle and a parameter, and the parameter is the same for all
        // eight boxes.
        for (int k = 0; k < line->BoxCount(); ++k)
            line->Box(k).callbacks.rightClick = cb_.RightClickOfBox(&line->Box(k));
        *row.slot = line;
    }
    const LabelEntry labels[] = {
        {&c_.mRoutingInputLabel, "input:", kLabelMedium, kLabelRight, kCentred},
        {&c_.mRoutingInChanLabel, "chan:", kLabelMedium, kLabelRight, kCentred},
        {&c_.mRoutingOutputLabel, "output:", kLabelMedium, kLabelRight, kCentred},
        {&c_.mRoutingOutChanLabel, "chan:", kLabelMedium, kLabelRight, kCentred},
    };
    Labels(labels, page, kModeBitsAll, panel);
}

void Builder::ClockBlock(int page, int panel) {
    c_.mClockTitle = Title("CLOCK", page);
    const BoxEntry boxes[] = {
        {&c_.mTempoBox, "tempo", kParamTempo},
        {&c_.mClockSourceBox, "clock source", kParamClockSource},
        {&c_.mClockFollowBox, "clock follow speed", kParamClockFollowSpeed},
        {&c_.mClockShiftBox, "clock shift, ms", kParamClockShift},
    };
    Boxes(boxes, page, panel);
    // The twelve parameters lie in one run from kParamClockSendDinA on, four to a row: "din" has
    // offsets 0 to 3, "Dev" 4 to 7 and "PC" 8 to 11. A parameter inserted in that run would shift
    // the rows after it.
    const RowSpec rows[] = {
        {&c_.mClockDinRow, kParamClockSendDinA},
        {&c_.mClockDevRow, kParamClockSendDinA + kClockColumns},
        {&c_.mClockPcRow, kParamClockSendDinA + 2 * kClockColumns},
    };
    for (const RowSpec& row : rows)
        *row.slot = Row(false, row.first, kClockColumns, 1, 0, page, kModeBitsAll, panel);
    Label({&c_.mClockOutputLabel, "CLOCK OUTPUT TO:", kLabelMedium, kLabelLeft, kCentred}, page, kModeBitsAll,
          panel);
    static const char* const kColumnTexts[kClockColumns] = {"A", "B", "C", "D"};
    for (int k = 0; k < kClockColumns; ++k)
        Label({&c_.mClockColumnLabels[k], kColumnTexts[k], kLabelMedium, kLabelCentre}, page, kModeBitsAll,
              panel);
    const LabelEntry labels[] = {
        {&c_.mClockDinLabel, "din:", kLabelMedium, kLabelRight, kCentred},
        {&c_.mClockDevLabel, "Dev:", kLabelMedium, kLabelRight, kCentred},
        {&c_.mClockPcLabel, "PC:", kLabelMedium, kLabelRight, kCentred},
    };
    Labels(labels, page, kModeBitsAll, panel);
}

// ---- step editor

void Builder::StepEditor() {
    const int page = kPageStepEditor, panel = Panel_GetId(c_.mStepPanel);
    // The arpeggiator's titles, as a first text; LayoutLanes renames the lanes for the operation
    // mode.
    static const char* const kLaneTitles[kLaneCount] = {"SCALE STEP", "OCTAVE",    "KEY SELECT",
                                                        "STEP TYPE",  "GATE TIME", "VELOCITY"};
    // From lane 5, "VELOCITY", down to lane 0, "SCALE STEP", the order LayoutLanes also uses. Each
    // lane is bound to the parameter of its first step, and it is kept in the owning list because
    // it attached its parts itself.
    for (int lane = kLaneCount - 1; lane >= 0; --lane)
        c_.mLaneBars[lane] =
            Keep(new IKorvDragBoxBar(plug_, g_, lane, kLaneTitles[lane], LaneParam(lane, 0), cb_.Param()));

    // The matrix editor shares the status text with the automation list; it has no time-out
    // and no dialog until a status is shown.
    auto* matrix = new IKorvMatrixEditor(plug_, g_, kUnused, cb_.Matrix());
    // Has to fit kMatrixFirstLane: the editor is given the first step's parameter of the lane it
    // shows, not the lane's number.
    matrix->MatrixEditor_SetBaseParam(LaneParam(kMatrixFirstLane, 0));
    matrix->overlayContent = cb_.StatusContent();
    // The record belongs to the host and not to the editor, so it is reset here; a time-out or a
    // dialog action set before could otherwise still be in it.
    StatusOverlay& status = host_.Status();
    status.timeoutMs = StatusOverlay::kNoTimeout;
    status.dialogAction = kDialogActionNone;
    c_.mMatrixEditor = Attach(matrix);

    c_.mStepLedBar = LedBar(kStepsPerRow, false, true, kStepLedBarSizes, kScrBackColor);
    c_.mMenuButton = Attach(new IKorvMainMenuButton(plug_, g_, panel));
    c_.mMenuButton->showMenu = cb_.MainMenu();
    // On kPageAlways, unlike the other labels of this section, so it stays visible when the
    // automation view takes the step editor's place.
    Label({&c_.mMainLabel, "main"}, kPageAlways, kModeBitsAll, panel);
    Box({&c_.mPatternPageBox, "patt. page", kParamPatternPage}, page, panel);
    c_.mPageLedBar = LedBar(kPages, true, false, kPageLedBarSizes, kGuiMainPanelColor);
    // The lit LED and the highlighted label show the same page, so index 0 here and k == 0 in the
    // loop below have to agree.
    LEDBar_SetLit(c_.mPageLedBar, 0);
    static const char* const kPageTexts[kPages] = {"1", "2", "3", "4"};
    for (int k = 0; k < kPages; ++k) {
        auto* label = Attach(new IKorvLabel(plug_, g_, -1, kLabelSemiBold, page, kModeBitsAll, kLabelCentre,
                                            kNotCentred, panel));
        if (k == 0) label->Control_SetHighlight(true);
        Label_SetText(label, kPageTexts[k]);
        c_.mPageLabels[k] = label;
    }
    // The same format as the page bar above, but no LED is lit here.
    c_.mPlayingPageLedBar = LedBar(kPages, true, false, kPageLedBarSizes, kGuiMainPanelColor);
    c_.mAutoScrollCheck = Check("auto scroll", kParamPageScroll, 1, 0, page, kModeBitsAll, panel);
    c_.mPageLockCheck = Check("page lock", kParamPageLock, 1, 0, page, kModeBitsAll, panel);
    c_.mShiftLeftButton = Button("", page, panel, kActionPatternShift, kGlyphLeft);
    c_.mShiftRightButton = Button("", page, panel, kActionPatternShift, kGlyphRight);
    Label({&c_.mPatternShiftLabel, "patt. shift"}, page, kModeBitsAll, panel);
}

// ---- chain, info and author panels

void Builder::ChainPanel() {
    // One panel carries the controls of three pages: the chain view, the program sequence and the
    // conditions. The last two take turns, so each control must be given the right page, or it
    // would show among those of the other view.
    const int panel = Panel_GetId(c_.mChainPanel);
    const BoxEntry chainView[] = {
        {&c_.mCurrentChainBox, "current chain", kParamCurrentChain},
        {&c_.mNextChainBox, "next chain", kParamNextChain},
        {&c_.mVariationBox, "variation", kParamChainVariation},
    };
    Boxes(chainView, kPageChain, panel);

    // Only the first and the conditions' arrows show until the program sequence is refreshed.
    const struct {
        int page;
        int direction;
        bool shown;
    } arrows[] = {
        {kPageChain, kArrowUp, true},
        {kPageChain, kArrowRightL, false},
        {kPageProgSeq, kArrowRight, false},
        {kPageChain, kArrowRight, false},
        {kPageConditions, kArrowRightStep, true},
    };
    // The position in the table is also the index in mChainArrows, so a new arrow belongs at the
    // end; one put in between would change the index of those after it.
    for (size_t k = 0; k < std::size(arrows); ++k) {
        c_.mChainArrows[k] =
            Attach(new IKorvArrow(plug_, g_, arrows[k].page, kModeBitsAll, panel, arrows[k].direction));
        if (!arrows[k].shown) c_.mChainArrows[k]->SetShown(false, false);
    }

    // Dot k and label k choose variation k.
    static const char* const kVariationTexts[kVariationCount] = {"1", "2", "3"};
    // The texts count from 1 and the click values from 0: the label "3" and the third dot both
    // carry 2. Dots and labels start hidden, as does the conditions button below.
    for (int k = 0; k < kVariationCount; ++k) {
        auto* dot = Attach(new IKorvCircle(plug_, g_, panel, cb_.SetParam(), cb_.GetParam()));
        Circle_SetClickValue(dot, k);
        dot->SetShown(false, false);
        c_.mVariationDots[k] = dot;
        auto* label = Attach(new IKorvLabel(plug_, g_, kParamChainVariation, kLabelSemiBold, kPageProgSeq,
                                            kModeBitsAll, kLabelCentre, kNotCentred, panel, cb_.SetParam(),
                                            cb_.GetParam(), cb_.LabelRightClick()));
        Label_SetText(label, kVariationTexts[k]);
        // Without its own click value a label could not tell which variation it stands for, since
        // all three are bound to the same parameter.
        Label_SetClickValue(label, k);
        label->SetShown(false, false);
        c_.mVariationLabels[k] = label;
    }
    c_.mConditionsButton = Button("cond >>", kPageChain, panel, kActionConditions, kGlyphCaption);
    c_.mConditionsButton->SetShown(false, false);

    // Starts at the parameter of the first slot and has one box for each of the eight slots.
    c_.mProgSeqRow = Row(false, kParamChainProg1, kProgSeqSlots, 1, 0, kPageProgSeq, kModeBitsAll, panel);
    Label({&c_.mProgSeqTitle, "program sequence"}, kPageProgSeq, kModeBitsAll, panel);
    c_.mChainNameEdit = NameField(kEditChain, "- no chain -", kPageProgSeq, panel);
    const LabelEntry conditionLabels[] = {
        {&c_.mConditionLabel1, "- no condition -"},
        {&c_.mConditionLabel2, "-"},
    };
    Labels(conditionLabels, kPageProgSeq, kModeBitsAll, panel);
    // The mask is written out for the bank and patch boxes only to reach the field after it, the
    // false that turns off their end zones.
    const BoxEntry send[] = {
        {&c_.mSendVolumeBox, "volume", kParamSendVolume},
        {&c_.mSendBankBox, "bank", kParamSendBankNum, kModeBitsAll, false},
        {&c_.mSendPatchBox, "patch", kParamSendPatchNum, kModeBitsAll, false},
    };
    Boxes(send, kPageProgSeq, panel);

    // Field k of condition c: the input, the operator and three values.
    static const char* const kConditionCaptions[kConditionCount][kConditionFields] = {
        {"condition 1", "oper.", "value 1", "value 2", "value 3"},
        {"condition 2", "oper.", "value 1", "value 2", "value 3"},
    };
    // The parameters run condition by condition, while the table of boxes is indexed by field
    // first. With five fields, field 3 of condition 1 is kFirstConditionParam + 8, captioned
    // "value 2" and stored in mConditionBoxes[3][1]. The test k < 2 gives end zones to the input
    // and the operator but not to the three values.
    for (int c = 0; c < kConditionCount; ++c)
        for (int k = 0; k < kConditionFields; ++k)
            Box({&c_.mConditionBoxes[k][c], kConditionCaptions[c][k],
                 kFirstConditionParam + kConditionFields * c + k, kModeBitsAll, k < 2},
                kPageConditions, panel);
}

void Builder::InfoAndAuthorPanels() {
    const int info = Panel_GetId(c_.mInfoPanel);
    // The position of a row is its index in mInfoLabels. Captions are mostly followed by their
    // value, so "Step:" is 4 and its text 5, but row 6 holds caption and value in one label. A row
    // inserted in the middle would shift the indices of those after it.
    const struct {
        const char* text;
        int align;
    } infoLabels[] = {
        {"ExtPos:", kLabelLeft},
        {"-", kLabelLeft},
        {"IntPos:", kLabelLeft},
        {"-", kLabelLeft},
        {"Step:", kLabelLeft},
        {"-", kLabelLeft},
        {"Param [Tag: ParamName] = 0", kLabelLeft},
        {"In keys pre-filter:", kLabelRight},
        {"- , - , - , - , -", kLabelLeft},
        {"post-filter:", kLabelRight},
        {"- , - , - , - , -", kLabelLeft},
        {"Note out:", kLabelLeft},
        {"-", kLabelLeft},
        {"Chord:", kLabelLeft},
        {"-", kLabelLeft},
    };
    // Runs over the table and not over mInfoLabels, which therefore needs room for at least these
    // 15 rows.
    for (size_t k = 0; k < std::size(infoLabels); ++k)
        Label({&c_.mInfoLabels[k], infoLabels[k].text, kLabelInfo, infoLabels[k].align, kCentred},
              kPageAlways, kModeBitsAll, info);

    // Left, centred and right alignment keep the three texts apart on the one panel; the middle
    // one starts empty.
    const LabelEntry author[] = {
        {&c_.mAuthorNameLabel, kAuthorCredit, kLabelTiny, kLabelLeft},
        {&c_.mAuthorNoteLabel, "", kLabelTiny, kLabelCentre},
        {&c_.mAuthorLinkLabel, kAuthorLink, kLabelTiny, kLabelRight},
    };
    Labels(author, kPageAlways, kModeBitsAll, Panel_GetId(c_.mAuthorPanel));
}

} // namespace

// The builder is a temporary that is gone when the statement ends. What remains are the controls
// registered with the graphics, the filled table and the rows and lanes appended to unattached.
// The caller has to keep that list for as long as it uses the table's pointers to them.
void BuildEditorControls(EditorHost& host, IGraphics& graphics, const EditorCallbacks& callbacks,
                         EditorControls& controls, std::vector<std::unique_ptr<IControl>>& unattached) {
    Builder(host, graphics, callbacks, controls, unattached).Build();
}
