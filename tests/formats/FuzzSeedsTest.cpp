// The seed corpora of the chunk fuzz targets are made by the project's own writers. This test
// checks that the committed seeds still load cleanly; run it with KORVEL_WRITE_FUZZ_SEEDS=1 to
// write them anew into fuzz/corpus/.

#include "formats/BankChunk.h"
#include "formats/LzssEncoder.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
        if (s.target == "bank_chunk") {
            std::memcpy(TransferBuffer.data, bytes.data() + 1, bytes.size() - 1);
            Bank_SetChunk(CurrentInstance(), TransferBuffer, 0, kBankLoadAll, 0, result);
        } else if (s.target == "program_chunk") {
            std::memcpy(TransferBuffer.data, bytes.data(), bytes.size());
            Program_SetChunk(CurrentInstance(), TransferBuffer, 3, 0, 0, result);
        }
        EXPECT_TRUE(result.Empty()) << result.c_str();
    }
}
