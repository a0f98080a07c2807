// Checks of the hand-written expected tables themselves, so that a slip in copying them
// (a lost or doubled row, a misspelt entry, an impossible mask or rectangle) shows up before
// the builder and layout tests rely on them.

#include "ExpectedBindings.h"
#include "ExpectedLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

namespace {

// Compares text, not pointers, and gives the first row with that name, or null when no row has it,
// so callers must check the result before they read through it.
const ExpectedBinding* FindBinding(const std::string& entry) {
    for (const ExpectedBinding& b : kExpectedBindings)
        if (entry == b.entry) return &b;
    return nullptr;
}

bool IsOneOf(int value, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

TEST(ExpectedBindingsTable, OneRowPerControlWithValidMasksAndPanels) {
    EXPECT_EQ(std::size(kExpectedBindings), kExpectedControlCount);
    std::set<std::string> names;
    std::size_t unattached = 0;
    for (const ExpectedBinding& b : kExpectedBindings) {
        SCOPED_TRACE(b.entry);
        // A row count alone would still match if one row were lost and another doubled; the failed
        // insert catches that case.
        EXPECT_TRUE(names.insert(b.entry).second) << "entry listed twice";
        EXPECT_TRUE(IsOneOf(b.pageMask, {1, 2, 4, 8, 16, 32, 64, 256, 512}));
        // Bit (mode - 1) stands for an operation mode, so 5 means modes 1 and 3, 11 means modes 1,
        // 2 and 4, and both 15 and 255 cover all four.
        EXPECT_TRUE(IsOneOf(b.modeMask, {15, 1, 2, 3, 4, 5, 7, 8, 9, 11, 255}));
        EXPECT_TRUE(IsOneOf(b.panelId, {kNoPanel, kGuiBackColor, kGuiTopPanelColor, kGuiLeftPanelColor,
                                        kGuiMainPanelColor, kGuiChainsPanelColor, kGuiInfoPanelColor,
                                        kGuiAuthorPanelColor, kGuiMChainPanelColor}));
        EXPECT_EQ(b.subIndex, -1);
        EXPECT_TRUE(b.count == 1 || (b.count == 6 && b.stride == 13) || (b.count == 4 && b.stride == 16));
        if (!b.registered) ++unattached;
    }
    EXPECT_EQ(unattached, kExpectedUnattachedCount);
}

TEST(ExpectedBindingsTable, EveryRowAndLaneHasItsBoxesListed) {
    std::set<std::string> rows;
    for (const ExpectedBoxRow& r : kExpectedBoxRows) {
        SCOPED_TRACE(r.entry);
        EXPECT_TRUE(rows.insert(r.entry).second) << "row listed twice";
        const ExpectedBinding* b = FindBinding(r.entry);
        // Ends the test at an unknown name, because the lines below dereference b; the rows after
        // it then go unchecked.
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->registered);
        EXPECT_EQ(r.pageMask, b->pageMask);
        EXPECT_TRUE(r.boxCount >= 1 && r.boxCount <= 16);
        EXPECT_EQ(r.subIndexByColumn, r.sameParam) << "only the routing rows stand for one parameter";
    }
    // The names are distinct and each belongs to an unregistered binding. As the first test counts
    // exactly this many of those, equal sizes mean that no unregistered control lacks its box row.
    EXPECT_EQ(rows.size(), kExpectedUnattachedCount);
}

TEST(ExpectedLayoutTable, RectanglesNameKnownControlsAndLieInsideTheWindow) {
    std::set<std::tuple<std::string, float, int>> seen;
    for (const ExpectedRect& r : kExpectedRects) {
        SCOPED_TRACE(std::string(r.entry) + " at " + std::to_string(r.scale) + " mode " +
                     std::to_string(r.mode));
        // The mode is part of the key because one control may have a place per mode, as
        // mNotesOffButton has for modes 1 and 3.
        EXPECT_TRUE(seen.insert({r.entry, r.scale, r.mode}).second) << "rectangle listed twice";
        const ExpectedBinding* b = FindBinding(r.entry);
        ASSERT_NE(b, nullptr) << "no such control";
        // Exact comparison works here, since 1 and 1.5 have exact float values.
        ASSERT_TRUE(r.scale == 1.0f || r.scale == 1.5f);
        ASSERT_TRUE(r.mode >= 0 && r.mode <= 4);
        if (r.mode > 0) {
            // Mode 3 tests bit value 4: a mask of 5 passes, a mask of 11 fails.
            EXPECT_NE(b->modeMask & (1 << (r.mode - 1)), 0) << "placed in a mode it is hidden in";
        }
        const int width = static_cast<int>(std::ceil(964 * r.scale));
        // Rounding up matters at scale 1.5: 671 * 1.5 = 1006.5 gives 1007, so the background
        // panel's bottom of 1006 still fits.
        const int height = static_cast<int>(std::ceil(671 * r.scale));
        EXPECT_LE(0, r.left);
        EXPECT_LE(r.left, r.right);
        EXPECT_LT(r.right, width);
        EXPECT_LE(0, r.top);
        EXPECT_LE(r.top, r.bottom);
        EXPECT_LT(r.bottom, height);
    }
}

TEST(ExpectedLayoutTable, BothScalesListTheSameControlsInEveryMode) {
    std::set<std::pair<std::string, int>> atOne, atOneAndHalf;
    for (const ExpectedRect& r : kExpectedRects)
        (r.scale == 1.0f ? atOne : atOneAndHalf).insert({r.entry, r.mode});
    EXPECT_EQ(atOne, atOneAndHalf);
    // Equal sets could both have lost the same mode's rows, so each mode needs at least one; mode
    // 0 rows don't count.
    for (int mode = 1; mode <= 4; ++mode)
        EXPECT_TRUE(
            std::any_of(atOne.begin(), atOne.end(), [mode](const auto& e) { return e.second == mode; }))
            << "no place of mode " << mode;
}

} // namespace
