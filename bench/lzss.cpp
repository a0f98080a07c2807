// Throughput of the LZSS codec on the bodies it meets: the plain body of a full bank of 128
// programs (everything after the "bbnk" head) and the body of one program. The bank is an
// initialised arpeggiator bank whose programs were then edited: a few parameters and about
// one step in eight changed, with a fixed seed.

#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "formats/ProgramChunk.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Bodies {
    Bytes bank;    // plain bank body, 128 programs
    Bytes program; // plain program body
};

// The static is built once, on the first call, and each benchmark calls this before its timed
// loop. All of them therefore work on the same bytes.
const Bodies& TestBodies() {
    static const Bodies bodies = [] {
        InitInstanceModels();
        InstanceModel& inst = CurrentInstance();
        Bank_Initialize(inst, 0, 1);
        inst.bank.bytes[kBankNumPrograms] = 120;
        // The standard fixes this generator's sequence for a given seed. Adding, removing or
        // reordering draws below changes the data and makes results incomparable with earlier
        // ones.
        std::mt19937 rng(2807);
        for (int p = 0; p < kProgramCount; ++p) {
            // Four draws over bytes 1 to 19 with values 0 to 15. Byte 0 is left alone, and an
            // index may repeat, so fewer than four bytes can change.
            for (int k = 0; k < 4; ++k)
                inst.programs[p].bytes[1 + rng() % 19] = static_cast<int8_t>(rng() % 16);
            for (int l = 0; l < kLaneCount; ++l)
                for (int s = 0; s < kStepCount; ++s)
                    if (rng() % 8 == 0) inst.lanes[p].lane[l][s] = static_cast<int8_t>(rng() % 8);
        }
        Bodies out;
        // The buffer is shared, so it is reset before each chunk and its content copied out before
        // the next one. The + 8 skips the chunk's head.
        TransferBuffer.Reset();
        Bank_GetChunk(inst, TransferBuffer, false);
        out.bank.assign(TransferBuffer.data + 8, TransferBuffer.data + TransferBuffer.size);
        TransferBuffer.Reset();
        Program_GetChunk(inst, TransferBuffer, 5, false);
        out.program.assign(TransferBuffer.data + 8, TransferBuffer.data + TransferBuffer.size);
        return out;
    }();
    return bodies;
}

void Encode(benchmark::State& state, const Bytes& body) {
    // Data without repeats can grow when packed, so there is half as much room again: 1000 bytes
    // get 1504.
    Bytes out(body.size() + body.size() / 2 + 4);
    int length = 0;
    for (auto _ : state) {
        length = Lzss_Compress(body.data(), static_cast<int>(body.size()), out.data(),
                               static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    state.counters["in"] = static_cast<double>(body.size());
    state.counters["out"] = length;
}

void Decode(benchmark::State& state, const Bytes& body) {
    Bytes packed(body.size() + body.size() / 2 + 4);
    // Packed once, outside the timing, then cut to the returned length so the decoder sees no
    // unused tail.
    packed.resize(static_cast<size_t>(Lzss_Compress(body.data(), static_cast<int>(body.size()), packed.data(),
                                                    static_cast<int>(packed.size()))));
    Bytes out(body.size());
    for (auto _ : state) {
        Lzss_Decompress(packed.data(), static_cast<int>(packed.size()), out.data(),
                        static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    // Checked after the loop, so the comparison costs no measured time; it sees the last
    // iteration's output.
    if (out != body) state.SkipWithError("decoded body differs");
    // Counts plain bytes, as Encode does, so the two rates can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}

void BM_EncodeBankBody(benchmark::State& state) {
    Encode(state, TestBodies().bank);
}
void BM_DecodeBankBody(benchmark::State& state) {
    Decode(state, TestBodies().bank);
}
void BM_EncodeProgramBody(benchmark::State& state) {
    Encode(state, TestBodies().program);
}
void BM_DecodeProgramBody(benchmark::State& state) {
    Decode(state, TestBodies().program);
}

} // namespace

BENCHMARK(BM_EncodeBankBody);
BENCHMARK(BM_DecodeBankBody);
BENCHMARK(BM_EncodeProgramBody);
BENCHMARK(BM_DecodeProgramBody);
