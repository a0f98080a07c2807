/*
 * Drives Bank_GetChunk and Bank_SetChunk over plain and compressed bank chunks. One group of tests
 * has the writer fill TransferBuffer and checks its layout, its packed form and a write, load,
 * write again cycle. The other loads chunks put together by hand and checks the model, the result
 * text and the editor calls afterwards. The tests share TransferBuffer and the instance models, so
 * both are reset before each test, and the buffer again before a new chunk is written at its
 * start.
 */
#include "formats/BankChunk.h"
#include "formats/ChunkBankStore.h"
#include "formats/LzssDecoder.h"
#include "formats/ProgramChunk.h"
#include "model/BankStore.h"
#include "model/GlobalState.h"
#include "tests/formats/ChunkFixture.h"
#include "tests/formats/RecordingEditor.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Fills the instance's bank with recognisable values that are valid for their rows.
void FillBank(InstanceModel& inst, int mode, int programs, uint8_t seed) {
    int8_t* const bank = inst.bank.bytes;
    // A pattern of zeros and ones fills the whole bank first; the bytes that need a particular
    // value are then set over it, so this loop has to stay ahead of them.
    for (int i = 0; i < kBankSize; ++i) bank[i] = static_cast<int8_t>((seed + i) % 2);
    bank[kBankPatchVer] = 22;
    bank[kBankOperationMode] = static_cast<int8_t>(mode);
    // The byte holds the program count less 8: 128 programs are stored as 120, which fits a signed
    // byte where 128 would not, and 8 programs as 0.
    bank[kBankNumPrograms] = static_cast<int8_t>(programs - 8);
    bank[kBankCurrentProgram] = 3;
    bank[kBankSelectedLane] = 2;
    bank[kBankNumChains] = 12;
    bank[kBankCurrentChain] = 4;
    bank[kBankChainVariation] = -1;
    // Loading a bank in mode 3 sets the drum lane to the selected lane, so here both must be 2 for
    // a second write to match the first. In the other modes 5 differs from the selected lane and
    // would show a wrong copy.
    bank[kBankDrumLaneSelected] = mode == 3 ? 2 : 5;
    // The mode is held in the bank bytes and in the instance as well, and both have to agree, as
    // they do after a load.
    inst.opMode = static_cast<int8_t>(mode);
    for (int c = 0; c < kChainCount; ++c) {
        ChainRecord& chain = inst.chains[c];
        chain.sendPatchNum = static_cast<int8_t>(c);
        chain.nextChain = static_cast<int8_t>(c % 5);
        // With the seeds used here, 1 to 9, the values run from 0 to 30; the largest comes from
        // chain 15, entry 7 and seed 9: 31 % 40 - 1.
        for (int k = 0; k < 8; ++k) chain.programs[k] = static_cast<int8_t>((c + k + seed) % 40 - 1);
        std::snprintf(chain.name, kNameSize, "Chain %d/%u", c, seed);
        for (int v = 0; v < kVariationCount; ++v) {
            chain.variations[v].sendVolume = static_cast<int8_t>(v + c);
            chain.variations[v].programs[v] = static_cast<int8_t>(seed % 7);
            // Goes below zero for the low chains, for example -2 for chain 0 and variation 2, so
            // signed values take part in the round trips.
            chain.variations[v].conditions[1].valueMid = static_cast<int8_t>(c - v);
        }
    }
    for (int p = 0; p < kProgramCount; ++p) {
        // Starts at 1 to leave byte 0, the program's version, as the model initialisation set it.
        for (int i = 1; i < kProgramSize; ++i)
            inst.programs[p].bytes[i] = static_cast<int8_t>((p + i + seed) % 9);
        inst.programs[p].bytes[kProgSteps] = 16;
        inst.programs[p].bytes[kProgGateLaneMode] = 1;
        for (int l = 0; l < kLaneCount; ++l)
            for (int s = 0; s < kStepCount; ++s)
                inst.lanes[p].lane[l][s] = static_cast<int8_t>((p * l + s) % 3);
        std::snprintf(inst.programNames[p], kNameSize, "P%d of %u", p, seed);
    }
}

// Returns a copy, so the bytes stay valid when the buffer is reset and written again. from must
// not lie beyond buffer.size.
Bytes BufferBytes(const ChunkBuffer& buffer, int32_t from = 0) {
    return Bytes(buffer.data + from, buffer.data + buffer.size);
}

class BankChunkTest : public ::testing::Test {
  protected:
    // Runs after the references a and b are bound, so the tests count on InitInstanceModels
    // resetting the instances in place.
    void SetUp() override {
        InitInstanceModels();
        TransferBuffer.Reset();
    }

    // Places the chunk in a freshly reset buffer and loads it from offset. Nothing is asserted
    // here; the caller has to look at result.
    void Load(const Bytes& chunk, InstanceModel& inst, int loadType = kBankLoadAll, int32_t offset = 0) {
        Place(TransferBuffer, chunk, offset);
        // Text left from before the load shows that a successful load empties the result instead
        // of leaving it untouched.
        result.Set("stale");
        Bank_SetChunk(inst, TransferBuffer, offset, loadType, 1, result);
    }

    InstanceModel& a = *GetInstance(1);
    InstanceModel& b = *GetInstance(2);
    ResultText result;
};

} // namespace

TEST_F(BankChunkTest, PlainChunkHasTheDocumentedLayout) {
    for (const int programs : {8, 128}) {
        FillBank(a, 1, programs, 1);
        // The writer must store the current version, 22, whatever the model holds, as the check of
        // byte 16 shows.
        a.bank.bytes[kBankPatchVer] = 19;
        TransferBuffer.Reset();
        Bank_GetChunk(a, TransferBuffer, false);
        // 3630 is the 8 byte container header, 70 for "bnkp" and 16 chains of 222. A program takes
        // 595: its header 8, "prgp" 99, "pgnm" 56 and six lanes of 72. So 8 programs give 8390
        // bytes and 128 give 79790.
        const int32_t size = 3630 + 595 * programs;
        ASSERT_EQ(TransferBuffer.size, size);
        const ChunkView view = TransferBuffer.View();
        EXPECT_TRUE(view.TagAt(0).Is("bbnk"));
        EXPECT_EQ(view.TagAt(0).length, static_cast<uint32_t>(size - 8));
        EXPECT_TRUE(view.TagAt(8).Is("bnkp"));
        EXPECT_EQ(TransferBuffer.data[16], 22);
        // Chain c at 78 + 222 c: chnp, chns at +12, chnn at +28, variations at +84 in steps of 46.
        for (const auto& [pos, tag] :
             std::initializer_list<std::pair<int, const char*>>{{78, "chnp"},
                                                                {90, "chns"},
                                                                {106, "chnn"},
                                                                {162, "chvp"},
                                                                {174, "chvs"},
                                                                {190, "chvc"},
                                                                {208, "chvp"},
                                                                {78 + 15 * 222, "chnp"},
                                                                {3630 - 18, "chvc"},
                                                                {3630, "prog"},
                                                                {3630 + 595, "prog"}})
            EXPECT_TRUE(view.TagAt(pos).Is(tag)) << pos;
        // The name starts behind the 8 byte header of the "chnn" chunk at 106.
        EXPECT_EQ(0, std::memcmp(TransferBuffer.data + 114, a.chains[0].name, 48));
        // Reset has zeroed the buffer, so a tag here could only come from a program written beyond
        // the expected count.
        EXPECT_FALSE(view.TagAt(size).Is("prog"));
    }
}

TEST_F(BankChunkTest, CompressedChunkHoldsTheBankPartCompressed) {
    FillBank(a, 3, 16, 2);
    Bank_GetChunk(a, TransferBuffer, false);
    // The bank part without the container header, 3622 bytes, which is what the packed chunk has
    // to expand to.
    const Bytes plainPart(TransferBuffer.data + 8, TransferBuffer.data + 3630);
    TransferBuffer.Reset();
    Bank_GetChunk(a, TransferBuffer, true);

    const ChunkView view = TransferBuffer.View();
    EXPECT_TRUE(view.TagAt(0).Is("bbnk"));
    EXPECT_EQ(view.TagAt(0).length, static_cast<uint32_t>(TransferBuffer.size - 8));
    const ChunkTag packed = view.TagAt(8);
    ASSERT_TRUE(packed.Is("bnkc"));
    Bytes decoded(4096);
    // The packed data starts at 16, behind the container header and the "bnkc" header. Cutting the
    // vector to the returned length makes the comparison cover the size as well as the content.
    decoded.resize(static_cast<size_t>(
        Lzss_Decompress(TransferBuffer.data + 16, static_cast<int>(packed.length), decoded.data(), 4096)));
    EXPECT_EQ(decoded, plainPart);
    // Then the programs, each compressed.
    int64_t pos = 16 + packed.length;
    for (int p = 0; p < 16; ++p) {
        ASSERT_TRUE(view.TagAt(pos).Is("prgc")) << p;
        pos += 8 + view.TagAt(pos).length;
    }
    // Stepping over 16 headers and their declared lengths has to end exactly at the end of the
    // data, which proves the lengths right and that nothing follows.
    EXPECT_EQ(pos, TransferBuffer.size);
}

TEST_F(BankChunkTest, SurvivesGetSetGetInEveryOperationMode) {
    for (int mode = 1; mode <= 4; ++mode) {
        for (const bool compress : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (compress ? " compressed" : " plain"));
            // Both instances start afresh in each pass, so b cannot pass by still holding what an
            // earlier pass loaded.
            InitInstanceModels();
            // All 128 programs are present, so the load has none to fill in and the second chunk
            // can equal the first.
            FillBank(a, mode, 128, static_cast<uint8_t>(mode));
            TransferBuffer.Reset();
            TransferBuffer.size = 160; // as behind a bank file header
            Bank_GetChunk(a, TransferBuffer, compress);
            const Bytes first = BufferBytes(TransferBuffer, 160);

            result.Set("stale");
            Bank_SetChunk(b, TransferBuffer, 160, kBankLoadAll, 0, result);
            EXPECT_TRUE(result.Empty()) << result.c_str();
            EXPECT_EQ(b.opMode, mode);
            // The second chunk is written at 0 and the first stood at 160, so equal bytes also
            // show that the content does not depend on the position.
            TransferBuffer.Reset();
            Bank_GetChunk(b, TransferBuffer, compress);
            EXPECT_EQ(BufferBytes(TransferBuffer), first);
        }
    }
}

TEST_F(BankChunkTest, EveryErrorTextIsReachedByAHandMadeChunk) {
    struct Case {
        const char* name;
        Bytes chunk;
        const char* text;
    };
    // Swaps one tag for another of the same length. The declared lengths and the positions of all
    // other parts stay right, so the missing tag is the sole cause of the error.
    auto without = [](size_t part, const char* tag) {
        auto parts = BankParts();
        parts[part].tag = tag;
        return parts;
    };
    auto zeroVersion = BankParts();
    zeroVersion[0].body[0] = 0;
    auto v18 = BankParts(18);
    v18[0].tag = "fixp";
    // Shared by two cases, because a missing "chvc" is reported with the text for "chvs".
    const char* const chvs = "error loading bank:\nBank_SetChunk: chvs chunk not found";
    // ChainPart(c) + 1 is the chain's "chns", + 4 the "chvs" of its first variation and + 11 the
    // "chvc" of its last. "chnn" has no case, as a chain without it loads normally.
    const Case cases[] = {
        {"unknown form", Container("junk", Bytes(40, 1)),
         "error loading bank:\nBank_SetChunk: Convert_Bank returned 0"},
        {"bank without a version", HandBank(zeroVersion, 16),
         "error loading bank:\nBank_SetChunk: Convert_Bank returned 0"},
        {"compressed form under another tag",
         [] {
             Bytes chunk = HandBank(BankParts(), 16, true);
             chunk[0] = 'x';
             return chunk;
         }(),
         "error loading bank:\nBank_SetChunk: bbnk chunk not found (2)"},
        {"version 18", HandBank(v18, 16), "error loading bank:\nBank_SetChunk: bnkp chunk not found"},
        {"no chnp", HandBank(without(ChainPart(5), "chvp"), 16),
         "error loading bank:\nBank_SetChunk: chnp chunk not found"},
        {"no chns", HandBank(without(ChainPart(0) + 1, "chnx"), 16),
         "error loading bank:\nBank_SetChunk: chns chunk not found"},
        {"no chvs", HandBank(without(ChainPart(2) + 4, "chvx"), 16), chvs},
        {"no chvc", HandBank(without(ChainPart(15) + 11, "chvx"), 16), chvs},
        {"compressed, no chns", HandBank(without(ChainPart(9) + 1, "chnx"), 16, true),
         "error loading bank:\nBank_SetChunk: chns chunk not found"},
        {"no programs at all", HandBank(BankParts(), 0), "error:\nProgram_SetChunk: prog, aProgram = 0"},
        {"a program without its name",
         [] {
             auto program = ProgramParts();
             program[1].tag = "pgnx";
             Bytes body = Flatten(BankParts());
             // Three good programs come first, so the broken one has index 3, the number expected
             // in the text.
             for (int p = 0; p < 3; ++p) body = Concat({body, HandProgram(false)});
             return Container("bbnk", Concat({body, Container("prog", Flatten(program))}));
         }(),
         "error:\nProgram_SetChunk: pgnm, aProgram = 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.chunk, a);
        EXPECT_STREQ(result.c_str(), c.text);
    }
}

TEST_F(BankChunkTest, AFailedLoadKeepsWhatWasCopiedAndAlignsNothing) {
    FillBank(a, 1, 128, 9);
    const ChainRecord chain4 = a.chains[4];
    // A load that completes sets the playing chain from the bank, so a 7 that is still there
    // afterwards shows that this step was not reached.
    a.playingChain = 7;
    Load(HandBank(
             [] {
                 auto parts = BankParts();
                 parts[ChainPart(3) + 1].tag = "chnx";
                 return parts;
             }(),
             16),
         a);
    EXPECT_STREQ(result.c_str(), "error loading bank:\nBank_SetChunk: chns chunk not found");
    EXPECT_EQ(a.bank.bytes[kBankNumChains], 8);                      // taken from the chunk
    EXPECT_STREQ(a.chains[2].name, "Hand chain 2");                  // taken
    EXPECT_EQ(a.chains[3].sendPatchNum, 3);                          // chnp of chain 3 taken
    EXPECT_EQ(0, std::memcmp(&a.chains[4], &chain4, sizeof chain4)); // not reached
    EXPECT_EQ(a.playingChain, 7);                                    // no alignment
}

TEST_F(BankChunkTest, ShortBanksAreFilledWithFreshPrograms) {
    struct Case {
        int programs;
        // 40 and 128 programs read back as the count less 8, but a bank of 8 gives 8 and not 0.
        int numPrograms; // byte 7 after the load
    };
    for (const Case c : {Case{8, 8}, Case{40, 32}, Case{128, 120}}) {
        SCOPED_TRACE(c.programs);
        InitInstanceModels();
        FillBank(a, 1, 128, 3); // an older bank with its own programs everywhere
        // The chunk's own count byte is 0, so the value checked below comes from the number of
        // programs read.
        Load(HandBank(BankParts(), c.programs), a);
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(a.bank.bytes[kBankNumPrograms], c.numPrograms);
        EXPECT_STREQ(a.programNames[c.programs - 1], "Hand made");
        // Nothing of the older bank is left behind the programs read.
        for (int p = c.programs; p < kProgramCount; ++p) {
            char name[kNameSize];
            // Names count from 1 and are padded to two digits: index 8 gives "Program 09" and
            // index 127 "Program 128".
            std::snprintf(name, sizeof name, "Program %02d", p + 1);
            ASSERT_STREQ(a.programNames[p], name) << p;
            // The first program behind those read serves as the pattern for the rest. With 128
            // programs the loop does not run, so index 128 is never used.
            ASSERT_EQ(0, std::memcmp(a.lanes[p].lane, a.lanes[c.programs].lane, sizeof(StepLanes))) << p;
            ASSERT_EQ(0, std::memcmp(a.programs[p].bytes, a.programs[c.programs].bytes, kProgramSize)) << p;
        }
    }
}

TEST_F(BankChunkTest, OptionalChunksAndLengthsAreReadAsTheLayoutSays) {
    FillBank(a, 1, 128, 4);
    const ChainVariation oldVariation = a.chains[1].variations[2];
    std::snprintf(a.chains[6].name, kNameSize, "Kept name");
    auto parts = BankParts();
    // Chain 1 with only two variations; the next chain is read normally.
    parts.erase(parts.begin() + static_cast<long>(ChainPart(1) + 9),
                parts.begin() + static_cast<long>(ChainPart(1) + 12));
    // Chain 6 without "chnn" (indexes shift by the three parts removed above).
    parts.erase(parts.begin() + static_cast<long>(ChainPart(6) - 3 + 2));
    // A longer "bnkp" and a longer "chns": records take their size, the rest is skipped.
    parts[0].length = 70;
    // The eight 0x55 bytes lie behind the 62 that the record takes, and the reader has to step
    // over them to find the first chain.
    parts[0].body.resize(70, 0x55);
    parts[ChainPart(0) + 1].length = 12;
    // Values 100 to 111: the record takes eight, so its last entry is 107, and 108 to 111 are
    // skipped.
    parts[ChainPart(0) + 1].body = Filled(12, 100);
    // A shorter "chnp" leaves the rest of its record.
    a.chains[3].sendVolume = 5;
    a.chains[3].nextChain = 11;
    // Less 3 for the parts removed from chain 1. The part taken from chain 6 comes later and does
    // not move this index.
    parts[ChainPart(3) - 3].length = 2;
    parts[ChainPart(3) - 3].body = {7, 7};
    Load(HandBank(parts, 16), a);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    // From the fixture's 10 * v + c, with variation 1 and chain 1.
    EXPECT_EQ(a.chains[1].variations[1].programs[0], 11);
    EXPECT_EQ(0, std::memcmp(&a.chains[1].variations[2], &oldVariation, sizeof oldVariation));
    EXPECT_STREQ(a.chains[2].name, "Hand chain 2");
    EXPECT_STREQ(a.chains[6].name, "Kept name");
    EXPECT_STREQ(a.chains[7].name, "Hand chain 7");
    EXPECT_EQ(a.chains[0].programs[7], 107);
    EXPECT_EQ(a.chains[1].programs[0], 1);
    EXPECT_EQ(a.chains[3].sendBankNum, 7);
    EXPECT_EQ(a.chains[3].sendVolume, 5); // chnp byte 2 of the fixture is not there: kept
    EXPECT_EQ(a.chains[3].nextChain, 11);
}

TEST_F(BankChunkTest, LoadTypesAndVersionLiftOfTheBankParams) {
    FillBank(a, 2, 128, 5);
    // Differs from the chunk's 3, as the latch value below differs from its 0, so that a kept byte
    // can be told from a loaded one.
    a.bank.bytes[kBankMidiOutChannel] = 9;
    a.bank.bytes[kBankLatch] = 2;
    const BankParams before = a.bank;
    Load(HandBank(BankParts(22, 4), 16), a, kBankLoadKeepSetup);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    const Bytes chunk = BankParts(22, 4)[0].body;
    for (int i = 0; i < kBankSize; ++i) {
        // Left out of the plain comparison; the program count, for one, follows the programs read
        // and not the chunk's byte.
        if (i == kBankNumPrograms || i == kBankChainVariation || i == kBankCurrentProgram) continue;
        // This load type keeps bytes 0 to 9 and 21 to 23 of the instance and takes the others from
        // the chunk.
        const bool kept = i <= 9 || (i >= 21 && i <= 23);
        EXPECT_EQ(a.bank.bytes[i],
                  kept ? before.bytes[i] : static_cast<int8_t>(chunk[static_cast<size_t>(i)]))
            << i;
    }
    // The chunk asks for mode 4, but the mode belongs to the setup that is kept.
    EXPECT_EQ(a.opMode, 2);

    // A version 21 bank: the quantize values move to the new lists, timing bytes are set.
    Load(HandBank(BankParts(21), 16), a);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(a.bank.bytes[kBankPatchVer], 22);
    // The fixture holds 7 here and 5 for the input quantize, which become 9 and 6. Sample accurate
    // goes from 0 to 1 and the clock offset from 9 to 0.
    EXPECT_EQ(a.bank.bytes[kBankChainQuantize], 9);
    EXPECT_EQ(a.bank.bytes[kBankInputQuantize], 6);
    EXPECT_EQ(a.bank.bytes[kBankSampleAccurate], 1);
    EXPECT_EQ(a.bank.bytes[kBankClockOffset], 0);
    // The bank byte is raised to 22, while the version the chunk came with is remembered here.
    EXPECT_EQ(a.loadedBankVersion, 21);
    // The current version keeps them.
    Load(HandBank(BankParts(22), 16, true), a);
    EXPECT_EQ(a.bank.bytes[kBankChainQuantize], 7);
    EXPECT_EQ(a.bank.bytes[kBankClockOffset], 9);
    EXPECT_EQ(a.loadedBankVersion, 22);
}

TEST_F(BankChunkTest, TheInstanceFollowsTheLoadedBank) {
    RecordingEditor editor;
    InstanceModel& current = CurrentInstance();
    auto parts = BankParts(22, 3);
    // Differs from the fixture's drum lane, 3, so the 4 expected there below must come from the
    // selected lane, as mode 3 requires.
    parts[0].body[kBankSelectedLane] = 4;
    parts[0].body[kBankNumPrograms] = 0;
    current.pageLock = 1;
    current.playingVariation = 2;
    // Starts above the 40 programs of the chunk, so the check below shows that this instance can
    // lower the value too.
    SystemSettingsBlock().element[2] = IntAsWord(128);
    Load(HandBank(parts, 40), current);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_TRUE(IsBankLoaded(current));
    EXPECT_EQ(current.currentProgram, 2);
    EXPECT_EQ(current.playingChain, 2);
    EXPECT_EQ(current.playingVariation, -1);
    EXPECT_EQ(current.bank.bytes[kBankChainVariation], -1);
    EXPECT_EQ(current.pageLock, 0);
    EXPECT_EQ(current.opMode, 3);
    EXPECT_EQ(editor.operationModes, 1);
    EXPECT_EQ(editor.lastMode, 3);
    EXPECT_EQ(current.bank.bytes[kBankDrumLaneSelected], 4);
    EXPECT_EQ(current.pageCount, 1);
    EXPECT_EQ(editor.programView, 1);
    // Instance 0 sets MaxPrograms to its own count; another instance only raises it.
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[2]), 40);
    Load(HandBank(BankParts(), 16), a);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[2]), 40);
    Load(HandBank(BankParts(), 64), a);
    EXPECT_EQ(WordAsInt(SystemSettingsBlock().element[2]), 64);
    // Another instance's mode change does not switch the editor.
    EXPECT_EQ(editor.operationModes, 1);
    EXPECT_EQ(a.opMode, 1);
}

TEST_F(BankChunkTest, OutOfRangeBytesAndLengthsNeverReachOutsideTheirRecords) {
    struct Case {
        const char* name;
        Bytes chunk;
        const char* text; // nullptr: loads
    };
    auto badIndexes = BankParts(22, 3);
    badIndexes[0].body[kBankOperationMode] = 9;
    badIndexes[0].body[kBankSelectedLane] = 40;
    badIndexes[0].body[kBankCurrentChain] = 77;
    auto hugeParams = BankParts();
    // The length reads as 4294967280, so the search for the next chunk starts far beyond the
    // buffer. In 32 bit arithmetic it would wrap to 16 bytes back instead.
    hugeParams[0].length = 0xFFFFFFF0u;
    const Case cases[] = {
        {"indexes out of range", HandBank(badIndexes, 16), nullptr},
        {"bnkp length beyond the buffer", HandBank(hugeParams, 16),
         "error loading bank:\nBank_SetChunk: chnp chunk not found"},
        {"bnkc length beyond the buffer",
         [] {
             Bytes chunk = HandBank(BankParts(), 16, true);
             // Bytes 12 to 15 are the length field of "bnkc". The bank part is still read, but no
             // program can be found behind such a length, hence the error at program 0.
             chunk[12] = chunk[13] = chunk[14] = chunk[15] = 0xFF;
             return chunk;
         }(),
         "error:\nProgram_SetChunk: prog, aProgram = 0"},
        {"bank part expanding past its area", Container("bbnk", Container("bnkc", Bytes(6000, 0))),
         "error loading bank:\nBank_SetChunk: bnkp chunk not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A start other than 0 makes sure that positions are taken relative to offset.
        Load(c.chunk, a, kBankLoadAll, 1000);
        EXPECT_STREQ(result.c_str(), c.text ? c.text : "");
    }
    // Loaded once more because the cases after it failed part of the way. Mode 9 is limited to 4
    // and lane 40 to 5, while chain 77 leaves no chain playing, -1, and is not limited to the last
    // one.
    Load(HandBank(badIndexes, 16), a);
    EXPECT_EQ(a.opMode, 4);
    EXPECT_EQ(a.bank.bytes[kBankSelectedLane], 5);
    EXPECT_EQ(a.playingChain, -1);
}

TEST_F(BankChunkTest, TheOperationModeStashRoundTripsThroughTheStateBuffer) {
    InstallChunkBankStore();
    FillBank(a, 2, 64, 6);
    TransferBuffer.Reset();
    Bank_GetChunk(a, TransferBuffer, false);
    const Bytes before = BufferBytes(TransferBuffer);
    ASSERT_TRUE(Banks().StashBank(a));
    // Changes the mode, the program count and the values, so that an equal chunk afterwards can
    // only come from the restore.
    FillBank(a, 3, 128, 7);
    ASSERT_TRUE(Banks().RestoreBank(a));
    TransferBuffer.Reset();
    Bank_GetChunk(a, TransferBuffer, false);
    // Compares the bank part and the 64 programs the chunk holds, 41710 bytes; the programs behind
    // them are not written and so not checked.
    EXPECT_EQ(BufferBytes(TransferBuffer), before);
    // Banks() is reached globally, so the chunk store is taken out again and does not stay in
    // place for later tests.
    InstallBankStore(nullptr);
}
