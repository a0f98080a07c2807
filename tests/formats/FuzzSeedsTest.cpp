// The seed corpora of the chunk fuzz targets are made by the project's own writers. This test
// checks that the committed seeds still load cleanly; run it with KORVEL_WRITE_FUZZ_SEEDS=1 to
// write them anew into fuzz/corpus/.

#include "formats/BankChunk.h"
#include "formats/LzssEncoder.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// fuzz/corpus/ of the source tree.
const std::string kCorpus = std::string(KORVEL_SOURCE_DIR) + "/fuzz/corpus/";

struct Seed {
    std::string target;
    std::string name;
    Bytes bytes;
};

Bytes Take(const ChunkBuffer& buffer) {
    return Bytes(buffer.data, buffer.data + buffer.size);
}

constexpr size_t kLongSeedSize = 93000; // past the chunk buffer's 92,160 bytes

// Program 0 as a plain chunk whose "pgnm" declares a length that puts the six lanes at the end of
// the buffer, followed by zeros up to kLongSeedSize.
Bytes ProgramEndingTheBuffer(InstanceModel& inst) {
    TransferBuffer.Reset();
    Program_GetChunk(inst, TransferBuffer, 0, false);
    const Bytes plain = Take(TransferBuffer);
    constexpr size_t kNameAt = 107;               // the "pgnm" head
    constexpr size_t kLanesAt = kNameAt + 8 + 48; // "stp0"
    constexpr size_t kLanes = 6 * 72;             // the six lane chunks
    const size_t nameLength = kChunkCapacity - kLanes - kNameAt - 8;
    Bytes chunk(plain.begin(), plain.begin() + kLanesAt);
    chunk.resize(kNameAt + 8 + nameLength, 0);
    chunk.insert(chunk.end(), plain.begin() + kLanesAt, plain.end());
    const auto patch = [&chunk](size_t at, size_t value) {
        const auto v = static_cast<uint32_t>(value);
        std::memcpy(&chunk[at], &v, 4);
    };
    patch(4, chunk.size() - 8);
    patch(kNameAt + 4, nameLength);
    chunk.resize(kLongSeedSize, 0);
    return chunk;
}

std::vector<Seed> MakeSeeds() {
    InitInstanceModels();
    InstanceModel& inst = CurrentInstance();
    std::vector<Seed> seeds;
    for (const int mode : {1, 3}) {
        inst.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
        inst.opMode = static_cast<int8_t>(mode);
        Bank_Initialize(inst, 0, 1);
        inst.bank.bytes[kBankNumPrograms] = 0; // 8 programs keep the seeds small
        const std::string m = "mode" + std::to_string(mode);
        for (const bool packed : {false, true}) {
            const std::string form = packed ? "-compressed" : "-plain";
            TransferBuffer.Reset();
            Bank_GetChunk(inst, TransferBuffer, packed);
            seeds.push_back({"bank_chunk", m + form, Bytes{0}});
            const Bytes bank = Take(TransferBuffer);
            seeds.back().bytes.insert(seeds.back().bytes.end(), bank.begin(), bank.end());
            TransferBuffer.Reset();
            Program_GetChunk(inst, TransferBuffer, 0, packed);
            seeds.push_back({"program_chunk", m + form, Take(TransferBuffer)});
            if (packed)
                seeds.push_back({"lzss_decode", m + "-program",
                                 Bytes(TransferBuffer.data + 8, TransferBuffer.data + TransferBuffer.size)});
        }
    }
    // Inputs past the buffer's end, which the targets cut at the capacity: a plain bank of 128
    // programs, and a program whose name chunk is so long that its lanes end the buffer.
    inst.bank.bytes[kBankNumPrograms] = 120;
    TransferBuffer.Reset();
    Bank_GetChunk(inst, TransferBuffer, false);
    seeds.push_back({"bank_chunk", "mode3-plain-long", Bytes{0}});
    const Bytes bank = Take(TransferBuffer);
    seeds.back().bytes.insert(seeds.back().bytes.end(), bank.begin(), bank.end());
    seeds.back().bytes.resize(kLongSeedSize, 0);
    seeds.push_back({"program_chunk", "lanes-at-the-end", ProgramEndingTheBuffer(inst)});

    const std::string text = "this is a test";
    Bytes packed(32);
    packed.resize(static_cast<size_t>(Lzss_Compress(reinterpret_cast<const uint8_t*>(text.data()),
                                                    static_cast<int>(text.size()), packed.data(), 32)));
    seeds.push_back({"lzss_decode", "text", packed});
    return seeds;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(FuzzSeeds, CommittedSeedsLoadCleanly) {
    const std::vector<Seed> seeds = MakeSeeds();
    if (std::getenv("KORVEL_WRITE_FUZZ_SEEDS")) {
        for (const Seed& s : seeds) {
            std::ofstream out(kCorpus + s.target + "/" + s.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(s.bytes.data()),
                      static_cast<std::streamsize>(s.bytes.size()));
            ASSERT_TRUE(out.good()) << s.target << "/" << s.name;
        }
    }
    for (const Seed& s : seeds) {
        SCOPED_TRACE(s.target + "/" + s.name);
        const Bytes bytes = ReadFile(kCorpus + s.target + "/" + s.name);
        ASSERT_FALSE(bytes.empty());
        ResultText result;
        InitInstanceModels();
        TransferBuffer.Reset();
        // As the targets do: the bytes after the first (bank) or all of them (program), cut at
        // the capacity.
        const size_t from = s.target == "bank_chunk" ? 1 : 0;
        const size_t n = std::min(bytes.size() - from, size_t(kChunkCapacity));
        std::memcpy(TransferBuffer.data, bytes.data() + from, n);
        if (s.target == "bank_chunk")
            Bank_SetChunk(CurrentInstance(), TransferBuffer, 0, kBankLoadAll, 0, result);
        if (s.target == "program_chunk") {
            const int32_t next = Program_SetChunk(CurrentInstance(), TransferBuffer, 3, 0, 0, result);
            EXPECT_LE(next, kChunkCapacity);
        }
        EXPECT_TRUE(result.Empty()) << result.c_str();
    }
}
