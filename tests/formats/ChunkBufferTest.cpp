#include "formats/ChunkBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {
ChunkBuffer buffer;
}

TEST(ChunkBuffer, ResetClearsEverythingAndAppendsAreLittleEndian) {
    buffer.data[500] = 7;
    buffer.size = 12;
    buffer.capacity = 3;
    buffer.Reset();
    EXPECT_EQ(buffer.size, 0);
    EXPECT_EQ(buffer.capacity, kChunkCapacity);
    EXPECT_EQ(buffer.data[500], 0);

    buffer.AppendTag("prog", 0);
    buffer.AppendInt32(-2);
    buffer.PatchInt32(4, 0x01020304);
    const uint8_t expected[] = {'p', 'r', 'o', 'g', 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(buffer.size, 12);
    EXPECT_EQ(0, std::memcmp(buffer.data, expected, sizeof expected));

    const ChunkTag head = buffer.View().TagAt(0);
    EXPECT_TRUE(head.Is("prog"));
    EXPECT_EQ(head.length, 0x01020304u);
    // A negative length reads as a large unsigned one.
    EXPECT_EQ(buffer.View().UInt32At(8), 0xFFFFFFFEu);
}

TEST(ChunkBuffer, ReadsPastTheCapacityGiveZero) {
    buffer.Reset();
    std::memset(buffer.data + kChunkCapacity - 8, 0xAB, 8);
    const ChunkView view = buffer.View();
    EXPECT_EQ(view.UInt32At(kChunkCapacity - 4), 0xABABABABu);
    EXPECT_EQ(view.UInt32At(kChunkCapacity - 3), 0u);
    EXPECT_EQ(view.UInt32At(-1), 0u);
    // A tag whose end would pass the capacity counts as missing, and so does its length.
    EXPECT_EQ(view.TagAt(kChunkCapacity - 4).length, 0u);
    EXPECT_FALSE(view.TagAt(kChunkCapacity - 3).Is("\xAB\xAB\xAB\xAB"));
    // A length field beyond the written data reads as 0.
    EXPECT_EQ(view.UInt32At(1000), 0u);

    // Copies take the bytes inside the area and zeros for the rest, wherever they start.
    buffer.data[0] = 0x11;
    buffer.data[1] = 0x22;
    struct Copy {
        int64_t pos;
        std::array<uint8_t, 6> expected;
    };
    for (const Copy& c :
         {Copy{kChunkCapacity - 2, {0xAB, 0xAB, 0, 0, 0, 0}}, Copy{-2, {0, 0, 0x11, 0x22, 0, 0}},
          Copy{-6, {0, 0, 0, 0, 0, 0}}, Copy{kChunkCapacity, {0, 0, 0, 0, 0, 0}},
          Copy{int64_t{1} << 40, {0, 0, 0, 0, 0, 0}}}) {
        std::array<uint8_t, 6> out;
        out.fill(0xEE);
        view.CopyOut(c.pos, out.data(), 6);
        EXPECT_EQ(out, c.expected) << c.pos;
    }
    EXPECT_EQ(view.BytesFrom(kChunkCapacity - 2), 2);
    EXPECT_EQ(view.BytesFrom(kChunkCapacity + 5), 0);
}

TEST(ChunkBuffer, AppendsNeverWritePastTheCapacity) {
    buffer.Reset();
    buffer.size = kChunkCapacity - 2;
    buffer.AppendInt32(0x11223344);
    EXPECT_EQ(buffer.size, kChunkCapacity);
    EXPECT_EQ(buffer.data[kChunkCapacity - 1], 0x33);
    buffer.PatchInt32(kChunkCapacity - 3, 5);
    EXPECT_EQ(buffer.data[kChunkCapacity - 3], 0);
}
