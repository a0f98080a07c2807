/*
 * Fills a queue to its limits, then drains it to check the order, the counts of taken and refused
 * messages, and the wake calls. It all runs on one thread, and each later block relies on the
 * queue the one before it left empty.
 */
#include "app/MidiInputQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MidiInputQueue, KeepsOrderRefusesBeyondItsLimitsAndWakesOncePerEmptying) {
    MidiInputQueue queue;
    int wakes = 0;
    queue.wake = [&] { ++wakes; };
    const std::vector<uint8_t> longest(MidiInputQueue::kMaxMessage, 0xF0);
    EXPECT_TRUE(queue.Push(longest));
    EXPECT_FALSE(queue.Push(std::vector<uint8_t>(MidiInputQueue::kMaxMessage + 1, 0xF0)));
    // Starts at 1 because the longest message already holds a place. The number is split into low
    // and high byte, 258 being {2, 1}, so order shows beyond 255 too.
    for (size_t i = 1; i < MidiInputQueue::kMaxWaiting; ++i)
        ASSERT_TRUE(queue.Push(std::vector<uint8_t>{uint8_t(i), uint8_t(i >> 8)}));
    EXPECT_FALSE(queue.Push(std::vector<uint8_t>{1, 2})); // full until the GUI thread drains
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.Counts().taken, MidiInputQueue::kMaxWaiting);
    // One was a byte too long, the other met a full queue.
    EXPECT_EQ(queue.Counts().refused, 2u);

    // The refusals are told once, before the messages kept.
    size_t next = 0;
    std::vector<size_t> lost;
    const auto handle = [&](std::vector<uint8_t>& message) {
        EXPECT_EQ(lost.size(), 1u);
        if (next == 0)
            EXPECT_EQ(message, longest);
        else
            EXPECT_EQ(message, (std::vector<uint8_t>{uint8_t(next), uint8_t(next >> 8)}));
        ++next;
    };
    const auto told = [&](size_t refused) { lost.push_back(refused); };
    EXPECT_EQ(queue.Drain(handle, told), MidiInputQueue::kMaxWaiting);
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(lost, std::vector<size_t>{2});

    EXPECT_TRUE(queue.Push(std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(wakes, 2);
    // Nothing was refused since the last drain, so told must not run again.
    EXPECT_EQ(queue.Drain([](std::vector<uint8_t>&) {}, told), 1u);
    EXPECT_EQ(lost, std::vector<size_t>{2});

    // A message that arrives while others are handed out waits for the next drain.
    std::vector<std::vector<uint8_t>> handed;
    const auto keep = [&](std::vector<uint8_t>& message) { handed.push_back(message); };
    const auto keepWhileOneArrives = [&](std::vector<uint8_t>& message) {
        keep(message);
        EXPECT_TRUE(queue.Push(std::vector<uint8_t>{4}));
    };
    ASSERT_TRUE(queue.Push(std::vector<uint8_t>{3}));
    // Gives 1, not 2, though the handler itself pushes {4}. The next drain uses plain keep, which
    // adds nothing, so the queue ends empty.
    EXPECT_EQ(queue.Drain(keepWhileOneArrives), 1u);
    EXPECT_EQ(queue.Drain(keep), 1u);
    EXPECT_EQ(handed, (std::vector<std::vector<uint8_t>>{{3}, {4}}));
    EXPECT_EQ(queue.Drain(keep), 0u);
}

} // namespace
