/*
 * Tests a control on its own, with no plug-in or graphics object behind it: the dirty state that
 * decides when it is redrawn, hit testing, the setters that mark it, and the constructor's
 * defaults. The dirty state has four values so that a mark made during drawing outlives the
 * MarkClean that ends the drawing. Each check starts from a control brought to a known state,
 * because the calls under test change it.
 */
#include "framework/IControl.h"

#include <gtest/gtest.h>

namespace {

class PlainControl : public IControl {
  public:
    explicit PlainControl(const IRECT& rect = {0, 0, 1, 1}) : IControl(nullptr, rect, nullptr) {}
    bool Paint(IGraphics*) override { return true; }
};

// Brings a fresh control into the given state through the public transitions only.
void Reach(IControl& c, ControlDirtyState state) {
    // Each state is reached through the one before it, so the function stops as soon as it
    // arrives: clean, MarkDirty, dirty, BeginDraw, drawing, MarkDirty, dirtied while drawing.
    if (state == kControlClean) return;
    c.MarkDirty();
    if (state == kControlDirty) return;
    c.BeginDraw();
    if (state == kControlDirtiedWhileDrawing) c.MarkDirty();
}

struct Transition {
    ControlDirtyState from;
    ControlDirtyState afterMarkDirty;
    ControlDirtyState afterMarkClean;
    ControlDirtyState afterBeginDraw;
    bool needsRedraw;
    bool isPainting;
};

TEST(ControlDirtyState, FourStateTransitions) {
    // The last row is the reason for the fourth state: MarkClean takes a control dirtied while
    // drawing back to dirty, not to clean, so the change gets another paint. That state also
    // counts as needing a redraw and no longer as painting, and a further BeginDraw leaves it as
    // it is.
    const Transition table[] = {
        {kControlClean, kControlDirty, kControlClean, kControlDrawing, false, false},
        {kControlDirty, kControlDirty, kControlClean, kControlDrawing, true, false},
        {kControlDrawing, kControlDirtiedWhileDrawing, kControlClean, kControlDrawing, false, true},
        {kControlDirtiedWhileDrawing, kControlDirtiedWhileDrawing, kControlDirty, kControlDirtiedWhileDrawing,
         true, false},
    };
    for (const Transition& t : table) {
        SCOPED_TRACE(int(t.from));
        PlainControl c;
        Reach(c, t.from);
        ASSERT_EQ(c.DirtyState(), t.from);
        EXPECT_EQ(c.NeedsRedraw(), t.needsRedraw);
        EXPECT_EQ(c.IsPainting(), t.isPainting);
        PlainControl a, b, d;
        Reach(a, t.from);
        a.MarkDirty();
        EXPECT_EQ(a.DirtyState(), t.afterMarkDirty);
        Reach(b, t.from);
        b.MarkClean();
        EXPECT_EQ(b.DirtyState(), t.afterMarkClean);
        Reach(d, t.from);
        d.BeginDraw();
        EXPECT_EQ(d.DirtyState(), t.afterBeginDraw);
    }
}

TEST(ControlHitTest, RightAndBottomEdgesAreOutsideAndTheZeroRectangleIsNeverHit) {
    PlainControl c({10, 20, 30, 40});
    struct Point {
        int x, y;
        bool inside;
    };
    // The rectangle holds x from 10 to 29 and y from 20 to 39, so 30 and 40 already miss. Drawing
    // counts both edges, which gives 30 - 10 + 1 = 21.
    const Point points[] = {{10, 20, true},  {29, 39, true}, {30, 25, false},
                            {15, 40, false}, {9, 25, false}, {15, 19, false}};
    for (const Point& p : points) EXPECT_EQ(c.HitTest(p.x, p.y), p.inside) << p.x << "," << p.y;
    PlainControl empty({0, 0, 0, 0});
    EXPECT_FALSE(empty.HitTest(0, 0));
    EXPECT_FALSE(empty.HitTest(-1, -1));
    // Drawing reads the same rectangle with right and bottom included.
    EXPECT_EQ(c.drawRect.DrawWidth(), 21);
    EXPECT_EQ(c.drawRect.DrawHeight(), 21);
}

TEST(Control, ShownAndGreyedStateMarkTheControl) {
    PlainControl c;
    // The second argument forces a mark even when visibility stays the same. A real change marks
    // the control without it, as the call with two false values shows.
    c.SetShown(true, false);
    EXPECT_EQ(c.DirtyState(), kControlClean);
    c.SetShown(true, true);
    EXPECT_EQ(c.DirtyState(), kControlDirty);
    c.MarkClean();
    c.SetShown(false, false);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.DirtyState(), kControlDirty);

    PlainControl g;
    g.SetGreyed(true);
    EXPECT_FLOAT_EQ(g.blend.weight, 0.25f);
    g.MarkClean();
    g.SetGreyed(false);
    EXPECT_FLOAT_EQ(g.blend.weight, 1.0f);
    EXPECT_EQ(g.DirtyState(), kControlDirty);
    PlainControl never;
    // Unlike SetShown, this marks the control even though it was not greyed before.
    never.SetGreyed(false);
    EXPECT_EQ(never.DirtyState(), kControlDirty);
    never.MarkClean();
    never.Control_SetHighlight(true);
    EXPECT_TRUE(never.highlight);
    EXPECT_EQ(never.DirtyState(), kControlDirty);
}

TEST(Control, ConstructionDefaults) {
    class Bound : public IControl {
      public:
        Bound() : IControl(nullptr, {0, 0, 1, 1}, nullptr, 99, 6, 13) {}
        bool Paint(IGraphics*) override { return true; }
    } c;
    EXPECT_EQ(c.drawRect, (IRECT{0, 0, 1, 1}));
    EXPECT_EQ(c.targetRect, c.drawRect);
    EXPECT_EQ(c.binding.paramIdx, 99);
    EXPECT_EQ(c.binding.baseIdx, 99);
    EXPECT_EQ(c.binding.count, 6);
    EXPECT_EQ(c.binding.stride, 13);
    EXPECT_EQ(c.textEntryLength, 7);
    EXPECT_EQ(c.textStyle.face, "Verdana");
    EXPECT_EQ(c.textStyle.size, 12);
    EXPECT_EQ(c.textStyle.color, (IArgb{255, 0, 0, 0}));
    EXPECT_EQ(c.textStyle.entryBackground, (IArgb{255, 255, 255, 255}));
    EXPECT_EQ(c.textStyle.align, 1);
    EXPECT_EQ(c.pageMask, 1);
    EXPECT_EQ(c.modeMask, 255);
    EXPECT_EQ(c.subIndex, -1);
    EXPECT_TRUE(c.takesMouse && c.visible && c.doubleClickAsPress);
    EXPECT_FALSE(c.greyed || c.highlight || c.clickableWhenGreyed);
    EXPECT_EQ(c.DirtyState(), kControlClean);
    // Alpha goes into the top byte, followed by red, green and blue.
    EXPECT_EQ((IArgb{0x12, 0x34, 0x56, 0x78}).Pixel(), 0x12345678u);
}

} // namespace
