/*
 * Checks the LZSS encoder and decoder against fixed byte vectors, against each other and against a
 * second decoder written here. The whole-buffer calls are wrapped by Compress and Decompress, and
 * the streaming test drives the sink, poll and finish calls by hand, expecting the same bytes from
 * both ways. Input comes from small generators with fixed seeds, so a failure can be repeated, and
 * from a real bank body. The remaining tests pin down return codes and the behaviour on full
 * buffers and cut streams.
 */
#include "formats/BankChunk.h"
#include "formats/LzssDecoder.h"
#include "formats/LzssEncoder.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The output area is half as large again as the input plus 4 bytes. That is enough for the worst
// case, in which each byte becomes a literal of 9 bits.
Bytes Compress(const Bytes& in) {
    Bytes out(in.size() + in.size() / 2 + 4);
    const int n =
        Lzss_Compress(in.data(), static_cast<int>(in.size()), out.data(), static_cast<int>(out.size()));
    EXPECT_GE(n, 0);
    // A negative result has already failed the expectation above; without the max it would turn
    // into a huge size_t and the resize would throw.
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

// The capacity is also the limit of the decoder's output, so a test that wants to see surplus
// bytes must pass more than it expects back.
Bytes Decompress(const Bytes& in, size_t capacity) {
    Bytes out(capacity);
    const int n =
        Lzss_Decompress(in.data(), static_cast<int>(in.size()), out.data(), static_cast<int>(capacity));
    out.resize(static_cast<size_t>(n));
    return out;
}

// A decoder of the bit format written straight from its description, independent of
// LzssDecoder: 1 + byte is a literal, 0 + (offset - 1):8 + (length - 1):4 a back-reference
// into a window that starts as 256 zeros; trailing bits that make no whole token are ignored.
Bytes ReferenceDecode(const Bytes& in) {
    size_t bit = 0;
    const size_t total = in.size() * 8;
    // Takes n bits, the highest bit of each byte first. It does not check the end of the input;
    // the caller compares the remaining bits before each call that takes a token's value.
    auto take = [&](int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i, ++bit) v = v << 1 | ((in[bit / 8] >> (7 - bit % 8)) & 1u);
        return v;
    };
    Bytes out;
    uint8_t window[256] = {};
    size_t head = 0;
    while (bit < total) {
        const bool literal = take(1) == 1;
        if (literal && total - bit >= 8) {
            const auto b = static_cast<uint8_t>(take(8));
            window[head++ % 256] = b;
            out.push_back(b);
        } else if (!literal && total - bit >= 12) {
            const unsigned offset = take(8) + 1, length = take(4) + 1;
            // Copying one byte at a time lets a reference overlap its own output: offset 1 with
            // length 16 repeats the last byte 16 times.
            for (unsigned i = 0; i < length; ++i) {
                // While head is smaller than offset the subtraction wraps, which does no harm
                // because 256 divides the range of size_t: head 0 with offset 256 gives index 0.
                const uint8_t b = window[(head - offset) % 256];
                window[head++ % 256] = b;
                out.push_back(b);
            }
        } else {
            break;
        }
    }
    return out;
}

// Body-like data: short runs, repeated records with small differences, some noise.
Bytes RecordLikeData(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        const unsigned kind = rng() % 4;
        const size_t run = 1 + rng() % 40;
        // The second condition cuts the last run, so the result has exactly the size asked for.
        for (size_t i = 0; i < run && out.size() < size; ++i) {
            if (kind == 0)
                out.push_back(0);
            else if (kind == 1)
                out.push_back(0xFF);
            else if (kind == 2)
                out.push_back(static_cast<uint8_t>(i * 3));
            else
                out.push_back(static_cast<uint8_t>(rng()));
        }
    }
    return out;
}

// The plain body of a freshly initialised drum bank of 128 programs (after the "bbnk" head).
Bytes FullBankBody() {
    InitInstanceModels();
    InstanceModel& inst = CurrentInstance();
    inst.bank.bytes[kBankOperationMode] = 3;
    inst.opMode = 3;
    Bank_Initialize(inst, 0, 1);
    // The byte holds the number of programs less 8, so 120 stands for 128.
    inst.bank.bytes[kBankNumPrograms] = 120;
    static ChunkBuffer buffer;
    // The buffer is static and still holds the chunk of an earlier call, and the getter writes
    // behind the current size, so it has to be emptied first.
    buffer.Reset();
    Bank_GetChunk(inst, buffer, false);
    return Bytes(buffer.data + 8, buffer.data + buffer.size);
}

Bytes RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// The values start again after 255. With 257 bytes the last one equals the first at a distance of
// 256, the largest offset a token can express.
Bytes Distinct(size_t size) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i);
    return out;
}

} // namespace

TEST(Lzss, EncodesKnownVectorsExactly) {
    struct Case {
        const char* name;
        Bytes input;
        Bytes expected;
    };
    // The 16 zeros show the token layout: 0x00 0x78 is flag 0, eight zero bits for offset 1, 1111
    // for length 16 and three filler bits. The 17 letters are one literal of 9 bits followed by
    // the same reference.
    const Case cases[] = {
        {"text",
         FromText("this is a test"),
         {0xba, 0x5a, 0x2d, 0x37, 0x39, 0x00, 0x08, 0xac, 0x32, 0x0b, 0xa5, 0x96, 0xe7, 0x74}},
        {"16 zeros reach into the zero window", Bytes(16, 0), {0x00, 0x78}},
        {"three literals and zero filler", FromText("abc"), {0xB0, 0xD8, 0xAC, 0x60}},
        {"a literal, then offset 1 over the run", Bytes(17, 'A'), {0xA0, 0x80, 0x3C}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compress(c.input), c.expected);
        // The 16 spare bytes make output wrongly decoded from the filler bits visible as a longer
        // result.
        EXPECT_EQ(Decompress(c.expected, c.input.size() + 16), c.input);
    }
}

TEST(Lzss, RoundTripsEveryInputAndStaysWithinLiteralCost) {
    Bytes runs;
    // The runs grow from 5 to 278 bytes, so the longest ones exceed the 256-byte window.
    for (int r = 0; r < 40; ++r)
        runs.insert(runs.end(), static_cast<size_t>(5 + r * 7), static_cast<uint8_t>(r * 37));
    struct Case {
        const char* name;
        Bytes input;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"all zeros", Bytes(5000, 0)},
        {"runs", runs},
        {"256 distinct bytes", Distinct(256)},
        {"257 distinct bytes", Distinct(257)},
        {"record-like body", RecordLikeData(79782, 7)},
        {"full bank body", FullBankBody()},
        {"random bytes", RandomBytes(5000, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = Compress(c.input);
        // No input costs more than a literal per byte.
        EXPECT_LE(packed.size(), (9 * c.input.size() + 7) / 8);
        // The independent decoder comes first because an error shared by the encoder and
        // LzssDecoder would cancel out in the round trip below.
        EXPECT_EQ(ReferenceDecode(packed), c.input);
        EXPECT_EQ(Decompress(packed, c.input.size()), c.input);
    }
}

TEST(Lzss, StreamingInSmallPiecesGivesTheSameBytes) {
    for (const Bytes& input : {RecordLikeData(3622, 3), RandomBytes(700, 5)}) {
        const Bytes whole = Compress(input);

        // Encoder: input in pieces of 1 to 7 bytes, output one byte per poll.
        LzssEncoder encoder;
        Bytes streamed;
        size_t taken = 0;
        for (size_t piece = 1; !LzssEncoder_IsDone(encoder); piece = piece % 7 + 1) {
            if (taken < input.size()) {
                // Sink may take fewer bytes than it is offered, so only its return value moves the
                // input position.
                taken += static_cast<size_t>(LzssEncoder_Sink(
                    encoder, input.data() + taken, static_cast<int>(std::min(piece, input.size() - taken))));
                // Finish has to wait until the last byte is taken, as Sink accepts nothing after
                // it. From then on the loop only polls until the encoder is done.
                if (taken == input.size()) LzssEncoder_Finish(encoder);
            }
            int result = 1;
            // A result of 1 means that more output is waiting and 0 that the encoder needs input
            // or has ended. A negative result leaves the loop too and is caught by the assertion.
            while (result == 1) {
                uint8_t byte = 0;
                int produced = 0;
                result = LzssEncoder_Poll(encoder, &byte, 1, &produced);
                if (produced) streamed.push_back(byte);
            }
            ASSERT_EQ(result, 0);
        }
        EXPECT_EQ(streamed, whole);

        // Decoder: one compressed byte per sink, output in pieces of 1 to 5 bytes.
        LzssDecoder decoder;
        Bytes decoded;
        // The piece size runs on from one sink to the next, so token ends and output ends meet in
        // changing ways.
        for (size_t i = 0, piece = 1; i < whole.size(); ++i) {
            ASSERT_EQ(LzssDecoder_Sink(decoder, &whole[i], 1), 1);
            int result = 1;
            while (result == 1) {
                uint8_t out[5];
                int produced = 0;
                result = LzssDecoder_Poll(decoder, out, static_cast<int>(piece), &produced);
                decoded.insert(decoded.end(), out, out + produced);
                piece = piece % 5 + 1;
            }
            ASSERT_EQ(result, 0);
        }
        EXPECT_EQ(decoded, input);
    }
}

TEST(Lzss, EncoderMovesToFilledWhenItsInputHalfFills) {
    // Without this the compression loop would wait for ever for room in a full input half.
    LzssEncoder encoder;
    const Bytes input = Distinct(300);
    // Only 256 of the 300 bytes fit into the input half; the caller has to offer the other 44
    // again after polling.
    EXPECT_EQ(LzssEncoder_Sink(encoder, input.data(), 300), 256);
    EXPECT_EQ(encoder.state, kLzssEncFilled);
    EXPECT_EQ(LzssEncoder_Sink(encoder, input.data(), 10), 0);
}

TEST(Lzss, EncoderReportsMisuse) {
    LzssEncoder encoder;
    uint8_t out[4];
    int produced = 0;
    EXPECT_EQ(LzssEncoder_Poll(encoder, nullptr, 4, &produced), -1);
    EXPECT_EQ(LzssEncoder_Poll(encoder, out, 4, nullptr), -1);
    EXPECT_EQ(LzssEncoder_Poll(encoder, out, 0, &produced), -2);
    LzssEncoder_Finish(encoder);
    // After Finish the encoder takes no more input and says so with 0, not with an error code.
    EXPECT_EQ(LzssEncoder_Sink(encoder, out, 4), 0);
    encoder.state = 42;
    EXPECT_EQ(LzssEncoder_Poll(encoder, out, 4, &produced), -2);
    // A compressed stream that does not fit its output is refused, not cut.
    const Bytes input = RandomBytes(100, 1);
    uint8_t small[20];
    EXPECT_EQ(Lzss_Compress(input.data(), 100, small, 20), -1);
}

TEST(Lzss, DecoderStopsWhenItsOutputAreaIsFull) {
    // 200 zero bytes are a chain of back-references of 16 zeros each: far more than the area.
    const Bytes zeros(200, 0);
    uint8_t area[100];
    // The 1600 bits hold 123 references of 13 bits, which would give 1968 zeros; the decoder stops
    // at 100 and returns that count.
    EXPECT_EQ(Lzss_Decompress(zeros.data(), 200, area, 100), 100);

    LzssDecoder decoder;
    int produced = 0;
    LzssDecoder_Sink(decoder, zeros.data(), 32);
    EXPECT_EQ(LzssDecoder_Poll(decoder, area, 0, &produced), -2);
    // The 32 bytes taken above stand for 19 references or 304 zeros, so after 10 bytes the poll
    // reports 1 for more to come.
    EXPECT_EQ(LzssDecoder_Poll(decoder, area, 10, &produced), 1);
    EXPECT_EQ(produced, 10);
}

TEST(Lzss, DecoderIgnoresAStreamThatEndsMidToken) {
    const Bytes input = FromText("this is a test");
    const Bytes packed = Compress(input);
    // Each proper prefix must decode to a prefix of the text. A cut at 3 leaves 24 bits: two
    // literals give "th" and the last 6 bits are dropped.
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        const Bytes head(packed.begin(), packed.begin() + static_cast<long>(cut));
        const Bytes out = Decompress(head, 64);
        // This must stop the test before the comparison below, which reads as many bytes of the
        // input as were decoded.
        ASSERT_LE(out.size(), input.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), input.begin())) << "cut at " << cut;
    }
}
