// What a refresh puts on the screen: the editor drawn once whole at scale 1 with the real fonts,
// then, after each change, only what the change marked is drawn again, so a control the refresh
// forgets to mark keeps its old pixels. The pictures are saved under the build tree.

#include "tests/editor/EditorScreenFixture.h"

#include "app/SkinTable.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphicsWin.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Skin slots of what is looked at.
constexpr int kSlotBoxLine = kBoxLineColorNrm;        // a value box's frame
constexpr int kSlotSelectedFrame = kBoxSelFrameColor; // the frame of a marked box
constexpr int kSlotLabelText = kBoxLabelFontColorNrm;
constexpr int kSlotLabelTextLit = kBoxLabelFontColorSel;
constexpr int kSlotBoxFill = kBoxFillColorNrm;

class RefreshRenderTest : public EditorScreenTest {
  protected:
    void SetUp() override {
        EditorScreenTest::SetUp();
        PaintAndSave("refresh-start");
    }
    // A value stored as a control stores it.
    void SetParam(int index, int value) { window->Callbacks().SetParam()(index, -1, value); }
    void FromUnit(uint8_t command, std::vector<uint8_t> payload) {
        unit.SendFrame(command, 0, payload);
        Pump();
    }
    // Pixels of the rectangle that are not the colour.
    int CountOther(const IRECT& r, uint32_t colour) const {
        return (r.right - r.left + 1) * (r.bottom - r.top + 1) - Count(r, colour);
    }
};

TEST_F(RefreshRenderTest, TheUnitsChangesAreDrawnWhereTheyShow) {
    LinkOn();
    const EditorControls& c = C();
    const uint32_t chainPanel = Slot(c.mChainPanel->panelId);
    // The chain name's place above the line where a condition text alone stands.
    IRECT nameStrip = c.mChainNameEdit->drawRect;
    nameStrip.bottom = window->Metrics().conditionLabelSingleTop - 1;
    ASSERT_GT(CountOther(nameStrip, chainPanel), 0) << "- no chain - is drawn";

    // The unit's program-sequence position: the frame of slot 3 in the marked colour alone.
    FromUnit(kCmdPlayingChain, {2, -1 & 255});
    FromUnit(kCmdProgSeqPosition, {3});
    PaintMarked("refresh-sequence-position");
    EXPECT_GT(Count(c.mProgSeqRow->Box(3).drawRect, Slot(kSlotSelectedFrame)), 20);
    EXPECT_EQ(Count(c.mProgSeqRow->Box(4).drawRect, Slot(kSlotSelectedFrame)), 0);
    EXPECT_GT(Count(c.mProgSeqRow->Box(4).drawRect, Slot(kSlotBoxLine)), 20);
    FromUnit(kCmdProgSeqPosition, {4});
    PaintMarked("refresh-sequence-moved");
    EXPECT_EQ(Count(c.mProgSeqRow->Box(3).drawRect, Slot(kSlotSelectedFrame)), 0);
    EXPECT_GT(Count(c.mProgSeqRow->Box(4).drawRect, Slot(kSlotSelectedFrame)), 20);

    // A variation in effect hides the chain name: its place is the panel's colour only.
    FromUnit(kCmdPlayingChain, {2, 1});
    PaintMarked("refresh-variation");
    EXPECT_EQ(CountOther(nameStrip, chainPanel), 0);
    EXPECT_GT(CountOther(c.mConditionsButton->drawRect, chainPanel), 0);

    // The playing step on page 2 with page scroll: the label "3" in the lit colour, "1" not.
    InstanceModel& m = plug->Current();
    SetParamValue(m, kParamSteps, m.currentProgram, 64, false);
    ApplyParamChange(m, kParamSteps, kChangeRefresh);
    SetParamValue(m, kParamPageScroll, m.currentProgram, 1, false);
    FromUnit(kCmdPlayPosition, {37, 0, 0, 0, 0, 0, 0, 0, 0});
    PaintMarked("refresh-playing-page");
    EXPECT_GT(Count(c.mPageLabels[2]->drawRect, Slot(kSlotLabelTextLit)), 0);
    EXPECT_EQ(Count(c.mPageLabels[0]->drawRect, Slot(kSlotLabelTextLit)), 0);
    EXPECT_GT(Count(c.mPageLabels[0]->drawRect, Slot(kSlotLabelText)), 0);
}

// The conditions of a variation: a range operator hides the third value box and widens the other
// two; the caption "value 3" is gone from the screen, the second box's fill reaches over the place
// the third had.
TEST_F(RefreshRenderTest, ARangeOperatorRedrawsTheConditionValues) {
    const EditorControls& c = C();
    SetParam(kParamCurrentChain, 2);
    SetParam(kParamChainVariation, 0);
    IMouseMods left{};
    left.left = true;
    c.mConditionsButton->MouseDown(0, 0, &left);
    PaintMarked("refresh-conditions");
    const IRECT third = c.mConditionBoxes[4][0]->drawRect;
    const IRECT thirdCaption{third.left, third.top, third.right, third.bottom - GuiScale().boxHeight};
    const uint32_t panel = Slot(c.mChainPanel->panelId);
    ASSERT_GT(CountOther(thirdCaption, panel), 10) << "value 3 is written";

    SetParam(kParamCondOperator1, 4);
    PaintMarked("refresh-conditions-range");
    EXPECT_EQ(CountOther(thirdCaption, panel), 0);
    const IRECT second = c.mConditionBoxes[3][0]->drawRect;
    EXPECT_EQ(second.left, 667);
    EXPECT_EQ(second.right, third.right);
    EXPECT_GT(
        Count({second.left + 2, second.bottom - 8, second.right - 2, second.bottom - 2}, Slot(kSlotBoxFill)),
        50);
}

} // namespace
