// The value menus: the trees by value list and range, the value each item stores, the note and
// key submenus with key learn, the strum value menu, and the menu of a routing box's own
// instance.

#include "MenuFixture.h"

#include "model/ParamNames.h"

#include <algorithm>

namespace {

const char* const kPitch[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Note n as the default octave numbering names it (C-2 for 0).
std::string Note(int n) {
    return std::string(kPitch[n % 12]) + std::to_string(n / 12 - 2);
}

// "*" for the ticked entry.
std::string Entry(const std::string& text, bool ticked, const char* indent = "") {
    return std::string(indent) + (ticked ? "*" : "") + "'" + text + "'";
}

// The octave submenus of a note list whose offsets i (up to 127) name the notes i - shift,
// each opened at a C, with the entry of offset `ticked` and its submenu ticked.
Lines Octaves(int shift, int ticked) {
    Lines lines;
    for (int first = shift; first <= 127; first += 12) {
        const int last = std::min(first + 11, 127);
        lines.push_back(
            Entry(Note(first - shift) + " .. " + Note(last - shift), ticked >= first && ticked <= last) +
            " >");
        for (int i = first; i <= last; ++i) lines.push_back(Entry(Note(i - shift), i == ticked, "  "));
    }
    return lines;
}

Lines Join(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Entries for the texts, the one at `ticked` ticked.
Lines Entries(std::initializer_list<const char*> texts, int ticked) {
    Lines lines;
    int i = 0;
    for (const char* text : texts) lines.push_back(Entry(text, i++ == ticked));
    return lines;
}

// Entries "from", "from + step", ... up to "to", the one at `ticked` ticked.
Lines Numbers(int from, int to, int step, int ticked) {
    Lines lines;
    for (int v = from; v <= to; v += step) lines.push_back(Entry(std::to_string(v), v == ticked));
    return lines;
}

} // namespace

class ValueMenuTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        M().opMode = kModeArpeggiator;
        M().playingChain = 0;
        M().playingVariation = 0;
    }
    // Condition 1 of the variation in effect takes input `input`.
    void ConditionInput(int input) { M().chains[0].variations[0].conditions[0].input = int8_t(input); }
    // Shows the value menu of the parameter with the choice queued; the tree it showed.
    Lines Open(int param, std::vector<int> path = {}) {
        Choose(std::move(path));
        plug->ShowParamPopupMenu(-1, At(), param);
        return Shown();
    }
};

// The trees of the value ranges: every value (a leading "^" dropped), steps of eight shown with
// the text of the value they store, the gate's tenths from 10, tenths, the chuck velocities,
// and the chord types.
TEST_F(ValueMenuTest, ValueMenuTreesByRange) {
    const Lines head = {"'Reset'", "----"};
    Set(kParamMidiOutChannel, 3);
    EXPECT_EQ(Open(kParamMidiOutChannel), Join(head, Numbers(1, 16, 1, 4)));

    ConditionInput(13); // the lowest velocity: every operator
    Set(kParamCondOperator1, 2);
    EXPECT_EQ(Open(kParamCondOperator1),
              Join(head, Entries({"=   (equal)", "!=  (not equal)", ">= (greater or equal)",
                                  "<= (less or equal)", "[]   (in range)", "![]  (not in range)"},
                                 2)));

    Set(kParamGate, 95);
    EXPECT_EQ(Open(kParamGate), Join(head, Numbers(10, 120, 10, 90)));
    Set(kParamRandomizeVelocity, 37);
    EXPECT_EQ(Open(kParamRandomizeVelocity), Join(head, Numbers(0, 100, 10, 30)));
    Set(kParamSendVolume, 16);
    EXPECT_EQ(Open(kParamSendVolume), Join(head, Numbers(0, 120, 8, 16)));
    Set(kParamSendVolume, -1);
    EXPECT_EQ(Open(kParamSendVolume), Join(head, Numbers(0, 120, 8, -1)));
    Set(kParamRefLoopBeats, 20);
    EXPECT_EQ(Open(kParamRefLoopBeats), Join(head, Numbers(8, 64, 8, 16)));

    M().opMode = kModeGuitarStrum;
    Set(GuitarParam(kGuitarChuckStrumMode), 3);
    Set(GuitarParam(kGuitarChuckStrumValue), 112);
    EXPECT_EQ(
        Open(GuitarParam(kGuitarChuckStrumValue)),
        Join(head, Entries({"<= 15", "<= 31", "<= 47", "<= 63", ">= 64", ">= 80", ">= 96", ">= 112"}, 7)));
    M().opMode = kModeArpeggiator;

    ConditionInput(3); // the chord type
    Set(kParamCondValueLo1, -1);
    EXPECT_EQ(Open(kParamCondValueLo1),
              Join(head, Entries({"---",   "4",      "5",    "5 add(b9)", "Maj",     "m",      "dim",
                                  "dim7",  "aug",    "aug6", "(b5)",      "sus2",    "sus4",   "7sus4",
                                  "7",     "7 add6", "Maj7", "m7",        "m7 add6", "mM7",    "6",
                                  "6(b5)", "m6",     "add2", "m add2",    "add4",    "m add4", "m add(b5)",
                                  "9",     "m9",     "Maj9", "9sus2",     "m11"},
                                 0)));
}

// What each item stores, and that the unit hears of it only while the link is on.
TEST_F(ValueMenuTest, ValueItemsStoreTheirValues) {
    ConditionInput(3);
    const struct Case {
        int mode;
        int param;
        std::vector<int> path;
        int value; // stored afterwards
    } cases[] = {
        {1, kParamMidiOutChannel, {11}, 9},
        {1, kParamGate, {10}, 90},
        {1, kParamGate, {2}, 10},
        {1, kParamGate, {0}, 90},
        {1, kParamRandomizeVelocity, {7}, 50},
        {1, kParamSendVolume, {3}, 8},
        {1, kParamSendVolume, {0}, -1},
        {1, kParamRefLoopBeats, {2}, 8},
        {1, kParamRefLoopBeats, {0}, 16},
        {4, GuitarParam(kGuitarChuckStrumValue), {6}, 64},
        {4, GuitarParam(kGuitarChuckStrumValue), {2}, 15},
        {1, kParamCondValueLo1, {6}, 3},
        {1, kParamCondValueLo1, {2}, -1},
    };
    for (const Case& c : cases) {
        M().opMode = int8_t(c.mode);
        if (c.mode == kModeGuitarStrum) Set(GuitarParam(kGuitarChuckStrumMode), 3);
        Open(c.param, c.path);
        EXPECT_EQ(Value(c.param), c.value) << c.param << " " << c.path[0];
    }
    M().opMode = kModeArpeggiator;

    Set(kParamGate, 50);
    Open(kParamGate, {});
    EXPECT_EQ(Value(kParamGate), 50);
    EXPECT_EQ(Frames(), Lines{});
    LinkOn();
    Open(kParamGate, {5});
    EXPECT_EQ(Value(kParamGate), 40);
    EXPECT_EQ(Frames(), Lines{"4 @2: 0 41 40"});
}

// A float setting's "Reset" stores its default as a float.
TEST_F(ValueMenuTest, ResetOfAFloatSetting) {
    SetSettingFloat(kParamCvBGateVOn, 2.5f);
    Open(kParamCvBGateVOn, {0});
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamCvBGateVOn), 5.0f);
}

// The note and key lists: key learn, then notes in octave submenus, with "- (no key) -" and the
// held keys before them where the list has them.
TEST_F(ValueMenuTest, NoteAndKeyMenuTrees) {
    const Lines learn = {"'Reset'", "'press MIDI key...'", "----"};
    Set(kParamInputRangeLow, 60);
    EXPECT_EQ(Open(kParamInputRangeLow), Join(learn, Octaves(0, 60)));

    M().opMode = kModeDrumLane;
    Set(DrumParam(0, kDrumNote1), 0);
    EXPECT_EQ(Open(DrumParam(0, kDrumNote1)), Join(Join(learn, {"'- (no key) -'", "'k1 .. k5' >", "  'k1'",
                                                                "  'k2'", "  'k3'", "  'k4'", "  'k5'"}),
                                                   Octaves(6, -1)));
    Set(DrumParam(0, kDrumNote1), 42);
    EXPECT_EQ(Open(DrumParam(0, kDrumNote1)), Join(Join(learn, {"'- (no key) -'", "'k1 .. k5' >", "  'k1'",
                                                                "  'k2'", "  'k3'", "  'k4'", "  'k5'"}),
                                                   Octaves(6, 42)));

    M().opMode = kModeGuitarStrum;
    Set(GuitarParam(kGuitarPalmMuteNote), 0);
    EXPECT_EQ(Open(GuitarParam(kGuitarPalmMuteNote)), Join(Join(learn, {"*'- (no key) -'"}), Octaves(1, -1)));

    M().opMode = kModeFixedKeys;
    Set(FixedInputKeyParam(0), 0);
    EXPECT_EQ(Open(FixedInputKeyParam(0)),
              Join(Join({"'Reset'", "'press MIDI keys, up to 5 ...'", "----"}, {"*'- (no key) -'"}),
                   Octaves(1, -1)));
    M().opMode = kModeArpeggiator;

    ConditionInput(0); // the input key: -1 none, then notes from 0
    Set(kParamCondValueLo1, -1);
    EXPECT_EQ(Open(kParamCondValueLo1), Join(Join(learn, {"*'- (no key) -'"}), Octaves(1, -1)));

    ConditionInput(1); // the input note: a pitch class
    Set(kParamCondValueLo1, 4);
    EXPECT_EQ(
        Open(kParamCondValueLo1),
        Join(learn, Join({"'- (no note) -'"},
                         Entries({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}, 4))));
}

// What the note items store: an octave submenu's item k of octave o gives k + 12 o plus the
// list's offset; a held key its number; "- (no key) -" the minimum.
TEST_F(ValueMenuTest, NoteAndKeyItemsStoreTheirValues) {
    const struct Case {
        int mode;
        int param;
        int input; // condition input, -2 none
        std::vector<int> path;
        int value;
    } cases[] = {
        {1, kParamInputRangeLow, -2, {8, 0}, 60},
        {1, kParamInputRangeLow, -2, {13, 7}, 127},
        {3, DrumParam(0, kDrumNote1), -2, {5, 0}, 6},
        {3, DrumParam(0, kDrumNote1), -2, {4, 2}, 3},
        {3, DrumParam(0, kDrumNote1), -2, {15, 1}, 127},
        {3, DrumParam(0, kDrumNote1), -2, {3}, 0},
        {4, GuitarParam(kGuitarPalmMuteNote), -2, {4, 0}, 1},
        {1, kParamCondValueLo1, 0, {4, 0}, 0},
        {1, kParamCondValueLo1, 0, {3}, -1},
        {1, kParamCondValueLo1, 1, {8}, 4},
        {1, kParamCondValueLo1, 1, {3}, -1},
    };
    for (const Case& c : cases) {
        M().opMode = int8_t(c.mode);
        if (c.input > -2) ConditionInput(c.input);
        Set(c.param, 20);
        Open(c.param, c.path);
        EXPECT_EQ(Value(c.param), c.value) << c.param << " " << c.path[0];
    }
}

// "press MIDI key..." makes the instance wait for a key of the unit: the status says so until
// replaced, and the unit is told the parameter and its list (int16 each, low byte first).
TEST_F(ValueMenuTest, KeyLearn) {
    Set(kParamInputRangeLow, 60);
    Open(kParamInputRangeLow, {1});
    EXPECT_EQ(M().keyWaitParam, kParamInputRangeLow);
    EXPECT_EQ(M().keyWaitList, kListNoteName);
    EXPECT_EQ(StatusText(), "waiting for MIDI note...");
    EXPECT_EQ(plug->Status().timeoutMs, StatusOverlay::kNoTimeout);
    EXPECT_EQ(Frames(), Lines{});
    M().keyWaitParam = 0;
    LinkOn();
    M().opMode = kModeDrumLane;
    Open(DrumParam(1, kDrumNote2), {1});
    EXPECT_EQ(M().keyWaitParam, DrumParam(1, kDrumNote2));
    EXPECT_EQ(Frames(), Lines{"17 @2: 108 0 254 255"});
    EXPECT_EQ(Value(kParamInputRangeLow), 60);
}

// The strum menu is the value menu of the row in force in the guitar-strum mode, and only there.
TEST_F(ValueMenuTest, StrumValueMenu) {
    M().opMode = kModeGuitarStrum;
    Set(GuitarParam(kGuitarCapo), 2);
    Choose({5});
    plug->ShowStrumValueMenu(At(), GuitarParam(kGuitarCapo));
    EXPECT_EQ(Value(GuitarParam(kGuitarCapo)), 3);
    EXPECT_EQ(Shown().at(4), "*'2'");
    M().opMode = kModeArpeggiator;
    const size_t shown = MenusShown();
    plug->ShowStrumValueMenu(At(), GuitarParam(kGuitarCapo));
    EXPECT_EQ(MenusShown(), shown);
}

// A routing box's menu shows and sets the value of the box's own instance.
TEST_F(ValueMenuTest, TheMenuOfARoutingBoxEditsItsOwnInstance) {
    SetParamValue(4, kParamMidiOutChannel, 0, 9, false);
    Set(kParamMidiOutChannel, 1);
    Choose({5});
    plug->ShowParamPopupMenu(4, At(), kParamMidiOutChannel);
    EXPECT_EQ(Shown().at(11), "*'10'");
    EXPECT_EQ(GetParamValue(4, kParamMidiOutChannel, 0, true), 3);
    EXPECT_EQ(Value(kParamMidiOutChannel), 1);
}
