/*
 * Paints single marks into a test window and reads their pixels back, or presses them and compares
 * the calls they make. A mark gets its values from a map in the fixture and reports through
 * callbacks that append to two lists, so a test sets the map, acts, then reads the pixels or the
 * lists. The scale has to be set before a mark is made, because the placing helper takes its size
 * from the current scale and outline width. Marks share one corner of the window, so earlier ones
 * are hidden before the next is painted or pressed.
 */
#include "controls/IKorvMark.h"
#include "tests/controls/PixelScan.h"

#include "model/ParamNames.h"
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPageStepEditor = 256;
constexpr int kParamDrumActive2 = DrumParam(2, kDrumActive);
constexpr int kParamDrumActive4 = DrumParam(4, kDrumActive);
constexpr int kParamDrumRoll1 = DrumParam(1, kDrumRoll);

// The built-in skin's colours the marks draw with.
constexpr uint32_t kScreen = 0xFF020622u;   // slot 80
constexpr uint32_t kOnInner = 0xFFFFFF75u;  // slot 72
constexpr uint32_t kOffInner = 0xFF008040u; // slot 74
constexpr uint32_t kBarFill = 0xFF01061Cu;  // slot 40
constexpr uint32_t kBarText = 0xFFA0B1D9u;  // slot 42
constexpr uint32_t kBarLit = 0xFFF3F6F9u;   // slot 43
// Channels are mixed one by one and rounded: red 1 + 0.6 x 159 = 96.4 gives 0x60, green 6 + 0.6 x
// 171 = 108.6 gives 0x6D. The two roll colours follow the same sum with 0.2 and 0.8.
constexpr uint32_t kRing = 0xFF606D8Du;     // slot 40 moved 60 % toward 42
constexpr uint32_t kRollOff = 0xFF212842u;  // slot 40 moved 20 % toward 42
constexpr uint32_t kRollOn = 0xFF808FB3u;   // slot 40 moved 80 % toward 42

// One call of the setter. The expected entries below all carry instance -1, although the mark is
// built with 0 after its parameter.
struct SetCall {
    int param, instance, value;
    bool operator==(const SetCall&) const = default;
};

class MarkTest : public PixelScanTest {
  protected:
    MarkTest() { graphics->Graphics_SetPageMask(1 | kPageStepEditor); }

    // A mark placed as a step lane places it: at scale 1 a 14-pixel square (13 wide for the
    // roll mark's rectangle less 5 outline widths), at scale 2 a 25-pixel one (15 wide).
    IKorvMark* MakeMark(int param, int style) {
        // The callbacks capture the fixture, not a copy of its data, so a test may change the map
        // after making the mark. A parameter missing from the map reads as 0, because operator[]
        // inserts a zero.
        auto* mark = Add(new IKorvMark(
            nullptr, graphics.get(), param, 0, style,
            [this](int p, int i, int v) {
                sets.push_back({p, i, v});
            },
            [this](int p, int, bool*, int*) { return values[p]; },
            [this](IRECT* rect, int p) {
                // Copies the rectangle rather than keeping the pointer, so it can still be
                // compared after the callback has returned.
                rightClicks.push_back({*rect, p});
            }));
        // Rectangles include their right and bottom edges, so d = 13 spans 14 pixels and d = 24
        // spans 25. The roll mark ends at left + 13 - 5 = left + 8 at scale 1 and at left + 24 -
        // 10 = left + 14 at scale 2. A scale other than exactly 1 gets the larger size.
        const int d = Gui().scale == 1.0f ? 13 : 24, w = Gui().outlineWidth;
        Place(mark, {left, top, left + d - (style == kMarkDrumRoll ? 5 * w : 0), top + d});
        return mark;
    }
    // Paints the mark alone on a cleared window.
    void PaintAlone(IKorvMark* mark) {
        // Marks from earlier passes stay in the graphics at the same place and would otherwise
        // draw into the pixels being checked.
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
        mark->visible = true;
        Clear();
        // The buffer has just been wiped, so the mark must be marked dirty again even if nothing
        // about it changed.
        mark->MarkDirty();
        PaintDirty();
    }

    int left = 100, top = 100;
    std::map<int, int> values;
    // Setter calls in the order they arrive; tests clear the list before the press they examine.
    std::vector<SetCall> sets;
    std::vector<std::pair<IRECT, int>> rightClicks;
};

// Rows and columns counted from the mark's top left, worked out by hand from the bar rules.
struct PolyRows {
    float scale;
    // Row and column offsets to sample, not always bar edges: at scale 1 topBar 3 is the last row
    // of the upper bar, at scale 2 outline 1 is the second row of a two-pixel outline. barsLeft
    // and barsRight are the first and last lit columns.
    int outline, topBar, gap, middle, bottomBar, barsLeft, barsRight;
};
// f is the mark's side less four outline widths: 14 - 4 = 10 and 25 - 8 = 17. Bars and gaps fill
// it exactly, the middle bar taking what the outer two leave: 2 + 1 + 4 + 1 + 2 = 10, and 4 + 2 +
// 5 + 2 + 4 = 17.
const PolyRows kPolyRows[] = {
    // f = 10, g = 8, m = 2, gap 1: bars at rows 2-3, 5-8, 10-11, columns 2-11.
    {1.0f, 0, 3, 4, 6, 11, 2, 11},
    // f = 17, g = 13, m = 4, gap 2: bars at rows 4-7, 10-14, 17-20, columns 4-20.
    {2.0f, 1, 7, 9, 12, 17, 4, 20},
};

TEST_F(MarkTest, PolyphonyMarkLightsItsOuterBarsWhenOnAndItsOutlineOnHover) {
    graphics->Graphics_EnableMouseOver();
    for (const PolyRows& c : kPolyRows) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        IKorvMark* mark = MakeMark(kParamPolyphonicOctave, kMarkPolyphony);
        // Column 7 crosses the bars at both scales, columns 2-11 and 4-20.
        const int mid = left + 7;
        for (int v : {0, 1}) {
            values[kParamPolyphonicOctave] = v;
            PaintAlone(mark);
            const uint32_t outer = v ? kOnInner : kOffInner;
            EXPECT_EQ(Pixel(mid, top + c.outline), kOffInner);
            EXPECT_EQ(Pixel(mid, top + c.topBar), outer);
            EXPECT_EQ(Pixel(mid, top + c.gap), kScreen);
            EXPECT_EQ(Pixel(mid, top + c.middle), kOnInner);
            EXPECT_EQ(Pixel(mid, top + c.bottomBar), outer);
            // Testing both ends and the pixel past each one catches a bar that is a single column
            // too wide or too narrow.
            EXPECT_EQ(Pixel(left + c.barsLeft, top + c.middle), kOnInner);
            EXPECT_EQ(Pixel(left + c.barsLeft - 1, top + c.middle), kScreen);
            EXPECT_EQ(Pixel(left + c.barsRight, top + c.middle), kOnInner);
            EXPECT_EQ(Pixel(left + c.barsRight + 1, top + c.middle), kScreen);
        }
        SaveRender(c.scale == 1.0f ? "mark-poly-1" : "mark-poly-2");
        MoveTo(mid, top + 3);
        EXPECT_TRUE(mark->Hovered());
        // The value is still 1 from the loop above, so the change of the outline comes from the
        // hover alone.
        PaintAlone(mark);
        EXPECT_EQ(Pixel(mid, top + c.outline), kOnInner);
        // Ends the hover before the next pass, whose new mark sits at the same corner and must
        // start with a dark outline.
        MouseEvent leave;
        leave.action = MouseAction::Leave;
        backend->InjectMouse(leave);
        EXPECT_FALSE(mark->Hovered());
        mark->visible = false;
    }
}

TEST_F(MarkTest, PolyphonyMarkWithRoomForThreeRowsDrawsThreeOneRowBars) {
    // A 7-pixel mark at outline width 1: f = 3, the bars one row each at rows 2, 3 and 4,
    // columns 2 to 4, the middle one always lit.
    IKorvMark* mark = MakeMark(kParamPolyphonicOctave, kMarkPolyphony);
    // Replaces the larger rectangle MakeMark gave: edges at + 6 make 7 pixels, and 7 - 4 outline
    // widths leaves f = 3, with no row to spare for gaps.
    Place(mark, {left, top, left + 6, top + 6});
    for (int v : {0, 1}) {
        SCOPED_TRACE(v);
        values[kParamPolyphonicOctave] = v;
        PaintAlone(mark);
        const uint32_t outer = v ? kOnInner : kOffInner;
        for (int x = left + 2; x <= left + 4; ++x) {
            EXPECT_EQ(Pixel(x, top + 2), outer) << x;
            EXPECT_EQ(Pixel(x, top + 3), kOnInner) << x;
            EXPECT_EQ(Pixel(x, top + 4), outer) << x;
        }
        EXPECT_EQ(Pixel(left + 3, top + 1), kScreen);
        EXPECT_EQ(Pixel(left + 3, top + 5), kScreen);
    }
}

TEST_F(MarkTest, DrumMarksDrawTheirRingSoloBoxAndRollColumns) {
    struct Case {
        float scale;
        int active, solo, selected; // the drum lane mark is lane 2's
        // -1 is off; 0, 1 and 2 all light the columns in the same colour.
        int roll;
        uint32_t centre;   // the active mark's middle pixel
        uint32_t ringSide; // its left side one outline width in
        uint32_t rollBar;  // colour of the roll mark's columns
    };
    // Without solo the active value changes just the centre, and selecting lane 2 alone draws no
    // box. The last case has solo on with active 0: the box still appears, so solo takes
    // precedence over the active value.
    const Case cases[] = {
        {1.0f, 0, 0, 0, -1, kBarFill, kRing, kRollOff},  {1.0f, 1, 0, 2, 0, kRing, kRing, kRollOn},
        {1.0f, 1, 1, 2, 2, kBarText, kBarText, kRollOn}, {2.0f, 0, 0, 0, -1, kBarFill, kRing, kRollOff},
        {2.0f, 1, 0, 2, 1, kRing, kRing, kRollOn},       {2.0f, 0, 1, 2, -1, kBarText, kBarText, kRollOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " active " << c.active << " solo " << c.solo);
        SetScale(c.scale);
        const int w = Gui().outlineWidth;
        values = {{kParamDrumActive2, c.active},
                  {kParamDrumLaneSolo, c.solo},
                  {kParamSelectedLane, c.selected},
                  {kParamDrumRoll1, c.roll}};
        IKorvMark* active = MakeMark(kParamDrumActive2, kMarkDrumActive);
        PaintAlone(active);
        const int mid = top + (c.scale == 1.0f ? 7 : 12);
        EXPECT_EQ(Pixel(left + w, mid), c.ringSide);
        // Two outline widths in, the ring has already ended and the fill shows, while the solo box
        // is solid there.
        EXPECT_EQ(Pixel(left + 2 * w, mid + 1), c.solo ? kBarText : kBarFill);
        if (c.solo) {
            // The "S" in the bar fill colour over the box.
            EXPECT_GT(CountNear({left + w, top + w, left + 10 * w, top + 10 * w}, kBarFill, 40), 0);
        } else {
            EXPECT_EQ(Pixel(left + (c.scale == 1.0f ? 7 : 12), mid), c.centre);
        }
        SaveRender(std::string("mark-drum-") + (c.scale == 1.0f ? "1" : "2") + (c.solo ? "-solo" : "") +
                   (c.active ? "-on" : ""));

        // Roll columns: 2 + gap + 3 + gap + 2 at scale 1, 3 + 2 + 5 + 2 + 3 at scale 2, from 2w
        // below the top to 2w above the bottom.
        IKorvMark* roll = MakeMark(kParamDrumRoll1, kMarkDrumRoll);
        PaintAlone(roll);
        // u is the width of an outer column, t the whole width. The middle column gets t - 2u -
        // 2w: 9 - 4 - 2 = 3 at scale 1, 15 - 6 - 4 = 5 at scale 2.
        const int u = c.scale == 1.0f ? 2 : 3, t = c.scale == 1.0f ? 9 : 15, rows = c.scale == 1.0f ? 14 : 25;
        const int y = top + rows / 2;
        // At scale 1 this row is lit in columns 0-1, 3-5 and 7-8 with fill in 2 and 6; at scale 2
        // in 0-2, 5-9 and 12-14.
        EXPECT_EQ(Pixel(left, y), c.rollBar);
        EXPECT_EQ(Pixel(left + u - 1, y), c.rollBar);
        EXPECT_EQ(Pixel(left + u, y), kBarFill);
        EXPECT_EQ(Pixel(left + u + w, y), c.rollBar);
        EXPECT_EQ(Pixel(left + t - u - w - 1, y), c.rollBar);
        EXPECT_EQ(Pixel(left + t - u - 1, y), kBarFill);
        EXPECT_EQ(Pixel(left + t - u, y), c.rollBar);
        EXPECT_EQ(Pixel(left + t - 1, y), c.rollBar);
        // The first column past the mark still has the colour of the cleared window.
        EXPECT_EQ(Pixel(left + t, y), 0xFF000000u);
        // The columns run from row 2 to 11 at scale 1 and from 4 to 20 at scale 2, with fill just
        // outside both ends.
        EXPECT_EQ(Pixel(left, top + 2 * w - 1), kBarFill);
        EXPECT_EQ(Pixel(left, top + 2 * w), c.rollBar);
        EXPECT_EQ(Pixel(left, top + rows - 1 - 2 * w), c.rollBar);
        EXPECT_EQ(Pixel(left, top + rows - 2 * w), kBarFill);
        SaveRender(std::string("mark-roll-") + (c.scale == 1.0f ? "1" : "2") +
                   (c.roll == -1 ? "-off" : "-on"));
    }
}

TEST_F(MarkTest, DrumMarksTakeTheBrightColourOnHover) {
    graphics->Graphics_EnableMouseOver();
    // One mark is on and the other off, so hover has to replace the ring colour as well as the dim
    // roll colour.
    values = {{kParamDrumActive2, 1}, {kParamDrumRoll1, -1}};
    for (int style : {kMarkDrumActive, kMarkDrumRoll}) {
        SCOPED_TRACE(style);
        IKorvMark* mark = MakeMark(style == kMarkDrumActive ? kParamDrumActive2 : kParamDrumRoll1, style);
        MoveTo(left + 5, top + 5);
        PaintAlone(mark);
        EXPECT_EQ(Pixel(left + 1, top + 7), kBarLit); // the ring, or the first roll column
        mark->visible = false;
        // Takes the pointer off the corner, so the next mark is entered by a real move.
        MoveTo(0, 0);
    }
}

TEST_F(MarkTest, GateModeMarkShowsTheModeDigitEvenForAValueOutsideTheList) {
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        IKorvMark* mark = MakeMark(kParamGateLaneMode, kMarkGateMode);
        const int size = scale == 1.0f ? 14 : 25;
        // The last value, 3, lies past the three modes 0 to 2 and must still draw a digit.
        for (int v : {0, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " value " << v);
            values[kParamGateLaneMode] = v;
            PaintAlone(mark);
            EXPECT_EQ(Pixel(left + size / 2, top), kOffInner);
            // The digit's ink lies inside the outline.
            const int inside = CountNear({left + 1, top + 1, left + size - 2, top + size - 2}, kOnInner, 60);
            EXPECT_GT(inside, 0);
            // Widening the search by 8 pixels beyond the mark must find no more ink, so the digit
            // neither touches the outline nor spills outside.
            EXPECT_EQ(CountNear({left - 8, top - 8, left + size + 8, top + size + 8}, kOnInner, 60), inside);
        }
        SaveRender(scale == 1.0f ? "mark-gate-1" : "mark-gate-2");
    }
}

TEST_F(MarkTest, PressesToggleSelectOrChooseAsEachStyleSays) {
    struct Case {
        int param, style;
        std::map<int, int> values;
        bool right;
        std::vector<SetCall> expected;
    };
    // Polyphony flips between 0 and 1. For the roll mark 0 counts as on: a press takes -1 to 2,
    // and both 0 and 2 to -1. During a solo, a press on another lane's mark moves the selection
    // and leaves that lane's active value alone.
    const Case cases[] = {
        {kParamPolyphonicOctave,
         kMarkPolyphony,
         {{kParamPolyphonicOctave, 0}},
         false,
         {{kParamPolyphonicOctave, -1, 1}}},
        {kParamPolyphonicOctave,
         kMarkPolyphony,
         {{kParamPolyphonicOctave, 1}},
         false,
         {{kParamPolyphonicOctave, -1, 0}}},
        // Lane 2 soloed: its own mark ends the solo, lane 4's selects lane 4.
        {kParamDrumActive2,
         kMarkDrumActive,
         {{kParamDrumLaneSolo, 1}, {kParamSelectedLane, 2}},
         false,
         {{kParamDrumLaneSolo, -1, 0}}},
        {kParamDrumActive4,
         kMarkDrumActive,
         {{kParamDrumLaneSolo, 1}, {kParamSelectedLane, 2}, {kParamDrumActive4, 1}},
         false,
         {{kParamSelectedLane, -1, 4}}},
        {kParamDrumActive4,
         kMarkDrumActive,
         {{kParamDrumLaneSolo, 0}, {kParamDrumActive4, 1}},
         false,
         {{kParamDrumActive4, -1, 0}}},
        {kParamDrumRoll1, kMarkDrumRoll, {{kParamDrumRoll1, -1}}, false, {{kParamDrumRoll1, -1, 2}}},
        {kParamDrumRoll1, kMarkDrumRoll, {{kParamDrumRoll1, 0}}, false, {{kParamDrumRoll1, -1, -1}}},
        {kParamDrumRoll1, kMarkDrumRoll, {{kParamDrumRoll1, 2}}, false, {{kParamDrumRoll1, -1, -1}}},
        // A right press changes nothing; it goes to the right-click callback.
        {kParamPolyphonicOctave, kMarkPolyphony, {{kParamPolyphonicOctave, 0}}, true, {}},
        {kParamDrumRoll1, kMarkDrumRoll, {{kParamDrumRoll1, 0}}, true, {}},
    };
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << " param " << c.param << " right " << c.right);
            IKorvMark* mark = MakeMark(c.param, c.style);
            values = c.values;
            sets.clear();
            rightClicks.clear();
            if (c.right) {
                RightPress(left + 3, top + 3);
                RightRelease(left + 3, top + 3);
                // Stops the test here on a wrong count, since the next two lines index the first
                // entry.
                ASSERT_EQ(rightClicks.size(), 1u);
                EXPECT_EQ(rightClicks[0].first, mark->drawRect);
                EXPECT_EQ(rightClicks[0].second, c.param);
            } else {
                Press(left + 3, top + 3);
                Release(left + 3, top + 3);
                EXPECT_TRUE(rightClicks.empty());
            }
            // Press and release together must give exactly the listed calls, so a mark that also
            // acted on the release would fail.
            EXPECT_EQ(sets, c.expected);
            // The next case puts its mark on the same corner; hiding this one keeps it out of that
            // press.
            mark->visible = false;
        }
    }
}

TEST_F(MarkTest, GateModeMenuChoiceReachesTheSetterAndClosingItChangesNothing) {
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        IKorvMark* mark = MakeMark(kParamGateLaneMode, kMarkGateMode);
        for (bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " right " << right);
            sets.clear();
            // The backend keeps the menus of earlier passes, so the check is for one more than
            // before.
            const size_t shown = backend->ShownMenus().size();
            // Queued before the press so that the answer is waiting when the menu opens. Index 2
            // is the third entry and reaches the setter as value 2.
            backend->QueueMenuChoice({2});
            right ? RightPress(left + 2, top + 2) : Press(left + 2, top + 2);
            right ? RightRelease(left + 2, top + 2) : Release(left + 2, top + 2);
            ASSERT_EQ(backend->ShownMenus().size(), shown + 1);
            const auto& menu = backend->ShownMenus().back();
            ASSERT_EQ(menu.menu.size(), 3u);
            EXPECT_EQ(menu.menu[0].text, "1: GATE / STEP");
            EXPECT_EQ(menu.menu[1].text, "2: CHANNEL / STEP");
            EXPECT_EQ(menu.menu[2].text, "3: CHANCE / STEP");
            // No entry is ticked, although the mode reads as 0 here.
            for (const auto& item : menu.menu) EXPECT_FALSE(item.checked);
            // At the mark's left, one pixel below its bottom.
            EXPECT_EQ(menu.x, left);
            EXPECT_EQ(menu.y, mark->drawRect.bottom + 1);
            EXPECT_EQ(sets, (std::vector<SetCall>{{kParamGateLaneMode, -1, 2}}));
        }
        sets.clear();
        // An empty choice stands for closing the menu without picking anything.
        backend->QueueMenuChoice({});
        Press(left + 2, top + 2);
        Release(left + 2, top + 2);
        EXPECT_TRUE(sets.empty());
        mark->visible = false;
    }
}

} // namespace
