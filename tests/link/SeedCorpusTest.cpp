// The seed frames of the decoder's fuzz target, made by the link's own encoder. The test keeps
// the files in step with the encoder; KORVEL_WRITE_SEED_CORPUS=1 writes them afresh.

#include "link/LinkFrame.h"
#include "tests/link/SeedFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Counting(size_t n) {
    Bytes payload(n);
    for (size_t i = 0; i < n; ++i) payload[i] = uint8_t(i * 37 + 11);
    return payload;
}

TEST(SeedCorpus, FilesAreTheEncodersFrames) {
    const struct {
        const char* name;
        uint8_t command, instance;
        uint16_t counter;
        Bytes payload;
    } seeds[] = {
        {"handshake", 125, 0, 0, {}},
        {"keep_alive", 124, 0, 0, {3, 0, 7, 0}},
        {"error_report", 101, 0, 0, {10, 0, 0}},
        {"param_value", 4, 2, 4095, {0x00, 0x32, 0x0A}},
        {"program_name", 3, 1, 17, {'L', 'e', 'a', 'd', 0}},
        {"nine_bytes", 16, 7, 300, Counting(9)},
        {"bank_packet", 75, 4, 0, Counting(428)},
    };
    const SeedFiles files("sysex_decode");
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        Bytes frame(LinkFrameLength(seed.payload.size()));
        SysEx_Encode(seed.command, seed.instance, seed.counter, seed.payload.data(), seed.payload.size(),
                     frame.data());
        ASSERT_NO_FATAL_FAILURE(files.Check(seed.name, frame));
    }
}

} // namespace
