// The layout pass and the per-mode block layouts on the real editor: the hand-written table of
// places at scales 1 and 1.5 in every operation mode (with the fake text measurer), the
// metrics later code reads, the letterbox margins, the lane titles per mode, and bad scales,
// window sizes and modes brought into range before anything is placed.

#include "ControlEntries.h"
#include "EditorFixture.h"
#include "ExpectedLayout.h"

#include "controls/GuiMetrics.h"
#include "controls/IKorvBarLabel.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"

#include <map>
#include <string>
#include <vector>

namespace {

std::string Where(const IRECT& r) {
    std::string text = "{";
    for (int v : {r.left, r.top, r.right}) text.append(std::to_string(v)).append(", ");
    return text.append(std::to_string(r.bottom)).append("}");
}

class LayoutTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open();
        entries = Entries(C());
    }

    // The current instance in an operation mode, as a bank load leaves it (no mode switch).
    void SetMode(int mode) {
        InstanceModel& current = plug->Current();
        current.opMode = int8_t(mode);
        current.bank.bytes[kBankOperationMode] = int8_t(mode);
    }
    // The scale applied as a fixed factor with the fake ink boxes, the window at its size without
    // margins, then the pass.
    void PassAt(float s) {
        GuiScaleState& gui = GuiScale();
        ApplyGuiScale(gui, s, false);
        InstallFakeInkBoxes(gui);
        graphics->letterboxX = graphics->letterboxY = 0;
        graphics->SetSize(gui.windowWidth, gui.windowHeight);
        plug->LayoutControls();
    }
    // Every rows of the table for the scale and mode (mode 0: the rows of every mode) against the
    // controls' draw and target rectangles.
    void ExpectTableRows(float s, int mode, bool everyMode) {
        for (const ExpectedRect& e : kExpectedRects) {
            if (e.scale != s || !(e.mode == mode || (everyMode && e.mode == 0))) continue;
            const IControl* control = entries.at(e.entry);
            const IRECT want{e.left, e.top, e.right, e.bottom};
            EXPECT_EQ(control->drawRect, want) << e.entry << " is at " << Where(control->drawRect);
            EXPECT_EQ(control->targetRect, want) << e.entry;
        }
    }
    // The draw rectangles of every attached control, in list order.
    std::vector<IRECT> AllRects() const {
        std::vector<IRECT> rects;
        for (int i = 0; i < graphics->NControls(); ++i) rects.push_back(graphics->GetControl(i)->drawRect);
        return rects;
    }
    std::vector<std::string> LaneTitles() const {
        std::vector<std::string> titles;
        for (int lane = 5; lane >= 0; --lane) titles.push_back(C().mLaneBars[lane]->Title().Caption().Text());
        return titles;
    }

    std::map<std::string, IControl*> entries;
};

TEST_F(LayoutTest, EveryListedControlStandsWhereTheTableSaysAtBothScalesInEveryMode) {
    for (float s : {1.0f, 1.5f}) {
        for (int mode = 1; mode <= 4; ++mode) {
            SCOPED_TRACE("pass at scale " + std::to_string(s) + " in mode " + std::to_string(mode));
            SetMode(mode);
            PassAt(s);
            ExpectTableRows(s, mode, true);
        }
        // A mode change after a pass lays out the blocks alone, from the metrics of that pass.
        SetMode(1);
        PassAt(s);
        for (int mode : {3, 2, 4, 1}) {
            SCOPED_TRACE("mode change to " + std::to_string(mode) + " at scale " + std::to_string(s));
            plug->ApplyOperationMode(mode);
            ExpectTableRows(s, mode, false);
        }
    }
}

TEST_F(LayoutTest, ThePassLeavesTheMetricsTheBlockAndChainLayoutsRead) {
    struct Case {
        float s;
        int columns[4], wideWidth, titleWidth, firstTitleTop, labelHeight;
        int conditionRowTop, progSeqLeft, progSeqWidth;
        int conditionWidths[6]; // input, operator, narrow, middle, wide first, wide
    };
    const Case cases[] = {
        {1.0f, {11, 95, 181, 265}, 160, 330, 163, 15, 573, 573, 231, {120, 61, 59, 59, 90, 91}},
        {1.5f, {15, 141, 272, 398}, 240, 497, 241, 19, 857, 858, 342, {180, 92, 89, 90, 136, 136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        PassAt(c.s);
        const LayoutMetrics& m = window->Metrics();
        EXPECT_EQ((std::vector<int>{m.column1, m.column2, m.column3, m.column4}),
                  (std::vector<int>(std::begin(c.columns), std::end(c.columns))));
        EXPECT_EQ(m.wideWidth, c.wideWidth);
        EXPECT_EQ(m.titleWidth, c.titleWidth);
        EXPECT_EQ(m.firstTitleTop, c.firstTitleTop);
        EXPECT_EQ(m.labelHeight, c.labelHeight);
        EXPECT_EQ(m.conditionRowTop, c.conditionRowTop);
        EXPECT_EQ(m.progSeqLeft, c.progSeqLeft);
        EXPECT_EQ(m.progSeqWidth, c.progSeqWidth);
        EXPECT_EQ((std::vector<int>{m.conditionInputWidth, m.conditionOperatorWidth, m.conditionNarrowWidth,
                                    m.conditionMiddleWidth, m.conditionWideFirstWidth, m.conditionWideWidth}),
                  (std::vector<int>(std::begin(c.conditionWidths), std::end(c.conditionWidths))));
    }
    // Each distance is truncated by itself: twice int(76 × 1.1) and not int(152 × 1.1).
    PassAt(1.1f);
    EXPECT_EQ(window->Metrics().wideWidth, 2 * 83 + 9 - 1);
}

TEST_F(LayoutTest, MarginsMoveEveryControlButTheBackgroundAndAPassAgainChangesNothing) {
    SetMode(1);
    PassAt(1.0f);
    const std::vector<IRECT> before = AllRects();
    plug->LayoutControls();
    EXPECT_EQ(AllRects(), before);

    graphics->SetSize(964 + 60, 671 + 24);
    graphics->letterboxX = 30;
    graphics->letterboxY = 12;
    plug->LayoutControls();
    EXPECT_EQ(C().mBackgroundPanel->drawRect, (IRECT{0, 0, 964 + 60 - 1, 671 + 24 - 1}));
    for (int i = 0; i < graphics->NControls(); ++i) {
        const IControl* control = graphics->GetControl(i);
        // The controls of the other modes keep the places they had.
        if (control == C().mBackgroundPanel || !(control->modeMask & kModeBitArp)) continue;
        const IRECT& b = before[size_t(i)];
        EXPECT_EQ(control->drawRect, (IRECT{b.left + 30, b.top + 12, b.right + 30, b.bottom + 12})) << i;
    }
}

TEST_F(LayoutTest, EachModeNamesTheLanesAndARepeatedLayoutReplacesNoTitle) {
    const std::vector<std::string> arp = {"VELOCITY",   "GATE TIME", "STEP TYPE",
                                          "KEY SELECT", "OCTAVE",    "SCALE STEP"};
    const std::vector<std::string> drums = {"6. PERC",  "5. TOMS",  "4. CRASH",
                                            "3. HHATS", "2. SNARE", "1. KICK"};
    const std::vector<std::string> strum = {"VELOCITY",    "VELO SPREAD", "STEP TYPE",
                                            "STRUM SPEED", "STRINGS HIT", "ONE STRING"};
    const struct {
        int mode;
        const std::vector<std::string>& titles;
        int titleWidth;
    } cases[] = {{3, drums, 89}, {2, arp, 102}, {4, strum, 102}, {1, arp, 102}};
    SetMode(1);
    PassAt(1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        plug->ApplyOperationMode(c.mode);
        EXPECT_EQ(LaneTitles(), c.titles);
        for (IKorvDragBoxBar* lane : C().mLaneBars) {
            const IRECT& title = lane->Title().drawRect;
            EXPECT_EQ(title.right - title.left + 1, c.titleWidth);
            lane->Title().MarkClean();
            lane->Title().Caption().MarkClean();
        }
        plug->ApplyOperationMode(c.mode);
        for (IKorvDragBoxBar* lane : C().mLaneBars) {
            EXPECT_NE(lane->Title().DirtyState(), kControlClean);
            EXPECT_EQ(lane->Title().Caption().DirtyState(), kControlClean) << "the same title set again";
        }
    }

    // In the arpeggiator modes the gate lane keeps the title of its lane mode through a pass.
    SetParamValue(plug->Current(), kParamGateLaneMode, plug->Current().currentProgram, 2, true);
    plug->LayoutControls();
    EXPECT_EQ(C().mLaneBars[4]->Title().Caption().Text(), std::string("CHANCE"));
    plug->ApplyOperationMode(3);
    EXPECT_EQ(C().mLaneBars[4]->Title().Caption().Text(), std::string("5. TOMS"));
    plug->ApplyOperationMode(2);
    EXPECT_EQ(C().mLaneBars[4]->Title().Caption().Text(), std::string("CHANCE"));
}

// A factor, a window size or a mode out of range is brought into range before anything is placed:
// no control is left with an inverted rectangle and the window never falls below the smallest scale.
TEST_F(EditorTest, BadScalesWindowSizesAndModesLeaveNoInvertedOrEmptyPlace) {
    auto expectSane = [this](const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_GE(graphics->Width(), 482);
        EXPECT_GE(graphics->Height(), 335);
        EXPECT_LE(graphics->Width(), 3856);
        for (int i = 0; i < graphics->NControls(); ++i) {
            const IRECT& r = graphics->GetControl(i)->drawRect;
            EXPECT_TRUE(r.left <= r.right && r.top <= r.bottom) << i << " at " << Where(r);
        }
        const IRECT& panel = C().mBlockPanel->drawRect;
        EXPECT_GT(panel.right - panel.left, 100);
        EXPECT_GT(panel.bottom - panel.top, 100);
    };
    GuiSettingsBlock().guiScaleIndex = 2;
    GuiSettingsBlock().guiScalePercent = 0;
    Open();
    expectSane("percent 0 from the settings");
    EXPECT_EQ(GuiScale().scale, 0.5f);
    for (int percent : {-5, 100000}) {
        plug->ApplyGuiScalePercent(percent);
        expectSane("percent " + std::to_string(percent));
    }
    EXPECT_EQ(GuiScale().scale, 4.0f);
    plug->OnEditorResize(0, 0);
    expectSane("a resize to 0 x 0");
    EXPECT_EQ(GuiScale().scale, 4.0f);

    // A mode from a file outside 1..4 is laid out as the arpeggiator, by a pass and by a change.
    plug->ApplyGuiScalePercent(100);
    for (int mode : {0, 9, -3}) {
        plug->Current().opMode = int8_t(mode);
        plug->Current().bank.bytes[kBankOperationMode] = int8_t(mode);
        plug->LayoutControls();
        expectSane("mode " + std::to_string(mode));
        EXPECT_EQ(C().mArpEngineTitle->drawRect.top, 317);
        EXPECT_EQ(C().mLaneBars[0]->Title().Caption().Text(), std::string("SCALE STEP"));
        plug->ApplyOperationMode(3);
        plug->ApplyOperationMode(mode);
        EXPECT_EQ(C().mArpEngineTitle->drawRect.top, 317);
    }
}

} // namespace
