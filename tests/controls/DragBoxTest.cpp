/*
 * Tests how IKorvDragBox paints itself and how it turns mouse input into calls on a model. A
 * ParamRecorder stands behind the box: text, default, range and value are set on it, and the box's
 * calls come back from it as strings such as "set 37 -1 51". The drawing tests set the scale, make
 * and place a box, clear the bitmap, paint and then read single pixels or scan for ink. The mouse
 * tests send presses, drags and wheel steps at a point inside the box and compare the recorded
 * calls. The scale has to be set before the box is made, because its rectangle is computed from
 * the current scale.
 */
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvDragBox.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "tests/controls/ControlFixture.h"
#include "tests/controls/ParamRecorder.h"

#include "model/ParamNames.h"
#include <algorithm>
#include <string>

namespace {

// Built-in skin colours, from its table.
constexpr uint32_t kLineNormal = 0xFF3C5279;  // slot 1
constexpr uint32_t kLineHover = 0xFF5060A0;   // slot 2
constexpr uint32_t kFillNormal = 0xFF30396D;  // slot 3
constexpr uint32_t kFillHover = 0xFF384580;   // slot 4
constexpr uint32_t kTextDefault = 0xFFA0B1D2; // slot 5
constexpr uint32_t kTextNormal = 0xFFE8EDF2;  // slot 6 (slot 7, hovered, is the same)
constexpr uint32_t kSelFrame = 0xFFE8EDF2;    // slot 10
constexpr int kPanel = kGuiMainPanelColor;    // #081131
constexpr uint32_t kPanelColour = 0xFF081131;
// Slots 1 and 3 halfway toward the panel: p + trunc((c - p) × 0.5 + 0.5) per channel.
constexpr uint32_t kLineGreyed = 0xFF223255;
constexpr uint32_t kFillGreyed = 0xFF1C254F;

constexpr int kParam = kParamChainProg7; // a parameter the box stands for

// The ink found inside a rectangle: pixels other than the background.
struct Ink {
    // The start values suit a running minimum and maximum: the first ink pixel replaces them all.
    // If no ink is found, bottom and right stay -1, which the empty-text test relies on.
    int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
    bool hasColour = false; // some pixel is exactly the expected text colour
};

} // namespace

class DragBoxTest : public ControlTest {
  protected:
    // Hover is only followed once this is on. The greyed test needs it too, or its check that
    // hover stays false would prove nothing.
    DragBoxTest() { graphics->Graphics_EnableMouseOver(); }

    // A free box at (100, 100), [40] wide and boxHeight high.
    IKorvDragBox* MakeBox() {
        auto* box =
            Add(new IKorvDragBox(nullptr, graphics.get(), kParam, 1, 0, kPanel, 1, 1, model.Callbacks()));
        PlaceBox(box);
        return box;
    }
    // Rectangle edges are inclusive, hence the - 1. At scale 1 the box covers columns 100 to 139
    // and, with a boxHeight of 16, rows 100 to 115.
    void PlaceBox(IKorvDragBox* box) { Place(box, {100, 100, 100 + S(40) - 1, 100 + Gui().boxHeight - 1}); }

    // Scans the rectangle with both edges included. The background must be the exact fill colour,
    // since a pixel that differs at all counts as ink, including the softened edges of letters.
    Ink InkIn(const IRECT& r, uint32_t background, uint32_t colour) const {
        Ink ink;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const uint32_t p = Pixel(x, y);
                if (p == background) continue;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                // One exact match is enough: most glyph edges are blended with the fill, so only
                // the solid part of a stroke can carry the pure text colour.
                ink.hasColour |= p == colour;
            }
        return ink;
    }

    ParamRecorder model;
};

TEST_F(DragBoxTest, DrawsOutlineFillAndCentredTextAtEachScale) {
    model.text = "TIT";
    model.values[kParam] = 5;
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvDragBox* box = MakeBox();
        Clear(kPanelColour);
        PaintAll();
        const IRECT r = box->drawRect;
        const int w = Gui().outlineWidth;
        EXPECT_EQ(Pixel(r.left, r.top), kLineNormal);
        EXPECT_EQ(Pixel(r.right, r.bottom), kLineNormal);
        // The outline is w pixels thick, so its last pixel on the diagonal is at w - 1 and the
        // fill begins at w. At scale 1 this is the corner pixel again; at scale 2 it is the second
        // one.
        EXPECT_EQ(Pixel(r.left + w - 1, r.top + w - 1), kLineNormal);
        EXPECT_EQ(Pixel(r.left + w, r.top + w), kFillNormal);
        EXPECT_EQ(Pixel(r.right + 1, r.top), kPanelColour);
        EXPECT_EQ(Pixel(r.left, r.bottom + 1), kPanelColour);
        // The ink of the capitals sits in the middle of the box, centred across it.
        const Ink ink = InkIn({r.left + w, r.top + w, r.right - w, r.bottom - w}, kFillNormal, kTextNormal);
        const int h = Gui().valueInk.height;
        // Centres h rows of ink among the rows of the box. For example, ink 10 high in a 16-row
        // box gives (15 - 10 + 1) / 2 = 3, leaving three free rows above and three below.
        const int inkTop = r.top + (r.bottom - r.top - h + 1) / 2;
        EXPECT_NEAR(ink.top, inkTop, 1);
        EXPECT_NEAR(ink.bottom, inkTop + h - 1, 1);
        EXPECT_NEAR(ink.left - (r.left + 1), r.right - ink.right, 2);
        EXPECT_TRUE(ink.hasColour);
        SaveRender(scale == 1.0f ? "valuebox-1" : "valuebox-2");
    }
}

TEST_F(DragBoxTest, ColoursFollowDefaultHoverGreyedAndSelected) {
    model.text = "TIT";
    model.defaultValue = 5;
    struct Case {
        const char* name;
        int value;
        bool hover, greyed, selected, inverted;
        // A text colour of 0 means that the text is not checked, as in the greyed case.
        uint32_t line, fill, text;
    };
    // The hovered case keeps the default value 5, so it shows that hovering overrides the
    // default-value text colour. In the inverted case fill and text swap colours while the frame
    // stays the same.
    const Case cases[] = {
        {"default value", 5, false, false, false, false, kLineNormal, kFillNormal, kTextDefault},
        {"other value", 6, false, false, false, false, kLineNormal, kFillNormal, kTextNormal},
        {"hovered", 5, true, false, false, false, kLineHover, kFillHover, kTextNormal},
        {"greyed", 6, false, true, false, false, kLineGreyed, kFillGreyed, 0},
        {"selected", 6, false, false, true, false, kSelFrame, kFillNormal, kTextNormal},
        {"selected, inverted skin", 6, false, false, true, true, kSelFrame, kTextNormal, kFillNormal},
    };
    for (float scale : {1.0f, 2.0f}) {
        SetScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            // Hands every request on to the fixture's skin except the flag kSelFrameStyle, which
            // the case decides. That flag is all that separates the last two cases.
            InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                         .flag =
                             [this, &c](int slot) {
                                 return slot == kSelFrameStyle ? int16_t(c.inverted) : skins.GetFlag(slot);
                             },
                         .radius = [this](int slot) { return skins.GetRadius(slot); }});
            IKorvDragBox* box = MakeBox();
            model.values[kParam] = c.value;
            box->hover = c.hover;
            box->selected = c.selected;
            box->SetGreyed(c.greyed);
            Clear(kPanelColour);
            PaintAll();
            const IRECT r = box->drawRect;
            const int w = Gui().outlineWidth;
            EXPECT_EQ(Pixel(r.left, r.top), c.line);
            EXPECT_EQ(Pixel(r.left + w, r.top + w), c.fill);
            if (c.text != 0) {
                EXPECT_TRUE(
                    InkIn({r.left + w, r.top + w, r.right - w, r.bottom - w}, c.fill, c.text).hasColour);
            }
            // Every case places its box at the same spot, so the finished one is hidden before the
            // next is made.
            box->SetShown(false, false);
        }
    }
}

TEST_F(DragBoxTest, RoundedCornersLieOnThePanelColour) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvDragBox* box = MakeBox();
        box->cornerRadius = 2.0f;
        // Red occurs nowhere in the box or the panel. A corner pixel that reads as the panel
        // colour was therefore painted by the box and did not just show what lay behind it.
        Clear(0xFFFF0000u);
        PaintAll();
        const IRECT r = box->drawRect;
        // One pixel past the scaled radius the edge is straight again, so the plain line colour is
        // expected there: 3 pixels in at scale 1 and 5 at scale 2.
        EXPECT_EQ(Pixel(r.left + S(2) + 1, r.top), kLineNormal);
        EXPECT_EQ(Pixel(r.left, r.top + S(2) + 1), kLineNormal);
        // In the red channel the line has 60 and the panel 8, so the blended corner is 60 - 0.62 ×
        // 52 = 27.8, rounded to 28 = 0x1C.
        if (scale == 1.0f) {
            // Radius 2, border 1: the corner pixel lies 2.12 from the corner's centre, so it is
            // the border moved 0.62 toward the panel colour.
            EXPECT_EQ(Pixel(r.left, r.top), 0xFF1C2A4Cu);
        } else {
            // Radius 4: the outermost corner pixel is the panel colour itself.
            EXPECT_EQ(Pixel(r.left, r.top), kPanelColour);
        }
        SaveRender(scale == 1.0f ? "valuebox-rounded-1" : "valuebox-rounded-2");
        box->SetShown(false, false);
    }
}

TEST_F(DragBoxTest, DragChangesTheValueByTheSquareRootRule) {
    struct Case {
        float scale;
        int range;
        int up;     // pixels moved upward (negative: downward)
        int change; // expected change of the value, 0 for none
    };
    // The expected changes fit sqrt(range) × pixels × 0.014 / scale, plus 0.5 and cut toward zero.
    // Adding the half before the cut makes the two directions differ: 0.504 becomes 1.004 and
    // gives 1, while -1.43 becomes -0.93 and gives 0, and only -1.58, as -1.08, gives -1.
    const Case cases[] = {
        {1.0f, 128, 70, 11},  // 11.31 × 0.98 = 11.09
        {1.0f, 128, 6, 1},    // 0.95 rounds to 1
        {1.0f, 128, 3, 0},    // 0.48
        {1.0f, 128, -9, 0},   // -1.43: a drop needs one and a half steps
        {1.0f, 128, -10, -1}, // -1.58
        {1.0f, 4, 18, 1},     // 36 pixels a step: 0.504
        {1.0f, 4, 17, 0},     // 0.476
        {2.0f, 128, 70, 6},   // half as much at scale 2: 5.54
        {2.0f, 128, 12, 1},   // 0.95
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.range) + " " + std::to_string(c.up));
        SetScale(c.scale);
        IKorvDragBox* box = MakeBox();
        model.range = c.range;
        model.values[kParam] = 40;
        const int x = box->drawRect.left + 5, y = box->drawRect.top + 5;
        Press(x, y);
        // The press itself is reported before any movement. Take also empties the record, so the
        // checks below see only what the drag caused.
        EXPECT_EQ(model.Take(), Calls{"left 37"});
        // Rows count downward, so moving up by c.up subtracts it; a negative up moves the pointer
        // down and lowers the value.
        DragTo(x, y - c.up);
        if (c.change == 0)
            EXPECT_EQ(model.Take(), Calls{});
        else
            EXPECT_EQ(model.Take(), (Calls{"set 37 -1 " + std::to_string(40 + c.change), "left 37"}));
        Release(x, y - c.up);
        box->SetShown(false, false);
    }
}

TEST_F(DragBoxTest, ADragBackToItsStartRowSetsTheStartValueOnlyAfterAChange) {
    IKorvDragBox* box = MakeBox();
    model.values[kParam] = 40;
    const int x = box->drawRect.left + 5, y = box->drawRect.top + 5;
    Press(x, y);
    // Two pixels come to 11.31 × 0.028 = 0.32, which rounds to no change, so neither this step nor
    // the return reports a value.
    DragTo(x, y - 2);
    DragTo(x, y);
    Release(x, y);
    EXPECT_EQ(model.Take(), Calls{"left 37"});

    Press(x, y);
    DragTo(x, y - 70);
    // 71 pixels give 11.24, which rounds to the same 11 as 70 pixels did. The value 51 is not set
    // a second time.
    DragTo(x, y - 71);
    // The distance is measured from the row of the press, so returning there brings back exactly
    // 40. It is reported because the last value set was 51.
    DragTo(x, y);
    Release(x, y);
    EXPECT_EQ(model.Take(), (Calls{"left 37", "set 37 -1 51", "left 37", "set 37 -1 40", "left 37"}));
    // The box does not clamp: the next press starts from what the model holds.
    model.values[kParam] = 127;
    Press(x, y);
    // 11.31 × 0.098 = 1.11 rounds to 1, and 127 + 1 = 128 is passed on although it lies past the
    // top of the range.
    DragTo(x, y - 7);
    EXPECT_EQ(model.Take(), (Calls{"left 37", "set 37 -1 128", "left 37"}));
}

TEST_F(DragBoxTest, WheelRightPressAndDoubleClick) {
    IKorvDragBox* box = MakeBox();
    model.values[kParam] = 127;
    const int x = box->drawRect.left + 5, y = box->drawRect.top + 5;
    Wheel(x, y, 1);
    EXPECT_EQ(model.Take(), Calls{"set 37 -1 128"}); // past the maximum: the model keeps it
    // The step counts from the 128 that the model now holds: 128 - 3 = 125. Had the value stayed
    // at 127, the result would be 124.
    Wheel(x, y, -3);
    EXPECT_EQ(model.Take(), Calls{"set 37 -1 125"});

    RightPress(x, y);
    EXPECT_EQ(model.clickRects, std::vector<IRECT>{box->targetRect});
    EXPECT_EQ(model.Take(), Calls{"right 37"});
    RightRelease(x, y);

    // This is the order in which Windows reports a double click: the second press arrives as the
    // double click itself. The box treats it as another left press, hence two identical calls.
    Press(x, y);
    Release(x, y);
    DoubleClick(x, y);
    Release(x, y);
    EXPECT_EQ(model.Take(), (Calls{"left 37", "left 37"}));
}

TEST_F(DragBoxTest, AGreyedBoxIgnoresTheMouse) {
    IKorvDragBox* box = MakeBox();
    box->SetGreyed(true);
    const int x = box->drawRect.left + 5, y = box->drawRect.top + 5;
    Press(x, y);
    // On an active box this distance would change the value by 11, so the empty record shows that
    // greying stops the drag as well as the press.
    DragTo(x, y - 70);
    Release(x, y - 70);
    RightPress(x, y);
    RightRelease(x, y);
    DoubleClick(x, y);
    Release(x, y);
    Wheel(x, y, 1);
    MoveTo(x, y);
    EXPECT_EQ(model.Take(), Calls{});
    EXPECT_FALSE(box->hover);
}

TEST_F(DragBoxTest, HoverRepaintsAFreeBoxButNeverABoxWithAnOwner) {
    // The pointer leaves the box for the window background.
    Place(Add(new IKorvBGPanel(nullptr, graphics.get())),
          {0, 0, graphics->Width() - 1, graphics->Height() - 1});
    IKorvDragBox* box = MakeBox();
    const int x = box->drawRect.left + 5, y = box->drawRect.top + 5;
    // Painting clears the pending redraw, so that NeedsRedraw below can only come from the hover
    // change.
    PaintAll();
    MoveTo(x, y);
    EXPECT_TRUE(box->hover);
    EXPECT_TRUE(box->NeedsRedraw());
    PaintDirty();
    EXPECT_EQ(Pixel(box->drawRect.left, box->drawRect.top), kLineHover);
    EXPECT_EQ(Pixel(box->drawRect.left + 2, box->drawRect.top + 2), kFillHover);
    MoveTo(10, 10);
    EXPECT_FALSE(box->hover);
    EXPECT_TRUE(box->NeedsRedraw());

    PaintDirty();
    // Only the presence of an owner matters here, so the box can serve as its own. From now on
    // hovering, pressing and a drag long enough to change the value must leave it unmarked for
    // redraw.
    box->owner = box; // any owner
    MoveTo(x, y);
    Press(x, y);
    DragTo(x, y - 20);
    Release(x, y - 20);
    MoveTo(10, 10);
    EXPECT_FALSE(box->NeedsRedraw());
}

TEST_F(DragBoxTest, OverlongAndUnterminatedTextsStayInTheBuffer) {
    IKorvDragBox* box = MakeBox();
    // Only 20 pixels wide and set in the bottom right corner of the window, so a long text would
    // run past the box and past the bitmap as well.
    Place(box, {graphics->Width() - 20, graphics->Height() - Gui().boxHeight, graphics->Width() - 1,
                graphics->Height() - 1});
    // Fills the whole buffer and leaves no terminating zero, so the box cannot rely on the
    // callback to end the string.
    box->callbacks.paramText = [](int, int, char* out) { std::memset(out, 'W', kParamTextSize); };
    Clear(kPanelColour);
    PaintAll();
    EXPECT_EQ(Pixel(graphics->Width() - 20, graphics->Height() - 1), kLineNormal);
    // An empty text draws the box alone.
    box->callbacks.paramText = [](int, int, char* out) { out[0] = '\0'; };
    // There is no Clear before this paint, so the box's own fill has to cover the old letters. A
    // bottom of -1 then means that every inner pixel is the plain fill.
    PaintAll();
    const IRECT r = box->drawRect;
    EXPECT_EQ(InkIn({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFillNormal, 0).bottom, -1);
}
