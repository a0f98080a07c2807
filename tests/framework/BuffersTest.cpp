/*
 * Pins down the memory rules of the growable buffer, the string built on it and the mutex guard.
 * The buffer tests follow two numbers, the bytes in use and the larger block behind them, through
 * growing, shrinking, freeing and refused sizes. The string tests rely on the same used count,
 * which includes the terminator once text is set. The guard test releases early and then lets the
 * destructor run.
 */
#include "framework/HeapBuf.h"
#include "framework/HeapString.h"
#include "framework/MutexLock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <thread>

namespace {

struct Growth {
    int granularity;
    int size;
    int allocated;
};

class HeapBufGrowth : public testing::TestWithParam<Growth> {};

TEST_P(HeapBufGrowth, EmptyBufferGetsSlackForItsGranularity) {
    const Growth& g = GetParam();
    HeapBuf buffer{nullptr, 0, 0, g.granularity};
    void* data = HeapBuf_Resize(buffer, g.size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(buffer.used, g.size);
    EXPECT_EQ(buffer.allocated, g.allocated);
    // The whole block is usable.
    std::memset(data, 0xAB, size_t(buffer.allocated));
    HeapBuf_Free(buffer);
}

// The expected blocks work out as size plus slack, where slack is half the size but at least the
// granularity: 10 + 128 = 138 and 1000 + 500 = 1500. With 4096 the sum is also cut down to a
// multiple of 4096, less 96: 10000 + 5000 = 15000 becomes 12288 - 96 = 12192.
INSTANTIATE_TEST_SUITE_P(Sizes, HeapBufGrowth,
                         testing::Values(Growth{128, 10, 138}, Growth{128, 1000, 1500}, Growth{4096, 8, 4000},
                                         Growth{4096, 10000, 12192}, Growth{4096, 100000, 147360},
                                         // Slack is capped at 4 MB for page-sized blocks.
                                         Growth{4096, 20000000, 24190880}));

TEST(HeapBuf, KeepsContentWhenGrowingAndChangesNothingForTheSameSize) {
    HeapBuf buffer{nullptr, 0, 0, 128};
    auto* data = static_cast<char*>(HeapBuf_Resize(buffer, 10));
    std::memcpy(data, "0123456789", 10);
    const int allocated = buffer.allocated;
    EXPECT_EQ(HeapBuf_Resize(buffer, 10), data);
    EXPECT_EQ(buffer.allocated, allocated);
    // Within the block only the used size moves.
    EXPECT_EQ(HeapBuf_Resize(buffer, 100), data);
    EXPECT_EQ(buffer.allocated, allocated);
    data = static_cast<char*>(HeapBuf_Resize(buffer, 5000));
    EXPECT_EQ(buffer.used, 5000);
    EXPECT_EQ(std::memcmp(data, "0123456789", 10), 0);
    HeapBuf_Free(buffer);
}

TEST(HeapBuf, ShrinkGivesMemoryBackOnlyWhenAsked) {
    HeapBuf buffer{nullptr, 0, 0, 128};
    HeapBuf_Resize(buffer, 10000);
    const int allocated = buffer.allocated;
    HeapBuf_Resize(buffer, 100);
    EXPECT_EQ(buffer.allocated, allocated);
    HeapBuf_Resize(buffer, 10000);
    auto* data = static_cast<char*>(HeapBuf_Resize(buffer, 100, true));
    EXPECT_EQ(buffer.used, 100);
    // Shrinking on request sizes the block as for a new buffer: 100 + 128 = 228.
    EXPECT_EQ(buffer.allocated, 228);
    data[99] = 1;
    HeapBuf_Free(buffer);
}

TEST(HeapBuf, SizeZeroOrNegativeFreesTheBlock) {
    for (int n : {0, -5}) {
        HeapBuf buffer{nullptr, 0, 0, 4096};
        HeapBuf_Resize(buffer, 100);
        EXPECT_EQ(HeapBuf_Resize(buffer, n), nullptr);
        EXPECT_EQ(buffer.data, nullptr);
        EXPECT_EQ(buffer.allocated, 0);
        EXPECT_EQ(buffer.used, 0);
    }
}

TEST(HeapBuf, SizeWhoseBlockWouldPassTheIntRangeIsRefusedAndLeavesTheBuffer) {
    HeapBuf buffer{nullptr, 0, 0, 128};
    void* data = HeapBuf_Resize(buffer, 64);
    // A refusal returns the current block, not null, so a caller that holds data can tell it only
    // by the unchanged used size.
    EXPECT_EQ(HeapBuf_Resize(buffer, INT_MAX - 10), data);
    EXPECT_EQ(buffer.used, 64);
    HeapBuf_Free(buffer);
    HeapBuf empty{nullptr, 0, 0, 4096};
    EXPECT_EQ(HeapBuf_Resize(empty, INT_MAX), nullptr);
    EXPECT_EQ(empty.used, 0);
}

TEST(HeapString, UnsetStringReadsEmpty) {
    HeapString s;
    EXPECT_STREQ(String_Get(s), "");
    EXPECT_EQ(s.buffer.used, 0);
}

TEST(HeapString, SetFormattedCutsToTheMaximum) {
    HeapString s;
    String_SetFormatted(s, 5, "%s-%d", "abcd", 123);
    EXPECT_STREQ(String_Get(s), "abcd-");
    EXPECT_EQ(s.buffer.used, 6);
    String_SetFormatted(s, 20, "P%03d", 7);
    EXPECT_STREQ(String_Get(s), "P007");
    EXPECT_EQ(s.buffer.used, 5);
    String_SetFormatted(s, 0, "%s", "anything");
    EXPECT_STREQ(String_Get(s), "");
    String_SetFormatted(s, -3, "%s", "anything");
    EXPECT_STREQ(String_Get(s), "");
}

TEST(HeapString, SetAtWritesTerminatesAndFillsGaps) {
    HeapString s;
    String_SetAt(s, 0, "Hello", 5);
    EXPECT_STREQ(String_Get(s), "Hello");
    // Writing in the middle ends the string after the new text: "yx" at 2 drops the final "o",
    // leaving 4 characters and a terminator. A write at 8 then uses 8 + 1 + 1 = 10 bytes.
    String_SetAt(s, 2, "yx", 2);
    EXPECT_STREQ(String_Get(s), "Heyx");
    EXPECT_EQ(s.buffer.used, 5);
    // Past the end: the gap is zero bytes, so the old text still reads the same.
    String_SetAt(s, 8, "Z", 1);
    EXPECT_STREQ(String_Get(s), "Heyx");
    EXPECT_EQ(s.buffer.used, 10);
    EXPECT_EQ(static_cast<const char*>(s.buffer.data)[8], 'Z');
}

TEST(HeapString, SetAtWithNoLengthEmptiesOnlyAtPositionZero) {
    HeapString s;
    String_SetAt(s, 0, "abc", 3);
    String_SetAt(s, 1, "x", 0);
    EXPECT_STREQ(String_Get(s), "abc");
    String_SetAt(s, -1, "x", 1);
    EXPECT_STREQ(String_Get(s), "abc");
    String_SetAt(s, 0, "x", 0);
    EXPECT_STREQ(String_Get(s), "");
    HeapString unset;
    String_SetAt(unset, 0, "x", -1);
    EXPECT_EQ(unset.buffer.used, 0);
}

// The source pointer lies inside the block being resized, so it must be carried over to the new
// block before copying, or the copy would read freed memory. Four doublings turn 8 characters into
// 128.
TEST(HeapString, SetAtFromItsOwnTextSurvivesReallocation) {
    HeapString s;
    String_SetAt(s, 0, "abcdefgh", 8);
    // Appending the string to itself moves the block.
    String_SetAt(s, 8, String_Get(s), 8);
    String_SetAt(s, 16, String_Get(s), 16);
    String_SetAt(s, 32, String_Get(s), 32);
    String_SetAt(s, 64, String_Get(s), 64);
    EXPECT_EQ(std::strlen(String_Get(s)), 128u);
    EXPECT_EQ(std::strncmp(String_Get(s) + 120, "abcdefgh", 8), 0);
}

TEST(MutexLock, ReleaseLeavesOnceAndTheGuardForgetsTheMutex) {
    std::mutex mutex;
    {
        MutexLock guard(&mutex);
        EXPECT_FALSE(mutex.try_lock());
        MutexLock_Release(guard);
        EXPECT_EQ(guard.held, nullptr);
        // Held by nobody now: another thread can take it.
        bool taken = false;
        std::thread([&] {
            taken = mutex.try_lock();
            // The thread that took the mutex must also unlock it, and it is joined before the
            // result is read.
            if (taken) mutex.unlock();
        }).join();
        EXPECT_TRUE(taken);
        // A second release finds no mutex in the guard and does nothing.
        MutexLock_Release(guard);
    }
    // The destructor after an explicit release left nothing locked and unlocked nothing twice.
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
    MutexLock none(nullptr);
    MutexLock_Release(none);
}

} // namespace
