/*
 * Tests what applying a changed parameter does beyond storing its value: messages to the link,
 * calls to the editor and other state of the instance that has to follow. Most tests go through
 * Change, which stores a value and then applies it; some write the byte directly and call
 * ApplyParamChange alone. The fixture's editor and link record what they receive, and the
 * expectations read those records next to the instance itself. Mode changes can also use
 * FakeBankStore, which holds a copy of an instance in memory so that stash and restore can be
 * followed.
 */
#include "model/ParamChange.h"

#include <memory>

#include "ModelOpsFixture.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/ProgramOps.h"

namespace {
using ParamChangeTest = ModelOpsTest;

// Stores and applies a value the way the editor and the link do.
void Change(InstanceModel& instance, int index, int value, int flags) {
    // The value has to be stored first, because ApplyParamChange is given only an index and flags.
    // A program parameter lands in the program that is current at this moment.
    SetParamValue(instance, index, instance.currentProgram, value, false);
    ApplyParamChange(instance, index, flags);
}

bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST_F(ParamChangeTest, FlagsDecideSendingInfoLineAndRefresh) {
    struct Case {
        int index;
        int flags;
        bool sent;
        bool info;
        bool refreshed;
    };
    // Bit 1 refreshes the row, bit 2 shows the info line and bit 4 sends to the link, so 7 does
    // all three, while 8 and 16 do none of them. Rows of the settings range ignore bit 1: the
    // tempo is refreshed with flags 0, and the bend range is not refreshed with 5 (4 + 1).
    const Case cases[] = {
        {kParamGate, 0, false, false, false},
        {kParamGate, 1, false, false, true},
        {kParamGate, 2, false, true, false},
        {kParamGate, 4, true, false, false},
        {kParamGate, 8, false, false, false},
        {kParamGate, 16, false, false, false},
        {kParamGate, 7, true, true, true},
        // Settings: 700..722 and the GUI rows are always refreshed, 723..950 never.
        {kParamTempo, 0, false, false, true},
        {kParamCvAPBendRange, 5, true, false, false},
        {kParamOctNumbering, 0, false, false, true},
    };
    for (const Case& c : cases) {
        // Both recorders collect calls until cleared, so a leftover from the case before would
        // count as a result of this one.
        editor.Clear();
        link.Clear();
        ApplyParamChange(Inst(3), c.index, c.flags);
        SCOPED_TRACE(testing::Message() << "index " << c.index << " flags " << c.flags);
        // Sent means exactly one message, for instance 3 and this index. The size is tested first
        // so that params[0] is not read from an empty list.
        EXPECT_EQ(link.params.size() == 1 && link.params[0] == std::make_pair(3, c.index), c.sent);
        EXPECT_EQ(editor.Called("ShowParamInfo(3," + std::to_string(c.index) + ")"), c.info);
        EXPECT_EQ(Contains(editor.refreshedParams, c.index), c.refreshed);
        EXPECT_TRUE(editor.status.empty());
    }
}

TEST_F(ParamChangeTest, CurrentProgramFromTheLinkStillSelectsAndRefreshes) {
    Change(Inst(), kParamCurrentProgram, 5, 0);
    EXPECT_EQ(Inst().currentProgram, 5);
    // The header and the step editor, which now shows the program's lanes.
    EXPECT_TRUE(editor.Called("RefreshProgramHeader(1)"));
    // Flags 0 lack bit 4, so a program that came from the link is not sent back to it, neither as
    // a parameter nor as a program select.
    EXPECT_TRUE(link.params.empty());
    EXPECT_EQ(link.programSelects, 0);
}

TEST_F(ParamChangeTest, FewerChainsPullTheCurrentChainIn) {
    SetBankByte(0, kBankCurrentChain, 6);
    SetBankByte(0, kBankChainVariation, 1);
    // Chains count from 0, so four chains leave 0..3 and chain 6 is pulled to 3. The variation
    // drops to -1, and the playing chain follows the stored one.
    Change(Inst(), kParamNumChains, 4, 4);
    EXPECT_EQ(Inst().Bank(kBankCurrentChain), 3);
    EXPECT_EQ(Inst().Bank(kBankChainVariation), -1);
    EXPECT_EQ(Inst().playingChain, 3);
    // The comparison also pins the order: the changed parameter goes first, then the two values it
    // forced, all for instance 0.
    const std::vector<std::pair<int, int>> sent = {
        {0, kParamNumChains}, {0, kParamCurrentChain}, {0, kParamChainVariation}};
    EXPECT_EQ(link.params, sent);
}

// Keeps what a bank chunk would hold, so that a stash can be restored.
class FakeBankStore : public BankStore {
  public:
    std::unique_ptr<InstanceModel> stashed; // the record as the stash saw it
    int stashes = 0;
    int restores = 0;
    std::vector<int> factoryLoads; // instance numbers, load type 2 checked

    bool StashBank(const InstanceModel& instance) override {
        ++stashes;
        // One stash is held at a time; another call replaces the copy made before.
        stashed = std::make_unique<InstanceModel>(instance);
        return true;
    }
    // Needs an earlier StashBank, since it reads through the stashed pointer. Only the bank,
    // programs, lanes and program names are copied back; the rest of the instance, such as opMode,
    // stays as the caller left it.
    bool RestoreBank(InstanceModel& instance) override {
        ++restores;
        instance.bank = stashed->bank;
        std::copy(std::begin(stashed->programs), std::end(stashed->programs), instance.programs);
        std::copy(std::begin(stashed->lanes), std::end(stashed->lanes), instance.lanes);
        std::memcpy(instance.programNames, stashed->programNames, sizeof instance.programNames);
        return true;
    }
    bool LoadFactoryBank(InstanceModel& instance, int loadType) override {
        EXPECT_EQ(loadType, 2);
        factoryLoads.push_back(instance.instanceNumber);
        // Marks program 0 only, so the other names still show what the mode change itself left in
        // the bank.
        std::strcpy(instance.programNames[0], "Factory");
        return true;
    }
};

TEST_F(ParamChangeTest, FirstModeChangeStashesTheBankAndSwitchingBackRestoresIt) {
    FakeBankStore store;
    InstallBankStore(&store);
    InstanceModel& second = Inst(2);
    std::strcpy(second.programNames[3], "Mine");
    // Program 4 is selected before the change, yet the stashed bank must name program 0 as the
    // current one.
    Program_Select(second, 4, 0);

    Change(second, kParamOperationMode, 3, 0);
    // An assertion and not an expectation, because the next lines read through store.stashed,
    // which is null until a stash was taken.
    ASSERT_EQ(store.stashes, 1);
    EXPECT_EQ(store.stashed->Bank(kBankOperationMode), 1); // written as it was in the old mode
    EXPECT_EQ(store.stashed->Bank(kBankCurrentProgram), 0);
    // The stash remembers which instance it came from and the mode left behind, 1, which is the
    // mode that later brings the bank back.
    EXPECT_EQ(OperationModeStash().instance, 2);
    EXPECT_EQ(OperationModeStash().mode, 1);
    EXPECT_EQ(second.opMode, 3);
    EXPECT_EQ(store.factoryLoads, std::vector<int>{2});
    EXPECT_STREQ(second.programNames[0], "Factory");
    // "Mine" has given way to the default name, numbered from one, so index 3 reads "Program 04".
    // The factory load did not do this, as it writes name 0 only.
    EXPECT_STREQ(second.programNames[3], "Program 04");

    Change(second, kParamOperationMode, 1, 0);
    EXPECT_EQ(store.restores, 1);
    EXPECT_EQ(second.opMode, 1);
    EXPECT_STREQ(second.programNames[3], "Mine");
    // The "Factory" mark is gone too, so the restore replaced the whole set of names and did not
    // only bring back the edited one.
    EXPECT_STREQ(second.programNames[0], "Program 01");

    // Any other instance starts from the factory banks, both ways.
    Change(Inst(5), kParamOperationMode, 3, 0);
    Change(Inst(5), kParamOperationMode, 1, 0);
    // Instance 5 used neither the stash nor the restore of instance 2; each of its two mode
    // changes loaded factory data instead, hence the two fives.
    EXPECT_EQ(store.stashes, 1);
    EXPECT_EQ(store.restores, 1);
    EXPECT_EQ(store.factoryLoads, (std::vector<int>{2, 5, 5}));
}

TEST_F(ParamChangeTest, ModeChangeWithoutAStoreTakesNoStash) {
    Change(Inst(2), kParamOperationMode, 3, 0);
    // Instance -1 means that no stash is held.
    EXPECT_EQ(OperationModeStash().instance, -1);
    EXPECT_EQ(Inst(2).opMode, 3);
    // The cast turns 0x81 into -127, its value as a signed byte; a plain 0x81 would be compared as
    // 129.
    EXPECT_EQ(Inst(2).lanes[0].lane[0][0], static_cast<int8_t>(0x81)); // a fresh drum bank
}

TEST_F(ParamChangeTest, FixedInputKeysModeKeepsTheStepsAndResetsTheKeys) {
    // The step sits in program 10 and the key in program 99, so the checks reach beyond the
    // program being played.
    Step(0, 10, 0, 7) = 5;
    SetProgramByte(0, 99, kProgFixedInputKey, 1);
    Change(Inst(), kParamOperationMode, 2, 1);
    EXPECT_EQ(Inst().opMode, 2);
    EXPECT_EQ(Step(0, 10, 0, 7), 5);
    // Every program must end with the same five keys, including program 99, whose first key was
    // set to 1 above.
    for (const ProgramParams& program : Inst().programs)
        EXPECT_EQ(
            std::vector<int>(program.bytes + kProgFixedInputKey, program.bytes + kProgFixedInputKey + 5),
            (std::vector<int>{49, 51, 53, 56, 58}));
    EXPECT_TRUE(editor.Called("ApplyOperationMode(2)"));
    EXPECT_TRUE(editor.Called("RefreshLaneView"));
    EXPECT_TRUE(editor.Called("RefreshProgramHeader(1)"));
    Change(Inst(), kParamOperationMode, 1, 0);
    EXPECT_EQ(Step(0, 10, 0, 7), 5);
}

TEST_F(ParamChangeTest, OrderAlgorithmDirectionFlipsTheKeyLane) {
    // A step of lane 2 holds a set of keys, one bit each: k1 is 4 and k3 is 16.
    const int8_t k1 = 1 << 2, k3 = 1 << 4;
    Step(0, 0, 2, 0) = k1;
    Step(0, 0, 2, 1) = k3;
    struct Case {
        int order;
        int8_t firstStep; // key of step 0 afterwards
    };
    // 0 -> 1 flips, 1 -> 3 keeps, 3 -> 6 flips back; 6 -> 7 -> 1 ends flipped for the desc. order.
    const Case cases[] = {{1, k3}, {3, k3}, {6, k1}, {7, k1}, {1, k3}};
    // The cases form a chain and their order matters: each starts from the order and the lane
    // contents the one before left behind.
    for (const Case& c : cases) {
        Change(Inst(), kParamOrderAlgorithm, c.order, 0);
        EXPECT_EQ(Step(0, 0, 2, 0), c.firstStep) << "order " << c.order;
    }
}

TEST_F(ParamChangeTest, GateLaneModeFillsTheGateLaneOnce) {
    Change(Inst(), kParamGateLaneMode, 2, 1);
    // Entering mode 2 writes 100 into each step of the lane, not only the steps in use.
    for (int step = 0; step < kStepCount; ++step) EXPECT_EQ(Step(0, 0, 4, step), 100);
    EXPECT_TRUE(editor.Called("RepaintLane(4)"));
    // A value edited after the fill shows whether applying the same mode again would fill the lane
    // a second time; 50 has to survive.
    Step(0, 0, 4, 3) = 50;
    Change(Inst(), kParamGateLaneMode, 2, 1);
    EXPECT_EQ(Step(0, 0, 4, 3), 50);

    // In the drum sequencer lane 4 is a drum lane and stays as it is.
    ResetQuietly(1, 3);
    const int8_t drum = Step(1, 0, 4, 0);
    Change(Inst(1), kParamGateLaneMode, 2, 0);
    EXPECT_EQ(Step(1, 0, 4, 0), drum);
}

TEST_F(ParamChangeTest, MaxProgramsLimitsEveryInstance) {
    Program_Select(Inst(3), 20, 0);
    Program_Select(Inst(4), 9, 0);
    // Stored and applied through instance 0 alone, although the limit reaches every instance.
    SetParamValue(Inst(), kParamMaxPrograms, 0, 16, false);
    ApplyParamChange(Inst(), kParamMaxPrograms, 0);
    for (int i = 0; i < kInstanceCount; ++i) EXPECT_EQ(Inst(i).Bank(kBankNumPrograms), 8);
    // Programs count from 0, so a limit of 16 leaves 15 as the last one: program 20 is pulled to
    // 15, and program 9 stays.
    EXPECT_EQ(Inst(3).currentProgram, 15);
    EXPECT_EQ(Inst(4).currentProgram, 9);
}

TEST_F(ParamChangeTest, DrumNotePreviewOfTheSelectedDrumLane) {
    ResetQuietly(0, 3);
    // Lanes count from 0 here, so lane 1 is the one whose rows are named "Drum2".
    SetBankByte(0, kBankDrumLaneSelected, 1);
    SetBankByte(0, kBankMidiOutChannel, 4);
    struct Case {
        int index;
        int value;
        bool transport;
        int key; // -1: no preview
    };
    // Stored drum notes are not keys: 42 previews key 36, which is 6 lower, and a low value such
    // as 3 names no key of its own. A preview also needs the selected lane and a stopped
    // transport.
    const Case cases[] = {
        {DrumParam(1, kDrumNote3), 42, false, 36}, // "Drum2: Note3"
        {DrumParam(0, kDrumNote3), 42, false, -1}, // a note of drum lane 1, not the selected one
        {DrumParam(1, kDrumNote3), 3, false, -1},  // "k3" is no note
        {DrumParam(1, kDrumNote3), 42, true, -1},  // the transport runs
    };
    for (const Case& c : cases) {
        // A preview adds to the held notes, so the count goes back to 0 before each case.
        Inst().heldCount = 0;
        Inst().transportRunning = c.transport;
        Change(Inst(), c.index, c.value, 0);
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << c.value);
        ASSERT_EQ(Inst().heldCount, c.key < 0 ? 0 : 1);
        if (c.key < 0) continue;
        const NoteEvent& note = Inst().heldNotes[0];
        EXPECT_EQ(note.key, c.key);
        EXPECT_EQ(note.velocity, 64);
        EXPECT_EQ(note.channel, 4);
        EXPECT_EQ(note.state, 1);
    }
}

TEST_F(ParamChangeTest, PalmMutePreviewUsesItsOwnChannelOrTheOutputChannel) {
    ResetQuietly(0, 4);
    SetBankByte(0, kBankMidiOutChannel, 5);
    // Palm mute channel 0 stands for the output channel, 5 here. Other values count from one while
    // the note's channel counts from zero, so 3 gives 2.
    for (const auto& [palmChannel, expected] : {std::pair{0, 5}, std::pair{3, 2}}) {
        Inst().heldCount = 0;
        SetBankByte(0, kBankPalmMuteChannel, palmChannel);
        Change(Inst(), GuitarParam(kGuitarPalmMuteNote), 61, 0);
        ASSERT_EQ(Inst().heldCount, 1);
        // The stored value lies one above the key, so 61 sounds key 60.
        EXPECT_EQ(Inst().heldNotes[0].key, 60);
        EXPECT_EQ(Inst().heldNotes[0].velocity, 96);
        EXPECT_EQ(Inst().heldNotes[0].channel, expected);
    }
}

TEST_F(ParamChangeTest, MetaChainEntrySwitchesItsInstance) {
    MetaChains().current = 0;
    Change(Inst(), kParamMetaChainI3, -7, 4); // instance 2 plays program 5 directly
    // The entry -7 names program 5, that is 7 less 2.
    EXPECT_EQ(Inst(2).currentProgram, 5);
    EXPECT_EQ(Inst(2).playingChain, -1);
    // With a program played directly, no chain is left playing or selected.
    EXPECT_EQ(Inst(2).Bank(kBankCurrentChain), -1);
    // The entry goes out for instance 0, where it was changed, followed by the two values that
    // changed in instance 2.
    const std::vector<std::pair<int, int>> sent = {{0, 176}, {2, 11}, {2, 13}};
    EXPECT_EQ(link.params, sent);
}

TEST_F(ParamChangeTest, VariationSwitchWaitsForTheQuantizePointUnlessImmediate) {
    InstanceModel& record = Inst();
    record.chains[0].variations[1].programs[0] = 7;
    record.playingChain = 0;
    record.playingStep = 3;
    SetBankByte(0, kBankInputQuantize, 1);
    // The byte is written directly, so the two calls below apply the same stored variation and
    // differ only in their flags.
    SetBankByte(0, kBankChainVariation, 1);

    ApplyParamChange(record, kParamChainVariation, 0);
    // Without the immediate flag the switch is only noted as pending, and the playing variation
    // stays at -1.
    EXPECT_EQ(record.variationChangePending, 1);
    EXPECT_EQ(record.playingVariation, -1);

    ApplyParamChange(record, kParamChainVariation, kChangeImmediate | kChangeRefresh);
    EXPECT_EQ(record.playingVariation, 1);
    // Program 7 is the first program of variation 1, so the switch also moved the current program.
    EXPECT_EQ(record.currentProgram, 7);
    EXPECT_TRUE(editor.Called("RefreshProgramSequencePanel"));
}

TEST_F(ParamChangeTest, AllNotesOffGoesToTheShortMidiOutput) {
    SetBankByte(0, kBankMidiOutChannel, 3);
    std::strcpy(Inst().infoTexts[6], "Cmaj");
    Change(Inst(), kParamSendAllNotesOff, 1, 0);
    // 0xB3 is the control change status 0xB0 plus channel 3, 123 is the all notes off controller
    // and 0 its value.
    EXPECT_EQ(editor.shortMidi, (std::vector<int>{0xB3, 123, 0}));
    EXPECT_STREQ(Inst().infoTexts[6], "-");
    EXPECT_EQ(Inst().textsChanged, 1);
}

TEST_F(ParamChangeTest, DrumLaneSelectionKeepsBothLaneParametersEqual) {
    ResetQuietly(0, 3);
    Change(Inst(), kParamDrumLaneSelected, 4, 0);
    // The two selections mirror each other in both directions: setting the drum lane to 4 moves
    // the general one, and setting the general one to 2 moves the drum lane.
    EXPECT_EQ(Inst().Bank(kBankSelectedLane), 4);
    EXPECT_TRUE(editor.Called("SelectLane(0,4)"));
    Change(Inst(), kParamSelectedLane, 2, 0);
    EXPECT_EQ(Inst().Bank(kBankDrumLaneSelected), 2);

    // A lane read from a file beyond the six lanes selects nothing.
    editor.Clear();
    SyncSelectedLane(Inst(), 86, 9);
    // The calls were cleared just before, so the SelectLane call from above does not count here.
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(Inst().Bank(kBankSelectedLane), 2);
}

TEST_F(ParamChangeTest, InstanceSwitchesOnlyWhileTheLinkIsOff) {
    // The wanted instance is put straight into the settings block as a word, because only
    // ApplyParamChange is under test here.
    SystemSettingsBlock().element[0] = IntAsWord(3);
    link.off = false;
    ApplyParamChange(Inst(), kParamInstance, 1);
    // Addresses are compared, as two instances could hold equal contents.
    EXPECT_EQ(&CurrentInstance(), &Inst(0));

    link.off = true;
    // The same call as before now takes effect; the link being off is the only difference.
    ApplyParamChange(Inst(), kParamInstance, 1);
    EXPECT_EQ(&CurrentInstance(), &Inst(3));
    EXPECT_TRUE(editor.Called("SetCurrentInstance(3)"));
    EXPECT_TRUE(editor.Called("RefreshForInstance"));
}
} // namespace
