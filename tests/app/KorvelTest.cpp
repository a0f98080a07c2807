/*
 * Tests the main object by itself: its construction, state chunks, parameter interface, the
 * opening and closing of the editor, and the callbacks the controls make. The instances and
 * several tables are records that outlive the main object; tests reach them through accessors, set
 * them by hand before a call and read the outcome from them afterwards. Other results come from
 * the recording view and from the frames the simulated unit received. View calls and frames go
 * into one list, so their order relative to each other can be checked as well.
 */
#include "tests/app/KorvelFixture.h"

#include "app/SkinTable.h"
#include "formats/BankChunk.h"
#include "formats/ChunkTag.h"
#include "formats/FactoryBank.h"
#include "formats/PresetFile.h"
#include "model/AutomationState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "tests/support/ModelRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The expected payload of a name command: the characters followed by a terminating zero, which is
// part of what is sent.
Bytes Text(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The caller must make sure that four bytes exist from `at` on. Each byte is widened before it is
// shifted, since a byte of 128 or more moved up 24 bits would not fit a signed int.
uint32_t LittleEndian32(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

} // namespace

// ---- construction

TEST_F(KorvelTest, ConstructionGivesTheStartStateOverWhatAnEarlierRunLeft) {
    // The old main object goes first, then values a start state cannot have are put into the
    // shared records. Constructing on untouched records would pass even if the constructor forgot
    // to reset one of them.
    plug.reset();
    Inst(5).bank.bytes[kBankMidiOutChannel] = 9;
    std::strcpy(Inst(3).programNames[4], "stale");
    SystemSettingsBlock().element[2] = IntAsWord(9);
    SetCurrentInstancePointer(4);
    Automation().itemCount = 3;
    link.State().status = kLinkOn;
    // Moves the clock on, so that the stamp checked below has to be taken by the new construction
    // and cannot be the one from SetUp.
    clock.Advance(500);
    plug = std::make_unique<Korvel>(link, clock);

    EXPECT_EQ(&plug->Current(), &Inst(0));
    const InstanceModel& first = Inst(0);
    // Instance 0 holds the arpeggiator factory bank as it reads on its own.
    const std::span<const uint8_t> image = FactoryBankImage(1);
    auto buffer = std::make_unique<ChunkBuffer>();
    buffer->AppendBytes(image.data(), int32_t(image.size()));
    auto factory = std::make_unique<InstanceModel>();
    // The comparison record gets a number that none of the real instances has.
    factory->instanceNumber = -1;
    ResultText result;
    // Reading starts behind the file header, and the whole bank is loaded. The assertion on the
    // result text matters: after a failed load the comparisons below would measure against an
    // unfilled record.
    Bank_SetChunk(*factory, *buffer, kFxbHeaderSize, kBankLoadAll, 0, result);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(std::memcmp(first.programs, factory->programs, sizeof first.programs), 0);
    EXPECT_EQ(std::memcmp(first.chains, factory->chains, sizeof first.chains), 0);
    EXPECT_EQ(std::memcmp(first.programNames, factory->programNames, sizeof first.programNames), 0);
    EXPECT_EQ(Param(0, kParamMidiOutChannel), 0);
    EXPECT_EQ(Param(0, kParamArpState), 1); // ARP State keeps the bank's value
    EXPECT_EQ(Param(0, kParamFltPitchBend), 1);
    for (int n = 0; n < kInstanceCount; ++n) {
        SCOPED_TRACE(n);
        const InstanceModel& instance = Inst(n);
        EXPECT_EQ(instance.mainObject, plug.get());
        EXPECT_EQ(instance.instanceNumber, n);
        // Instance 0 was checked against the factory bank above, so comparing the others with it
        // carries that result over to them. The lanes are compared between instances only.
        EXPECT_EQ(std::memcmp(instance.programs, first.programs, sizeof first.programs), 0);
        EXPECT_EQ(std::memcmp(instance.lanes, first.lanes, sizeof first.lanes), 0);
        EXPECT_EQ(std::memcmp(instance.chains, first.chains, sizeof first.chains), 0);
        EXPECT_EQ(std::memcmp(instance.programNames, first.programNames, sizeof first.programNames), 0);
        EXPECT_EQ(InstanceNameTable().names[n], "Instance" + std::to_string(n + 1));
        EXPECT_EQ(Param(n, kParamOperationMode), 1); // Operation Mode
        // The settings below differ by design between instance 0 and the rest: it keeps the bank's
        // ARP State and has pitch bend on, while the others start with these at 0.
        if (n == 0) continue;
        EXPECT_EQ(Param(n, kParamMidiOutChannel), n); // its own MIDI output channel
        for (const int index :
             {kParamArpState, kParamPageScroll, kParamPageLock, kParamFltPitchBend, kParamFltModWheel,
              kParamFltAftertouch, kParamFltSustain, kParamSemitoneRange})
            EXPECT_EQ(Param(n, index), 0) << index;
    }
    for (int index = kFirstSystemParam; index <= kLastSystemParam; ++index) {
        const ParamInfo_t& row = GetParamDefStatic(index);
        // Rows without a positive maximum have no range to check against and are left out. For the
        // rest a default outside its own range is expected to be clamped into it.
        if (row.max > 0) {
            EXPECT_EQ(GetParamValue(0, index, 0, true), std::clamp<int>(row.def, row.min, row.max)) << index;
        }
    }
    EXPECT_EQ(GetParamValue(0, kParamMaxPrograms, 0, true), 128); // MaxPrograms
    EXPECT_FLOAT_EQ(GetSettingFloat(kParamTempo), 130.0f);        // Tempo
    EXPECT_EQ(Automation().itemCount, 0);

    EXPECT_EQ(link.State().status, kLinkOff);
    EXPECT_EQ(link.State().currentStamp, clock.NowStamp());
    EXPECT_EQ(plug->StateChunkBuffer().size, 0);
    // The buffer has its full capacity from the start but holds nothing until a chunk is asked
    // for.
    EXPECT_EQ(plug->StateChunkBuffer().capacity, 92160);
    EXPECT_EQ(&Link(), &link);
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_EQ(plug->GetGraphics(), nullptr);
}

// ---- state chunks

TEST_F(KorvelTest, StateChunksRoundTripByteForByte) {
    for (const bool isBank : {true, false}) {
        SCOPED_TRACE(isBank ? "bank" : "program");
        InstanceModel& current = Inst(0);
        current.CurProgramParams().bytes[kProgGate] = 33;
        current.CurLanes().lane[1][5] = 2;
        std::strcpy(current.programNames[current.currentProgram], "Round trip");
        current.bank.bytes[kBankChainQuantize] = 3;
        const std::span<const uint8_t> chunk = plug->GetStateChunk(isBank);
        // The span points into the state buffer, which a later GetStateChunk fills anew, so the
        // bytes are copied before anything else is called.
        const Bytes saved(chunk.begin(), chunk.end());
        ASSERT_GT(saved.size(), size_t(kChunkHeadSize));

        current.CurProgramParams().bytes[kProgGate] = 11;
        current.CurLanes().lane[1][5] = 0;
        std::strcpy(current.programNames[current.currentProgram], "Changed");
        // The return value tells of a refusal: false means the chunk was taken, true that it was
        // turned down.
        EXPECT_FALSE(plug->SetStateChunk(isBank, saved));

        EXPECT_EQ(current.CurProgramParams().bytes[kProgGate], 33);
        EXPECT_EQ(current.CurLanes().lane[1][5], 2);
        EXPECT_STREQ(current.programNames[current.currentProgram], "Round trip");
        const std::span<const uint8_t> again = plug->GetStateChunk(isBank);
        // Saving again must give the same bytes, which also covers the fields that are not
        // compared one by one here.
        EXPECT_EQ(Bytes(again.begin(), again.end()), saved);

        // The state buffer's own contents handed straight back load as well.
        current.CurProgramParams().bytes[kProgGate] = 11;
        EXPECT_FALSE(plug->SetStateChunk(isBank, plug->GetStateChunk(isBank)));
        // The value stays 11 because the chunk was made after the change to 11. Source and state
        // buffer are the same memory in this call, so a load that cleared the buffer before
        // reading would fail.
        EXPECT_EQ(current.CurProgramParams().bytes[kProgGate], 11);
        // A third value, so that the 33 below can only come from the saved copy.
        current.CurProgramParams().bytes[kProgGate] = 12;
        EXPECT_FALSE(plug->SetStateChunk(isBank, saved));
        EXPECT_EQ(current.CurProgramParams().bytes[kProgGate], 33);
    }
}

TEST_F(KorvelTest, ABadStateChunkIsRefusedAndChangesNothing) {
    const std::span<const uint8_t> bankChunk = plug->GetStateChunk(true);
    const Bytes bank(bankChunk.begin(), bankChunk.end());
    const std::span<const uint8_t> programChunk = plug->GetStateChunk(false);
    const Bytes program(programChunk.begin(), programChunk.end());

    // The first program's tag lies after the compressed bank part; damaging it fails the read
    // after the bank parameters and chains were taken.
    Bytes firstProgramDamaged = bank;
    // The bank chunk starts with its own head, followed by the head of the compressed part, whose
    // length stands at offset 12. With heads of 8 bytes and a length of 100, the first program's
    // tag would lie at 16 + 100 = 116.
    const size_t firstProgram = 2 * kChunkHeadSize + LittleEndian32(bank, 12);
    // Confirms the computed place before it is damaged; otherwise the case could spoil some other
    // byte and be refused for a different reason.
    ASSERT_EQ(std::memcmp(&bank[firstProgram], "prgc", 4), 0);
    firstProgramDamaged[firstProgram] = 'x';

    Bytes tooLarge(size_t(kChunkCapacity) + 1, 0);
    std::memcpy(tooLarge.data(), "bbnk", 4);
    // The head gives the true length, so the size of one byte over the capacity is the one thing
    // that speaks against this chunk's head.
    const uint32_t length = uint32_t(tooLarge.size()) - kChunkHeadSize;
    std::memcpy(tooLarge.data() + 4, &length, 4);

    const struct {
        const char* name;
        bool isBank;
        Bytes chunk;
    } cases[] = {
        {"empty", true, {}},
        {"truncated bank", true, Bytes(bank.begin(), bank.end() - 1)},
        {"bank with a byte more than its head says", true,
         [&] {
             Bytes longer = bank;
             longer.push_back(0);
             return longer;
         }()},
        {"program given as a bank", true, program},
        {"bank given as a program", false, bank},
        {"truncated program", false, Bytes(program.begin(), program.end() - 3)},
        {"larger than the state buffer", true, tooLarge},
        {"first program damaged", true, firstProgramDamaged},
    };

    // These values were set after the chunks were made and so differ from what the chunks hold. A
    // read that stops halfway and leaves its first part behind would overwrite them and show in
    // the comparison.
    InstanceModel& current = Inst(0);
    current.bank.bytes[kBankChainQuantize] = 9;
    current.CurProgramParams().bytes[kProgGate] = 44;
    std::strcpy(current.chains[0].name, "kept");
    // With the editor closed a refresh could go unseen, so it is opened before the cases run.
    plug->OpenEditor(nullptr);
    const ModelParts before = ModelRecords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->calls.clear();
        unit.ClearLog();
        EXPECT_TRUE(plug->SetStateChunk(c.isBank, c.chunk));
        // An empty text means that no record differs from the snapshot. The snapshot is taken
        // once, so a change left by an earlier case would show as well.
        EXPECT_EQ(ModelDifferences(ModelRecords(), before), "");
        EXPECT_EQ(view->calls, std::vector<std::string>{}); // the editor was told of nothing
        EXPECT_TRUE(unit.Log().empty());
    }
}

// ---- parameter interface

TEST_F(KorvelTest, ParameterGroupsAndTheirNames) {
    const struct {
        int param;
        int group;
    } cases[] = {{kParamCurrentProgram, 1},
                 {kParamMidiOutChannel, 1},
                 {kParamSteps, 2},
                 {kParamSendPatchNum, 3},
                 {kParamCurrentChain, 3},
                 {kParamChainRestartOnSwitch, 3},
                 {LaneParam(0, 0), 7},
                 {LaneParam(1, 0), 6},
                 {LaneParam(2, 0), 5},
                 {LaneParam(3, 0), 4},
                 {LaneParam(4, 0), 9},
                 {LaneParam(5, 0), 8},
                 {LaneParam(5, 63), 8},
                 {kParamCtrlModWheel, 10},
                 {kParamCtrlPolyPressure, 10},
                 {kParamCtrlPolyPressure + 1, 0},
                 {kParamPageSelected, 0},
                 {-1, 0}};
    // Lanes do not follow the order of the groups: lanes 0 to 3 count down from group 7 to 4, lane
    // 4 is in group 9 and lane 5 in group 8. Indexes that belong nowhere give group 0.
    for (const auto& c : cases) EXPECT_EQ(plug->GetParamGroup(c.param), c.group) << c.param;
    // Groups run from 0 to 10. Numbers outside that range are answered with the name of group 0
    // rather than refused.
    EXPECT_EQ(plug->GetParamGroupCount(), 11);
    EXPECT_STREQ(plug->GetParamGroupName(8), "8. VELOCÌTY");
    EXPECT_STREQ(plug->GetParamGroupName(10), "A. CC dummy VST3");
    EXPECT_STREQ(plug->GetParamGroupName(11), "0. not used");
    EXPECT_STREQ(plug->GetParamGroupName(-1), "0. not used");
}

TEST_F(KorvelTest, DependentParametersAreEveryAutomatableIndexButTheOneAsked) {
    const std::span<const int16_t> list = plug->GetDependentParams(kParamOperationMode);
    std::vector<int16_t> expected;
    // The expected list is built with IsParamAutomatable itself, in rising index order, and the
    // order is part of the comparison.
    for (int index = 0; index <= kParamCtrlPolyPressure; ++index)
        if (index != kParamOperationMode && plug->IsParamAutomatable(index))
            expected.push_back(int16_t(index));
    EXPECT_EQ(std::vector<int16_t>(list.begin(), list.end()), expected);
    // Guards the comparison above: if nothing counted as automatable, two nearly empty lists would
    // still be equal.
    EXPECT_GT(expected.size(), 400u);
    EXPECT_FALSE(plug->IsParamAutomatable(kParamPatchVer));
    EXPECT_FALSE(plug->IsParamAutomatable(kParamPatchVerProg));
    EXPECT_FALSE(plug->IsParamAutomatable(kParamCtrlPolyPressure + 1));
    EXPECT_TRUE(plug->IsParamAutomatable(kParamArpState));
    EXPECT_TRUE(plug->GetDependentParams(kParamArpState).empty());
}

TEST_F(KorvelTest, GuiSizeFollowsTheSavedScaleIndex) {
    const struct {
        int index;
        int width;
        int height;
    } cases[] = {{-3, 964, 671},  {-2, 482, 335},  {-1, 723, 503}, {0, 964, 671}, {1, 1205, 838},
                 {4, 1928, 1342}, {6, 2892, 2013}, {7, 964, 671},  {8, 964, 671}, {99, 964, 671}};
    // Fractions are cut off here: 125 % of 671 is 838.75 and gives 838, 75 % is 503.25 and gives
    // 503. Indexes without a size of their own, here -3, 7, 8 and 99, give the design size of 964
    // x 671.
    for (const auto& c : cases) {
        GuiSettingsBlock().guiScaleIndex = c.index;
        EXPECT_EQ(plug->GetGuiWidth(), c.width) << c.index;
        EXPECT_EQ(plug->GetGuiHeight(), c.height) << c.index;
    }
}

TEST_F(KorvelTest, NormalizedValuesSpanTheWholeRange) {
    // Gate: 1 to 125.
    EXPECT_TRUE(plug->SetParamNormalized(kParamGate, 1.0f));
    EXPECT_EQ(plug->GetParamInt(kParamGate), 125);
    EXPECT_TRUE(plug->SetParamNormalized(kParamGate, 0.0f));
    EXPECT_EQ(plug->GetParamInt(kParamGate), 1);
    EXPECT_FLOAT_EQ(plug->GetParamNormalized(kParamGate), 0.0f);
    EXPECT_TRUE(plug->SetParamNormalized(kParamGate, 0.5f));
    // The middle of the range from 1 to 125 is 1 + 0.5 * 124 = 63.
    EXPECT_EQ(plug->GetParamInt(kParamGate), 63);
    // NaN compares false with everything, so clamping to the range by comparisons would not stop
    // it. It has to be refused on its own, and the value stays 63.
    EXPECT_FALSE(plug->SetParamNormalized(kParamGate, NAN));
    EXPECT_EQ(plug->GetParamInt(kParamGate), 63);
}

TEST_F(KorvelTest, IndexesOutsideTheSpaceAreRefused) {
    // One index just below the space, the first one past it and one far outside. Writers answer
    // false, and readers give 0 or an empty text.
    for (const int param : {-1, kParamCount, 100000}) {
        EXPECT_FALSE(plug->SetParam(param, 1));
        EXPECT_FALSE(plug->SetParamFromText(param, "1"));
        EXPECT_FALSE(plug->SetParamNormalized(param, 0.5f));
        EXPECT_EQ(plug->GetParamInt(param), 0);
        EXPECT_EQ(plug->GetParamValueText(param), "");
        EXPECT_EQ(plug->GetParamForControl(param, -1), 0);
    }
    // The outputs start with values other than the expected ones, which shows that they are
    // written even when the instance is refused.
    bool neutral = true;
    int count = 5;
    EXPECT_EQ(plug->GetParamForControl(kParamMidiOutChannel, 8, &neutral, &count), 0);
    EXPECT_FALSE(neutral);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(plug->GetProgramName(128), "");
    EXPECT_EQ(plug->GetProgramName(-1), "");
}

TEST_F(KorvelTest, ParameterWritesGoThroughTheModel) {
    EXPECT_TRUE(plug->SetParam(kParamGate, 200)); // clamped
    EXPECT_EQ(plug->GetParamInt(kParamGate), 125);
    // The result says whether the value changed, not whether the index was accepted: 200 was
    // clamped to 125 above, so writing 125 again changes nothing.
    EXPECT_FALSE(plug->SetParam(kParamGate, 125));
    // The text may carry its unit; the number before it is what counts.
    EXPECT_TRUE(plug->SetParamFromText(kParamGate, "50 %"));
    EXPECT_EQ(plug->GetParamInt(kParamGate), 50);
    EXPECT_EQ(plug->GetParamValueText(kParamGate), "50");
    EXPECT_EQ(plug->GetParamLabel(kParamGate), "%");
    const ParamInfoOut info = plug->GetParamInfo(kParamGate);
    EXPECT_EQ(info.min, 1);
    EXPECT_EQ(info.max, 125);
    EXPECT_EQ(info.def, 90);
    EXPECT_EQ(info.name, "Gate");
    EXPECT_EQ(plug->GetMidiOutChannel(), 0);
    // Written straight into the bank's bytes, past the parameter interface, to show that the
    // getter reads the model and keeps no copy.
    Inst(0).bank.bytes[kBankMidiOutChannel] = 7;
    EXPECT_EQ(plug->GetMidiOutChannel(), 7);
}

// ---- editor

TEST_F(KorvelTest, TheFirstEditorOpenBuildsEverythingAndLaterOnesOnlyRefresh) {
    plug->OpenEditor(nullptr);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(plug->GetGraphics(), graphics);
    // The saved scale lays the controls out once, the open once more.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"build", "block 2", "layout", "layout", "panels"}));
    EXPECT_TRUE(plug->IsGuiOpen());
    EXPECT_TRUE(Editor().IsOpen());
    EXPECT_TRUE(graphics->drawingEnabled);
    EXPECT_EQ(graphics->Width(), 964);
    EXPECT_EQ(graphics->Height(), 671);
    ASSERT_NE(GuiSkins(), nullptr);
    const int opens = GuiSkins()->guiOpenCount;

    // Closing the window this way only stops the drawing. The graphics, the controls and the open
    // count stay, which is why the second open has nothing to build.
    plug->OnEditorClosing();
    EXPECT_FALSE(graphics->drawingEnabled);
    view->calls.clear();
    IGraphics* const first = graphics;
    plug->OpenEditor(nullptr);
    EXPECT_EQ(plug->GetGraphics(), first);
    EXPECT_TRUE(view->calls.empty());
    EXPECT_TRUE(graphics->drawingEnabled);
    EXPECT_EQ(GuiSkins()->guiOpenCount, opens);
}

TEST_F(KorvelTest, ClosingTheEditorRemovesTheFontsWhenTheLastUserGoes) {
    plug->OpenEditor(nullptr);
    const struct {
        int openCount;
        bool removes;
        int after;
    } cases[] = {{1, true, 0}, {0, true, 0}, {2, false, 1}};
    // The count is set by hand, so the editor can be closed three times in a row. It never goes
    // below zero: closing at 0 still removes the fonts and leaves 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openCount);
        GuiSkins()->guiOpenCount = c.openCount;
        graphics->removed = 0;
        plug->CloseEditor();
        EXPECT_EQ(graphics->removed > 0, c.removes);
        EXPECT_EQ(GuiSkins()->guiOpenCount, c.after);
    }
    EXPECT_TRUE(plug->IsGuiOpen()); // the flag and the graphics stay until the end
    EXPECT_EQ(plug->GetGraphics(), graphics);
}

// ---- control callbacks

TEST_F(KorvelTest, EditedNamesAreStoredAndSent) {
    InstanceModel& current = Inst(0);
    plug->ApplyEditedName(kEditProgram, "Lead");
    EXPECT_STREQ(current.programNames[current.currentProgram], "Lead");

    // No chain is playing yet, so there is no place to store the name. The unit is still sent a
    // frame, with the placeholder text checked below.
    plug->ApplyEditedName(kEditChain, "ignored");
    current.playingChain = 2;
    plug->ApplyEditedName(kEditChain, "Verse");
    EXPECT_STREQ(current.chains[2].name, "Verse");

    // Sixteen letters are cut to fifteen, in the table and in the frame alike.
    plug->ApplyEditedName(kEditInstance, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(InstanceNameTable().names[0], "ABCDEFGHIJKLMNO");

    plug->ApplyEditedName(kEditMetaChain, "no meta-chain");
    MetaChains().current = 1;
    plug->ApplyEditedName(kEditMetaChain, "Outro");
    EXPECT_STREQ(MetaChainNameTable().names[1], "Outro");

    const size_t framesBefore = unit.Log().size();
    // An unknown kind of name must neither be stored nor sent; the frame count before and after
    // shows the latter.
    plug->ApplyEditedName(9, "nothing");
    EXPECT_EQ(unit.Log().size(), framesBefore);

    EXPECT_EQ(Sent(kCmdProgramName), (std::vector<Bytes>{Text("Lead")}));
    EXPECT_EQ(Sent(kCmdChainName), (std::vector<Bytes>{Text("- no chain -"), Text("Verse")}));
    EXPECT_EQ(Sent(kCmdInstanceName), (std::vector<Bytes>{Text("ABCDEFGHIJKLMNO")}));
    EXPECT_EQ(Sent(kCmdMetaChainName), (std::vector<Bytes>{Text("- no meta-chain -"), Text("Outro")}));
}

TEST_F(KorvelTest, AStepClickSelectsTheStepAndTellsTheUnit) {
    InstanceModel& current = Inst(0);
    plug->OnParamControlClick(LaneParam(1, 5)); // editor closed: only the selection moves
    EXPECT_EQ(current.selectedStep, 5);
    EXPECT_TRUE(unit.FramesOf(kCmdStepSelect).empty());

    plug->OpenEditor(nullptr);
    const int lane = Param(0, kParamSelectedLane);
    // A lane other than the selected one, so that the first click has to change the lane and the
    // second, in the same lane, does not.
    const int other = (lane + 1) % kLaneCount;
    view->calls.clear();
    plug->OnParamControlClick(LaneParam(other, 3));
    EXPECT_EQ(Param(0, kParamSelectedLane), other);
    EXPECT_EQ(current.selectedStep, 3);
    // The port logs each frame under its command number in the view's own list, which lets this
    // check that the step is shown before the unit is told and the lanes are refreshed after that.
    const auto calls = [this] { return CallsOf({"select", "drop", "frame 8", "refresh"}); };
    EXPECT_EQ(calls(), (std::vector<std::string>{"select lane 0 " + std::to_string(other),
                                                 "selected step " + std::to_string(other) + " 3", "frame 8",
                                                 "refresh lanes"}));

    view->calls.clear();
    // Within the same lane there is no lane to select; instead the highlight of the old step is
    // dropped before the new one is set.
    plug->OnParamControlClick(LaneParam(other, 7));
    EXPECT_EQ(calls(), (std::vector<std::string>{"drop highlight " + std::to_string(other),
                                                 "selected step " + std::to_string(other) + " 7", "frame 8",
                                                 "refresh lanes"}));
    const Bytes page{uint8_t(current.shownPage)};
    // The payload is the step followed by the page shown. The click made while the editor was
    // closed has left no frame.
    EXPECT_EQ(Sent(kCmdStepSelect), (std::vector<Bytes>{{3, page[0]}, {7, page[0]}}));
}

TEST_F(KorvelTest, ASequenceSlotClickSelectsItsProgram) {
    InstanceModel& current = Inst(0);
    // The slots show the playing chain, so one must be playing before a slot can lead to a
    // program. A slot holding -1 is empty and leaves the current program alone.
    current.playingChain = 0;
    current.chains[0].programs[0] = -1;
    current.chains[0].programs[1] = 5;
    plug->OnParamControlClick(kParamChainProg1); // an empty slot
    EXPECT_EQ(current.currentProgram, 0);
    plug->OnParamControlClick(kParamChainProg2);
    EXPECT_EQ(current.currentProgram, 5);
}

TEST_F(KorvelTest, SwappingStepsSwapsAllLanesAndSendsTheSwap) {
    InstanceModel& current = Inst(0);
    // The two steps get different values in each lane, since a swap of equal values could not be
    // told from no swap.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        current.CurLanes().lane[lane][1] = 1;
        current.CurLanes().lane[lane][4] = 2;
    }
    plug->SwapStepsCmd(1, 4);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        EXPECT_EQ(current.CurLanes().lane[lane][1], 2);
        EXPECT_EQ(current.CurLanes().lane[lane][4], 1);
    }
    // The steps were given as 1 and 4 but go out the other way round, after the current program.
    EXPECT_EQ(Sent(kCmdSwapSteps), (std::vector<Bytes>{{10, uint8_t(current.currentProgram), 4, 1}}));
}

TEST_F(KorvelTest, StepVelocitiesAndProgramChoicesGoToTheUnit) {
    // Parameters that are not lane steps are dropped without a frame.
    plug->SendStepValue(DrumParam(0, kDrumTriggerChance)); // not a step
    EXPECT_TRUE(Sent(kCmdStepVelocity).empty());
    plug->SendStepValue(LaneParam(0, 0));
    EXPECT_EQ(Sent(kCmdStepVelocity).size(), 1u);
    Inst(0).currentProgram = 9;
    plug->SendProgramSelect();
    // The program goes out with the number the model uses, counted from zero, as the single byte
    // of the payload.
    EXPECT_EQ(Sent(kCmdProgramSelect), (std::vector<Bytes>{{9}}));
}
