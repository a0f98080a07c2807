// Banks of the older versions, hand-made in the layout of their version, load through the bank
// reader with every value where the conversion rules put it.

#include "formats/BankChunk.h"
#include "formats/ChunkUpgrade.h"
#include "model/GlobalState.h"
#include "tests/formats/ChunkUpgradeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// "Sync" of the version 22 list for the values 0..14 of the older versions.
constexpr int8_t kSync[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 3, 7, 10, 13, 14, 16};
// "Chain quantize" and "Input quantize" of version 22 for the older values 0..10.
constexpr int8_t kQuantize[] = {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12};

// Fixture around instance 1: Load puts a hand-made bank into TransferBuffer and runs Bank_SetChunk
// on it, and the short accessors read the loaded model. The buffer is not a member and the model
// is reached through GetInstance, so a clean start depends on SetUp, not on gtest building a new
// fixture object.
class ChunkUpgradeBankTest : public ::testing::Test {
  protected:
    // Tables of cases call this again inside their loop, so that a byte left by the previous case
    // can't satisfy an expectation of the next one.
    void SetUp() override {
        InitInstanceModels();
        TransferBuffer.Reset();
    }

    // The offset is where the bank starts in the buffer, and the reader gets the same number. An
    // old bank may be moved by the conversion, so the tests look at the model afterwards and not
    // at this position.
    void Load(const Bytes& bank, int32_t offset = 0) {
        Place(TransferBuffer, bank, offset);
        // A text is set beforehand so that result.Empty() after a load proves that the reader
        // cleared it, rather than that nobody touched it.
        result.Set("stale");
        Bank_SetChunk(a, TransferBuffer, offset, kBankLoadAll, 0, result);
    }

    // The accessors return signed bytes: a stored 255 reads as -1, the same value as kNone, and
    // 0x80 reads as -128.
    int8_t Bank(int byte) const { return a.bank.bytes[byte]; }
    int8_t Program(int program, int byte) const { return a.programs[program].bytes[byte]; }
    std::string Name(int program) const { return a.programNames[program]; }
    int8_t Step(int program, int lane, int step) const { return a.lanes[program].lane[lane][step]; }

    // Bound when the fixture is constructed, before SetUp runs, so InitInstanceModels must
    // reinitialise this same object and not replace it.
    InstanceModel& a = *GetInstance(1);
    ResultText result;
};

// Bank bytes expected after a load, by byte.
void ExpectBankBytes(const InstanceModel& inst, std::initializer_list<std::pair<int, int>> bytes) {
    // The byte number goes into the message because all pairs share one source line; without it a
    // failure would not tell which byte differs.
    for (const auto& [byte, value] : bytes) EXPECT_EQ(inst.bank.bytes[byte], value) << "bank byte " << byte;
}

} // namespace

// Sends one raw layout through each starting version. A lower version passes through more steps,
// so the columns of the table show which steps leave a trace: the stored chain byte 4 ends as 3
// from versions 9 to 11 and stays 4 from version 12 on.
TEST_F(ChunkUpgradeBankTest, RawBanksOfVersions9To15Load) {
    struct Case {
        uint8_t version;
        int8_t currentChain; // byte 11, one less through the step of 11
        int8_t byte16, byte17;
        int8_t byte18;     // cleared by the step of 14
        int8_t chainShift; // chain programs one less through the step of 14
        int8_t wrapHigh;   // bank byte 32: the 127 the program step of 9 writes
        int8_t sync;       // raw Sync 8, one more through the step of 14
        bool cleared;      // program bytes 26 to 88 cleared by the program steps of 9 and 10
    };
    // Raw Sync is 8 in each of these banks. Up to version 14 it becomes 9 first and ends as
    // kSync[9] = 3; version 15 skips that step and ends as kSync[8] = 11.
    const Case cases[] = {
        {9, 3, 0, 0, 0, -1, 127, kSync[9], true}, {10, 3, 0, 0, 0, -1, 0, kSync[9], true},
        {11, 3, 0, 0, 0, -1, 0, kSync[9], false}, {12, 4, 2, 1, 0, -1, 0, kSync[9], false},
        {13, 4, 2, 1, 0, -1, 0, kSync[9], false}, {14, 4, 2, 1, 0, -1, 0, kSync[9], false},
        {15, 4, 2, 1, 2, 0, 0, kSync[8], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version));
        // Needed for each version, as a value loaded from version 9 could otherwise hide a byte
        // that version 10 fails to set.
        SetUp();
        // Version 15 stores 128 programs and the others 64. This number also decides below which
        // programs are expected to be copies.
        const int stored = c.version == 15 ? 128 : 64;
        Load(RawBank(c.version, stored));
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(a.loadedBankVersion, c.version);

        // Several bytes change on the way: stored 5 and 3 in bytes 1 and 2 end one lower, as 4 and
        // 2, and byte 12 goes through the quantize list, 7 giving 9. Byte 7 is 120, eight less
        // than the 128 programs present after filling up.
        ExpectBankBytes(a, {{0, 22},
                            {1, 4},
                            {2, 2},
                            {3, 1},
                            {4, 0},
                            {5, 1},
                            {6, 1},
                            {7, 120},
                            {8, 2},
                            {9, 3},
                            {10, 12},
                            {12, kQuantize[7]},
                            {13, -1},
                            {14, 2},
                            {15, 1},
                            {19, 0},
                            {20, 0}});
        EXPECT_EQ(Bank(11), c.currentChain);
        EXPECT_EQ(Bank(16), c.byte16);
        EXPECT_EQ(Bank(17), c.byte17);
        EXPECT_EQ(Bank(18), c.byte18);
        // Values kept per bank come from program 0; the ones it lacked take their defaults.
        ExpectBankBytes(a, {{21, 2},
                            {22, 30},
                            {23, 100},
                            {26, kQuantize[5]},
                            {30, 1},
                            {31, 0},
                            {33, 0},
                            {34, 1},
                            {35, 1},
                            {36, 1},
                            {37, 0},
                            {38, 2},
                            {43, 1},
                            {44, 0}});
        // Version 9 alone shows 127 here, since the later versions do not pass through its program
        // step.
        EXPECT_EQ(Bank(32), c.wrapHigh);

        for (int k = 0; k < kChainCount; ++k) {
            const ChainRecord& chain = a.chains[k];
            EXPECT_EQ(chain.sendPatchNum, 10 + k);
            EXPECT_EQ(chain.sendBankNum, 20 + k);
            EXPECT_EQ(chain.sendVolume, 1);
            EXPECT_EQ(chain.nextChain, kNone);
            // With the shift of -1 the first program of chain 0 becomes -1, so the conversion must
            // keep the sign of these bytes. The bytes of 99 at the end of each raw chain must not
            // show up anywhere, which is why nextChain is expected to be kNone.
            for (int i = 0; i < 8; ++i) EXPECT_EQ(chain.programs[i], k + i + c.chainShift);
        }

        // 128 programs; from a bank of 64 the new ones are copies of program 0.
        for (const int p : {0, 3, 63, 64, 127}) {
            SCOPED_TRACE(testing::Message() << "program " << p);
            // Programs 63 and 64 sit on both sides of the border. From a bank of 64, program 64 is
            // a copy of program 0; from version 15 it is its own record, and program 127 then has
            // Gate 40 + 127 % 60 = 47.
            const int source = p < stored ? p : 0;
            EXPECT_EQ(Name(p), "Raw program " + std::to_string(source));
            EXPECT_EQ(Program(p, 0), 22);
            EXPECT_EQ(Program(p, 1), 16);
            EXPECT_EQ(Program(p, 2), 40 + source % 60);
            EXPECT_EQ(Program(p, 3), c.sync);
            EXPECT_EQ(Program(p, 4), 2);  // (5 - 1) / 3 + 1
            // The remainder is not stored as it is: 1 becomes 2, and 2 becomes 1. The version 15
            // cases of the next test show the other side: raw 3 gives (3 - 1) mod 3 = 2 and ends
            // as 1, raw 7 gives 0 and stays 0.
            EXPECT_EQ(Program(p, 14), 2); // (5 - 1) mod 3 = 1
            EXPECT_EQ(Program(p, 5), 5);
            EXPECT_EQ(Program(p, 6), 60);
            EXPECT_EQ(Program(p, 7), 2);
            EXPECT_EQ(Program(p, 8), 10);
            for (const int b : {9, 10, 11, 12, 13, 17, 18, 20, 21, 22}) EXPECT_EQ(Program(p, b), 0) << b;
            // Bytes 15, 16 and 19 come from raw bytes 29, 30 and 33, which lie inside the cleared
            // range 26 to 88.
            EXPECT_EQ(Program(p, 15), c.cleared ? 0 : 1);
            EXPECT_EQ(Program(p, 16), c.cleared ? 0 : 1);
            EXPECT_EQ(Program(p, 19), c.cleared ? 0 : 7);
            // Lanes 2 and 3 and lanes 4 and 5 change places; with Gate lane mode 0 the gate lane
            // is scaled by 16 (and limited to 80).
            for (int s = 0; s < kStepCount; ++s) {
                // Raw lanes 1, 3 and 4 are left out here because value maps of some versions act
                // on them; the next test checks those maps one value at a time.
                EXPECT_EQ(Step(p, 0, s), RawStep(0, s));
                EXPECT_EQ(Step(p, 3, s), RawStep(2, s));
                // Clearing also sets Gate lane mode to 0, which brings in the scaling: raw lane 5
                // holds 50 to 57, so 16 times that is over the limit and each step ends at 80.
                // With mode 1 the values pass unscaled.
                EXPECT_EQ(Step(p, 4, s), c.cleared ? 80 : RawStep(5, s));
            }
        }
    }
}

// Changes single bytes of an otherwise normal raw bank and follows each through the remaining
// steps. A case starts at the version whose rule it is about, but the expected value includes what
// later steps do to it: raw 2 in byte 19 of version 10 becomes 3, and the step of 14 turns 3 into
// 6.
TEST_F(ChunkUpgradeBankTest, EachRawVersionMapsItsOwnBytes) {
    // One raw byte of program 3 (and, for the lane-4 rule, a second one) and where its value ends.
    struct Case {
        const char* name;
        uint8_t version;
        int rawAt;
        int8_t raw;
        // The second byte is for the rule that looks at two lanes: a 1 in raw lane 4 becomes 4
        // when raw lane 5 holds 6 at the same step, and stays 1 when it holds 5.
        int otherAt; // -1 none
        int8_t other;
        int finalByte; // program byte, or -1 for the lane step below
        // This is the lane after the load, not the raw one: raw lane 3 is read back as lane 2, and
        // raw lane 4 as lane 5.
        int lane, step;
        int8_t expected;
    };
    // Lane starts in a raw record from version 10 on. Version 9 has its lanes 64 bytes earlier, so
    // these offsets can't be used for a version 9 case.
    const int lane1 = 89 + 64, lane3 = 89 + 192, lane4 = 89 + 256, lane5 = 89 + 320;
    // Lane results are signed bytes, so a step of 1 << 7 is expected as -128.
    const Case cases[] = {
        {"10: byte 10 0 -> 2", 10, 10, 0, -1, 0, 5, 0, 0, 2},
        {"10: byte 10 1 -> 3", 10, 10, 1, -1, 0, 5, 0, 0, 3},
        {"10: byte 10 2 -> 0", 10, 10, 2, -1, 0, 5, 0, 0, 0},
        {"10: byte 10 3 -> 1", 10, 10, 3, -1, 0, 5, 0, 0, 1},
        {"10: byte 18 up by one", 10, 18, 4, -1, 0, 9, 0, 0, 5},
        {"10: byte 18 negative kept", 10, 18, -3, -1, 0, 9, 0, 0, -3},
        {"10: byte 19 up by one, then 3 -> 6 in 14", 10, 19, 2, -1, 0, 10, 0, 0, 6},
        {"10: byte 20 cleared", 10, 20, 7, -1, 0, 11, 0, 0, 0},
        {"10: lane 3 6 -> 1, then 1 << 2 in 13", 10, lane3, 6, -1, 0, -1, 2, 0, 4},
        {"10: lane 3 0 -> -1, then 1 << 0 in 13", 10, lane3 + 5, 0, -1, 0, -1, 2, 5, 1},
        {"10: lane 4 1 -> 4 over a 6", 10, lane4 + 7, 1, lane5 + 7, 6, -1, 5, 7, 4},
        {"10: lane 4 1 kept over a 5", 10, lane4 + 7, 1, lane5 + 7, 5, -1, 5, 7, 1},
        {"12: lane 1 2 -> 1 << 5", 12, lane1, 2, -1, 0, -1, 1, 0, 32},
        {"12: lane 1 7 -> 8", 12, lane1, 7, -1, 0, -1, 1, 0, 8},
        {"12: lane 1 4 -> 1 << 7", 12, lane1 + 63, 4, -1, 0, -1, 1, 63, -128},
        {"12: lane 1 -1 -> 1 << 2", 12, lane1 + 9, -1, -1, 0, -1, 1, 9, 4},
        {"13: lane 3 2 -> 1 << 3", 13, lane3, 2, -1, 0, -1, 2, 0, 8},
        {"13: lane 3 7 -> 8", 13, lane3 + 63, 7, -1, 0, -1, 2, 63, 8},
        {"13: lane 3 6 -> 1 << 7", 13, lane3 + 1, 6, -1, 0, -1, 2, 1, -128},
        {"13: byte 27 cleared", 13, 27, 5, -1, 0, 13, 0, 0, 0},
        {"14: Sync up by one", 14, 3, 4, -1, 0, 3, 0, 0, kSync[5]},
        {"14: byte 19 3 -> 6", 14, 19, 3, -1, 0, 10, 0, 0, 6},
        {"14: byte 19 4 -> 3", 14, 19, 4, -1, 0, 10, 0, 0, 3},
        {"14: byte 19 5 -> 4", 14, 19, 5, -1, 0, 10, 0, 0, 4},
        {"14: byte 19 6 -> 5", 14, 19, 6, -1, 0, 10, 0, 0, 5},
        {"14: byte 19 7 kept", 14, 19, 7, -1, 0, 10, 0, 0, 7},
        {"15: byte 5 0 -> 0", 15, 5, 0, -1, 0, 4, 0, 0, 0},
        {"15: byte 5 0 -> byte 28 0", 15, 5, 0, -1, 0, 14, 0, 0, 0},
        {"15: byte 5 7 -> 3", 15, 5, 7, -1, 0, 4, 0, 0, 3},
        {"15: byte 5 7 -> byte 28 0", 15, 5, 7, -1, 0, 14, 0, 0, 0},
        {"15: byte 5 3 -> byte 28 1", 15, 5, 3, -1, 0, 14, 0, 0, 1},
        {"15: byte 27 switches byte 12 on", 15, 27, 5, -1, 0, 12, 0, 0, 1},
        {"15: byte 27 -> Polyphonic key sel.", 15, 27, 5, -1, 0, 13, 0, 0, 5},
        {"15: byte 26 has no place", 15, 26, 5, -1, 0, 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Four programs are enough because the changed one is number 3. Program 0 is left alone,
        // as it also supplies the values kept per bank.
        Bytes bank = RawBank(c.version, 4);
        // Skips the 8 bytes of "tffp" and its int32, the bank head and three records: 8 + 324 + 3
        // * 585 = 2087.
        const size_t program3 = 8 + kRawBankHead + 3 * kRawRecord;
        bank[program3 + static_cast<size_t>(c.rawAt)] = static_cast<uint8_t>(c.raw);
        if (c.otherAt >= 0) bank[program3 + static_cast<size_t>(c.otherAt)] = static_cast<uint8_t>(c.other);
        Load(bank);
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(c.finalByte >= 0 ? Program(3, c.finalByte) : Step(3, c.lane, c.step), c.expected);
    }
}

// Version 8 has no separate bank head: bank values, chains, names and lanes are spread over 64
// records of 576 bytes, and the conversion must gather them from there.
TEST_F(ChunkUpgradeBankTest, Version8BankLoadsFromItsRecords) {
    // At the offset of a bank file; the converted bank is read from offset 8.
    Load(V8Bank(), 160);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(a.loadedBankVersion, 8);
    // Bytes 17, 18 and 20 of version 8 became 10, 11 and 12; 11 lost one in the step of 11.
    ExpectBankBytes(a, {{1, 5},   {2, 3},   {3, 0},   {4, 1},
                        {5, 2},   {6, 1},   {7, 120}, {8, 1},
                        {9, 5},   {10, 10}, {11, 4},  {12, kQuantize[3]},
                        {13, -1}, {14, 0},  {16, 0},  {17, 0},
                        {18, 0},  {19, 0},  {21, 1},  {26, kQuantize[6]},
                        {31, 0},  {32, 127}});
    for (int k = 0; k < kChainCount; ++k) {
        const ChainRecord& chain = a.chains[k];
        // Values less one when not negative, then the first dropped on the way to version 19.
        EXPECT_EQ(chain.sendPatchNum, -1);
        // Stored 5, less one. The patch number before it is stored as 0 and becomes -1, the value
        // for none.
        EXPECT_EQ(chain.sendBankNum, 4);
        EXPECT_EQ(chain.sendVolume, 1);
        EXPECT_EQ(chain.nextChain, kNone);
        // The stored bytes run from k + 2 to k + 9 and lose one each. The 77 in front of them
        // belongs to no program and must be skipped, or the whole row would shift by one.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(chain.programs[i], k + 1 + i);
    }
    for (const int p : {0, 7, 63, 100}) {
        SCOPED_TRACE(testing::Message() << "program " << p);
        // A version 8 bank holds 64 programs, so program 100 has to be a copy of program 0.
        const int source = p < 64 ? p : 0;
        // The name ends at its stored length: "Eight 7" has length 7, and the 'Z' bytes that
        // follow in the field must not be read.
        EXPECT_EQ(Name(p), "Eight " + std::to_string(source));
        EXPECT_EQ(Program(p, 1), 16);
        EXPECT_EQ(Program(p, 2), 50 + source);
        // Stored 5 becomes 6 in the step of 14, and kSync[6] is 8.
        EXPECT_EQ(Program(p, 3), kSync[6]);
        EXPECT_EQ(Program(p, 4), 2);
        EXPECT_EQ(Program(p, 5), 5);
        EXPECT_EQ(Program(p, 6), 62);
        EXPECT_EQ(Program(p, 16), 0);
        for (int s = 0; s < kStepCount; ++s) {
            EXPECT_EQ(Step(p, 0, s), 1 + s % 8);
            EXPECT_EQ(Step(p, 3, s), 21 + s % 8);
            // Raw lane 4 after the change of places. It is the last lane of a version 8 record,
            // since 256 + 5 * 64 = 576 is already the record's end, so the sixth lane has no
            // source.
            EXPECT_EQ(Step(p, 5, s), 41 + s % 8);
            EXPECT_EQ(Step(p, 4, s), 0); // the empty sixth lane, as gate lane
        }
    }
    // A negative name length keeps the whole field as a name of 47 characters.
    EXPECT_EQ(Name(5), std::string(47, 'N'));
}

// The first chunked version: values are found by tag, programs are not filled up to 128, and the
// lanes still have their old order.
TEST_F(ChunkUpgradeBankTest, Version16BankLoads) {
    Load(V16Bank(20));
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(a.loadedBankVersion, 16);
    // Byte 7 again is eight less than the number of programs, 20 - 8 = 12. The stored -5 in byte
    // 11 ends as -1.
    ExpectBankBytes(a, {{1, -1},  {2, 2},  {3, 0},  {4, 1},   {5, 2},   {6, 1},
                        {7, 12},  {8, 1},  {9, 3},  {10, 12}, {11, -1}, {12, kQuantize[7]},
                        {13, -1}, {14, 2}, {15, 1}, {16, 2},  {17, 1},  {18, 2},
                        {19, 0},  {20, 0}});
    // The version 16 "fpgp" ends after 28 bytes. Bytes 21 to 26 and 30 come from it, while bytes
    // such as 34 to 38, whose sources would lie past its end, take defaults.
    ExpectBankBytes(a, {{21, 3},
                        {22, 12},
                        {23, 90},
                        {26, kQuantize[8]},
                        {30, 2},
                        {34, 1},
                        {35, 1},
                        {36, 1},
                        {38, 2},
                        {43, 1},
                        {44, 0}});
    for (int k = 0; k < kChainCount; ++k) {
        EXPECT_EQ(a.chains[k].sendPatchNum, 30 + k);
        EXPECT_EQ(a.chains[k].sendBankNum, 40 + k);
        EXPECT_EQ(a.chains[k].sendVolume, 3);
        // A version 16 "chnp" has four bytes and no next chain, so the value must be kNone.
        EXPECT_EQ(a.chains[k].nextChain, kNone);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(a.chains[k].programs[i], k + i);
    }
    for (const int p : {0, 19}) {
        SCOPED_TRACE(testing::Message() << "program " << p);
        EXPECT_EQ(Name(p), "Sixteen " + std::to_string(p));
        // Old byte j (value j + 30) lands at the offset of parameter 39 + j.
        const std::pair<int, int> places[] = {{1, 1},   {5, 4},   {10, 5},  {11, 6},  {12, 7},
                                              {16, 8},  {18, 9},  {19, 10}, {20, 11}, {28, 14},
                                              {29, 15}, {30, 16}, {31, 17}, {32, 18}, {33, 19}};
        // For example old byte 28 holds 58 and must be found at byte 14. Since the values differ
        // from one another, a wrong offset can't pass by chance.
        for (const auto& [j, at] : places) EXPECT_EQ(Program(p, at), j + 30) << "old byte " << j;
        EXPECT_EQ(Program(p, 2), 32 + p);
        EXPECT_EQ(Program(p, 3), kSync[9]);
        EXPECT_EQ(Program(p, 12), 1); // set with byte 27
        EXPECT_EQ(Program(p, 13), 5);
        // Indexed by the lane after the load, giving the old lane it came from. Lane 2 of program
        // 19 therefore has 10 * 3 + 19 + 9 = 58 at step 9.
        const int oldLane[kLaneCount] = {0, 1, 3, 2, 5, 4};
        for (int lane = 0; lane < kLaneCount; ++lane)
            EXPECT_EQ(Step(p, lane, 9), 10 * oldLane[lane] + p + 9) << "lane " << lane;
    }
}

// Adds what version 17 brought to the records, a next chain, chain names and a longer "fpgp", and
// checks that lanes are matched by tag and not by position.
TEST_F(ChunkUpgradeBankTest, Version17BankLoads) {
    const Bytes fixp = {17, 3, 4, 0, 0, 4, 2, 0, 0, 5, 8, 2, 4, 0, 1, 0, 1, 0, 1, 1};
    Bytes fpgp(41, 0);
    fpgp[0] = 17;
    fpgp[35] = 0; // "Flt: PBend msg" 0 instead of its default 1
    fpgp[36] = 1;
    fpgp[39] = 3; // limited to 2
    fpgp[40] = 1;
    std::vector<FixturePart> parts = {{"fixp", 20, fixp}, {"fpgp", 41, fpgp}};
    for (int k = 0; k < kChainCount; ++k) {
        const auto b = static_cast<uint8_t>(k);
        parts.push_back({"chnp", 5, {b, uint8_t(50 + b), uint8_t(60 + b), 4, 18}});
        // Filled counts upwards from its start value, so the eighth program of chain k is 107 + k.
        parts.push_back({"chns", 8, Filled(8, uint8_t(100 + b))});
        parts.push_back({"chnn", 48, TextBytes("Seventeen " + std::to_string(k), 48)});
    }
    // Program 0 lists its lanes in another order, with a chunk of another kind and a long lane.
    std::vector<FixturePart> lanes;
    // Lanes are written from 5 down to 0, with an unknown chunk after "stp3". "stp1" is 16 bytes
    // too long, and the surplus must not run into the next lane.
    for (int l = 5; l >= 0; --l) {
        lanes.push_back(
            {"stp" + std::to_string(l), l == 1 ? 80u : 64u, Filled(l == 1 ? 80 : 64, uint8_t(10 * l))});
        if (l == 3) lanes.push_back({"xtra", 10, Filled(10, 99)});
    }
    std::vector<Bytes> progs = {OldProg(V16Params(17, 0), "Seventeen 0", 0, lanes)};
    for (int m = 1; m < 24; ++m)
        progs.push_back(OldProg(V16Params(17, m), "Seventeen " + std::to_string(m), static_cast<uint8_t>(m)));
    Load(ChunkedBank(parts, progs));
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(a.loadedBankVersion, 17);
    ExpectBankBytes(a, {{1, 3},
                        {2, 4},
                        {5, 5},
                        {6, 1},
                        {7, 16},
                        {9, 4},
                        {10, 8},
                        {11, 2},
                        {12, kQuantize[4]},
                        {13, -1},
                        {14, 1},
                        {16, 1},
                        {18, 1},
                        {19, 1}});
    ExpectBankBytes(a, {{34, 0}, {35, 1}, {38, 2}, {39, 1}, {40, 0}});
    for (int k = 0; k < kChainCount; ++k) {
        EXPECT_EQ(a.chains[k].sendPatchNum, 50 + k);
        EXPECT_EQ(a.chains[k].sendBankNum, 60 + k);
        EXPECT_EQ(a.chains[k].sendVolume, 4);
        EXPECT_EQ(a.chains[k].nextChain, 18);
        EXPECT_EQ(a.chains[k].programs[7], 107 + k);
        EXPECT_STREQ(a.chains[k].name, ("Seventeen " + std::to_string(k)).c_str());
    }
    EXPECT_EQ(Name(23), "Seventeen 23");
    EXPECT_EQ(Program(23, 2), 32 + 23);
    EXPECT_EQ(Program(23, 19), 33 + 30);
    const int oldLane[kLaneCount] = {0, 1, 3, 2, 5, 4};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        // Step 63 is the last one a lane holds. In the long lane 1 it must be 10 + 63 = 73, with
        // the bytes after it dropped.
        EXPECT_EQ(Step(0, lane, 63), 10 * oldLane[lane] + 63) << "lane " << lane;
        EXPECT_EQ(Step(23, lane, 0), 10 * oldLane[lane] + 23) << "lane " << lane;
    }
}

// The mode matters here because program bytes of version 19 are placed by the definitions of the
// mode the bank itself names, not by the one the instance happens to be in.
TEST_F(ChunkUpgradeBankTest, Version19BankLoadsInItsNewOperationMode) {
    Load(V19Bank(16));
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(a.loadedBankVersion, 19);
    // ARP State above 2 moved up; mode 2 of version 19 is the drum sequencer, 3 now.
    ExpectBankBytes(a, {{1, 2},
                        {2, 5},
                        {3, 1},
                        {4, 3},
                        {5, 5},
                        {6, 3},
                        {7, 8},
                        {8, 3},
                        {9, 4},
                        {10, 6},
                        {11, 1},
                        {12, kQuantize[8]},
                        {13, -1},
                        {16, 2},
                        {18, 1},
                        {20, 2}});
    ExpectBankBytes(a, {{21, 1}, {46, 4}, {47, 70}, {48, 50}, {49, 1}, {56, 2}, {57, 3}, {31, 0}});
    EXPECT_EQ(a.opMode, 3);
    EXPECT_STREQ(a.chains[4].name, "Nineteen 4");
    // In version 19 the volume is the third byte of "chnp", 4 + 2 = 6 for chain 4; in versions 16
    // and 17 it is the fourth.
    EXPECT_EQ(a.chains[4].sendVolume, 6);
    // Variation 2 of chain 4 is filled from 10 * 2 + 4 = 24, which tells it apart from the other
    // variations and from the chain's own programs.
    EXPECT_EQ(a.chains[4].variations[2].programs[0], 24);
    for (const int p : {0, 15}) {
        SCOPED_TRACE(testing::Message() << "program " << p);
        EXPECT_EQ(Name(p), "Nineteen " + std::to_string(p));
        EXPECT_EQ(Program(p, 0), 22);
        EXPECT_EQ(Program(p, 1), 16);
        EXPECT_EQ(Program(p, 2), 50 + p);
        EXPECT_EQ(Program(p, 3), kSync[9]);
        EXPECT_EQ(Program(p, 12), 0);
        // Drum lane 1's notes, trigger chance and "Dynamics On", and drum lane 2's first note.
        for (int n = 0; n < 5; ++n) EXPECT_EQ(Program(p, 31 + n), 36 + n);
        EXPECT_EQ(Program(p, 36), 80);
        EXPECT_EQ(Program(p, 39), 0);
        EXPECT_EQ(Program(p, 41), 45);
        // Version 19 lanes keep their places, unlike those of version 17 and before.
        for (int lane = 0; lane < kLaneCount; ++lane) EXPECT_EQ(Step(p, lane, 1), 10 * lane + 1);
    }
}

// Calls Convert_Bank directly. It returns the version found, or 0, and moves the offset to where
// reading must go on: past "tffp" for a bank it leaves as it is, and to 8 for a bank it has
// rewritten.
TEST_F(ChunkUpgradeBankTest, VersionDetection) {
    struct Case {
        const char* name;
        Bytes bank;
        int32_t offset;
        int version;
        int32_t offsetAfter;
        bool converted;
    };
    Bytes noVersion = RawBank(12, 1);
    noVersion[8] = 0; // the version is then that of program 0
    Bytes noVersionAtAll = noVersion;
    // Puts 5 where program 0 has its version, which is none of the raw versions 9 to 15, so the
    // fallback finds nothing either.
    noVersionAtAll[8 + kRawBankHead] = 5;
    auto v18 = V16Parts();
    v18[0].body[0] = 18;
    // The unknown chunk is filled with 12, itself a raw version number, and must still give 0.
    const Case cases[] = {
        {"current bank", HandBank(BankParts(22), 8), 0, 22, 0, false},
        {"version 21 bank", HandBank(BankParts(21), 8), 40, 21, 40, false},
        {"version 20 bank after tffp", OldBank(HandBank(BankParts(20), 8)), 0, 20, 8, false},
        {"version 18", ChunkedBank(v18, {}), 0, 18, 8, false},
        {"version 16 without tffp", Container("bbnk", Flatten(V16Parts())), 0, 16, 8, true},
        {"version 8 at an offset", V8Bank(), 160, 8, 8, true},
        {"raw bank without version byte", noVersion, 0, 12, 8, true},
        {"raw bank without any version", noVersionAtAll, 0, 0, 0, false},
        {"unknown", Container("junk", Bytes(600, 12)), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(TransferBuffer, c.bank, c.offset);
        // A copy of the full capacity, not just of the bank, so that a write anywhere in the
        // buffer counts as a change.
        const Bytes before(TransferBuffer.data, TransferBuffer.data + kChunkCapacity);
        int32_t offset = c.offset;
        EXPECT_EQ(Convert_Bank(a, TransferBuffer, offset), c.version);
        EXPECT_EQ(offset, c.offsetAfter);
        const bool same = std::equal(before.begin(), before.end(), TransferBuffer.data);
        EXPECT_EQ(same, !c.converted);
        if (c.converted) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(TransferBuffer.data + 8), 4), "bbnk");
        }
    }
}

// Conversion may fail later in a load, so it must not switch the instance: the converted bank is
// in mode 3, yet a.opMode keeps its 2.
TEST_F(ChunkUpgradeBankTest, TheInstanceKeepsItsModeWhileVersion19IsConverted) {
    a.opMode = 2;
    Place(TransferBuffer, V19Bank(2));
    int32_t offset = 0;
    EXPECT_EQ(Convert_Bank(a, TransferBuffer, offset), 19);
    EXPECT_EQ(a.opMode, 2);
    // Its programs were still placed by the drum sequencer's definitions: drum lane 1's notes.
    const uint8_t tag[] = {'p', 'r', 'o', 'g'};
    const uint8_t* const begin = TransferBuffer.data;
    const uint8_t* const end = begin + TransferBuffer.size;
    const uint8_t* const prog = std::search(begin, end, tag, tag + 4);
    ASSERT_NE(prog, end);
    // Skips the 8-byte header of "prog" and the 8-byte header of the parameter chunk inside it.
    const uint8_t* const params = prog + 16;
    for (int n = 0; n < 5; ++n) EXPECT_EQ(params[31 + n], 36 + n);
}

// The message depends on how far the load gets: a bank that is not converted lacks the "bnkp"
// chunk the reader looks for, while a fault inside a program is reported with that program's
// number.
TEST_F(ChunkUpgradeBankTest, OldBanksThatDoNotFollowTheirFormAreRefused) {
    const std::string bank = "error loading bank:\nBank_SetChunk: ";
    struct Case {
        const char* name;
        Bytes bank;
        std::string text;
    };
    auto v18 = V16Parts();
    v18[0].body[0] = 18;
    auto noFpgp = V16Parts();
    noFpgp.erase(noFpgp.begin() + 1);
    auto fpgpFirst = V16Parts();
    std::swap(fpgpFirst[0], fpgpFirst[1]);
    fpgpFirst[0].body[0] = 16;
    Bytes noName = V16Bank(1);
    // Adds up the chunks in front of the name: "tffp", the "bbnk" header, "fixp" 8 + 20, "fpgp" 8
    // + 28, 16 chains of 12 + 16, two headers and 35 parameter bytes, 579 in all. A change to
    // V16Parts or V16Params moves this position.
    noName[8 + 8 + 28 + 36 + 16 * 28 + 8 + 8 + 35] = 'x'; // the "pgnm" of program 0
    // Leaves out old lane 3. As lanes 2 and 3 change places, the reader misses it under its new
    // tag, hence "stp2" in the expected text.
    std::vector<FixturePart> noStp3;
    for (int l = 0; l < 6; ++l)
        if (l != 3) noStp3.push_back({"stp" + std::to_string(l), 64, Filled(64, 1)});
    auto v17 = V16Parts();
    v17[0].body[0] = 17;
    const Case cases[] = {
        {"version 18", ChunkedBank(v18, {OldProg(V16Params(18, 0), "x")}), bank + "bnkp chunk not found"},
        {"no fpgp", ChunkedBank(noFpgp, {}), bank + "bnkp chunk not found"},
        {"fpgp before fixp", ChunkedBank(fpgpFirst, {}), bank + "bnkp chunk not found"},
        {"a program without its name", noName, "error:\nProgram_SetChunk: pgnm, aProgram = 0"},
        {"a lane missing", ChunkedBank(v17, {OldProg(V16Params(17, 0), "x", 0, noStp3)}),
         "error:\nProgram_SetChunk: stp2, aProgram =0"},
        {"raw bank without any version",
         [] {
             Bytes b = RawBank(12, 1);
             b[8] = 0;
             b[8 + kRawBankHead] = 0;
             return b;
         }(),
         bank + "Convert_Bank returned 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bank);
        EXPECT_EQ(result.c_str(), c.text);
    }
}

TEST_F(ChunkUpgradeBankTest, ConvertersStayInsideTheirRecordsAndTheBuffer) {
    // A "fixp" of three bytes: the bytes the step of 17 sets lie beyond it and are not written,
    // so "fpgp" after it is still found; the missing bank bytes take their defaults.
    auto parts = V16Parts();
    parts[0] = {"fixp", 3, {17, 4, 6}};
    // The bank now claims version 17, so its chains get the five-byte "chnp" of that version.
    for (auto& part : parts)
        if (part.tag == "chnp") part = {"chnp", 5, {1, 2, 3, 4, 5}};
    Load(ChunkedBank(parts, {OldProg(V16Params(17, 0), "Short")}));
    ASSERT_TRUE(result.Empty()) << result.c_str();
    // Only bytes 1 and 2 have a source in the short "fixp", the stored 4 and 6.
    ExpectBankBytes(a,
                    {{1, 4}, {2, 6}, {3, 0}, {5, 1}, {6, 1}, {9, 3}, {10, 8}, {11, -1}, {12, kQuantize[6]}});
    EXPECT_EQ(Name(0), "Short");

    // Far more small programs than a bank holds: 128 are converted and read.
    SetUp();
    // The smallest program that still has its chunks: one parameter byte, an empty name and six
    // empty lanes. Its converted form is larger, so converting all 1100 without a limit would grow
    // the bank far beyond what it can hold.
    const Bytes tiny = Container("prog", Flatten({{"prgp", 1, {16}},
                                                  {"pgnm", 0, {}},
                                                  {"stp0", 0, {}},
                                                  {"stp1", 0, {}},
                                                  {"stp2", 0, {}},
                                                  {"stp3", 0, {}},
                                                  {"stp4", 0, {}},
                                                  {"stp5", 0, {}}}));
    Load(ChunkedBank(V16Parts(), std::vector<Bytes>(1100, tiny)));
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(Bank(kBankNumPrograms), 120);
    // The converted bank holds those 128 and no more.
    const ChunkView view = TransferBuffer.View();
    // Position of the first program in the converted bank: the offset 8, the "bbnk" header, a
    // "bnkp" of 8 + 62 and 16 chains of 12 + 16 bytes, 534 in all.
    int64_t pos = 8 + 8 + 8 + 62 + 16 * (12 + 16);
    int programs = 0;
    for (; view.TagAt(pos).Is("prog"); pos += 8 + view.TagAt(pos).length) ++programs;
    EXPECT_EQ(programs, 128);
    // Ending exactly at the buffer's size shows that no part of a 129th program was left behind.
    EXPECT_EQ(pos, TransferBuffer.size);
}
