// The callbacks the builder gives the controls, each driven through a control of the built
// editor: what reaches the model, what the unit receives over the link, which menu opens, and
// how the instance buttons switch instances with the link on and off.

#include "EditorFixture.h"

#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxLine.h"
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
#include "controls/ParamCallbacks.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/ParamText.h"

#include <cstring>
#include <functional>

namespace {

IMouseMods Left() {
    return {.left = true};
}
IMouseMods Right() {
    return {.right = true};
}

// The payloads of parameter commands for one index.
std::vector<std::vector<uint8_t>> ParamFrames(const SimUnit& unit, int param, int instance = 0) {
    std::vector<std::vector<uint8_t>> frames;
    for (const SimUnit::Received& f : unit.FramesOf(kCmdParamValue))
        if (f.payload.size() == 3 && f.payload[0] * 256 + f.payload[1] == param && f.instance == instance)
            frames.push_back(f.payload);
    return frames;
}

} // namespace

// Every way a control sets a parameter: the stored value changes and the unit gets one
// parameter command for the change, with the link off as on; a value the unit sends is stored
// and not sent back.
TEST_F(EditorTest, ControlsSetTheirParameterInTheModelAndTheUnitHearsOfEachChangeOnce) {
    Open();
    InstanceModel& current = Inst(0);
    current.playingChain = 0; // variations are chosen within a chain
    current.stepsOnPage = 16;
    IMouseMods left = Left();
    const struct Case {
        const char* control;
        int param;
        std::function<void()> act;
        std::function<int(int before)> after; // the value the action leaves
    } cases[] = {
        {"value box", kParamSteps, [&] { C().mStepsBox->Box().MouseWheel(0, 0, nullptr, 1); },
         [](int before) { return before + 1; }},
        {"check box", kParamPageScroll, [&] { C().mAutoScrollCheck->MouseDown(0, 0, &left); },
         [](int before) { return 1 - before; }},
        {"row box", kParamClockSendDinA + 1, [&] { C().mClockDinRow->Box(1).MouseWheel(0, 0, nullptr, 1); },
         [](int before) { return before + 1; }},
        {"lane box", LaneParam(5, 2), [&] { C().mLaneBars[5]->Line().Box(2).MouseWheel(0, 0, nullptr, -1); },
         [](int before) { return before - 1; }},
        {"variation label", kParamChainVariation, [&] { C().mVariationLabels[1]->MouseDown(0, 0, &left); },
         [](int) { return 1; }},
        {"variation dot", kParamChainVariation, [&] { C().mVariationDots[2]->MouseDown(0, 0, &left); },
         [](int) { return 2; }},
    };
    for (bool linkOn : {false, true}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (linkOn ? ", link on" : ", link off"));
            const int before = Value(-1, c.param);
            unit.ClearLog();
            c.act();
            Tick();
            EXPECT_EQ(Value(-1, c.param), c.after(before));
            EXPECT_EQ(ParamFrames(unit, c.param).size(), 1u);
        }
    }

    // The unit's own change arrives as a parameter command: stored, never echoed.
    unit.ClearLog();
    const uint8_t fromUnit[3] = {0, kParamSteps, 9};
    unit.SendFrame(kCmdParamValue, 0, fromUnit);
    Pump();
    Tick();
    EXPECT_EQ(Value(-1, kParamSteps), 9);
    EXPECT_TRUE(unit.FramesOf(kCmdParamValue).empty());
}

// Box k of a routing row shows and edits instance k (the layout numbers the boxes): the value
// goes to that instance and the unit hears of it for that instance; a right press opens the menu
// for that instance, not the current one.
TEST_F(EditorTest, ARoutingBoxEditsItsOwnInstanceAndOpensItsMenu) {
    Open();
    LinkOn();
    IKorvDragBox& box = C().mRoutingOutChanRow->Box(4);
    box.subIndex = 4;
    const int own = Value(0, kParamMidiOutChannel), before = Value(4, kParamMidiOutChannel);
    box.MouseWheel(0, 0, nullptr, -1);
    EXPECT_EQ(Value(4, kParamMidiOutChannel), before - 1);
    EXPECT_EQ(Value(0, kParamMidiOutChannel), own);
    EXPECT_EQ(ParamFrames(unit, kParamMidiOutChannel, 4).size(), 1u);
    EXPECT_TRUE(ParamFrames(unit, kParamMidiOutChannel, 0).empty());
    char text[kParamTextSize] = {};
    box.callbacks.paramText(kParamMidiOutChannel, 4, text);
    char expected[kParamTextSize] = {};
    ParamControlText(Inst(4), kParamMidiOutChannel, expected, sizeof expected);
    EXPECT_STREQ(text, expected);

    IMouseMods right = Right();
    box.MouseDown(0, 0, &right);
    C().mStepsBox->Box().MouseDown(0, 0, &right);
    EXPECT_EQ(menus, (std::vector<std::string>{"param 4 2", "param -1 40"}));
}

// The right presses, name fields and buttons open their menus through the hooks.
TEST_F(EditorTest, RightPressesNameFieldsAndButtonsOpenTheirMenus) {
    Open();
    IMouseMods left = Left(), right = Right();
    IKorvMatrixEditor& matrix = *C().mMatrixEditor;
    matrix.drawRect = matrix.targetRect = {0, 0, 599, 299};
    matrix.Relayout();
    Inst(0).stepsOnPage = 16;
    IKorvLEDButtonBar& bar = *C().mInstanceBar;
    bar.drawRect = bar.targetRect = {0, 0, 319, 19};
    bar.Relayout();
    const struct {
        int mode;
        std::function<void()> act;
        std::vector<std::string> opened;
    } cases[] = {
        {3, [&] { C().mDrumActiveCheck->MouseDown(0, 0, &right); }, {"drum solo 0 99"}},
        {3, [&] { C().mDrumChanceBox->Box().MouseDown(0, 0, &right); }, {"param -1 100"}},
        {1, [&] { C().mDrumActiveCheck->MouseDown(0, 0, &right); }, {"param -1 99"}},
        {1, [&] { C().mProgramNumberLabel->MouseDown(0, 0, &right); }, {"program 0 0"}},
        {1, [&] { C().mVariationLabels[0]->MouseDown(0, 0, &right); }, {}},
        {1, [&] { C().mProgramNameEdit->MouseDown(0, 0, &right); }, {"program 0 0"}},
        {1, [&] { C().mChainNameEdit->MouseDown(0, 0, &right); }, {"chain name 0 0"}},
        {1, [&] { C().mInstanceNameEdit->MouseDown(0, 0, &right); }, {}},
        {1, [&] { C().mMetaChainNameEdit->MouseDown(0, 0, &right); }, {}},
        {1, [&] { bar.MouseDown(5 * 40 + 5, 5, &right); }, {"instance solo 5 0"}},
        {1, [&] { matrix.MouseDown(46 + 29 * 3 + 5, 150, &right); }, {"step lane 0 323"}},
        {1, [&] { C().mMenuButton->MouseDown(0, 0, &left); }, {"main 0 0"}},
        {1, [&] { C().mSendButton->MouseDown(0, 0, &left); }, {"send 0 0"}},
        {1, [&] { C().mReceiveButton->MouseDown(0, 0, &left); }, {"receive 0 0"}},
        {1, [&] { C().mProgramChooserButton->MouseDown(0, 0, &left); }, {"chooser 0 8"}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        Inst(0).opMode = int8_t(cases[k].mode);
        menus.clear();
        cases[k].act();
        EXPECT_EQ(menus, cases[k].opened);
    }
}

// The scaling box shows the system scale, the value text of the index, or a free percentage.
TEST_F(EditorTest, TheScalingBoxNamesTheScaleInForce) {
    Open();
    const struct {
        int index;
        int percent;
        const char* text;
    } cases[] = {
        {-3, 150, "system (150%)"}, {4, 100, "200%"}, {4, 125, "125% (manual)"}, {-3, 100, "system (100%)"}};
    for (const auto& c : cases) {
        GuiSettingsBlock().guiScaleIndex = c.index;
        GuiSettingsBlock().guiScalePercent = c.percent;
        char text[kParamTextSize] = {};
        C().mGuiScaleBox->Box().callbacks.paramText(kParamGuiScale, -1, text);
        EXPECT_STREQ(text, c.text);
    }
}

// A press on a step box selects that step and its lane; a committed name is stored and sent;
// the chain name can be edited only while a chain is in effect; two picks on the step LED bar
// swap the two steps of the current program.
TEST_F(EditorTest, StepPressNamesAndTheStepSwapReachTheModelAndTheUnit) {
    Open();
    LinkOn();
    InstanceModel& current = Inst(0);
    IMouseMods left = Left();
    C().mLaneBars[1]->Line().Box(3).MouseDown(0, 0, &left);
    EXPECT_EQ(current.selectedStep, 3);
    EXPECT_EQ(Value(-1, kParamSelectedLane), 1);

    C().mProgramNameEdit->TextEntered("Lead");
    EXPECT_STREQ(current.programNames[0], "Lead");
    ASSERT_EQ(Sent(kCmdProgramName).size(), 1u);

    for (int chain : {-1, -3, 0}) {
        SCOPED_TRACE(chain);
        current.playingChain = int8_t(chain);
        C().mChainNameEdit->MouseDown(0, 0, &left);
        EXPECT_EQ(C().mChainNameEdit->Editing(), chain == 0);
    }
    C().mProgramNameEdit->MouseDown(0, 0, &left);
    EXPECT_TRUE(C().mProgramNameEdit->Editing());

    int8_t* steps = current.CurLanes().lane[0];
    steps[2] = 1;
    steps[5] = 3;
    LEDBar_Select(C().mStepLedBar, 2);
    LEDBar_Select(C().mStepLedBar, 5);
    EXPECT_EQ(steps[2], 3);
    EXPECT_EQ(steps[5], 1);
    EXPECT_EQ(Sent(kCmdSwapSteps), (std::vector<std::vector<uint8_t>>{{10, 0, 5, 2}}));
}

// The block selector replaces the block bits of the graphics' page mask and repaints what lies
// on the block panel; the chain panel's bits repaint what lies on the chain panel.
TEST_F(EditorTest, ABlockChangeWritesThePageMaskAndRepaintsItsPanel) {
    Open();
    const EditorControls& c = C();
    c.mBlockPanel->drawRect = {0, 0, 99, 99};
    c.mChainPanel->drawRect = {200, 0, 299, 99};
    IControl* onBlocks = c.mMidiInChannelBox;     // page 4
    IControl* onChains = c.mConditionBoxes[0][0]; // page 64
    IControl* elsewhere = c.mTempoBox;            // page 8, outside both panels
    onBlocks->drawRect = {10, 10, 30, 30};
    onChains->drawRect = {210, 10, 230, 30};
    elsewhere->drawRect = {400, 400, 420, 420};
    for (IControl* control : {onBlocks, onChains, elsewhere}) {
        control->visible = true;
        control->MarkClean();
    }

    BlockSelector_Select(c.mBlockSelector, kBlockSettings, true);
    EXPECT_EQ(graphics->pageMask, (307 & ~14) | 4);
    EXPECT_EQ(onBlocks->DirtyState(), kControlDirty);
    EXPECT_EQ(onChains->DirtyState(), kControlClean);

    window->Callbacks().BlockChange()(64, 96, true);
    EXPECT_EQ(graphics->pageMask, ((307 & ~14) | 4 | 64) & ~32);
    EXPECT_EQ(onChains->DirtyState(), kControlDirty);
    EXPECT_EQ(elsewhere->DirtyState(), kControlClean);
}

// An instance button makes its instance current at once while the link is off; with the link on
// the unit is asked and the switch waits for its answer, which is not echoed.
TEST_F(EditorTest, InstanceButtonsSwitchLocallyOrAskTheUnit) {
    Open();
    IKorvLEDButtonBar& bar = *C().mInstanceBar;
    bar.drawRect = bar.targetRect = {0, 0, 319, 19};
    bar.Relayout();
    IMouseMods left = Left();

    bar.MouseDown(2 * 40 + 5, 5, &left);
    EXPECT_EQ(&plug->Current(), &Inst(2));
    EXPECT_EQ(Value(-1, kParamInstance), 2);

    bar.MouseDown(0 * 40 + 5, 5, &left);
    EXPECT_EQ(&plug->Current(), &Inst(0));
    LinkOn();
    bar.MouseDown(3 * 40 + 5, 5, &left);
    const std::vector<SimUnit::Received> asked = unit.FramesOf(kCmdParamValue);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].instance, 0);
    EXPECT_EQ(asked[0].payload, (std::vector<uint8_t>{0x02, 0xBC, 0x03}));
    EXPECT_EQ(&plug->Current(), &Inst(0));
    EXPECT_EQ(Value(-1, kParamInstance), 0);

    unit.ClearLog();
    const uint8_t state[11] = {3, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0, 1, 1};
    unit.SendFrame(kCmdInstanceState, 3, state);
    Pump();
    Tick();
    EXPECT_EQ(&plug->Current(), &Inst(3));
    EXPECT_TRUE(unit.FramesOf(kCmdParamValue).empty());

    // An instance is active unless its ARP State is "OFF" or "OFF / CC thru".
    const InstanceActiveFunc active = window->Callbacks().InstanceActive();
    for (const auto& [state5, lit] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 0}}) {
        SetParamValue(Inst(6), kParamArpState, 0, state5, true);
        EXPECT_EQ(active(6), lit) << state5;
    }
    EXPECT_EQ(active(8), 0);
}

// The matrix editor's wheel stores a step value; in the drum sequencer its velocity area stores
// and sends the velocity.
TEST_F(EditorTest, TheMatrixEditorStoresStepsAndVelocities) {
    Open();
    LinkOn();
    InstanceModel& current = Inst(0);
    current.stepsOnPage = 16;
    IKorvMatrixEditor& matrix = *C().mMatrixEditor;
    matrix.drawRect = matrix.targetRect = {0, 0, 599, 299};
    matrix.Relayout();
    plug->CloseStatus(); // the link's message over the grid would take the wheel
    window->SetMatrixParam(LaneParam(5, 0));
    const int before = Value(-1, LaneParam(5, 1));
    matrix.MouseWheel(46 + 29 + 5, 150, nullptr, 1);
    EXPECT_EQ(Value(-1, LaneParam(5, 1)), before + 1);
    EXPECT_EQ(ParamFrames(unit, LaneParam(5, 1)).size(), 1u);

    current.opMode = 3;
    window->SetMatrixParam(LaneParam(0, 0));
    const int velocity = GetStepVelocity(current, LaneParam(0, 1), 0);
    matrix.MouseWheel(46 + 29 + 5, 10, nullptr, 1);
    EXPECT_EQ(GetStepVelocity(current, LaneParam(0, 1), 0), std::min(velocity + 4, 127));
    EXPECT_EQ(unit.FramesOf(kCmdStepVelocity).size(), 1u);
}

// The matrix roles a paint or a menu needs: bit rows, the velocity bits of a step byte, and the
// answer of the operation-mode dialog.
TEST_F(EditorTest, TheMatrixRolesReadBitRowsWriteVelocitiesAndAnswerTheModeDialog) {
    Open();
    LinkOn();
    InstanceModel& current = Inst(0);
    const MatrixRoles roles = window->Callbacks().Matrix();
    const int first = LaneParam(0, 0);
    int8_t& step = current.CurLanes().lane[0][0];

    // Guitar strum, first lane (rows from 0): row 2 stands for no bits, rows 3..8 for bits 2..7.
    current.opMode = 4;
    const int min = GetParamDef(current, first).min;
    step = 0;
    for (int row = 0; row <= 8; ++row) EXPECT_EQ(roles.isValueSet(first, min + row), row == 2) << row;
    step = int8_t(1 << 5);
    for (int row = 0; row <= 8; ++row) EXPECT_EQ(roles.isValueSet(first, min + row), row == 6) << row;
    step = 0b11;
    EXPECT_TRUE(roles.isValueSet(first, min));
    EXPECT_TRUE(roles.isValueSet(first, min + 1));
    // The arpeggiator's bit rows stand for their bits directly.
    current.opMode = 1;
    const int octave = LaneParam(1, 0);
    ASSERT_EQ(GetParamDef(current, octave).kind, kKindBitSet);
    const int octaveMin = GetParamDef(current, octave).min;
    current.CurLanes().lane[1][0] = 0b100;
    EXPECT_TRUE(roles.isValueSet(octave, octaveMin + 2));
    EXPECT_FALSE(roles.isValueSet(octave, octaveMin + 3));
    EXPECT_FALSE(roles.isValueSet(octave, octaveMin + 9));

    // Drum sequencer steps keep the choice in bits 0..2 and take twice the velocity above them.
    current.opMode = 3;
    ASSERT_EQ(GetParamDef(current, first).kind, kKindStepByte);
    for (const auto& [velocity, stored] : {std::pair{200, 0xF8}, {-5, 0}, {64, 0x80}, {13, 0x18}}) {
        step = 5;
        unit.ClearLog();
        roles.setVelocity(first, velocity);
        EXPECT_EQ(uint8_t(step), 5 | stored) << velocity;
        EXPECT_EQ(unit.FramesOf(kCmdStepVelocity).size(), 1u);
    }
    // A step of another kind is only sent.
    current.opMode = 1;
    const int velocityLane = LaneParam(5, 0);
    ASSERT_NE(GetParamDef(current, velocityLane).kind, kKindStepByte);
    int8_t& velocityStep = current.CurLanes().lane[5][0];
    velocityStep = 33;
    unit.ClearLog();
    roles.setVelocity(velocityLane, 100);
    EXPECT_EQ(velocityStep, 33);
    EXPECT_EQ(unit.FramesOf(kCmdStepVelocity).size(), 1u);

    // The mode dialog: OK puts the stored mode into effect, anything else puts the mode in
    // effect back; other dialogs change nothing.
    SetParamValue(current, kParamOperationMode, 0, 2, false);
    roles.dialogAnswer(ScreenDialogAction_t(0), 1);
    EXPECT_EQ(current.opMode, 1);
    roles.dialogAnswer(ScreenDialogAction_t(1), 0);
    EXPECT_EQ(Value(-1, kParamOperationMode), 1);
    EXPECT_EQ(C().mOperationModeBox->DirtyState(), kControlDirty);
    SetParamValue(current, kParamOperationMode, 0, 2, false);
    roles.dialogAnswer(ScreenDialogAction_t(1), 1);
    EXPECT_EQ(current.opMode, 2);
}

// What the main object shows through the editor's controls: the status over the matrix editor,
// the activity LEDs, the info values, the port lists and the unit's play state for PLAY.
TEST_F(EditorTest, TheMainObjectsStatusLightsTextsAndPortsReachTheirControls) {
    Open();
    plug->ShowStatusMessage("hello");
    EXPECT_EQ(C().mMatrixEditor->MatrixEditor_OverlayState(), kOverlayMessage);
    plug->SetRxIndicator(true);
    plug->SetSyncIndicator(true);
    EXPECT_TRUE(C().mLinkLeds[0]->lit);
    EXPECT_FALSE(C().mLinkLeds[1]->lit);
    EXPECT_TRUE(C().mLinkLeds[2]->lit);
    EXPECT_TRUE(plug->GetSyncIndicator());
    window->SetInfoText(InfoLabel::Chord, "Cmaj7");
    window->SetInfoText(InfoLabel::ExtPos, "001.2");
    EXPECT_STREQ(C().mInfoLabels[14]->Text(), "Cmaj7");
    EXPECT_STREQ(C().mInfoLabels[1]->Text(), "001.2");
    plug->SetMidiInPortList({"none", "Korvel HX"}, 1);
    EXPECT_EQ(C().mMidiInPortBox->NameCount(), 2);
    EXPECT_EQ(C().mMidiInPortBox->Chosen(), 1);
    EXPECT_EQ(C().mMidiOutPortBox->NameCount(), 0);

    LinkOn();
    link.State().unitPlaying = 1;
    IMouseMods left = Left();
    C().mPlayButton->MouseDown(0, 0, &left);
    EXPECT_EQ(Sent(kCmdPlayStop), (std::vector<std::vector<uint8_t>>{{1}}));
}
