// Single programs of the older versions, hand-made in the layout of their version, load through
// the program reader.

#include "formats/ChunkUpgrade.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "tests/formats/ChunkUpgradeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ChunkUpgradeProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitInstanceModels();
        TransferBuffer.Reset();
    }

    void SetMode(int mode) {
        a.opMode = static_cast<int8_t>(mode);
        a.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
    }

    int32_t Read(const Bytes& chunk, int32_t offset = 0) {
        Place(TransferBuffer, chunk, offset);
        result.Clear();
        return Program_SetChunk(a, TransferBuffer, kProgram, offset, 0, result);
    }

    int8_t Byte(int byte) const { return a.programs[kProgram].bytes[byte]; }
    int8_t Step(int lane, int step) const { return a.lanes[kProgram].lane[lane][step]; }

    static constexpr int kProgram = 4;
    InstanceModel& a = *GetInstance(1);
    ResultText result;
};

} // namespace

TEST_F(ChunkUpgradeProgramTest, AnOldProgramBecomesTheOnlyChunkOfTheBuffer) {
    // Other bytes before and after the old chunk are gone; the program is read from offset 0.
    const Bytes old = OldProg(V16Params(16, 3), "Single", 2);
    Bytes bytes(200, 0xAB);
    bytes = Concat({bytes, old, Bytes(100, 0xCD)});
    Place(TransferBuffer, bytes);
    const int32_t next = Program_SetChunk(a, TransferBuffer, kProgram, 200, 0, result);
    ASSERT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(TransferBuffer.data), 4), "prog");
    EXPECT_EQ(next, 8 + (8 + 83) + (8 + 48) + 6 * 72);
    EXPECT_TRUE(std::all_of(TransferBuffer.data + next, TransferBuffer.data + kChunkCapacity,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_STREQ(a.programNames[kProgram], "Single");
    EXPECT_EQ(Byte(0), 22);
    EXPECT_EQ(Byte(1), 31);
    EXPECT_EQ(Byte(2), 35);
    EXPECT_EQ(Byte(3), 3); // Sync 9 of the old list
    EXPECT_EQ(Step(2, 0), 32);
    EXPECT_EQ(Step(3, 0), 22);
}

TEST_F(ChunkUpgradeProgramTest, ChunkedProgramsArePlacedByTheInstanceMode) {
    struct Case {
        const char* name;
        int mode;
        Bytes params; // the old "prgp"
        std::vector<std::pair<int, int>> expected;
    };
    const Bytes v17 = V16Params(17, 0);
    const Bytes v19Guitar = OldParams(19, 109, [](int j) {
        if (j == 3) return 20;  // not in the old Sync list
        if (j == 47) return 3;  // Gtr chord voicing
        if (j == 48) return 60; // Palm mute: note, kept per bank in this mode
        if (j == 52) return 1;  // OneString poly
        if (j == 54) return -2; // Strumming speed
        return 0;
    });
    const Bytes v19Short = OldParams(19, 27, [](int j) { return j == 26 ? 1 : 0; });
    const Case cases[] = {
        // Version 17 lacks the bytes from 35 on: they take the defaults of the instance's mode.
        {"17 in mode 1", 1, v17, {{1, 31}, {3, 3}, {12, 1}, {13, 5}, {23, 0}, {31, 0}, {36, 0}}},
        {"17 in mode 2: fixed input keys, raised by one",
         2,
         v17,
         {{1, 31}, {23, 50}, {24, 52}, {25, 54}, {26, 57}, {27, 59}}},
        {"17 in mode 3: drum notes and lane values",
         3,
         v17,
         {{1, 31}, {31, 42}, {32, 41}, {36, 100}, {39, 1}, {41, 44}}},
        {"17 in mode 4: guitar values", 4, v17, {{1, 31}, {23, 1}, {28, 0}, {30, 2}}},
        {"19 in mode 4", 4, v19Guitar, {{3, 5}, {23, 3}, {24, 0}, {28, -2}, {34, 1}}},
        {"19 with 27 bytes: byte 26 has no place", 1, v19Short, {{12, 0}, {13, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetMode(c.mode);
        Read(OldProg(c.params, "Placed"));
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(Byte(0), 22);
        for (const auto& [byte, value] : c.expected) EXPECT_EQ(Byte(byte), value) << "byte " << byte;
    }
}

TEST_F(ChunkUpgradeProgramTest, VersionsWithoutAStepAreReadInPlace) {
    for (const int version : {18, 20}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        SetUp();
        const Bytes chunk = Container("prog", Flatten(ProgramParts(static_cast<uint8_t>(version))));
        Place(TransferBuffer, chunk, 50);
        const Bytes before(TransferBuffer.data, TransferBuffer.data + kChunkCapacity);
        const int32_t next = Program_SetChunk(a, TransferBuffer, kProgram, 50, 0, result);
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(next, 50 + kProgramChunkSize);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), TransferBuffer.data));
        EXPECT_EQ(Byte(0), 22);
        EXPECT_STREQ(a.programNames[kProgram], "Hand made");
    }
}

TEST_F(ChunkUpgradeProgramTest, RawProgramsConvertToAProgChunk) {
    struct Case {
        const char* name;
        Bytes record;
        const char* programName;
        int8_t gate;
        int lane, step;
        int8_t laneValue;
    };
    Bytes v12 = RawProgram(12, 7);
    v12[89 + 64] = 2; // lane 1 step 0: 1 << 5
    v12[89 + 65] = 7; // lane 1 step 1: 8
    const Bytes v8Bank = V8Bank();
    const Bytes v8(v8Bank.begin() + 3 * kV8Record, v8Bank.begin() + 4 * kV8Record);
    const Case cases[] = {
        {"version 12", v12, "Raw program 7", 47, 1, 0, 32},
        {"version 12, second step", v12, "Raw program 7", 47, 1, 1, 8},
        {"version 8", v8, "Eight 3", 53, 0, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Place(TransferBuffer, c.record, 30);
        if (c.record[0] == 0) TransferBuffer.data[30] = 8; // a version 8 record holds it only in a bank
        int32_t offset = 30;
        Convert_Program(a, TransferBuffer, offset);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(Read(Bytes(TransferBuffer.data, TransferBuffer.data + TransferBuffer.size)),
                  TransferBuffer.size);
        ASSERT_TRUE(result.Empty()) << result.c_str();
        EXPECT_STREQ(a.programNames[kProgram], c.programName);
        EXPECT_EQ(Byte(1), 16);
        EXPECT_EQ(Byte(2), c.gate);
        EXPECT_EQ(Step(c.lane, c.step), c.laneValue);
    }
}
