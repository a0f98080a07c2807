/*
 * Drives a composite value box (box, step zones, mark and caption) through the headless window and
 * checks its rectangles, its painted pixels and the parameter calls it makes. A round sets the
 * scale first, because Make and Rect read it, then builds the composite, paints it or injects
 * mouse input, and compares. Calls land in the recorder and are taken out as strings, while
 * colours are read from the back buffer. Loops that build a control per round hide it at the end,
 * since the graphics keeps it and the next one takes the same place.
 */
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "tests/controls/ControlFixture.h"
#include "tests/controls/ParamRecorder.h"

#include "model/ParamNames.h"
#include <map>
#include <string>

namespace {

constexpr int kParam = kParamMidiThruMode; // a parameter the box stands for
constexpr int kPanel = kGuiLeftPanelColor; // #081131
constexpr uint32_t kPanelColour = 0xFF081131;
constexpr uint32_t kBoxFill = 0xFF30396D;      // slot 3
constexpr uint32_t kBoxFillHover = 0xFF384580; // slot 4
constexpr uint32_t kArrow = 0xFF5B76B0;        // slot 24
constexpr uint32_t kArrowHover = 0xFFC0C0E8;   // slot 25
// Each channel is the mean of the two colours with halves rounded up: 5B and 08 give 49.5, so 32
// in hex.
constexpr uint32_t kArrowGreyed = 0xFF324471;  // slot 24 halfway toward the panel
constexpr uint32_t kZoneLine = 0xFF2D4275;     // slot 20
constexpr uint32_t kZoneFill = 0xFF20325D;     // slot 22
constexpr uint32_t kMarkProgram = 0xFF536AA2;  // slot 30
constexpr uint32_t kMarkBank = 0xFF3C527D;     // slot 31
constexpr uint32_t kMarkDimmed = 0xFF2E3E6A;   // slot 30 halfway toward the panel

// The sizes of the scale record at the two scales the tests use.
struct Sizes {
    float scale;
    // In pixels. They do not simply double with the scale (16 becomes 29, 13 becomes 25, 9 becomes
    // 17), so both sets are written out instead of being computed from one.
    int boxHeight, zoneWidth, markSize, outline, gap;
};
constexpr Sizes kScale1{1.0f, 16, 13, 9, 1, 1};
constexpr Sizes kScale2{2.0f, 29, 25, 17, 2, 2};

} // namespace

class DragBoxBtTest : public ControlTest {
  protected:
    // Hover is driven by injected moves with no button held, so mouse-over handling is switched on
    // before any test runs.
    DragBoxBtTest() { graphics->Graphics_EnableMouseOver(); }

    // The built-in skin with some style flags changed.
    void UseFlags(std::map<int, int16_t> flags) {
        // The skin calls these functions long after UseFlags has returned, so the flag function
        // holds its own copy of the map. Colours and radii stay those of the built-in skin.
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag =
                         [this, flags](int slot) {
                             // A slot missing from the map keeps its built-in flag, so a test
                             // names just the flags it changes.
                             const auto it = flags.find(slot);
                             return it != flags.end() ? it->second : skins.GetFlag(slot);
                         },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
    }
    // A composite at (100, 100), [80] wide and [36] high.
    IKorvDragBoxBt* Make(int noStepZones = 0, int storageClass = 1) {
        // With noStepZones at 1 both zone rectangles are empty and the box takes presses across
        // its full width. The recorder's callbacks are what turn the control's actions into the
        // strings the tests compare.
        auto* bt = Add(new IKorvDragBoxBt(nullptr, graphics.get(), kParam, 1, 0, noStepZones, "Gate", 1, 1,
                                          kPanel, storageClass, model.Callbacks()));
        Place(bt, Rect());
        return bt;
    }
    // Right and bottom are inclusive, hence the -1: {100, 100, 179, 135} at scale 1 and {100, 100,
    // 259, 171} at scale 2. It is worked out from the current scale on each call, so a rectangle
    // taken before SetScale no longer fits.
    IRECT Rect() const { return {100, 100, 100 + S(80) - 1, 100 + S(36) - 1}; }

    // Holds the current parameter values and the calls made. Take returns what was recorded since
    // the last Take, and a set call also changes the stored value, so later steps count from it.
    ParamRecorder model;
};

TEST_F(DragBoxBtTest, PlacesBoxZonesMarkAndCaption) {
    for (const Sizes& z : {kScale1, kScale2}) {
        SetScale(z.scale);
        for (bool oldStyle : {false, true}) {
            for (int noZones : {0, 1}) {
                SCOPED_TRACE(testing::Message() << z.scale << " old " << oldStyle << " no zones " << noZones);
                UseFlags({{kNewStyle, int16_t(!oldStyle)}});
                IKorvDragBoxBt* bt = Make(noZones);
                const IRECT r = Rect();
                const int l = r.left, rt = r.right, b = r.bottom, h = z.boxHeight, zw = z.zoneWidth;
                // Just the old style with zones narrows the box, to leave room for a zone and a
                // gap at each end. At scale 1 that is {114, 120, 165, 135}; in the other three
                // combinations the box spans 100 to 179.
                const IRECT box = oldStyle && noZones == 0
                                      ? IRECT{l + z.gap + zw, b + 1 - h, rt - z.gap - zw, b}
                                      : IRECT{l, b + 1 - h, rt, b};
                EXPECT_EQ(bt->Box().drawRect, box);
                EXPECT_EQ(bt->Box().targetRect, box);
                // The zones are the same in both styles. At scale 1 the left one covers columns
                // 100 to 112, so in the old style column 113 is the gap and the box starts at 114.
                EXPECT_EQ(bt->LeftZone(), (noZones ? IRECT{} : IRECT{l, b + 1 - h, l + zw - 1, b}));
                EXPECT_EQ(bt->RightZone(), (noZones ? IRECT{} : IRECT{rt - zw + 1, b + 1 - h, rt, b}));
                // The mark sits at the right edge above the box. At scale 1 its bottom row is 135
                // - 2 - 16 = 117 and its square is {171, 109, 179, 117}.
                const int yb = b - 2 * z.outline - h;
                EXPECT_EQ(bt->Mark().drawRect, (IRECT{rt - z.markSize + 1, yb - z.markSize + 1, rt, yb}));
                // The caption's last row, 119 at scale 1, lies directly above the box top at 120.
                // Its height comes from the measured ink of the base font, so it is read from the
                // scale record, not from Sizes.
                const int cb = b - h - z.outline + 1;
                EXPECT_EQ(bt->Caption().drawRect,
                          (IRECT{l, cb - (Gui().baseInk.height + Gui().baseInk.top), rt, cb}));
                EXPECT_EQ(bt->Box().cornerRadius, 2.0f);
                bt->SetShown(false, false);
            }
        }
    }
}

TEST_F(DragBoxBtTest, NewStyleArrowsLieOverTheBoxEnds) {
    for (const Sizes& z : {kScale1, kScale2}) {
        SCOPED_TRACE(z.scale);
        SetScale(z.scale);
        IKorvDragBoxBt* bt = Make();
        const IRECT r = Rect();
        // Arrow depth in columns from tip to base: 3 at scale 1 and 6 at scale 2.
        const int t = int(3 * z.scale);
        const int zw = z.zoneWidth - 1; // zone width as right - left
        // Middle row of the box: (270 + 1 - 16) / 2 = 127 at scale 1, for box rows 120 to 135.
        const int cy = (2 * r.bottom + 1 - z.boxHeight) / 2;
        // The two tips are not exact mirror images. At scale 1 they are columns 104 and 176, which
        // is 4 in from the left edge but 3 in from the right.
        const int tipLeft = r.left + zw / 3, tipRight = r.right - zw + 1 + 2 * zw / 3;
        struct Case {
            const char* name;
            bool hover, queued, greyed;
            uint32_t arrow;
        };
        // The last case makes the arrows vanish: they are painted in the colour of the box beneath
        // them.
        const Case cases[] = {
            {"normal", false, false, false, kArrow},
            {"hovered", true, false, false, kArrowHover},
            {"greyed", false, false, true, kArrowGreyed},
            {"queued switch: the box's own fill", false, true, false, kBoxFill},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Hover is entered by a direct call and left again at the end of each round, while the
            // other two states are assigned every time, so no case inherits a state from the one
            // before.
            if (c.hover) bt->MouseEnter(0, 0, nullptr);
            bt->queuedHighlight = c.queued;
            bt->SetGreyed(c.greyed);
            Clear(kPanelColour);
            PaintAll();
            // Inside each triangle, one column in from its base; the tip's outer neighbour is the box.
            EXPECT_EQ(Pixel(tipLeft + t - 1, cy), c.arrow);
            EXPECT_EQ(Pixel(tipRight - t + 1, cy), c.arrow);
            EXPECT_EQ(Pixel(tipLeft + t - 1, cy + t - 1), c.arrow);
            // The greyed box has a different fill that no constant here describes, so that case
            // checks the arrows alone.
            if (!c.greyed) {
                const uint32_t fill = c.hover ? kBoxFillHover : kBoxFill;
                EXPECT_EQ(Pixel(tipLeft - 1, cy), fill);
                EXPECT_EQ(Pixel(tipRight + 1, cy), fill);
                EXPECT_EQ(Pixel(tipLeft + t + 1, cy), fill);
            }
            // Comparing the pointers is enough, because c refers to the array element itself; the
            // render is saved for the first case only.
            if (c.name == cases[0].name)
                SaveRender(z.scale == 1.0f ? "valuebox-caption-1" : "valuebox-caption-2");
            bt->MouseLeave();
        }
        bt->SetShown(false, false);
    }
}

TEST_F(DragBoxBtTest, OldStyleZonesAreBoxesOfTheirOwn) {
    UseFlags({{kNewStyle, 0}});
    for (const Sizes& z : {kScale1, kScale2}) {
        SCOPED_TRACE(z.scale);
        SetScale(z.scale);
        IKorvDragBoxBt* bt = Make();
        // Black occurs in neither the zones nor the box, so a gap column that nothing paints can
        // be told apart below.
        Clear(0xFF000000u);
        PaintAll();
        const IRECT r = Rect();
        const int t = int(3 * z.scale), zw = z.zoneWidth - 1;
        const int cy = (2 * r.bottom + 1 - z.boxHeight) / 2, top = r.bottom + 1 - z.boxHeight;
        // Here the arrow's base is the reference, 0.6 of the way into the zone. At scale 1 that is
        // int(7.2) = 7, giving base columns 107 and 172; the arrow is sampled at 106 and the
        // zone's fill at 103, past the tip.
        const int baseLeft = r.left + int(0.6 * zw), baseRight = r.right - int(0.6 * zw);
        EXPECT_EQ(Pixel(baseLeft - 1, cy), kArrow);
        EXPECT_EQ(Pixel(baseLeft - t - 1, cy), kZoneFill);
        EXPECT_EQ(Pixel(baseRight + 1, cy), kArrow);
        EXPECT_EQ(Pixel(baseRight + t + 1, cy), kZoneFill);
        EXPECT_EQ(Pixel(r.left + z.zoneWidth / 2, top), kZoneLine);
        EXPECT_EQ(Pixel(r.right - z.zoneWidth / 2, r.bottom), kZoneLine);
        // The gap between a zone and the box is left as it was.
        EXPECT_EQ(Pixel(r.left + z.zoneWidth, cy), 0xFF000000u);
        EXPECT_EQ(Pixel(r.left + z.zoneWidth + z.gap, cy), 0xFF3C5279u); // the box's outline
        SaveRender(z.scale == 1.0f ? "valuebox-caption-old-1" : "valuebox-caption-old-2");
        bt->SetShown(false, false);
    }
}

TEST_F(DragBoxBtTest, PressesStepInTheZonesAndGoToTheBoxInTheMiddle) {
    for (const Sizes& z : {kScale1, kScale2}) {
        SetScale(z.scale);
        for (int noZones : {0, 1}) {
            IKorvDragBoxBt* bt = Make(noZones);
            const IRECT r = Rect();
            // One row well inside the box and one directly above it: 132 and 119 at scale 1, where
            // the box starts at row 120.
            const int boxY = r.bottom - 3, captionY = r.bottom - z.boxHeight;
            const struct {
                int x, y;
                bool right;
                // Expected calls with step zones and without them. In a zone both buttons step the
                // same way, down on the left and up on the right; elsewhere in the box the press
                // is passed on as a left or right call. The cases at zoneWidth - 1 and zoneWidth
                // pin the border: column 112 still steps and 113 belongs to the box.
                Calls zones, noZones;
            } cases[] = {
                {r.left + 5, boxY, false, {"set 20 -1 39"}, {"left 20"}},
                {r.left + 5, boxY, true, {"set 20 -1 39"}, {"right 20"}},
                {r.left + z.zoneWidth - 1, boxY, false, {"set 20 -1 39"}, {"left 20"}},
                {r.left + z.zoneWidth, boxY, false, {"left 20"}, {"left 20"}},
                {r.right - 5, boxY, false, {"set 20 -1 41"}, {"left 20"}},
                {r.right - 5, boxY, true, {"set 20 -1 41"}, {"right 20"}},
                {r.right - z.zoneWidth, boxY, true, {"right 20"}, {"right 20"}},
                {r.left + 5, captionY, false, {}, {}},
                {r.left + S(40), captionY, false, {}, {}},
                {r.right - 5, captionY, true, {}, {}},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << z.scale << " no zones " << noZones << " at " << c.x - r.left << ","
                             << c.y - r.top << (c.right ? " right" : " left"));
                // A step changes the stored value, so each case starts again from 40; the last
                // number of a set call is the new value, here 39 or 41.
                model.values[kParam] = 40;
                if (c.right) {
                    RightPress(c.x, c.y);
                    RightRelease(c.x, c.y);
                } else {
                    Press(c.x, c.y);
                    Release(c.x, c.y);
                }
                // Taken after the release, so a call made by letting go of the button would also
                // show up as a mismatch.
                EXPECT_EQ(model.Take(), noZones ? c.noZones : c.zones);
            }
            bt->SetShown(false, false);
        }
    }
}

TEST_F(DragBoxBtTest, WheelAndDoubleClick) {
    IKorvDragBoxBt* bt = Make();
    const IRECT r = Rect();
    model.values[kParam] = 40;
    // Two notches over the middle arrive as one call that adds 2, not as two calls.
    Wheel(r.left + 40, r.bottom - 3, 2);
    EXPECT_EQ(model.Take(), Calls{"set 20 -1 42"});
    // Over a step zone, and then over the caption row above the box, the wheel must do nothing.
    Wheel(r.left + 5, r.bottom - 3, 2);
    Wheel(r.left + 40, r.bottom - 16, 2);
    EXPECT_EQ(model.Take(), Calls{});
    // A double click in a zone steps twice.
    Press(r.left + 5, r.bottom - 3);
    Release(r.left + 5, r.bottom - 3);
    DoubleClick(r.left + 5, r.bottom - 3);
    Release(r.left + 5, r.bottom - 3);
    // Counting goes on from the 42 the wheel left: the press makes 41 and the double click 40.
    EXPECT_EQ(model.Take(), (Calls{"set 20 -1 41", "set 20 -1 40"}));
    EXPECT_TRUE(bt->visible);
}

TEST_F(DragBoxBtTest, ADragFromAZoneMovesOnFromTheCurrentValue) {
    for (const Sizes& z : {kScale1, kScale2}) {
        SCOPED_TRACE(z.scale);
        SetScale(z.scale);
        IKorvDragBoxBt* bt = Make();
        const IRECT r = Rect();
        const int y = r.bottom - 3, middle = r.left + S(40);
        const int step = z.scale == 1.0f ? 7 : 13; // rows of one step for 128 values, rounded up

        // A drag pressed in the middle moves from the press.
        model.values[kParam] = 40;
        Press(middle, y);
        // One row is too little for a step, so this move records no set call.
        DragTo(middle, y - 1);
        DragTo(middle, y - 70);
        Release(middle, y - 70);
        // The same 70 rows add 11 at scale 1 but 6 at scale 2, because a step takes more rows
        // there. The first left call comes from the press and the second follows the value change,
        // not the release.
        EXPECT_EQ(model.Take(),
                  (Calls{"left 20", "set 20 -1 " + std::to_string(z.scale == 1.0f ? 51 : 46), "left 20"}));

        // The unit changes the value; a drag then starts in the left zone.
        model.values[kParam] = 20;
        Press(r.left + 5, y);
        // Still inside the zone: the press has stepped 20 down to 19, and moving a full step's
        // distance here adds nothing.
        DragTo(r.left + 6, y - step);
        EXPECT_EQ(model.Take(), Calls{"set 20 -1 19"});
        DragTo(middle, y - step); // enters the middle: the box's drag starts here
        EXPECT_EQ(model.Take(), Calls{});
        DragTo(r.left + 5, y - 2 * step); // captured: still the box's, even in the zone
        // The box's drag counts from the row and value at which the pointer entered the middle, so
        // one step up gives 19 + 1 = 20. Counted from the row of the press it would be two steps,
        // 21.
        EXPECT_EQ(model.Take(), (Calls{"set 20 -1 20", "left 20"}));
        Release(r.left + 5, y - 2 * step);
        EXPECT_EQ(model.Take(), Calls{});
        bt->SetShown(false, false);
    }
}

TEST_F(DragBoxBtTest, HoverLightsCaptionAndShowsTheMark) {
    // Added first so that it is control 0 and is painted beneath the composites made later.
    Place(Add(new IKorvBGPanel(nullptr, graphics.get())),
          {0, 0, graphics->Width() - 1, graphics->Height() - 1});
    for (const Sizes& z : {kScale1, kScale2}) {
        SCOPED_TRACE(z.scale);
        SetScale(z.scale);
        // The window has just changed size, so the background is placed again to cover it.
        Place(graphics->GetControl(0), {0, 0, graphics->Width() - 1, graphics->Height() - 1});
        IKorvDragBoxBt* bt = Make();
        PaintAll();
        const IRECT mark = bt->Mark().drawRect;
        // The built-in skin hides the mark until the pointer is over the box.
        for (int y = mark.top; y <= mark.bottom; ++y)
            for (int x = mark.left; x <= mark.right; ++x)
                ASSERT_EQ(Pixel(x, y), kPanelColour) << x << "," << y;
        MoveTo(Rect().left + 30, Rect().bottom - 3);
        EXPECT_TRUE(bt->Box().hover);
        EXPECT_TRUE(bt->Caption().highlight);
        EXPECT_TRUE(bt->Mark().highlight);
        // Checked before painting, and PaintDirty is used rather than PaintAll, so the move itself
        // has to mark the parts dirty. PaintAll marks everything and would hide a missed update.
        EXPECT_TRUE(bt->NeedsRedraw());
        PaintDirty();
        // One column in from the mark's left edge lies beside the letter, so it shows the mark's
        // own colour.
        EXPECT_EQ(Pixel(mark.left + 1, mark.top + mark.DrawHeight() / 2), kMarkProgram);
        EXPECT_EQ(Pixel(bt->Box().drawRect.left + z.zoneWidth + 2, bt->Box().drawRect.top + z.outline),
                  kBoxFillHover);
        SaveRender(z.scale == 1.0f ? "valuebox-caption-hover-1" : "valuebox-caption-hover-2");
        // A point outside the composite: leaving must undo the hover of the box and the highlight
        // of both caption and mark.
        MoveTo(5, 5);
        EXPECT_FALSE(bt->Box().hover);
        EXPECT_FALSE(bt->Caption().highlight);
        EXPECT_FALSE(bt->Mark().highlight);
        bt->SetShown(false, false);
    }
}

TEST_F(DragBoxBtTest, LinkingAPairCopiesTheMarkPointerOnly) {
    IKorvDragBoxBt* lower = Make();
    IKorvDragBoxBt* upper = Make();
    // The upper box now points at the lower composite's mark, while its owner stays the upper
    // composite.
    upper->DragBoxBt_LinkPair(lower);
    EXPECT_EQ(upper->Box().mark, &lower->Mark());
    EXPECT_EQ(upper->Box().owner, upper);
    // Linking to null does not unlink: the pointer from the earlier call stays in place.
    upper->DragBoxBt_LinkPair(nullptr);
    EXPECT_EQ(upper->Box().mark, &lower->Mark());
}

// ---- The storage mark alone

class DragBoxMarkTest : public DragBoxBtTest {
  protected:
    IKorvDragBoxMark* MakeMark(int storageClass) {
        auto* mark = Add(new IKorvDragBoxMark(nullptr, graphics.get(), 1, 1, 0));
        mark->storageClass = uint8_t(storageClass);
        // The built-in skin hides a mark that is not highlighted, so without this the pictures
        // would show a plain square.
        mark->highlight = true;
        // The size is read from the current scale, so SetScale has to come before MakeMark.
        const int m = Gui().markSize;
        Place(mark, {200, 200, 200 + m - 1, 200 + m - 1});
        return mark;
    }
    // The pixels of the mark's square, '#' for the cut-out letter (the panel colour), '.' for
    // the mark's colour, ' ' for anything else.
    std::vector<std::string> Picture(const IKorvDragBoxMark& mark, uint32_t colour) const {
        std::vector<std::string> rows;
        for (int y = mark.drawRect.top; y <= mark.drawRect.bottom; ++y) {
            std::string row;
            for (int x = mark.drawRect.left; x <= mark.drawRect.right; ++x) {
                const uint32_t p = Pixel(x, y);
                // One character per pixel, so a mark of 9 pixels yields nine strings of nine
                // characters. Unpainted corners come out as spaces.
                row += p == kPanelColour ? '#' : p == colour ? '.' : ' ';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(DragBoxMarkTest, LettersOfTheScaleOneBand) {
    // The left panel behind; corners of radius 1 leave the four corner pixels alone (red).
    const struct {
        // The class picks letter and colour separately: 2 and 3 cut out the same B in different
        // colours, while 1 gives P, 4 gives C and 6 gives G.
        int storageClass;
        uint32_t colour;
        std::vector<std::string> picture;
    } cases[] = {
        {1,
         kMarkProgram,
         {" ....... ", "..####...", "..#...#..", "..#...#..", "..#...#..", "..####...", "..#......",
          "..#......", " ....... "}},
        {2,
         kMarkBank,
         {" ....... ", "..####...", "..#...#..", "..#...#..", "..####...", "..#...#..", "..#...#..",
          "..####...", " ....... "}},
        {3,
         kMarkProgram,
         {" ....... ", "..####...", "..#...#..", "..#...#..", "..####...", "..#...#..", "..#...#..",
          "..####...", " ....... "}},
        {4,
         kMarkProgram,
         {" ....... ", "...###...", "..#...#..", "..#......", "..#......", "..#......", "..#...#..",
          "...###...", " ....... "}},
        {6,
         kMarkBank,
         {" ....... ", "...###...", "..#...#..", "..#......", "..#.###..", "..#...#..", "..#...#..",
          "...###...", " ....... "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storageClass);
        IKorvDragBoxMark* mark = MakeMark(c.storageClass);
        // Every mark is placed at the same spot, so without a fresh clear the previous picture
        // could pass for the new one.
        Clear(0xFFFF0000u);
        PaintAll();
        EXPECT_EQ(Picture(*mark, c.colour), c.picture);
        mark->SetShown(false, false);
    }
}

TEST_F(DragBoxMarkTest, LettersOfTheSmallestBand) {
    SetScale(0.5f); // band 1: a 5-pixel mark with 3 x 3 letters
    IKorvDragBoxMark* mark = MakeMark(1);
    Clear(0xFFFF0000u);
    PaintAll();
    EXPECT_EQ(Picture(*mark, kMarkProgram),
              (std::vector<std::string>{" ... ", ".###.", ".###.", ".#...", " ... "}));
    // The same mark is repainted without a clear: the new letter must fully cover the old one, and
    // the corners stay red from the first clear.
    mark->storageClass = 6;
    PaintAll();
    EXPECT_EQ(Picture(*mark, kMarkBank),
              (std::vector<std::string>{" ... ", ".##..", ".#.#.", ".###.", " ... "}));
}

TEST_F(DragBoxMarkTest, EveryBandKeepsItsLetterInsideTheSquare) {
    for (float scale : {0.75f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f}) {
        SetScale(scale);
        Clear(kPanelColour);
        std::vector<IKorvDragBoxMark*> marks;
        for (int storageClass : {1, 2, 4, 6}) {
            marks.push_back(MakeMark(storageClass));
            // The list already holds the new mark, so the first one lands at 200 + (m + 4). With
            // 17-pixel marks the columns are 221, 242, 263 and 284, four pixels apart, so no mark
            // paints over another.
            const int m = Gui().markSize, x = 200 + int(marks.size()) * (m + 4);
            Place(marks.back(), {x, 200, x + m - 1, 200 + m - 1});
        }
        PaintAll();
        for (const IKorvDragBoxMark* mark : marks) {
            SCOPED_TRACE(testing::Message() << scale << " class " << int(mark->storageClass));
            const uint32_t colour =
                mark->storageClass == 2 || mark->storageClass == 6 ? kMarkBank : kMarkProgram;
            const IRECT r = mark->drawRect;
            // The letter is cut out inside the square: the square's edge keeps the mark's colour
            // all round (but for the four rounded corner pixels).
            int cut = 0, edge = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x) {
                    const bool onEdge = x == r.left || x == r.right || y == r.top || y == r.bottom;
                    const bool corner = (x == r.left || x == r.right) && (y == r.top || y == r.bottom);
                    if (onEdge && !corner) edge += Pixel(x, y) == colour;
                    if (!onEdge) cut += Pixel(x, y) == kPanelColour;
                }
            // All edge pixels but the corners: a 17-pixel square has 64 around its rim, less 4,
            // which is 4 * (17 - 2) = 60.
            EXPECT_EQ(edge, 4 * (r.DrawWidth() - 2));
            // A lower bound that proves a letter was cut at all, without fixing its shape: more
            // than 11 pixels for a 17-pixel mark.
            EXPECT_GT(cut, 2 * r.DrawHeight() / 3);
        }
        if (scale == 2.0f || scale == 4.0f) SaveRender(scale == 2.0f ? "storage-marks-2" : "storage-marks-4");
        for (IKorvDragBoxMark* mark : marks) mark->SetShown(false, false);
    }
}

TEST_F(DragBoxMarkTest, DimmedHiddenAndUnmarkedClasses) {
    IKorvDragBoxMark* mark = MakeMark(1);
    const IRECT r = mark->drawRect;
    mark->dimmed = 1;
    Clear(0xFFFF0000u);
    PaintAll();
    EXPECT_EQ(Pixel(r.left + 1, r.top + 4), kMarkDimmed);
    // Hidden until highlighted: the square is the panel colour.
    mark->highlight = false;
    PaintAll();
    // Even the corner is filled now, where a visible mark leaves it red, so the hidden state
    // paints a full square without rounding.
    EXPECT_EQ(Pixel(r.left, r.top), kPanelColour);
    EXPECT_EQ(Pixel(r.left + 1, r.top + 4), kPanelColour);
    // A skin that shows the marks shows them without the pointer.
    UseFlags({{kHidePBMarks, 0}});
    // The mark is still not highlighted and was made before the flag changed, so the flag has to
    // be read when painting.
    PaintAll();
    EXPECT_EQ(Pixel(r.left + 1, r.top + 4), kMarkDimmed);
    // These classes have no letter. The skin now shows marks without the pointer, so red left in
    // the square means that the class alone stops the painting.
    for (int storageClass : {0, 5, 7, 255}) {
        mark->storageClass = uint8_t(storageClass);
        Clear(0xFFFF0000u);
        PaintAll();
        EXPECT_EQ(Pixel(r.left + 1, r.top + 4), 0xFFFF0000u) << storageClass;
    }
}
