#pragma once
// Damaged copies of the four kinds of file, for the tests of a load that fails: each copy is an
// intact file saved from the model, truncated inside one of its chunks, with a byte flipped in
// one of them, with a wrong length field, or empty. Every damage is one the format itself gives
// away, so each copy must fail to load with the text given, whatever the model held.
//
// A flipped byte is XORed with 0x20. In a compressed body ("bnkc", "prgc") it is the body's
// first byte: a stream always begins with the literal first letter of its first tag, and the
// flip changes that letter. Damage that the readers take without complaint (a flip inside data,
// in the optional parts of a project's common chunk or inside the automation chunk, a program
// tag after the first, which ends a bank early) does not make a failed load and is not here.

#include "formats/BankChunk.h"
#include "formats/FileCommands.h"
#include "formats/PresetFile.h"
#include "formats/ProjectFile.h"
#include "model/GlobalState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

enum class FileKind { Project, Bank, Program, Automation };

struct DamagedFile {
    std::string what; // the damage, for the messages of a test
    std::vector<uint8_t> bytes;
    std::string text; // the load's error text, or how it begins
};

namespace damaged_files {

using Bytes = std::vector<uint8_t>;

inline uint32_t LengthAt(const Bytes& file, size_t head) {
    uint32_t length = 0;
    if (head + 8 <= file.size()) std::memcpy(&length, &file[head + 4], 4);
    return length;
}

inline size_t PaddedEnd(const Bytes& file, size_t head) {
    const size_t end = head + 8 + LengthAt(file, head);
    return end + (4 - end % 4) % 4;
}

// The "prgc" chunks of a compressed bank chunk whose head is at `bank`.
inline std::vector<size_t> ProgramsOfBank(const Bytes& file, size_t bank) {
    std::vector<size_t> programs;
    const size_t end = bank + 8 + LengthAt(file, bank);
    size_t at = bank + 8;
    at += 8 + LengthAt(file, at); // past "bnkc"
    for (; at + 8 <= end; at += 8 + LengthAt(file, at)) programs.push_back(at);
    return programs;
}

inline Bytes Truncated(const Bytes& file, size_t size) {
    return Bytes(file.begin(), file.begin() + static_cast<long>(size));
}

inline Bytes Flipped(Bytes file, size_t at) {
    file.at(at) ^= 0x20;
    return file;
}

inline Bytes WithLength(Bytes file, size_t head, int64_t length) {
    const auto value = static_cast<uint32_t>(length);
    std::memcpy(&file.at(head + 4), &value, 4);
    return file;
}

const char* const kMissing = "error: fread(), missing bytes ";
const char* const kBankError = "error loading bank:\nBank_SetChunk: ";

inline std::string ProgramError(const char* tag, int program) {
    return std::string("error:\nProgram_SetChunk: ") + tag + ", aProgram = " + std::to_string(program);
}

// The damage done inside one compressed bank chunk at `bank`: the bank part's first byte, its
// compressed length, the first program's tag, and the first byte of the body of each program
// named and a cut inside it.
inline void AddBankChunkDamage(std::vector<DamagedFile>& out, const Bytes& file, size_t bank,
                               const std::string& where, std::initializer_list<int> damagedPrograms) {
    const std::vector<size_t> programs = ProgramsOfBank(file, bank);
    out.push_back({where + "bank part's first byte flipped", Flipped(file, bank + 16),
                   std::string(kBankError) + "bnkp chunk not found"});
    out.push_back({where + "bank part one byte longer",
                   WithLength(file, bank + 8, LengthAt(file, bank + 8) + 1), ProgramError("prog", 0)});
    out.push_back(
        {where + "first program's tag flipped", Flipped(file, programs.at(0)), ProgramError("prog", 0)});
    for (const int program : damagedPrograms) {
        const size_t at = programs.at(static_cast<size_t>(program));
        const std::string name = "program " + std::to_string(program);
        out.push_back(
            {where + name + "'s first byte flipped", Flipped(file, at + 8), ProgramError("prgp", program)});
        out.push_back({where + "cut inside " + name, Truncated(file, at + 20), kMissing});
    }
}

} // namespace damaged_files

// The damaged copies of an intact file of the kind. `currentProgram` is the program a program
// file loads into.
inline std::vector<DamagedFile> DamagedCopies(FileKind kind, const std::vector<uint8_t>& intact,
                                              int currentProgram) {
    using namespace damaged_files;
    const Bytes& f = intact;
    std::vector<DamagedFile> out;
    switch (kind) {
    case FileKind::Project: {
        std::vector<size_t> banks = {PaddedEnd(f, 0)};
        for (int i = 1; i < kInstanceCount; ++i) banks.push_back(PaddedEnd(f, banks.back()));
        const size_t lastEnd = banks[7] + 8 + LengthAt(f, banks[7]);
        out = {
            {"empty", {}, "error: prj1 chunk expected"},
            {"cut inside the common head", Truncated(f, 4), "error: prj1 chunk expected"},
            {"cut inside the settings", Truncated(f, 50), kMissing},
            {"cut inside the meta-chain names", Truncated(f, 800), kMissing},
            {"cut inside the head of bank 1", Truncated(f, banks[0] + 4), "error: no bbnk chunk for inst. 1"},
            {"cut inside bank 4", Truncated(f, banks[3] + 100), kMissing},
            {"cut before bank 8's last byte", Truncated(f, lastEnd - 1), std::string(kMissing) + "01"},
            {"common tag flipped", Flipped(f, 0), "error: prj1 chunk expected"},
            {"settings tag flipped", Flipped(f, 8), "error: gsys chunk expected"},
            {"common length beyond the buffer", WithLength(f, 0, 100000), "error: prj1 chunk expected"},
            {"settings length 0", WithLength(f, 8, 0), "error: gsys chunk expected"},
            {"bank 8 longer than the file", WithLength(f, banks[7], LengthAt(f, banks[7]) + 1000), kMissing},
        };
        for (const int i : {0, 3, 7})
            out.push_back({"bank " + std::to_string(i + 1) + "'s tag flipped", Flipped(f, banks[size_t(i)]),
                           "error: bbnk chunk expected"});
        AddBankChunkDamage(out, f, banks[2], "bank 3: ", {100});
        AddBankChunkDamage(out, f, banks[6], "bank 7: ", {0, 5});
        break;
    }
    case FileKind::Bank: {
        const size_t bank = kFxbHeaderSize;
        out = {
            {"empty", {}, "error: invalid FXB header"},
            {"cut inside the header", Truncated(f, 100), std::string(kBankError) + "Convert_Bank returned 0"},
            {"cut inside the bank's head", Truncated(f, bank + 4), std::string(kMissing) + "04"},
            {"cut inside the bank part", Truncated(f, bank + 16 + LengthAt(f, bank + 8) / 2), kMissing},
            {"cut before the last byte", Truncated(f, f.size() - 1), std::string(kMissing) + "01"},
            {"chunkMagic flipped", Flipped(f, 0), "error: invalid FXB header"},
            {"fxMagic flipped", Flipped(f, 8), "error: invalid FXB header (FBCh)"},
            {"fxID flipped", Flipped(f, 16), "error: invalid FXB header"},
            {"bank tag flipped", Flipped(f, bank), std::string(kBankError) + "bbnk chunk not found (2)"},
            {"bank longer than the file", WithLength(f, bank, LengthAt(f, bank) + 1000),
             std::string(kMissing) + "1000"},
        };
        AddBankChunkDamage(out, f, bank, "", {0, 64, 127});
        break;
    }
    case FileKind::Program: {
        const size_t program = kFxpHeaderSize;
        out = {
            {"empty", {}, "error: chunkMagic != CcnK"},
            {"cut inside the header", Truncated(f, 30), ProgramError("prog", currentProgram)},
            {"cut inside the program's head", Truncated(f, program + 4), std::string(kMissing) + "04"},
            {"cut inside the program", Truncated(f, program + 8 + LengthAt(f, program) / 2), kMissing},
            {"cut before the last byte", Truncated(f, f.size() - 1), std::string(kMissing) + "01"},
            {"chunkMagic flipped", Flipped(f, 0), "error: chunkMagic != CcnK"},
            {"fxMagic flipped", Flipped(f, 8), "error: invalid FXP header (FPCh)"},
            {"version flipped", Flipped(f, 12), "error: fxpVersion != kFXPVersionNum"},
            {"fxID flipped", Flipped(f, 16), "error: pluginID != PLUG_UNIQUE_ID"},
            {"program tag flipped", Flipped(f, program), ProgramError("prog", currentProgram)},
            {"program's first byte flipped", Flipped(f, program + 8), ProgramError("prgp", currentProgram)},
            {"program longer than the file", WithLength(f, program, LengthAt(f, program) + 1),
             std::string(kMissing) + "01"},
        };
        break;
    }
    case FileKind::Automation:
        out = {
            {"empty", {}, "error: autm chunk expected"},
            {"cut inside the head", Truncated(f, 5), "error: autm chunk expected"},
            {"cut inside the items", Truncated(f, 40), kMissing},
            {"cut before the last byte", Truncated(f, 8 + LengthAt(f, 0) - 1), std::string(kMissing) + "01"},
            {"tag flipped", Flipped(f, 0), "error: autm chunk expected"},
            {"length 0", WithLength(f, 0, 0), "error: autm chunk expected"},
            {"longer than the file", WithLength(f, 0, LengthAt(f, 0) + 100), kMissing},
        };
        break;
    }
    return out;
}

// What a test needs of each kind: the file's extension, the command that loads it, and the
// writer that saves the model's (the current instance's) data as an intact file.
struct FileKindInfo {
    FileKind kind;
    const char* name;
    void (*load)();
    void (*save)(const char* path, ResultText& result);
};

inline const std::vector<FileKindInfo>& FileKinds() {
    static const std::vector<FileKindInfo> kinds = {
        {FileKind::Project, "project", LoadProjectCmd, SaveProjectFile},
        {FileKind::Bank, "bank", LoadBankCmd,
         [](const char* path, ResultText& result) { SaveBankFile(CurrentInstance(), path, result); }},
        {FileKind::Program, "program", LoadProgramCmd,
         [](const char* path, ResultText& result) { SaveProgramFile(CurrentInstance(), path, result); }},
        {FileKind::Automation, "automation", LoadAutomationCmd, SaveAutomationFile},
    };
    return kinds;
}

// An intact file of each kind, saved from the model into a folder (folder / name gives a path in
// it), with its bytes.
using IntactFiles = std::vector<std::pair<const FileKindInfo*, std::vector<uint8_t>>>;
template <typename Folder>
IntactFiles SaveIntactFiles(const Folder& folder) {
    IntactFiles intact;
    for (const FileKindInfo& kind : FileKinds()) {
        const std::string path = folder / kind.name;
        ResultText result;
        kind.save(path.c_str(), result);
        EXPECT_TRUE(result.Empty()) << kind.name << ": " << result.c_str();
        std::ifstream in(path, std::ios::binary);
        intact.emplace_back(&kind, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    return intact;
}
