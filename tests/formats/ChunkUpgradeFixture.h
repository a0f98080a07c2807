#pragma once

// Hand-made banks and programs of the older forms, assembled byte by byte as those versions laid
// them out. The values are chosen so that every conversion step leaves a trace the tests can
// check; the tests name the bytes they rely on.

#include "tests/formats/ChunkFixture.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

constexpr size_t kRawRecord = 585;   // raw program of versions 9 to 15
constexpr size_t kV8Record = 576;    // raw program of version 8
constexpr size_t kRawBankHead = 324; // bank bytes and chains of a raw bank
constexpr size_t kRawChain = 19;     // one chain of a raw bank
constexpr size_t kV8ChainAt = 656;   // chain k of version 8 at 656 + 576 k
constexpr size_t kRawNameAt = 537;   // name of a raw program
constexpr int8_t kNone = -1;         // the byte 255

inline Bytes Int32Bytes(uint32_t v) {
    Bytes out;
    PutUInt32(out, v);
    return out;
}

// "tffp" and the int32 65,536 in front of a bank of the older forms.
inline Bytes OldBank(const Bytes& bank) {
    return Concat({Bytes{'t', 'f', 'f', 'p'}, Int32Bytes(65536), bank});
}

// Where lane L of a raw program starts: 25 + 64 L in version 9, 89 + 64 L from version 10 on.
inline size_t RawLaneAt(uint8_t version, int lane) {
    return (version == 9 ? 25 : 89) + 64 * static_cast<size_t>(lane);
}

// Step s of lane L of every hand-made raw program: 10 L + s % 8, never a value a lane map changes
// in lanes 0, 2 and 5.
inline uint8_t RawStep(int lane, int step) {
    return static_cast<uint8_t>(10 * lane + step % 8);
}

// A raw program of versions 9 to 15 (585 bytes). Bytes 1 to 34 are the program values; bytes 4,
// 6, 7, 13 and 22 are values that the chunked forms keep per bank (taken from program 0).
inline Bytes RawProgram(uint8_t version, int number) {
    Bytes p(kRawRecord, 0);
    p[0] = version;
    p[1] = 16;                                     // -> Steps
    p[2] = static_cast<uint8_t>(40 + number % 60); // -> Gate
    p[3] = 8;                                      // -> Sync
    p[4] = 2;                                      // -> bank Latch
    p[5] = 5;                                      // -> Missing key subst. 2, Missing key transpose 2
    p[6] = 30;                                     // -> bank Input range (low)
    p[7] = 100;                                    // -> bank Input range (high)
    p[10] = 5;                                     // -> Order algorithm
    p[11] = 60;                                    // -> Fixed key
    p[12] = 2;                                     // -> Master transp. oct.
    p[13] = 5;                                     // -> bank Input quantize
    p[16] = 10;                                    // -> Swing
    p[22] = 1;                                     // -> bank Pattern page
    p[29] = 1;                                     // -> ScaleStep mode
    p[30] = 1;                                     // -> Gate lane mode
    p[31] = p[32] = 9;                             // cleared on the way
    p[33] = 7;                                     // -> Randomize start time
    for (int lane = 0; lane < 6; ++lane)
        for (int s = 0; s < 64; ++s) p[RawLaneAt(version, lane) + static_cast<size_t>(s)] = RawStep(lane, s);
    const std::string name = "Raw program " + std::to_string(number);
    std::copy(name.begin(), name.end(), p.begin() + kRawNameAt);
    return p;
}

// A raw bank of versions 9 to 15: version byte, bank bytes 1 to 19, 16 chains of 19 bytes, then
// `programs` raw programs (a real bank has 64, or 128 in version 15; the rest reads as zeros).
inline Bytes RawBank(uint8_t version, int programs) {
    Bytes bank(kRawBankHead, 0);
    const uint8_t values[20] = {version, 5, 3, 1, 0, 6, 4, 0, 2, 2, 12, 4, 7, 1, 2, 1, 2, 1, 2, 1};
    std::copy(std::begin(values), std::end(values), bank.begin());
    for (int k = 0; k < kChainCount; ++k) {
        uint8_t* chain = bank.data() + 20 + kRawChain * static_cast<size_t>(k);
        const auto b = static_cast<uint8_t>(k);
        chain[0] = b;
        chain[1] = static_cast<uint8_t>(10 + b);
        chain[2] = static_cast<uint8_t>(20 + b);
        chain[3] = 1;
        for (int i = 0; i < 8; ++i) chain[4 + i] = static_cast<uint8_t>(b + i);
        for (int i = 12; i < 19; ++i) chain[i] = 99; // not carried over
    }
    for (int p = 0; p < programs; ++p) bank = Concat({bank, RawProgram(version, p)});
    return OldBank(bank);
}

// A version 8 bank: 64 records of 576 bytes, the bank values and chains inside them.
inline Bytes V8Bank() {
    Bytes bank(64 * kV8Record, 0);
    bank[0] = 8;
    const std::pair<size_t, uint8_t> values[] = {{1, 6}, {2, 4}, {3, 0},   {4, 1},  {5, 7}, {6, 3},
                                                 {8, 1}, {9, 4}, {17, 10}, {18, 5}, {20, 3}};
    for (const auto& [at, v] : values) bank[at] = v;
    for (int k = 0; k < kChainCount; ++k) {
        uint8_t* chain = bank.data() + kV8ChainAt + kV8Record * static_cast<size_t>(k);
        const auto b = static_cast<uint8_t>(k);
        const uint8_t bytes[13] = {uint8_t(b + 1),
                                   0,
                                   5,
                                   2,
                                   77,
                                   uint8_t(b + 2),
                                   uint8_t(b + 3),
                                   uint8_t(b + 4),
                                   uint8_t(b + 5),
                                   uint8_t(b + 6),
                                   uint8_t(b + 7),
                                   uint8_t(b + 8),
                                   uint8_t(b + 9)};
        std::copy(std::begin(bytes), std::end(bytes), chain);
    }
    for (int k = 0; k < 64; ++k) {
        uint8_t* record = bank.data() + kV8Record * static_cast<size_t>(k);
        // The name with junk after its length; record 5 has a negative length and no end.
        const std::string name = "Eight " + std::to_string(k);
        if (k == 5) {
            record[150] = 0xF0;
            std::fill(record + 151, record + 199, 'N');
        } else {
            record[150] = static_cast<uint8_t>(name.size());
            std::copy(name.begin(), name.end(), record + 151);
            std::fill(record + 151 + name.size(), record + 199, 'Z');
        }
        record[210] = 16;                           // -> Steps
        record[211] = static_cast<uint8_t>(50 + k); // -> Gate
        record[212] = 5;                            // -> Sync 6 after the step of 14 -> 8
        record[213] = 1;                            // -> bank Latch (from record 0)
        record[214] = 5;                            // -> Missing key subst. 2
        record[219] = 5;                            // -> Order algorithm
        record[220] = 62;                           // -> Fixed key
        record[222] = 6;                            // -> bank Input quantize (from record 0)
        for (int lane = 0; lane < 5; ++lane)
            for (int s = 0; s < 64; ++s)
                record[256 + 64 * lane + s] = static_cast<uint8_t>(10 * lane + s % 8 + 1);
    }
    return bank;
}

// A "prog" chunk of the chunked forms: "prgp" with the given bytes, "pgnm", then the lane chunks
// given (by default "stp0" to "stp5", lane L filled from 10 L + seed).
inline Bytes OldProg(const Bytes& params, const std::string& name, uint8_t seed = 0,
                     std::vector<FixturePart> lanes = {}) {
    if (lanes.empty())
        for (int l = 0; l < 6; ++l)
            lanes.push_back({"stp" + std::to_string(l), 64, Filled(64, static_cast<uint8_t>(10 * l + seed))});
    std::vector<FixturePart> parts = {{"prgp", static_cast<uint32_t>(params.size()), params},
                                      {"pgnm", 48, TextBytes(name, 48)}};
    parts.insert(parts.end(), lanes.begin(), lanes.end());
    return Container("prog", Flatten(parts));
}

// Program parameter bytes 0 to size - 1 of the chunked forms: byte j holds `value(j)`.
template <typename Value>
Bytes OldParams(uint8_t version, size_t size, Value value) {
    Bytes p(size);
    p[0] = version;
    for (size_t j = 1; j < size; ++j) p[j] = static_cast<uint8_t>(value(static_cast<int>(j)));
    return p;
}

// The bytes j + 30 of the version 16 and 17 program records, with Sync 9 and byte 27 at 5.
inline Bytes V16Params(uint8_t version, int number) {
    return OldParams(version, 35, [number](int j) {
        if (j == 2) return 32 + number;
        if (j == 3) return 9;
        if (j == 27) return 5;
        return j + 30;
    });
}

// A chunked bank of versions 16 to 19: "tffp", 65,536, then "bbnk" holding the parts and the
// programs.
inline Bytes ChunkedBank(const std::vector<FixturePart>& parts, const std::vector<Bytes>& programs) {
    Bytes body = Flatten(parts);
    for (const Bytes& p : programs) body = Concat({body, p});
    return OldBank(Container("bbnk", body));
}

// The bank and chain parts of the version 16 bank of the tests.
inline std::vector<FixturePart> V16Parts() {
    const Bytes fixp = {16, 0, 3, 0, 1, 7, 5, 0, 1, 2, 12, static_cast<uint8_t>(-5), 7, 1, 2, 1, 2, 1, 2, 1};
    Bytes fpgp(28, 0);
    fpgp[0] = 16;
    fpgp[4] = 3;  // -> Latch
    fpgp[6] = 12; // -> Input range (low)
    fpgp[7] = 90; // -> Input range (high)
    fpgp[13] = 8; // -> Input quantize
    fpgp[22] = 2; // -> Pattern page
    std::vector<FixturePart> parts = {{"fixp", 20, fixp}, {"fpgp", 28, fpgp}};
    for (int k = 0; k < kChainCount; ++k) {
        const auto b = static_cast<uint8_t>(k);
        parts.push_back({"chnp", 4, {b, uint8_t(30 + b), uint8_t(40 + b), 3}});
        parts.push_back({"chns", 8, Filled(8, b)});
    }
    return parts;
}

inline Bytes V16Bank(int programs) {
    std::vector<Bytes> progs;
    for (int m = 0; m < programs; ++m)
        progs.push_back(OldProg(V16Params(16, m), "Sixteen " + std::to_string(m), static_cast<uint8_t>(m)));
    return ChunkedBank(V16Parts(), progs);
}

// Drum-mode program values of the version 19 record (109 bytes): Steps 16, Sync 9, the notes of
// drum lane 1 at 36 to 40, its trigger chance 80, "Dynamics On" 0, drum lane 2's first note 45;
// byte 26 is set but has no place, byte 27 is 0.
inline Bytes V19Params(int number) {
    return OldParams(19, 109, [number](int j) {
        if (j == 1) return 16;
        if (j == 2) return 50 + number;
        if (j == 3) return 9;
        if (j >= 55 && j <= 59) return 36 + (j - 55);
        if (j == 61) return 80;
        if (j == 68) return 45;
        if (j == 26) return 1;
        return 0;
    });
}

// A version 19 bank of the drum sequencer (mode 2 in that version) with the chain chunks of the
// current form.
inline Bytes V19Bank(int programs) {
    const Bytes fixp = {19, 2, 5, 1, 3, 4, 2, 0, 3, 4, 6, 1, 8, 0, 0, 1, 2, 0, 1, 0, 2};
    Bytes fpgp(109, 0);
    fpgp[0] = 19;
    const std::pair<size_t, uint8_t> bankValues[] = {
        {4, 1},   // -> Latch (byte 21)
        {47, 4},  // -> Drum lane (selected) (byte 46)
        {48, 70}, // -> Velo amp: value (byte 47)
        {49, 50}, // -> Velo amp: base velocity (byte 48)
        {52, 1},  // -> Drum lane solo (byte 49)
        {65, 2},  // -> Drum1: Roll (byte 56)
        {78, 3},  // -> Drum2: Roll (byte 57)
        {55, 99}, // a program value: not in the bank
    };
    for (const auto& [j, v] : bankValues) fpgp[j] = v;
    std::vector<FixturePart> parts = {{"fixp", 21, fixp}, {"fpgp", 109, fpgp}};
    for (int c = 0; c < kChainCount; ++c) {
        const auto b = static_cast<uint8_t>(c);
        parts.push_back({"chnp", 4, {b, uint8_t(b + 1), uint8_t(b + 2), 3}});
        parts.push_back({"chns", 8, Filled(8, b)});
        parts.push_back({"chnn", 48, TextBytes("Nineteen " + std::to_string(c), 48)});
        for (int v = 0; v < 3; ++v) {
            parts.push_back({"chvp", 4, Filled(4, uint8_t(40 + v))});
            parts.push_back({"chvs", 8, Filled(8, uint8_t(10 * v + c))});
            parts.push_back({"chvc", 10, Filled(10, uint8_t(v))});
        }
    }
    std::vector<Bytes> progs;
    for (int m = 0; m < programs; ++m)
        progs.push_back(OldProg(V19Params(m), "Nineteen " + std::to_string(m)));
    return ChunkedBank(parts, progs);
}
