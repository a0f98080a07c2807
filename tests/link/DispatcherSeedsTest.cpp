// The seed inputs of the dispatcher's fuzz target: runs of frames, each written as {payload
// length, command, instance, payload}. The test keeps the files in step with the list below;
// KORVEL_WRITE_SEED_CORPUS=1 writes them afresh.

#include "tests/link/SeedFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The seed list gives command, instance and payload; the length isn't stored, since FuzzInput
// takes it from the payload's size.
struct Frame {
    uint8_t command, instance;
    Bytes payload;
};

// Joins the frames with no separator, so only the length bytes tell where the next frame begins.
// The param_value seed becomes 03 04 00 00 32 0A, then 03 04 03 00 01 FF.
Bytes FuzzInput(const std::vector<Frame>& frames) {
    Bytes bytes;
    for (const Frame& f : frames) {
        // The length has a single byte, so a payload may hold at most 255 bytes; 256 would be
        // written as 0 and its bytes would run on as further frames.
        bytes.push_back(uint8_t(f.payload.size()));
        bytes.push_back(f.command);
        bytes.push_back(f.instance);
        bytes.insert(bytes.end(), f.payload.begin(), f.payload.end());
    }
    return bytes;
}

// Bytes 19 and 21 keep the zero fill.
Bytes Snapshot() {
    Bytes payload(23, 0);
    payload[0] = 2;
    payload[1] = 0xFF;
    // Bytes 2 to 9 become 00 FF 02 FF 04 FF 06 FF: even places hold their own index.
    for (int k = 0; k < 8; ++k) payload[size_t(2 + k)] = k % 2 ? 0xFF : uint8_t(k);
    for (int k = 0; k < 8; ++k) payload[size_t(10 + k)] = uint8_t(k + 1);
    payload[18] = 4;
    payload[20] = 9;
    payload[22] = 1;
    return payload;
}

TEST(DispatcherSeeds, FilesAreTheListedFrames) {
    const struct {
        const char* name;
        std::vector<Frame> frames;
    } seeds[] = {
        {"param_value", {{4, 0, {0x00, 0x32, 0x0A}}, {4, 3, {0x00, 0x01, 0xFF}}}},
        {"float_setting", {{5, 0, {0x02, 0xC0, 0x00, 0x00, 0xF0, 0x42}}}},
        {"programs", {{2, 1, {7}}, {3, 1, {'L', 'e', 'a', 'd', 0}}, {16, 1, {10, 7, 1, 2}}}},
        {"instance_state", {{7, 3, {0, 0xFF, 0xFF, 9, 2, 3, 4, 0, 0, 1, 4}}}},
        {"steps_and_chains", {{8, 0, {0xFF}}, {8, 0, {12}}, {9, 0, {2, 1}}, {11, 0, {5}}, {10, 0, {'V', 0}}}},
        {"play_position", {{6, 0, {7, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0xF0, 0x41}}, {15, 0, {1}}}},
        {"snapshot", {{122, 0, Snapshot()}}},
        {"texts",
         {{56, 34, {'C', 'm', 'a', 'j', '7', 0}},
          {54, 1, {'C', '3', 0}},
          {13, 2, {'B', 'a', 's', 's', 0}},
          {12, 0, {'M', 0}}}},
        {"key_wait_and_velocity",
         {{17, 2, {0x32, 0x00, 0xFF, 0xFF}}, {17, 2, {0, 0, 0, 0}}, {18, 0, {0x00, 0xC0, 200}}}},
    };
    const SeedFiles files("dispatcher");
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // A fatal failure inside Check returns only from Check; the macro makes it end the test
        // too, with the trace naming the seed.
        ASSERT_NO_FATAL_FAILURE(files.Check(seed.name, FuzzInput(seed.frames)));
    }
}

} // namespace
