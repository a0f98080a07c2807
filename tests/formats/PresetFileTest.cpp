/*
 * Tests saving and loading of bank and program files on disk. As a rule instance a is prepared and
 * saved, the bytes are kept or altered, and instance b, prepared with other content, loads them;
 * saving b again or comparing snapshots shows what the load did. Error texts gather in one record
 * that the fixture's helpers clear before each call. The tests cover the header fields, the
 * refusal of damaged files, failed writes that must spare the old file, and the run-length coding
 * used for the developer bank path.
 */
#include "formats/PresetFile.h"
#include "formats/BankChunk.h"
#include "model/ProgramOps.h"
#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// A fresh bank of the mode with a few values of its own.
void PrepareBank(InstanceModel& inst, int mode, uint8_t seed) {
    // The mode is kept in two places, the instance and its bank bytes; both are set before the
    // bank is initialised.
    inst.opMode = static_cast<int8_t>(mode);
    inst.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
    Bank_Initialize(inst, 0, 1);
    std::snprintf(inst.chains[3].name, kNameSize, "Verse %u", seed);
    for (int p = 0; p < kProgramCount; p += 9) {
        std::snprintf(inst.programNames[p], kNameSize, "Seed %u program %d", seed, p);
        // Step and value both depend on the program, so a program loaded into the wrong place is
        // noticed: program 63 with seed 1 gets 14 in step 63.
        inst.lanes[p].lane[5][p % 64] = static_cast<int8_t>(seed + p % 50);
    }
    // Program 5 is the one that SaveProgram writes, and the number expected in the bank header and
    // after a load.
    Program_Select(inst, 5, 0);
}

int32_t BigEndianAt(const FileBytes& bytes, size_t at) {
    // The bytes are widened to unsigned before the shift, since a first byte of 0x80 or more would
    // not fit a signed int when moved up by 24. FF FF FF FB reads as -5.
    return static_cast<int32_t>(uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                                uint32_t{bytes[at + 2]} << 8 | bytes[at + 3]);
}

void PutBigEndian(FileBytes& bytes, size_t at, int32_t value) {
    // The first byte gets the top 8 bits with a shift of 24 and the last one the lowest with a
    // shift of 0.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
}

// The instance's bank as the loaders would change it.
FileBytes Snapshot(const InstanceModel& inst) {
    // Of the bank record only the first 62 bytes are taken. The instance's opMode and chains are
    // not part of the snapshot, so equal snapshots say nothing about them.
    FileBytes bytes(reinterpret_cast<const uint8_t*>(&inst.bank),
                    reinterpret_cast<const uint8_t*>(&inst.bank) + 62);
    const auto* programs = reinterpret_cast<const uint8_t*>(inst.programs);
    bytes.insert(bytes.end(), programs, programs + sizeof inst.programs);
    const auto* names = reinterpret_cast<const uint8_t*>(inst.programNames);
    bytes.insert(bytes.end(), names, names + sizeof inst.programNames);
    const auto* lanes = reinterpret_cast<const uint8_t*>(inst.lanes);
    bytes.insert(bytes.end(), lanes, lanes + sizeof inst.lanes);
    return bytes;
}

// Gives each test a fresh model, a temporary folder and two instances. The save helpers expect
// success and return the bytes found on disk; the load helpers put the given bytes into a file and
// leave the result for the test to judge, since many loads are meant to fail.
class PresetFileTest : public ::testing::Test {
  protected:
    void SetUp() override { StartFreshModel(); }
    // The path is set by a free function and not held by the fixture, so it would otherwise carry
    // over into the next test.
    void TearDown() override { SetDeveloperBankPath(""); }

    FileBytes SaveBank(InstanceModel& inst, const std::string& name) {
        result.Clear();
        SaveBankFile(inst, (folder / name).c_str(), result);
        EXPECT_TRUE(result.Empty()) << result.c_str();
        return ReadBytes(folder / name);
    }
    FileBytes SaveProgram(InstanceModel& inst, const std::string& name) {
        result.Clear();
        SaveProgramFile(inst, (folder / name).c_str(), result);
        EXPECT_TRUE(result.Empty()) << result.c_str();
        return ReadBytes(folder / name);
    }
    void LoadBank(InstanceModel& inst, const FileBytes& bytes) {
        WriteBytes(folder / "in.fxb", bytes);
        result.Clear();
        LoadBankFile(inst, (folder / "in.fxb").c_str(), result);
    }
    bool LoadProgram(InstanceModel& inst, const FileBytes& bytes) {
        WriteBytes(folder / "in.fxp", bytes);
        result.Clear();
        return LoadProgramFile(inst, (folder / "in.fxp").c_str(), result);
    }

    TempFolder folder;
    ResultText result;
    // These references are bound before SetUp runs, so StartFreshModel must renew the instances in
    // place.
    InstanceModel& a = *GetInstance(1);
    InstanceModel& b = *GetInstance(2);
};

} // namespace

TEST_F(PresetFileTest, BankAndProgramFilesSurviveSaveLoadSaveInEveryMode) {
    for (const int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        PrepareBank(a, mode, static_cast<uint8_t>(mode));
        const FileBytes bank = SaveBank(a, "bank.fxb");
        // The target starts in another mode (1 when the file has 3, otherwise 3), so the mode
        // checked below can only come from the file.
        PrepareBank(b, mode == 3 ? 1 : 3, 99);
        LoadBank(b, bank);
        EXPECT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(b.opMode, mode);
        EXPECT_EQ(b.currentProgram, 5);
        EXPECT_EQ(SaveBank(b, "again.fxb"), bank);

        const FileBytes program = SaveProgram(a, "program.fxp");
        // Different content in the same mode makes sure that the program saved below was really
        // replaced by the load.
        PrepareBank(b, mode, 50);
        EXPECT_TRUE(LoadProgram(b, program));
        EXPECT_TRUE(result.Empty()) << result.c_str();
        EXPECT_EQ(SaveProgram(b, "again.fxp"), program);
    }
}

TEST_F(PresetFileTest, HeadersCarryTheWrittenFields) {
    PrepareBank(a, 1, 1);
    Program_SetName(a, 5, "A name of forty characters, all of them!");
    const FileBytes bank = SaveBank(a, "bank.fxb");
    const auto bankLength = static_cast<int32_t>(bank.size());
    EXPECT_EQ(std::string(bank.begin(), bank.begin() + 4), "CcnK");
    EXPECT_EQ(std::string(bank.begin() + 8, bank.begin() + 12), "FBCh");
    EXPECT_EQ(std::string(bank.begin() + 16, bank.begin() + 20), "Krvl");
    // The field at 156 holds the length of the whole file, its 160 header bytes included, and the
    // field at 4 holds 160 more. A file of 1000 bytes would carry 1000 and 1160.
    for (const auto& [at, value] :
         {std::pair{4, bankLength + 160}, {12, 2}, {20, 2807}, {24, 128}, {28, 5}, {156, bankLength}})
        EXPECT_EQ(BigEndianAt(bank, static_cast<size_t>(at)), value) << "offset " << at;
    EXPECT_EQ(FileBytes(bank.begin() + 32, bank.begin() + 156), FileBytes(124, 0));
    EXPECT_EQ(std::string(bank.begin() + 160, bank.begin() + 164), "bbnk");

    const FileBytes program = SaveProgram(a, "program.fxp");
    const auto programLength = static_cast<int32_t>(program.size());
    EXPECT_EQ(std::string(program.begin() + 8, program.begin() + 12), "FPCh");
    // The lengths follow the pattern of the bank file with a header of 60 bytes: the whole file's
    // length at 56 and 60 more at 4.
    for (const auto& [at, value] :
         {std::pair{4, programLength + 60}, {12, 1}, {20, 2807}, {24, 583}, {56, programLength}})
        EXPECT_EQ(BigEndianAt(program, static_cast<size_t>(at)), value) << "offset " << at;
    // The header has 28 bytes for the name, so 27 characters and a NUL remain of the 40.
    EXPECT_EQ(std::string(program.begin() + 28, program.begin() + 56),
              std::string("A name of forty characters,") + '\0');
    EXPECT_EQ(std::string(program.begin() + 60, program.begin() + 64), "prgc");
    // The chunk keeps the whole name.
    EXPECT_TRUE(LoadProgram(b, program));
    EXPECT_STREQ(b.programNames[b.currentProgram], "A name of forty characters, all of them!");
}

TEST_F(PresetFileTest, BankHeaderChecksAndTheirTexts) {
    PrepareBank(a, 3, 1);
    const FileBytes good = SaveBank(a, "bank.fxb");
    struct Case {
        const char* what;
        void (*change)(FileBytes& bytes);
        const char* text; // nullptr: loads
    };
    const Case cases[] = {
        {"other plug-in id that is accepted", [](FileBytes& f) { std::memcpy(&f[16], "7dWx", 4); }, nullptr},
        {"fields that are not checked",
         [](FileBytes& f) {
             // None of these values fits the file, yet it must load: the fields at 4, 12, 24 and
             // 156 play no part in accepting a bank.
             PutBigEndian(f, 4, 0);
             PutBigEndian(f, 12, 1);
             PutBigEndian(f, 24, 16);
             PutBigEndian(f, 156, -5);
         },
         nullptr},
        {"chunk magic", [](FileBytes& f) { f[0] = 'X'; }, "error: invalid FXB header"},
        {"plug-in id", [](FileBytes& f) { std::memcpy(&f[16], "Krvm", 4); }, "error: invalid FXB header"},
        {"program file magic", [](FileBytes& f) { std::memcpy(&f[8], "FPCh", 4); },
         "error: invalid FXB header (FBCh)"},
        {"too short for its chunk", [](FileBytes& f) { f.resize(f.size() - 100); },
         "error: fread(), missing bytes 100"},
        {"no bytes at all", [](FileBytes& f) { f.clear(); }, "error: invalid FXB header"},
        {"larger than the buffer", [](FileBytes& f) { f.resize(92161); }, "error: file too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileBytes bytes = good;
        c.change(bytes);
        // Mode 1 and seed 7 differ from the file, so both a bank left alone and a bank replaced
        // can be told apart.
        PrepareBank(b, 1, 7);
        const FileBytes before = Snapshot(b);
        LoadBank(b, bytes);
        if (c.text) {
            EXPECT_STREQ(result.c_str(), c.text);
            // A refused file must leave the bank as it was, so the checks have to be finished
            // before the first byte is changed.
            EXPECT_EQ(Snapshot(b), before);
        } else {
            EXPECT_TRUE(result.Empty()) << result.c_str();
            EXPECT_EQ(b.opMode, 3);
        }
    }
    // A missing file and a path that names no file are reported alike, as a failure to open.
    for (const std::string& path : {folder / "missing.fxb", folder / ""}) {
        result.Clear();
        LoadBankFile(b, path.c_str(), result);
        EXPECT_STREQ(result.c_str(), "error: fopen()");
    }
}

TEST_F(PresetFileTest, ProgramHeaderChecksAppendTheFirstFailure) {
    PrepareBank(a, 1, 1);
    const FileBytes good = SaveProgram(a, "program.fxp");
    struct Case {
        const char* what;
        void (*change)(FileBytes& bytes);
        const char* text;
        // Kept apart from the text because the parameter list case is refused without one; there
        // only the return value tells the caller.
        bool loads;
    };
    // Byte 15 is the lowest byte of the big-endian version at 12. In the second case magic and
    // version are both wrong and only the magic is reported, so the checks stop at the first
    // failure.
    const Case cases[] = {
        {"accepted id", [](FileBytes& f) { std::memcpy(&f[16], "7dWx", 4); }, "", true},
        {"magic and version", [](FileBytes& f) { f[0] = 'c', f[15] = 2; }, "error: chunkMagic != CcnK",
         false},
        {"version", [](FileBytes& f) { f[15] = 2; }, "error: fxpVersion != kFXPVersionNum", false},
        {"id", [](FileBytes& f) { std::memcpy(&f[16], "Slvn", 4); }, "error: pluginID != PLUG_UNIQUE_ID",
         false},
        {"parameter list", [](FileBytes& f) { std::memcpy(&f[8], "FxCk", 4); }, "", false},
        {"too short", [](FileBytes& f) { f.resize(f.size() - 3); }, "error: fread(), missing bytes 03",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileBytes bytes = good;
        c.change(bytes);
        PrepareBank(b, 1, 7);
        const FileBytes before = Snapshot(b);
        EXPECT_EQ(LoadProgram(b, bytes), c.loads);
        EXPECT_STREQ(result.c_str(), c.text);
        if (!c.loads) {
            EXPECT_EQ(Snapshot(b), before);
        }
    }
    // Texts are appended to what the record already holds.
    FileBytes bytes = good;
    bytes[15] = 9;
    WriteBytes(folder / "in.fxp", bytes);
    result.Set("first; ");
    // Called directly because the fixture's LoadProgram would clear the record and with it the
    // text that has to stay in front.
    LoadProgramFile(b, (folder / "in.fxp").c_str(), result);
    EXPECT_STREQ(result.c_str(), "first; error: fxpVersion != kFXPVersionNum");
}

TEST_F(PresetFileTest, FailedSavesKeepTheFileThatWasThere) {
    PrepareBank(a, 1, 1);
    const FileBytes old(300, 'o');
    WriteBytes(folder / "keep.fxb", old);
    WriteBytes(folder / "file", old);
    // In the first path the parent is a plain file and in the second it does not exist, so neither
    // can be opened for writing.
    for (const std::string& path : {folder / "file/bank.fxb", folder / "no-folder/bank.fxb"}) {
        result.Clear();
        SaveBankFile(a, path.c_str(), result);
        EXPECT_STREQ(result.c_str(), "error: fopen()");
    }
    {
        // The limit lasts for this block only. The old file of 300 bytes is larger than it and had
        // to be written before.
        FileSizeLimit limit(100); // the disk fills up part of the way
        // A bank is larger than the stream's buffer, so its write fails at once; a program's
        // bytes fail only when they reach the disk at close.
        result.Clear();
        SaveBankFile(a, (folder / "keep.fxb").c_str(), result);
        // Only the start of the text is compared, as the number after it depends on the size of
        // the bank and on how much was written.
        EXPECT_EQ(std::string(result.c_str()).rfind("error: fwrite: missing bytes ", 0), 0u)
            << result.c_str();
        result.Clear();
        SaveProgramFile(a, (folder / "keep.fxb").c_str(), result);
        EXPECT_STREQ(result.c_str(), "error: fclose()");
    }
    // Both failed saves were aimed at this file, so one comparison covers them.
    EXPECT_EQ(ReadBytes(folder / "keep.fxb"), old);
    EXPECT_EQ(ReadBytes(folder / "file"), old);
}

TEST_F(PresetFileTest, DeveloperBankPathIsRunLengthCoded) {
    PrepareBank(a, 4, 1);
    const FileBytes plain = SaveBank(a, "plain.fxb");
    // The path has to be set before the save, because the coding is chosen by comparing the file's
    // path with it; plain.fxb was written earlier as the reference.
    SetDeveloperBankPath(folder / "dev.fxb");
    const FileBytes coded = SaveBank(a, "dev.fxb");
    EXPECT_NE(coded, plain);

    // Decoding by the rule gives the plain file back.
    FileBytes decoded;
    for (size_t i = 0; i < coded.size(); ++i) {
        if (coded[i] != 0xF0) {
            decoded.push_back(coded[i]);
            continue;
        }
        ASSERT_LT(i + 2, coded.size());
        // A run is 0xF0, the value, the count. Ordinary bytes are worth coding from two on, while
        // 0xF0 itself needs the form even when it stands alone, as F0 F0 01.
        ASSERT_GE(coded[i + 2], coded[i + 1] == 0xF0 ? 1 : 2);
        decoded.insert(decoded.end(), coded[i + 2], coded[i + 1]);
        // With the loop's own step this passes the three bytes of the run.
        i += 2;
    }
    EXPECT_EQ(decoded, plain);

    PrepareBank(b, 1, 9);
    result.Clear();
    // LoadBank would copy the bytes to in.fxb, where they would not be decoded, so the file is
    // loaded from its own path.
    LoadBankFile(b, (folder / "dev.fxb").c_str(), result);
    EXPECT_TRUE(result.Empty()) << result.c_str();
    EXPECT_EQ(SaveBank(b, "plain-again.fxb"), plain);

    // Runs that would decode past the buffer are cut, and a triple cut off at the end ends it.
    FileBytes flood;
    // Each triple stands for 255 letters, 255,000 bytes in all against the 92,160 of the buffer.
    // The cut result is then refused for its header, as "CCCC" is not "CcnK".
    for (int i = 0; i < 1000; ++i) flood.insert(flood.end(), {0xF0, 'C', 255});
    flood.push_back(0xF0);
    WriteBytes(folder / "dev.fxb", flood);
    const FileBytes before = Snapshot(b);
    result.Clear();
    LoadBankFile(b, (folder / "dev.fxb").c_str(), result);
    EXPECT_STREQ(result.c_str(), "error: invalid FXB header");
    EXPECT_EQ(Snapshot(b), before);
}
