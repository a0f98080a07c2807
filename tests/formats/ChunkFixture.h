#pragma once

// Hand-made chunks for the reader tests, assembled byte by byte without the writers.

#include "formats/ChunkBuffer.h"
#include "formats/LzssEncoder.h"
#include "model/Records.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One chunk: a tag, the length it declares and the body bytes actually there.
struct FixturePart {
    std::string tag;
    uint32_t length;
    Bytes body;
};

inline void PutUInt32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline Bytes Flatten(const std::vector<FixturePart>& parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.tag.begin(), p.tag.begin() + 4);
        PutUInt32(out, p.length);
        out.insert(out.end(), p.body.begin(), p.body.end());
    }
    return out;
}

// A container chunk around body, declaring body's size unless told otherwise.
inline Bytes Container(const char* tag, const Bytes& body, int64_t declared = -1) {
    Bytes out(tag, tag + 4);
    PutUInt32(out, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Filled(size_t size, uint8_t first, uint8_t step = 1) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(first + i * step);
    return out;
}

inline Bytes TextBytes(const std::string& text, size_t size) {
    Bytes out(size, 0);
    std::memcpy(out.data(), text.data(), std::min(text.size(), size));
    return out;
}

// Resets the buffer and lays bytes in it at offset.
inline void Place(ChunkBuffer& buffer, const Bytes& bytes, int32_t offset = 0) {
    buffer.Reset();
    if (!bytes.empty()) std::memcpy(buffer.data + offset, bytes.data(), bytes.size());
    buffer.size = offset + static_cast<int32_t>(bytes.size());
}

// The parts of a plain program body as the layout gives them: prgp 91, pgnm 48, six lanes.
inline std::vector<FixturePart> ProgramParts(uint8_t version = 22) {
    Bytes params = Filled(kProgramSize, 0, 1);
    params[0] = version;
    params[3] = 5;  // Sync
    params[16] = 1; // Gate lane mode
    std::vector<FixturePart> parts = {{"prgp", 91, params}, {"pgnm", 48, TextBytes("Hand made", 48)}};
    for (int l = 0; l < kLaneCount; ++l)
        parts.push_back({"stp" + std::to_string(l), 64, Filled(64, uint8_t(10 * l))});
    return parts;
}

inline Bytes Compressed(const Bytes& body) {
    Bytes out(body.size() * 2 + 8);
    const int n =
        Lzss_Compress(body.data(), static_cast<int>(body.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> pieces) {
    Bytes out;
    for (const auto& p : pieces) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parts of a bank part as the layout gives them: "bnkp" 62, then per chain "chnp" 4,
// "chns" 8, "chnn" 48 and three variations of "chvp" 4, "chvs" 8, "chvc" 10. Chain c starts
// at part 1 + 12 c.
inline std::vector<FixturePart> BankParts(uint8_t version = 22, uint8_t mode = 1) {
    Bytes params(kBankSize, 0);
    params[kBankPatchVer] = version;
    params[kBankMidiInChannel] = 0xFF;
    params[kBankMidiOutChannel] = 3;
    params[kBankArpState] = 1;
    params[kBankOperationMode] = mode;
    params[kBankCurrentProgram] = 2;
    params[kBankSelectedLane] = 3;
    params[kBankNumChains] = 8;
    params[kBankCurrentChain] = 2;
    params[kBankChainQuantize] = 7;
    params[kBankChainVariation] = 0xFF;
    params[kBankInputRangeHigh] = 127;
    params[kBankInputQuantize] = 5;
    params[kBankSampleAccurate] = 0;
    params[kBankClockOffset] = 9;
    params[kBankDrumLaneSelected] = 3;
    std::vector<FixturePart> parts = {{"bnkp", 62, params}};
    for (int c = 0; c < kChainCount; ++c) {
        const auto b = static_cast<uint8_t>(c);
        parts.push_back({"chnp", 4, {b, uint8_t(b + 1), uint8_t(b + 2), 3}});
        parts.push_back({"chns", 8, Filled(8, b)});
        parts.push_back({"chnn", 48, TextBytes("Hand chain " + std::to_string(c), 48)});
        for (int v = 0; v < kVariationCount; ++v) {
            parts.push_back({"chvp", 4, Filled(4, uint8_t(40 + v))});
            parts.push_back({"chvs", 8, Filled(8, uint8_t(10 * v + c))});
            parts.push_back({"chvc", 10, Filled(10, uint8_t(v))});
        }
    }
    return parts;
}

inline size_t ChainPart(int chain) {
    return 1 + 12 * static_cast<size_t>(chain);
}

inline Bytes HandProgram(bool packed) {
    const Bytes body = Flatten(ProgramParts());
    return packed ? Container("prgc", Compressed(body)) : Container("prog", body);
}

// A bank chunk with the given bank part and count hand-made programs.
inline Bytes HandBank(const std::vector<FixturePart>& parts, int programs, bool packed = false) {
    Bytes body = packed ? Container("bnkc", Compressed(Flatten(parts))) : Flatten(parts);
    for (int p = 0; p < programs; ++p) body = Concat({body, HandProgram(packed)});
    return Container("bbnk", body);
}
