// The factory bank images are made by the program's own writer: a fresh bank of 128 programs in
// each image's operation mode, saved as a bank file. Run this suite with
// KORVEL_WRITE_FACTORY_BANKS=1 to write them anew into resources/factory/, then build again, as the
// images are compiled in.

#include "formats/FactoryBank.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBankStore.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "formats/PresetFile.h"
#include "model/BankStore.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "tests/formats/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

struct Image {
    int mode;         // operation mode the image is made in
    const char* file; // in resources/factory/
};
constexpr Image kImages[] = {{1, "arpeggiator.fxb"}, {3, "drum_sequencer.fxb"}, {4, "guitar_strum.fxb"}};

const std::string kResources = std::string(KORVEL_SOURCE_DIR) + "/resources/factory/";

// A fresh bank of the mode in instance 0, written by SaveBankFile.
FileBytes MakeImage(int mode, const TempFolder& folder) {
    StartFreshModel();
    InstanceModel& first = *GetInstance(0);
    first.opMode = static_cast<int8_t>(mode);
    first.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
    Bank_Initialize(first, 0, 1);
    ResultText result;
    const std::string path = folder / "image.fxb";
    SaveBankFile(first, path.c_str(), result);
    EXPECT_TRUE(result.Empty()) << result.c_str();
    return ReadBytes(path);
}

int32_t BigEndianAt(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                                uint32_t{bytes[at + 2]} << 8 | bytes[at + 3]);
}

int32_t LittleEndianAt(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                                uint32_t{bytes[at + 3]} << 24);
}

bool TagAt(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Everything of a bank that the instances share after start-up.
void ExpectSameBankContents(const InstanceModel& a, const InstanceModel& b) {
    EXPECT_EQ(std::memcmp(a.programs, b.programs, sizeof a.programs), 0);
    EXPECT_EQ(std::memcmp(a.lanes, b.lanes, sizeof a.lanes), 0);
    EXPECT_EQ(std::memcmp(a.programNames, b.programNames, sizeof a.programNames), 0);
    EXPECT_EQ(std::memcmp(a.chains, b.chains, sizeof a.chains), 0);
}

} // namespace

TEST(FactoryBanks, GeneratorWritesTheImagesTheProgramHolds) {
    TempFolder folder;
    const bool write = std::getenv("KORVEL_WRITE_FACTORY_BANKS") != nullptr;
    for (const Image& image : kImages) {
        SCOPED_TRACE(image.file);
        const FileBytes made = MakeImage(image.mode, folder);
        ASSERT_GT(made.size(), static_cast<size_t>(kFxbHeaderSize));
        if (write) WriteBytes(kResources + image.file, made);
        const std::span<const uint8_t> compiled = FactoryBankImage(image.mode);
        if (!write) {
            EXPECT_EQ(FileBytes(compiled.begin(), compiled.end()), ReadBytes(kResources + image.file))
                << "the program holds other images than resources/factory/: build again";
        }
    }
    EXPECT_EQ(FactoryBankImage(2).data(), FactoryBankImage(1).data());
}

TEST(FactoryBanks, ImagesHoldFullCompressedVersion22Banks) {
    for (const Image& image : kImages) {
        SCOPED_TRACE(image.file);
        const std::span<const uint8_t> bytes = FactoryBankImage(image.mode);
        const auto length = static_cast<int32_t>(bytes.size());
        ASSERT_GT(length, kFxbHeaderSize + 16);
        EXPECT_TRUE(TagAt(bytes, 0, "CcnK") && TagAt(bytes, 8, "FBCh") && TagAt(bytes, 16, "Krvl"));
        EXPECT_EQ(BigEndianAt(bytes, 4), length + 160);
        EXPECT_EQ(BigEndianAt(bytes, 12), 2);
        EXPECT_EQ(BigEndianAt(bytes, 20), 2807);
        EXPECT_EQ(BigEndianAt(bytes, 24), 128);
        EXPECT_EQ(BigEndianAt(bytes, 28), 0);
        EXPECT_EQ(BigEndianAt(bytes, 156), length);
        ASSERT_TRUE(TagAt(bytes, 160, "bbnk") && TagAt(bytes, 168, "bnkc"));
        EXPECT_EQ(LittleEndianAt(bytes, 164), length - 168);

        // The bank part decompresses to 3,622 bytes that compress again to the same stream.
        const int32_t packedLength = LittleEndianAt(bytes, 172);
        const uint8_t* packed = bytes.data() + 176;
        uint8_t part[4096] = {};
        ASSERT_EQ(Lzss_Decompress(packed, packedLength, part, sizeof part), kBankPartSize);
        EXPECT_TRUE(TagAt(part, 0, "bnkp"));
        EXPECT_EQ(part[8 + kBankPatchVer], 22);
        EXPECT_EQ(part[8 + kBankOperationMode], image.mode);
        EXPECT_EQ(part[8 + kBankNumPrograms], 120);
        uint8_t again[kBankPartSize * 2] = {};
        ASSERT_EQ(Lzss_Compress(part, kBankPartSize, again, sizeof again), packedLength);
        EXPECT_EQ(std::memcmp(again, packed, static_cast<size_t>(packedLength)), 0);

        // 128 compressed programs of version 22 fill the rest exactly.
        size_t pos = 176 + static_cast<size_t>(packedLength);
        for (int p = 0; p < kProgramCount; ++p) {
            ASSERT_TRUE(TagAt(bytes, pos, "prgc")) << "program " << p;
            const int32_t n = LittleEndianAt(bytes, pos + 4);
            uint8_t body[768] = {};
            ASSERT_EQ(Lzss_Decompress(bytes.data() + pos + 8, n, body, sizeof body), 587);
            EXPECT_TRUE(TagAt(body, 0, "prgp"));
            EXPECT_EQ(body[8], 22);
            pos += 8 + static_cast<size_t>(n);
        }
        EXPECT_EQ(pos, bytes.size());

        StartFreshModel();
        std::memcpy(ScratchBuffer.data, bytes.data(), bytes.size());
        ResultText result;
        Bank_SetChunk(*GetInstance(3), ScratchBuffer, kFxbHeaderSize, kBankLoadAll, 1, result);
        EXPECT_TRUE(result.Empty()) << result.c_str();
    }
}

TEST(FactoryBanks, StartUpSpreadsTheFirstBankWithPerInstanceSettings) {
    for (const Image& image : kImages) {
        SCOPED_TRACE(image.file);
        StartFreshModel();
        InstanceModel& first = *GetInstance(0);
        first.opMode = static_cast<int8_t>(image.mode);
        for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->pageLock = 1;
        SystemSettings& system = SystemSettingsBlock();
        system.element[3] = IntAsWord(1);       // SoloMode
        system.element[4] = FloatAsWord(99.0f); // Tempo
        system.element[20] = IntAsWord(-40);    // clock shift
        LoadFactoryBank(first, kBankLoadAll, true);

        EXPECT_EQ(first.opMode, image.mode);
        EXPECT_EQ(first.Bank(kBankOperationMode), image.mode);
        EXPECT_EQ(first.Bank(kBankArpState), 1);
        EXPECT_EQ(first.Bank(kBankMidiOutChannel), 0);
        EXPECT_EQ(first.ProgramCount(), 128);
        for (int n = 1; n < kInstanceCount; ++n) {
            SCOPED_TRACE(n);
            const InstanceModel& each = *GetInstance(n);
            ExpectSameBankContents(each, first);
            EXPECT_EQ(each.opMode, image.mode);
            EXPECT_EQ(each.Bank(kBankMidiOutChannel), n);
            EXPECT_EQ(each.pageLock, 0);
            for (const int byte : {kBankArpState, kBankPageScroll, kBankFltPBend, kBankFltMWheel,
                                   kBankFltATouch, kBankFltSustain, kBankSemitoneRange})
                EXPECT_EQ(each.Bank(byte), 0) << "bank byte " << byte;
            for (int byte = 0; byte < kBankSize; ++byte) {
                const bool perInstance =
                    byte == kBankMidiOutChannel || byte == kBankArpState || byte == kBankPageScroll ||
                    byte == kBankSemitoneRange ||
                    (byte >= kBankFltPBend && byte <= kBankFltSustain && byte != kBankFltOtherCC);
                if (!perInstance) {
                    EXPECT_EQ(each.Bank(byte), first.Bank(byte)) << "bank byte " << byte;
                }
            }
        }
        EXPECT_EQ(first.Bank(kBankFltPBend), 1);
        EXPECT_EQ(first.Bank(kBankFltSustain), 2);
        for (int index = kFirstSystemParam; index <= kLastSystemParam; ++index) {
            const ParamInfo_t& row = GetParamDefStatic(index);
            if (row.max > 0) {
                // Stored through SetParamValue, so a default outside the range is brought into it.
                EXPECT_EQ(GetParamValue(0, index, 0, false), std::clamp<int>(row.def, row.min, row.max))
                    << "parameter " << index;
            }
        }
    }
}

TEST(FactoryBanks, ModeChangeWithoutStashTakesTheNewModesBankButKeepsTheSetup) {
    StartFreshModel();
    InstallChunkBankStore();
    InstanceModel& inst = *GetInstance(2);
    int8_t* const bank = inst.bank.bytes;
    bank[kBankMidiInChannel] = 4;
    bank[kBankMidiOutChannel] = 5;
    bank[kBankMidiInPort] = 2;
    bank[kBankMidiOutPort] = 7;
    bank[kBankInputRangeLow] = 30;
    bank[kBankInputRangeHigh] = 90;
    const BankParams before = inst.bank;

    // The image each mode should bring, as a plain load into another instance.
    auto reference = [](int mode) -> InstanceModel& {
        InstanceModel& ref = *GetInstance(7);
        std::memcpy(ScratchBuffer.data, FactoryBankImage(mode).data(), FactoryBankImage(mode).size());
        ResultText result;
        Bank_SetChunk(ref, ScratchBuffer, kFxbHeaderSize, kBankLoadAll, 0, result);
        return ref;
    };
    struct Step {
        int mode;  // mode changed to
        int image; // mode of the image it takes
    };
    for (const Step step : {Step{3, 3}, Step{2, 1}, Step{4, 4}}) {
        SCOPED_TRACE(step.mode);
        SetParamValue(inst, kParamOperationMode, inst.CurrentProgramIndex(), step.mode, false);
        ApplyParamChange(inst, kParamOperationMode, 0);
        const InstanceModel& ref = reference(step.image);
        EXPECT_EQ(inst.opMode, step.mode);
        for (int byte = 0; byte < kBankSize; ++byte) {
            // The version, "Num. programs", "Current program" and "Selected lane" follow the stash,
            // the programs read and the bank initialisation of the mode change.
            if (byte == kBankPatchVer || (byte >= kBankNumPrograms && byte <= kBankSelectedLane)) continue;
            const bool kept = byte <= 9 || (byte >= 21 && byte <= 23);
            const int expected = byte == kBankOperationMode ? step.mode
                                 : kept                     ? before.bytes[byte]
                                                            : ref.Bank(byte);
            EXPECT_EQ(inst.Bank(byte), expected) << "bank byte " << byte;
        }
        ExpectSameBankContents(inst, ref);
    }
    InstallBankStore(nullptr);
}
