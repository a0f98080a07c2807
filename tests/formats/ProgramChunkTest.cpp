/*
 * Tests writing a program into a chunk and reading it back, plain ("prog") and compressed
 * ("prgc"). Writing tests fill a program of the model, call Program_GetChunk and look at the
 * transfer buffer. Reading tests build chunks by hand from a list of parts, damage or change a
 * part, place the result in the buffer and call Program_SetChunk. They then check the error text,
 * the returned position and what has reached the model, including the lifting of older parameter
 * versions.
 */
#include "formats/ProgramChunk.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "model/GlobalState.h"
#include "tests/formats/ChunkFixture.h"
#include "tests/formats/RecordingEditor.h"

#include <gtest/gtest.h>

namespace {

// Fills program p of the instance with recognisable bytes.
void FillProgram(InstanceModel& inst, int p, uint8_t seed) {
    // The sum is cut to 8 bits: seed 40 at index 90 gives 310, stored as 54.
    for (int i = 0; i < kProgramSize; ++i) inst.programs[p].bytes[i] = static_cast<int8_t>(seed + 3 * i);
    // Byte 0 is the version of the parameters. With 22 a read takes the other bytes as they are;
    // the pattern's own value there could set off a conversion.
    inst.programs[p].bytes[0] = 22;
    std::snprintf(inst.programNames[p], kNameSize, "Program %u", seed);
    // The values repeat after four lanes because 4 * 64 is 256, so lane 4 gets the same bytes as
    // lane 0.
    for (int l = 0; l < kLaneCount; ++l)
        for (int s = 0; s < kStepCount; ++s)
            inst.lanes[p].lane[l][s] = static_cast<int8_t>(seed + l * 64 + s);
}

class ProgramChunkTest : public ::testing::Test {
  protected:
    // The transfer buffer is shared by all tests and chunks are added behind its current size, so
    // it has to start empty.
    void SetUp() override {
        InitInstanceModels();
        TransferBuffer.Reset();
    }
    // The last test relies on this instance not being the current one.
    InstanceModel& a = *GetInstance(1);
    InstanceModel& b = *GetInstance(2);
    ResultText result;
};

} // namespace

TEST_F(ProgramChunkTest, PlainChunkHasTheDocumentedLayout) {
    FillProgram(a, 3, 40);
    // An older version number is put in to show that writing a chunk raises it to 22 in the model
    // as well, not only in the buffer.
    a.programs[3].bytes[0] = 20;
    Program_GetChunk(a, TransferBuffer, 3, false);
    // 8 for the outer head, 99 for "prgp", 56 for "pgnm" and 6 * 72 for the lanes, each part
    // counted with its own head of 8 bytes.
    ASSERT_EQ(TransferBuffer.size, 595);
    EXPECT_EQ(a.programs[3].bytes[0], 22);

    // The expected bytes are taken from the model after the call, when its version byte is already
    // 22.
    Bytes expected =
        Container("prog", Flatten([&] {
                      std::vector<FixturePart> parts;
                      auto bytes = [](const void* p, size_t n) {
                          return Bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
                      };
                      parts.push_back({"prgp", 91, bytes(a.programs[3].bytes, 91)});
                      parts.push_back({"pgnm", 48, bytes(a.programNames[3], 48)});
                      for (int l = 0; l < 6; ++l)
                          parts.push_back({"stp" + std::to_string(l), 64, bytes(a.lanes[3].lane[l], 64)});
                      return parts;
                  }()));
    EXPECT_EQ(Bytes(TransferBuffer.data, TransferBuffer.data + 595), expected);
    // Fixed places of the layout.
    EXPECT_EQ(0, std::memcmp(TransferBuffer.data + 107, "pgnm", 4));
    // The name starts at 107, its 56 bytes end at 163, and five lanes of 72 bytes lead to 523.
    EXPECT_EQ(0, std::memcmp(TransferBuffer.data + 523, "stp5", 4));
    EXPECT_EQ(TransferBuffer.data[4], 0x4B); // 587
    EXPECT_EQ(TransferBuffer.data[5], 0x02);
}

TEST_F(ProgramChunkTest, CompressedChunkHoldsThePlainBodyCompressed) {
    FillProgram(a, 0, 7);
    Program_GetChunk(a, TransferBuffer, 0, false);
    const Bytes plainBody(TransferBuffer.data + 8, TransferBuffer.data + 595);
    TransferBuffer.Reset();
    Program_GetChunk(a, TransferBuffer, 0, true);

    EXPECT_EQ(0, std::memcmp(TransferBuffer.data, "prgc", 4));
    const ChunkTag head = TransferBuffer.View().TagAt(0);
    // The length in a head leaves out the head's own 8 bytes.
    EXPECT_EQ(head.length + 8, static_cast<uint32_t>(TransferBuffer.size));
    // The area is larger than the plain body of 587 bytes, so surplus output would be noticed.
    Bytes decoded(800);
    const int n =
        Lzss_Decompress(TransferBuffer.data + 8, static_cast<int>(head.length), decoded.data(), 800);
    decoded.resize(static_cast<size_t>(n));
    EXPECT_EQ(decoded, plainBody);
}

TEST_F(ProgramChunkTest, SurvivesGetSetGetInEveryOperationMode) {
    for (int mode = 1; mode <= 4; ++mode) {
        for (const bool compress : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (compress ? " compressed" : " plain"));
            a.bank.bytes[kBankOperationMode] = b.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
            a.opMode = b.opMode = static_cast<int8_t>(mode);
            FillProgram(a, 5, static_cast<uint8_t>(mode * 11));
            TransferBuffer.Reset();
            TransferBuffer.size = 60; // as behind a preset file header
            Program_GetChunk(a, TransferBuffer, 5, compress);
            const Bytes first(TransferBuffer.data + 60, TransferBuffer.data + TransferBuffer.size);

            result.Clear();
            // The chunk comes from program 5 and is read into program 9, so the target is decided
            // by the argument. The position returned is the one just behind the chunk.
            EXPECT_EQ(Program_SetChunk(b, TransferBuffer, 9, 60, 0, result), TransferBuffer.size);
            EXPECT_TRUE(result.Empty()) << result.c_str();
            TransferBuffer.Reset();
            Program_GetChunk(b, TransferBuffer, 9, compress);
            // The second chunk starts at 0 instead of 60; equal bytes show that nothing in it
            // depends on its place in the buffer.
            EXPECT_EQ(Bytes(TransferBuffer.data, TransferBuffer.data + TransferBuffer.size), first);
        }
    }
}

TEST_F(ProgramChunkTest, EveryErrorTextNamesTheMissingChunk) {
    struct Case {
        const char* name;
        Bytes chunk;
        const char* text;
    };
    // Renames one part and leaves its body alone. Index 0 is "prgp", 1 is "pgnm", and lane l is at
    // l + 2, so index 5 is "stp3".
    auto with = [](int index, const char* tag) {
        auto parts = ProgramParts();
        parts[static_cast<size_t>(index)].tag = tag;
        return Container("prog", Flatten(parts));
    };
    // The part is renamed before compression, so the fault only shows once the body has been
    // decoded.
    auto packedWith = [](int index, const char* tag) {
        auto parts = ProgramParts();
        parts[static_cast<size_t>(index)].tag = tag;
        return Container("prgc", Compressed(Flatten(parts)));
    };
    // The texts are compared to the letter: those for lanes have no space after the equals sign,
    // the others do. Parts are looked for in order, so the first missing one is named.
    const Case cases[] = {
        {"wrong chunk tag", Container("prgm", Flatten(ProgramParts())),
         "error:\nProgram_SetChunk: prog, aProgram = 5"},
        {"nothing there", {}, "error:\nProgram_SetChunk: prog, aProgram = 5"},
        {"no prgp", with(0, "prgq"), "error:\nProgram_SetChunk: prgp, aProgram = 5"},
        {"no pgnm", with(1, "name"), "error:\nProgram_SetChunk: pgnm, aProgram = 5"},
        {"no stp3", with(5, "stp4"), "error:\nProgram_SetChunk: stp3, aProgram =5"},
        {"compressed, no pgnm", packedWith(1, "pgnn"), "error:\nProgram_SetChunk: pgnm, aProgram = 5"},
        {"compressed, no stp5", packedWith(7, "stpx"), "error:\nProgram_SetChunk: stp5, aProgram =5"},
        {"truncated after prgp", Container("prog", Flatten({ProgramParts()[0]}), 587),
         "error:\nProgram_SetChunk: pgnm, aProgram = 5"},
        {"compressed stream cut mid-body",
         [] {
             Bytes packed = Compressed(Flatten(ProgramParts()));
             // The head is made after the cut, so its length matches the shortened stream; only
             // the decoded body is too short. Parameters and name are still complete in it, and
             // the first lane is the one reported.
             packed.resize(packed.size() / 2);
             return Container("prgc", packed);
         }(),
         "error:\nProgram_SetChunk: stp0, aProgram =5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillProgram(a, 5, 1);
        Place(TransferBuffer, c.chunk);
        result.Clear();
        Program_SetChunk(a, TransferBuffer, 5, 0, 0, result);
        EXPECT_STREQ(result.c_str(), c.text);
    }
    // A head that would pass the end of the buffer counts as missing.
    result.Clear();
    // With three bytes left not even the four letters of the tag fit.
    Place(TransferBuffer, Bytes{'p', 'r', 'o'}, kChunkCapacity - 3);
    Program_SetChunk(a, TransferBuffer, 5, kChunkCapacity - 3, 0, result);
    EXPECT_STREQ(result.c_str(), "error:\nProgram_SetChunk: prog, aProgram = 5");
}

TEST_F(ProgramChunkTest, AMissingLaneKeepsWhatWasReadBeforeIt) {
    FillProgram(a, 5, 1);
    // Remembered before the read, to show that the lane stays untouched.
    const int8_t oldLane3 = a.lanes[5].lane[3][0];
    auto parts = ProgramParts();
    parts[5].tag = "stp9";
    Place(TransferBuffer, Container("prog", Flatten(parts)));
    Program_SetChunk(a, TransferBuffer, 5, 0, 0, result);
    EXPECT_STREQ(a.programNames[5], "Hand made");
    // Lanes 0 to 2 lie before the renamed part and are already stored when the read stops. Nothing
    // is rolled back, so the program is left with new and old lanes side by side.
    EXPECT_EQ(a.lanes[5].lane[2][1], 21);
    EXPECT_EQ(a.lanes[5].lane[3][0], oldLane3);
}

TEST_F(ProgramChunkTest, DeclaredLengthsMoveThePositionAsTheLayoutSays) {
    auto parts = ProgramParts();
    // A 60-byte name: 48 bytes are taken, the next chunk is 68 bytes on.
    parts[1] = {"pgnm", 60, TextBytes("Long name", 60)};
    // A lane declaring 100 bytes still moves the position by 72.
    parts[4].length = 100;
    Place(TransferBuffer, Container("prog", Flatten(parts), 1000), 60);
    // The position returned follows the length in the outer head, here 1000, and not the place
    // where the last lane ended.
    EXPECT_EQ(Program_SetChunk(a, TransferBuffer, 7, 60, 0, result), 60 + 8 + 1000);
    EXPECT_TRUE(result.Empty()) << result.c_str();
    EXPECT_STREQ(a.programNames[7], "Long name");
    // The last lane is only found if the steps over the long name and over the lane with the odd
    // length were both right.
    EXPECT_EQ(a.lanes[7].lane[5][0], 50);

    // Names end up NUL-terminated: a full 48-byte name loses its last byte, a shorter one
    // leaves nothing of the old name behind.
    for (const auto& [body, expected] : {std::pair{Bytes(48, 'A'), std::string(47, 'A')},
                                         std::pair{TextBytes("abcd", 4), std::string("abcd")}}) {
        // The old name is longer than "abcd", so leftovers behind the new one would show in the
        // comparison.
        std::snprintf(a.programNames[7], kNameSize, "An older and much longer name");
        parts = ProgramParts();
        parts[1] = {"pgnm", static_cast<uint32_t>(body.size()), body};
        Place(TransferBuffer, Container("prog", Flatten(parts)));
        result.Clear();
        Program_SetChunk(a, TransferBuffer, 7, 0, 0, result);
        EXPECT_EQ(std::string(a.programNames[7]), expected);
    }
}

TEST_F(ProgramChunkTest, HugeDeclaredLengthsStayInsideTheBuffer) {
    struct Case {
        const char* name;
        Bytes chunk;
        bool loads;
    };
    auto badParams = ProgramParts();
    // Added to the position as a signed number, this length would lead to a place before the
    // buffer; the next part has to count as missing instead.
    badParams[0].length = 0x80000000u; // negative as int32
    // A length that is too large in the outer head alone is no error, as the parts are still found
    // inside the buffer. The last case would decode to 1230 references of 16 zeros, 19,680 bytes
    // in all.
    const Case cases[] = {
        {"plain chunk longer than the buffer", Container("prog", Flatten(ProgramParts()), 0xFFFFFFFFu), true},
        {"compressed length beyond the buffer",
         Container("prgc", Compressed(Flatten(ProgramParts())), 0xFFFFFFF0u), true},
        {"prgp length of -2^31", Container("prog", Flatten(badParams)), false},
        // Zero bits decode as back-references into the zero window: far more than the area.
        {"body expanding past its area", Container("prgc", Bytes(2000, 0)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(TransferBuffer, c.chunk, 100);
        result.Clear();
        const int32_t next = Program_SetChunk(a, TransferBuffer, 0, 100, 0, result);
        EXPECT_EQ(result.Empty(), c.loads) << result.c_str();
        EXPECT_LE(next, kChunkCapacity);
        if (c.loads) {
            // Position 100 plus the declared length lies far behind the buffer, so the returned
            // position is held at its end.
            EXPECT_EQ(next, kChunkCapacity);
        }
    }
}

TEST_F(ProgramChunkTest, OlderParamsAreLiftedToVersion22) {
    struct Case {
        const char* name;
        int mode;
        uint8_t version;
        int byte; // program byte set before the read (-1 none)
        int8_t value;
        int checkByte; // program byte checked after (-1: check lane 4 step 0)
        int8_t expected;
    };
    // Old values are converted by version and mode: Sync 9 becomes 3 and 20 becomes 5, and a fixed
    // key moves up by one except at 127, where 128 would be no note. Byte 16 decides about the
    // gate lane: with 0 the step 3 becomes 3 * 16 = 48, with 1 it stays 3.
    const Case cases[] = {
        {"Sync 9 of version 21", 1, 21, 3, 9, 3, 3},
        {"Sync 20 of version 21", 3, 21, 3, 20, 3, 5},
        {"fixed key of version 20 in mode 2", 2, 20, 23, 60, 23, 61},
        {"fixed key 127 stays a note", 2, 20, 24, 127, 24, 127},
        {"fixed key of version 20 in mode 1 untouched", 1, 20, 23, 60, 23, 60},
        {"gate lane times 16", 1, 21, 16, 0, -1, 48},
        {"gate lane kept with another gate lane mode", 1, 21, 16, 1, -1, 3},
        {"version 22 untouched", 1, 22, 3, 9, 3, 9},
    };
    for (const auto& c : cases) {
        for (const bool packed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (packed ? " compressed" : " plain"));
            a.bank.bytes[kBankOperationMode] = static_cast<int8_t>(c.mode);
            auto parts = ProgramParts(c.version);
            // The byte is changed before the body is flattened, so the plain and the compressed
            // form carry the same old value.
            if (c.byte >= 0) parts[0].body[static_cast<size_t>(c.byte)] = static_cast<uint8_t>(c.value);
            parts[6].body[0] = 3; // lane 4 step 0
            const Bytes body = Flatten(parts);
            Place(TransferBuffer, packed ? Container("prgc", Compressed(body)) : Container("prog", body));
            result.Clear();
            Program_SetChunk(a, TransferBuffer, 2, 0, 0, result);
            ASSERT_TRUE(result.Empty()) << result.c_str();
            // Whatever version was read, the stored program is marked as 22, so its values are not
            // converted a second time.
            EXPECT_EQ(a.programs[2].bytes[0], 22);
            EXPECT_EQ(c.checkByte >= 0 ? a.programs[2].bytes[c.checkByte] : a.lanes[2].lane[4][0],
                      c.expected);
        }
    }
    // Gate lane steps are limited to -47..80.
    auto parts = ProgramParts(21);
    parts[0].body[16] = 0;
    // 6 * 16 is 96 and is held at 80; the -4 in the next step becomes -64 and is held at -47.
    parts[6].body[0] = 6;
    parts[6].body[1] = static_cast<uint8_t>(-4);
    Place(TransferBuffer, Container("prog", Flatten(parts)));
    a.bank.bytes[kBankOperationMode] = 2;
    Program_SetChunk(a, TransferBuffer, 2, 0, 0, result);
    EXPECT_EQ(a.lanes[2].lane[4][0], 80);
    EXPECT_EQ(a.lanes[2].lane[4][1], -47);
    // In mode 4 the current program hands its palm-mute and chuck bytes to the bank.
    parts = ProgramParts(21);
    Place(TransferBuffer, Container("prog", Flatten(parts)));
    a.bank.bytes[kBankOperationMode] = 4;
    // The chunk is read into program 2, so that program has to be the current one for the
    // hand-over to take place.
    a.bank.bytes[kBankCurrentProgram] = 2;
    Program_SetChunk(a, TransferBuffer, 2, 0, 0, result);
    EXPECT_EQ(a.bank.bytes[kBankPalmMuteNote], 24);
    EXPECT_EQ(a.bank.bytes[kBankChuckStrumValue], 27);
}

TEST_F(ProgramChunkTest, RefreshesTheHeaderOnlyForTheCurrentInstance) {
    RecordingEditor editor;
    // Placed once for all three reads, since reading a plain chunk leaves it usable in the buffer.
    Place(TransferBuffer, Container("prog", Flatten(ProgramParts())));
    struct Case {
        InstanceModel* instance;
        int refresh;
        int calls;
    };
    InstanceModel& current = CurrentInstance();
    // The header is refreshed only when both conditions hold: the call asks for it and the
    // instance is the current one. The second and the third case each drop one of them.
    for (const Case& c : {Case{&current, 1, 1}, Case{&current, 0, 0}, Case{&a, 1, 0}}) {
        editor.programHeader = 0;
        Program_SetChunk(*c.instance, TransferBuffer, 0, 0, c.refresh, result);
        EXPECT_EQ(editor.programHeader, c.calls);
    }
}
