// The seed corpus of the old_chunks fuzz target is made of the hand-made old banks and programs
// of these tests. This test checks that the committed seeds still load cleanly; run it with
// KORVEL_WRITE_FUZZ_SEEDS=1 to write them anew into fuzz/corpus/old_chunks/.

#include "formats/BankChunk.h"
#include "formats/ChunkUpgrade.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "tests/formats/ChunkUpgradeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kCorpus = std::string(KORVEL_SOURCE_DIR) + "/fuzz/corpus/old_chunks/";
constexpr size_t kLongSeedSize = 93000; // past the chunk buffer's 92,160 bytes

struct Seed {
    std::string name;
    bool program;
    uint8_t version;
    Bytes bytes; // the buffer
};

// The first byte of a seed: bit 0 the reader, then the version less 8.
Bytes SeedFile(const Seed& s) {
    const auto selector = static_cast<uint8_t>((s.program ? 1 : 0) | (s.version - 8) << 1);
    return Concat({Bytes{selector}, s.bytes});
}

std::vector<Seed> MakeSeeds() {
    // Version 8 up to the last record that holds a chain; the rest of the bank reads as zeros.
    const Bytes v8 = V8Bank();
    std::vector<Seed> seeds = {{"bank-v08", false, 8, Bytes(v8.begin(), v8.begin() + 17 * kV8Record)}};
    for (const int version : {9, 12, 14, 15}) {
        const auto v = static_cast<uint8_t>(version);
        seeds.push_back(
            {(version < 10 ? "bank-v0" : "bank-v") + std::to_string(version), false, v, RawBank(v, 2)});
    }
    // A whole version 15 bank of 128 programs, past the buffer's end with zeros after it (the
    // target cuts it at the capacity): the conversions then write banks near the buffer's size.
    Bytes v15 = RawBank(15, 128);
    v15.resize(kLongSeedSize, 0);
    seeds.push_back({"bank-v15-long", false, 15, v15});
    seeds.push_back({"bank-v16", false, 16, V16Bank(2)});
    auto v17 = V16Parts();
    v17[0].body[0] = 17;
    for (auto& part : v17)
        if (part.tag == "chnp") part = {"chnp", 5, {1, 2, 3, 4, 5}};
    seeds.push_back({"bank-v17", false, 17, ChunkedBank(v17, {OldProg(V16Params(17, 0), "Seed")})});
    seeds.push_back({"bank-v19", false, 19, V19Bank(2)});
    seeds.push_back({"program-v12-raw", true, 12, RawProgram(12, 1)});
    seeds.push_back({"program-v16", true, 16, OldProg(V16Params(16, 0), "Seed")});
    seeds.push_back({"program-v19", true, 19, OldProg(V19Params(0), "Seed")});
    return seeds;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ChunkUpgradeSeeds, CommittedSeedsLoadCleanly) {
    const std::vector<Seed> seeds = MakeSeeds();
    if (std::getenv("KORVEL_WRITE_FUZZ_SEEDS")) {
        for (const Seed& s : seeds) {
            const Bytes file = SeedFile(s);
            std::ofstream out(kCorpus + s.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            ASSERT_TRUE(out.good()) << s.name;
        }
    }
    for (const Seed& s : seeds) {
        SCOPED_TRACE(s.name);
        const Bytes file = ReadFile(kCorpus + s.name);
        ASSERT_EQ(file, SeedFile(s));
        InitInstanceModels();
        // As the target does: the bytes after the selector, cut at the capacity.
        const size_t n = std::min(file.size() - 1, size_t(kChunkCapacity));
        Place(TransferBuffer, Bytes(file.begin() + 1, file.begin() + 1 + static_cast<long>(n)));
        ResultText result;
        int32_t offset = 0;
        if (s.program) {
            // As the fuzz target does: the reader converts a "prog" itself, a raw record first.
            if (std::memcmp(TransferBuffer.data, "prog", 4) != 0)
                Convert_Program(CurrentInstance(), TransferBuffer, offset);
            Program_SetChunk(CurrentInstance(), TransferBuffer, 3, offset, 0, result);
        } else {
            EXPECT_EQ(Convert_Bank(CurrentInstance(), TransferBuffer, offset), s.version);
            Bank_SetChunk(CurrentInstance(), TransferBuffer, offset, kBankLoadAll, 0, result);
        }
        EXPECT_TRUE(result.Empty()) << result.c_str();
    }
}
