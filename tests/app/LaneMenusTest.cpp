// The drum lane and drum lane solo menus of the drum sequencer, the step lane menu of the
// matrix editor in every operation mode, and the instance solo menu.

#include "MenuFixture.h"

#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <functional>

namespace {

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

class LaneMenusTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Program_Select(M(), 5, 0);
    }
    int8_t* Lane(int lane) { return M().lanes[5].lane[lane]; }
    void FillLane(int lane, int value) { std::fill(Lane(lane), Lane(lane) + kStepCount, int8_t(value)); }
    bool LaneIs(int lane, int value) {
        return std::all_of(Lane(lane), Lane(lane) + kStepCount, [value](int8_t v) { return v == value; });
    }
    // The five notes of a drum lane.
    std::vector<int> Notes(int lane) {
        std::vector<int> notes;
        for (int j = 0; j < 5; ++j) notes.push_back(Value(DrumParam(lane, kDrumNote1 + j)));
        return notes;
    }
};

// ---- drum lane menu

TEST_F(LaneMenusTest, DrumLaneMenuTreeResetAndLaneChoice) {
    M().opMode = kModeDrumLane;
    Set(kParamDrumLaneSelected, 1);
    LinkOn();
    Choose({1, 4});
    plug->ShowParamPopupMenu(-1, At(), kParamDrumLaneSelected);
    EXPECT_EQ(Shown(), (Lines{"'Reset'", "'Select lane' >", "  '1. KICK'", "  *'2. SNARE'", "  '3. HHATS'",
                              "  '4. CRASH'", "  '5. TOMS'", "  '6. PERC'", "----",
                              "'Copy drum notes / lane ...'", "'Copy drum notes / all lanes ...'",
                              "'Paste drum notes'", "----", "'Reset drum notes / all lanes'"}));
    EXPECT_EQ(Value(kParamDrumLaneSelected), 4);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 86 4");
    unit.ClearLog();
    Choose({0});
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(Value(kParamDrumLaneSelected), 0);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 86 0");

    link.Link_Reset();
    unit.ClearLog();
    Choose({1, 2});
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(Value(kParamDrumLaneSelected), 2);
    EXPECT_EQ(Frames(), Lines{});

    M().opMode = kModeArpeggiator; // only the drum sequencer has drum lanes
    const size_t shown = MenusShown();
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(MenusShown(), shown);
}

// Copying one lane's notes or all of them, pasting them into another lane, and resetting every
// lane's notes to their defaults; none of it goes to the unit.
TEST_F(LaneMenusTest, DrumNoteCommands) {
    M().opMode = kModeDrumLane;
    LinkOn();
    for (int j = 0; j < 5; ++j) Set(DrumParam(0, kDrumNote1 + j), 40 + j);
    Set(kParamDrumLaneSelected, 0);
    Choose({3});
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(Clipboard().kind, kClipDrumNotes);
    EXPECT_EQ(Clipboard().drumLane, 0);
    EXPECT_EQ(StatusText(), "Copying drum notes from i3:P006 / 1. KICK ...");
    Set(kParamDrumLaneSelected, 3);
    Choose({5});
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(Notes(3), (std::vector<int>{40, 41, 42, 43, 44}));

    Choose({4});
    plug->ShowDrumLaneMenu(At());
    EXPECT_EQ(Clipboard().kind, kClipDrumNotes);
    EXPECT_EQ(Clipboard().drumLane, -1);
    EXPECT_EQ(Clipboard().program, 5);
    EXPECT_EQ(Clipboard().sourceInstance, kCurrent);
    EXPECT_EQ(StatusText(), "Copying drum notes from i3:P006 ...");

    Choose({7});
    plug->ShowDrumLaneMenu(At());
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(Value(DrumParam(lane, kDrumNote1 + j)),
                      GetParamDefStatic(DrumParam(lane, kDrumNote1 + j)).def);
    EXPECT_EQ(StatusText(), "Reset drum notes i3:P006");
    EXPECT_EQ(Frames(), Lines{});
}

// ---- drum lane solo menu

// The solo menu of lane 2's 'Active' box in each state of solo, selected lane and the box:
// its first entry and ticks, and what each choice stores and sends (the selected lane before a
// solo and the solo before a mute stay with the editor).
TEST_F(LaneMenusTest, DrumLaneSoloMenu) {
    M().opMode = kModeDrumLane;
    const int active = DrumParam(2, kDrumActive); // 125
    const struct Case {
        int solo, selected, on; // before
        int item;
        Lines tree;
        int soloAfter, selectedAfter, onAfter;
        Lines frames;
    } cases[] = {
        {0, 1, 1, 0, {"'Solo'", "----", "'Muted'", "*'Un-muted'"}, 1, 2, 1, {"4 @2: 0 91 1"}},
        {1, 2, 1, 0, {"'Un-solo'", "----", "'Muted'", "*'Un-muted'"}, 0, 2, 1, {"4 @2: 0 91 0"}},
        {1, 1, 1, 0, {"'Solo'", "----", "'Muted'", "*'Un-muted'"}, 1, 2, 1, {"4 @2: 0 9 2"}},
        {1, 1, 1, 2, {"'Solo'", "----", "'Muted'", "*'Un-muted'"}, 0, 1, 0, {"4 @2: 0 125 0"}},
        {0, 1, 0, 3, {"'Solo'", "----", "*'Muted'", "'Un-muted'"}, 0, 1, 1, {"4 @2: 0 125 1"}},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            Set(kParamDrumLaneSolo, c.solo);
            Set(kParamSelectedLane, c.selected);
            Set(active, c.on);
            unit.ClearLog();
            Choose({c.item});
            plug->ShowDrumLaneSoloMenu(At(), active);
            EXPECT_EQ(Shown(), c.tree) << c.item;
            EXPECT_EQ(Value(kParamDrumLaneSolo), c.soloAfter) << c.item;
            EXPECT_EQ(Value(kParamSelectedLane), c.selectedAfter) << c.item;
            EXPECT_EQ(Value(active), c.onAfter) << c.item;
            const Lines frames = Frames();
            for (const std::string& frame : c.frames) EXPECT_EQ(Has(frames, frame), linkOn) << frame;
            if (linkOn) {
                EXPECT_FALSE(Has(frames, "4 @2: 0 9 2") && c.solo == 0) << "the selected lane is not sent";
            } else {
                EXPECT_EQ(frames, Lines{});
            }
        }
        if (linkOn) link.Link_Reset();
    }
    Set(kParamDrumLaneSolo, 1);
    Choose({});
    plug->ShowDrumLaneSoloMenu(At(), active);
    EXPECT_EQ(Value(kParamDrumLaneSolo), 1);
}

// ---- step lane menu

// The lane's own entries after "Set all steps to ..." and the separator, by operation mode, lane
// and gate lane mode.
TEST_F(LaneMenusTest, StepLaneMenuTrees) {
    const Lines shifts = {"'Shift values up'", "'Shift values down'"};
    auto with = [&shifts](Lines head) {
        head.insert(head.end(), shifts.begin(), shifts.end());
        return head;
    };
    const Lines velocity = with({"'Reset velocity'", "'Quantize velocity'", "----"});
    const struct Case {
        int mode;
        int lane;
        int gateMode;
        Lines items;
    } cases[] = {
        {1, 5, 0, velocity},
        {2, 5, 0, velocity},
        {1, 4, 0, with({"'Reset gate/step'", "'Quantize gate/step'", "----"})},
        {2, 4, 2, with({"'Reset chance/step'", "'Quantize chance/step'", "----"})},
        {1, 4, 1, shifts},
        {1, 0, 0, shifts},
        {2, 1, 0, shifts},
        {1, 2, 0, {"'Shift values up'", "'Shift values down'", "----", "'Flip keys k1 .. k5'"}},
        {1, 3, 0, {"'Mute all steps'"}},
        {3,
         0,
         0,
         {"'Quantize velocity'", "'Reset velocity'", "----", "'Velocity up'", "'Velocity down'", "----",
          "'Mute all steps'"}},
        {3,
         5,
         0,
         {"'Quantize velocity'", "'Reset velocity'", "----", "'Velocity up'", "'Velocity down'", "----",
          "'Mute all steps'"}},
        {4, 5, 0, velocity},
        {4, 3, 0, {"'Mute all steps'"}},
        {4, 4, 0, shifts},
        {4, 0, 0, shifts},
    };
    for (const Case& c : cases) {
        M().opMode = int8_t(c.mode);
        Set(kParamGateLaneMode, c.gateMode);
        Choose({});
        plug->ShowStepLaneMenu(At(), LaneParam(c.lane, 7), false, 1);
        Lines shown = Shown();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[1], "----");
        EXPECT_EQ(Lines(shown.begin() + 2, shown.end()), c.items)
            << c.mode << " " << c.lane << " " << c.gateMode;
    }
    M().opMode = kModeArpeggiator;
    Choose({});
    plug->ShowStepLaneMenu(At(), LaneParam(kLaneVelocity, 3), false, 100);
    EXPECT_EQ(Shown()[0], "'Set all steps to '100''");
    Choose({});
    plug->ShowStepLaneMenu(At(), LaneParam(kLaneStepType, 3), false, 1);
    EXPECT_EQ(Shown()[0], "'Set all steps to 'Nrm''");
    M().opMode = kModeDrumLane;
    Choose({});
    plug->ShowStepLaneMenu(At(), LaneParam(2, 0), true, 64);
    EXPECT_EQ(Shown()[0], "'Set all steps to '64''");
}

// Each lane command: what the lane holds afterwards and the frame, {lane, program, instance}
// and the value byte where there is one; with the link off the same change and no frame.
TEST_F(LaneMenusTest, StepLaneCommands) {
    const int velocityDefault = GetParamDefStatic(LaneParam(kLaneVelocity, 0)).def;
    const struct Case {
        int mode;
        int lane;
        int gateMode;
        int fill;  // the lane before
        int item;  // chosen
        int value; // the pressed value
        bool velocityArea;
        std::function<bool()> after;
        std::string frame;
    } cases[] = {
        {1, 5, 0, 37, 0, 100, false, [this] { return LaneIs(5, 100); }, "51 @2: 5 5 2 100"},
        {1, 5, 0, 37, 2, 0, false, [&] { return LaneIs(5, velocityDefault); },
         "51 @2: 5 5 2 " + std::to_string(velocityDefault)},
        {1, 5, 0, 37, 3, 0, false, [this] { return Lane(5)[0] % 16 == 0 && Lane(5)[0] != 37; },
         "50 @2: 5 5 2"},
        {1, 5, 0, 37, 5, 0, false, [this] { return LaneIs(5, 45); }, "53 @2: 5 5 2 8"},
        {1, 4, 0, 37, 6, 0, false, [this] { return LaneIs(4, 29); }, "53 @2: 4 5 2 248"},
        {2, 4, 2, 37, 5, 0, false, [this] { return LaneIs(4, 42); }, "53 @2: 4 5 2 5"},
        {2, 4, 2, 37, 6, 0, false, [this] { return LaneIs(4, 32); }, "53 @2: 4 5 2 251"},
        {1, 0, 0, 2, 3, 0, false, [this] { return LaneIs(0, 1); }, "53 @2: 0 5 2 255"},
        {4, 4, 0, 2, 2, 0, false, [this] { return LaneIs(4, 3); }, "53 @2: 4 5 2 1"},
        {1, 2, 0, 4, 5, 0, false, [] { return true; }, "52 @2: 2 5 2"},
        {1, 3, 0, 2, 2, 0, false, [this] { return LaneIs(3, 0); }, "51 @2: 3 5 2 0"},
        {4, 3, 0, 2, 2, 0, false, [this] { return LaneIs(3, 0); }, "51 @2: 3 5 2 0"},
        {3, 2, 0, 1, 0, 100, true, [this] { return GetStepVelocity(M(), LaneParam(2, 9), 5) == 100; },
         "68 @2: 2 5 2 100"},
        {3, 2, 0, 1, 0, 3, false, [this] { return (uint8_t(Lane(2)[9]) & 7) == 3; }, "51 @2: 2 5 2 3"},
        {3, 2, 0, 1, 2, 0, false, [] { return true; }, "67 @2: 2 5 2"},
        {3, 2, 0, 1, 3, 0, false, [this] { return GetStepVelocity(M(), LaneParam(2, 9), 5) == 64; },
         "68 @2: 2 5 2 64"},
        {3, 2, 0, 1, 5, 0, false, [] { return true; }, "69 @2: 2 5 2 8"},
        {3, 2, 0, 1, 6, 0, false, [] { return true; }, "69 @2: 2 5 2 248"},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            M().opMode = int8_t(c.mode);
            Set(kParamGateLaneMode, c.gateMode);
            FillLane(c.lane, c.fill);
            unit.ClearLog();
            Choose({c.item});
            plug->ShowStepLaneMenu(At(), LaneParam(c.lane, 9), c.velocityArea, c.value);
            EXPECT_TRUE(c.after()) << c.frame;
            EXPECT_EQ(Frames(), linkOn ? Lines{c.frame} : Lines{}) << c.frame;
        }
        if (linkOn) link.Link_Reset();
    }
}

// Drum velocities go up and down by 8 and are reset to 64; "Mute all steps" puts the lane's
// default into every step.
TEST_F(LaneMenusTest, DrumLaneVelocityCommands) {
    M().opMode = kModeDrumLane;
    const int step = LaneParam(1, 4);
    Choose({3}); // reset velocity
    plug->ShowStepLaneMenu(At(), step, false, 0);
    EXPECT_EQ(GetStepVelocity(M(), step, 5), 64);
    Choose({5});
    plug->ShowStepLaneMenu(At(), step, false, 0);
    EXPECT_EQ(GetStepVelocity(M(), step, 5), 72);
    Choose({6});
    plug->ShowStepLaneMenu(At(), step, false, 0);
    Choose({6});
    plug->ShowStepLaneMenu(At(), step, false, 0);
    EXPECT_EQ(GetStepVelocity(M(), step, 5), 56);
    FillLane(1, 3);
    Choose({8});
    plug->ShowStepLaneMenu(At(), step, false, 0);
    EXPECT_TRUE(LaneIs(1, GetParamDef(M(), step).def));
}

// ---- instance solo menu

// Solo on or off; on for another instance also switches to it: with the link on the unit is
// asked and the editor waits for its answer, with it off the switch happens here.
TEST_F(LaneMenusTest, InstanceSoloMenu) {
    Set(kParamSoloMode, 0);
    Choose({});
    plug->ShowInstanceSoloMenu(At(), 5);
    EXPECT_EQ(Shown(), (Lines{"'solo: On'", "'solo: Off'"}));
    EXPECT_EQ(Value(kParamSoloMode), 0);

    LinkOn();
    Choose({0});
    plug->ShowInstanceSoloMenu(At(), kCurrent);
    EXPECT_EQ(Value(kParamSoloMode), 1);
    EXPECT_EQ(Frames(), Lines{"4 @2: 2 191 1"});
    unit.ClearLog();
    Choose({1});
    plug->ShowInstanceSoloMenu(At(), 5);
    EXPECT_EQ(Value(kParamSoloMode), 0);
    EXPECT_EQ(Frames(), Lines{"4 @2: 2 191 0"});
    unit.ClearLog();
    Choose({0});
    plug->ShowInstanceSoloMenu(At(), 5);
    const Lines frames = Frames();
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_PRED2(Has, frames, "4 @2: 2 191 1");
    EXPECT_PRED2(Has, frames, "4 @2: 2 188 5");
    EXPECT_EQ(M().instanceNumber, kCurrent);
    EXPECT_EQ(Value(kParamInstance), kCurrent);

    link.Link_Reset();
    Set(kParamSoloMode, 0);
    unit.ClearLog();
    Choose({0});
    plug->ShowInstanceSoloMenu(At(), 5);
    EXPECT_EQ(M().instanceNumber, 5);
    EXPECT_EQ(Value(kParamInstance), 5);
    EXPECT_EQ(Value(kParamSoloMode), 1);
    EXPECT_EQ(Frames(), Lines{});

    const size_t shown = MenusShown();
    plug->ShowInstanceSoloMenu(At(), 8);
    EXPECT_EQ(MenusShown(), shown);
}
