/*
 * Drives the step editor's lanes through a test backend and checks them from four sides: which
 * controls a lane registers, where they are placed, which pixels they paint, and which parameter
 * calls the mouse causes. The fixture builds lanes on demand, keeps them alive and hands them the
 * callbacks of one recorder, which supplies the parameter values and logs what the lanes ask and
 * set. A test usually sets the scale and mode first, makes and places a lane, then sets page and
 * step count before it looks at boxes. Tests that loop over scales drop the old lanes and hide
 * whatever controls remain before the next round.
 */
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBarLabel.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvFrameRect.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMark.h"
#include "tests/controls/ParamRecorder.h"
#include "tests/controls/PixelScan.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// An index into the recorder's values. Tests write the mode there before they place a lane,
// because PlaceLane reads it back.
constexpr int kOperationMode = 6;
constexpr int kStepEditorPage = 256;

// The expected colours are written out rather than looked up, so a change of one of these slots
// has to be repeated here.
constexpr uint32_t kFrameLine = 0xFF7D92B0; // slot 41
constexpr uint32_t kLaneFill = 0xFF01061C;  // slot 40
constexpr uint32_t kMainPanel = 0xFF081131; // slot 105
constexpr uint32_t kBoxLine = 0xFF3C5279;   // slot 1
constexpr uint32_t kBoxFill = 0xFF30396D;   // slot 3
// Halves round up in the blend: red 0x3C (60) and 0x01 (1) average 30.5, which gives 0x1F (31).
constexpr uint32_t kGreyLine = 0xFF1F2C4B;  // slot 1 halfway toward slot 40
constexpr uint32_t kGreyFill = 0xFF192045;  // slot 3 halfway toward slot 40
constexpr uint32_t kSelFrame = 0xFFE8EDF2;  // slot 10
constexpr uint32_t kTitle = 0xFFA0B1D9;     // slot 42
constexpr uint32_t kTitleLit = 0xFFF3F6F9;  // slot 43

const char* const kTitles[6] = {"SCALE STEP", "OCTAVE", "KEY SELECT", "STEP TYPE", "GATE TIME", "VELOCITY"};

// A lane owns 64 consecutive parameters, four pages of 16 steps. Lane 4 starts at 448, so its step
// 19 (page 1, box 3) is parameter 467.
int FirstStep(int lane) {
    return 192 + 64 * lane;
}

} // namespace

class StepLaneTest : public PixelScanTest {
  protected:
    StepLaneTest() {
        // The mask becomes 257: bit 0 together with the step editor's bit.
        graphics->pageMask = 1 | kStepEditorPage;
        graphics->Graphics_EnableMouseOver();
        // Mode 1 is the starting mode, so a test that never touches the mode gets the wide title
        // and no drum marks.
        model.values[kOperationMode] = 1;
    }

    // The returned pointer stays good while more lanes are added, since the vector moves only the
    // unique_ptrs; it dangles after lanes.clear().
    IKorvDragBoxBar* MakeLane(int lane) {
        lanes.push_back(std::make_unique<IKorvDragBoxBar>(nullptr, graphics.get(), lane, kTitles[lane],
                                                          FirstStep(lane), model.Callbacks()));
        return lanes.back().get();
    }
    // Lane k of the step editor, one under the other as the layout places them (362, 138 +
    // k × 19, 591 × 20 at scale 1).
    IRECT LaneRect(int k = 0) const {
        // Neighbouring lanes share one outline: at scale 1 lane 0 covers rows 138 to 157 and lane
        // 1 starts at 157. The right and bottom edges are inclusive, hence the - 1 on both.
        const int h = Gui().boxHeightOutlined, top = S(138) + k * (h - Gui().outlineWidth);
        return {S(362), top, S(362) + S(591) - 1, top + h - 1};
    }
    // Hands the bar the mode by hand; the test must have written the model's mode before this
    // call.
    void PlaceLane(IKorvDragBoxBar* bar, int k = 0) {
        Place(bar, LaneRect(k));
        bar->DragBoxBar_ApplyMode(model.values[kOperationMode]);
    }

    // Declared before the lanes so that it is destroyed after them, as the bars hold callbacks
    // obtained from it.
    ParamRecorder model;
    std::vector<std::unique_ptr<IKorvDragBoxBar>> lanes; // the editor owns its lanes; here the test does
};

TEST_F(StepLaneTest, PartsAreRegisteredInPaintOrderWithTheirParameters) {
    // Lanes 3 and 5 carry two marks, the others a third one. Exactly that third mark is visible
    // straight after construction, before any mode is applied.
    const struct {
        int lane;
        std::vector<int> marks; // the parameters of the marks, in order
        std::vector<int> hidden;
    } cases[] = {
        {0, {99, 104, 91}, {99, 104}}, {1, {65, 112, 117}, {112, 117}}, {2, {66, 125, 130}, {125, 130}},
        {3, {138, 143}, {138, 143}},   {4, {69, 151, 156}, {151, 156}}, {5, {164, 169}, {164, 169}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lane);
        // Controls pile up in the graphics from case to case, so indexes are counted from the
        // number present before this lane was made.
        const int first = graphics->NControls();
        IKorvDragBoxBar* bar = MakeLane(c.lane);
        // Frame, title, the marks and 16 boxes: 21 controls for lane 0, 20 for lane 3.
        ASSERT_EQ(graphics->NControls(), first + 2 + int(c.marks.size()) + 16);
        EXPECT_EQ(graphics->GetControl(first), &bar->Frame());
        EXPECT_EQ(graphics->GetControl(first + 1), &bar->Title());
        for (size_t m = 0; m < c.marks.size(); ++m) {
            const IControl* mark = graphics->GetControl(first + 2 + int(m));
            EXPECT_EQ(mark->binding.paramIdx, c.marks[m]);
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), c.marks[m]) != c.hidden.end();
            EXPECT_EQ(mark->visible, !hidden);
        }
        for (int i = 0; i < 16; ++i) {
            IControl* box = graphics->GetControl(first + 2 + int(c.marks.size()) + i);
            EXPECT_EQ(box, &bar->Line().Box(i));
            // A new lane shows page 0. The lookup below uses the last page's offset, 3 × 16 = 48:
            // for lane 0, parameters 192 and 240 both lead to box 0.
            EXPECT_EQ(box->binding.paramIdx, FirstStep(c.lane) + i);
            // Each box stands for its step on all four pages.
            EXPECT_EQ(graphics->ControlsForParam(FirstStep(c.lane) + 48 + i), std::vector<IControl*>{box});
        }
        EXPECT_EQ(std::string(bar->Title().Caption().Text()), kTitles[c.lane]);
    }
}

TEST_F(StepLaneTest, PlacesFrameTitleMarksAndBoxesAtEachScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvDragBoxBar* bar = MakeLane(4);
        PlaceLane(bar);
        const IRECT r = LaneRect();
        const int w = Gui().outlineWidth, h = Gui().boxHeight;
        EXPECT_EQ(bar->Frame().drawRect, r);
        EXPECT_EQ(bar->Title().drawRect, (IRECT{r.left + 1, r.top + 1, r.left + S(102), r.bottom - 1}));
        // At scale 1 the lane is 138 to 157, so d = 19 - 6 = 13 and y = 141: the marks keep three
        // outline widths clear of the lane's top and bottom edges.
        const int d = r.bottom - r.top - 6 * w, y = r.top + 3 * w;
        EXPECT_EQ(bar->GateModeMark()->drawRect, (IRECT{r.left + S(106), y, r.left + S(106) + d, y + d}));
        // The same rectangle as the gate mark above. The two can share it because no mode shows
        // both.
        EXPECT_EQ(bar->ActiveMark()->drawRect, (IRECT{r.left + S(106), y, r.left + S(106) + d, y + d}));
        // Spans 455 to 463 at scale 1, which lies under the 102 wide title (up to 464). It has
        // room only in mode 3, where the title is cut to 89 and ends at 451.
        EXPECT_EQ(bar->RollMark()->drawRect, (IRECT{r.left + S(93), y, r.left + S(93) - 5 * w + d, y + d}));
        const int left = r.left + S(124), top = r.top + (r.bottom - h - r.top + 1) / 2, cell = S(29);
        const int gap = Gui().outlineWidth2;
        EXPECT_EQ(bar->Line().drawRect, (IRECT{left, top, left + 16 * cell, top + h - 1}));
        // At scale 1 the row starts at 486 and box 0 ends at 513, leaving column 514 as the gap
        // before box 1 at 515.
        EXPECT_EQ(bar->Line().Box(0).drawRect, (IRECT{left, top, left + cell - gap - 1, top + h - 1}));
        EXPECT_EQ(bar->Line().Box(14).drawRect.right, left + 15 * cell - gap - 1);
        // The last box reaches the row's end: 30 pixels wide at scale 1 where the others are 28.
        EXPECT_EQ(bar->Line().Box(15).drawRect,
                  (IRECT{left + 15 * cell, top, left + 16 * cell, top + h - 1}));
        EXPECT_EQ(bar->Line().Box(15).cornerRadius, 0.0f);
        // The title: the LED in a square of [13] centred in the height, the caption after it.
        const IRECT title = bar->Title().drawRect;
        // At scale 1 the title's edges are 17 apart, so the inset is (17 - 13) / 2 = 2 and the LED
        // runs from 365 to 378; the caption then starts at 363 + 17 + 2 = 382.
        const int side = S(13), inset = (title.bottom - title.top - side) / 2;
        EXPECT_EQ(bar->Title().Led().drawRect, (IRECT{title.left + inset, title.top + inset,
                                                      title.left + inset + side, title.top + inset + side}));
        const IRECT caption = bar->Title().Caption().drawRect;
        EXPECT_EQ(caption.left, title.left + (title.bottom - title.top) + S(2));
        // Centres the ink of the letters, not the text box: the rectangle is moved up by the
        // distance from its top to where the ink begins.
        EXPECT_EQ(caption.top, title.top + (title.bottom - title.top - Gui().titleInk.height + 1) / 2 -
                                   Gui().titleInk.top);
        EXPECT_EQ(caption.bottom, title.bottom - w);
        lanes.clear();
        // Without this, controls left from the scale just tested could be painted or hit together
        // with those of the next one.
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
    }
}

TEST_F(StepLaneTest, DrawsTheFrameTitleAndBoxesAtEachScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        for (int lane = 0; lane < 6; ++lane) PlaceLane(MakeLane(lane), lane);
        for (auto& bar : lanes) {
            // Page 1 shows steps 16 to 31. With 20 steps, boxes 0 to 3 are live and box 4 is the
            // first grey one, while selected step 17 falls on box 1. The page has to be set before
            // the selection, which is worked out from the page shown.
            bar->Line().DragBoxLine_SetPage(1);
            bar->Line().DragBoxLine_SetStepCount(20);
            bar->DragBoxBar_SetSelectedStep(17);
        }
        lanes[2]->Title().Led().lit = true;
        Label_SetText(&lanes[2]->Title().Caption(), "KEY SELECT");
        lanes[2]->Title().Caption().Control_SetHighlight(true);
        Clear(kMainPanel);
        PaintAll();
        const IRECT r = LaneRect(0);
        const int w = Gui().outlineWidth;
        EXPECT_EQ(Pixel(r.left + S(50), r.top), kFrameLine);
        EXPECT_EQ(Pixel(r.left + S(50), r.top + w), kLaneFill);
        // A column in the strip between the marks, which end at offset 119 at scale 1, and the
        // boxes, which begin at 124.
        EXPECT_EQ(Pixel(r.left + S(122), (r.top + r.bottom) / 2), kLaneFill);
        const IRECT active = lanes[0]->Line().Box(3).drawRect, grey = lanes[0]->Line().Box(4).drawRect;
        const IRECT selected = lanes[0]->Line().Box(1).drawRect;
        EXPECT_EQ(Pixel(active.left, active.top), kBoxLine); // square corners
        EXPECT_EQ(Pixel(active.left + w, active.top + w), kBoxFill);
        EXPECT_EQ(Pixel(active.right + 1, (active.top + active.bottom) / 2), kLaneFill); // the gap
        EXPECT_EQ(Pixel(grey.left, grey.top), kGreyLine);
        EXPECT_EQ(Pixel(grey.left + w, grey.top + w), kGreyFill);
        EXPECT_EQ(Pixel(selected.left, selected.top), kSelFrame);
        // The titles in their colours, the lit one too.
        EXPECT_GT(CountNear(lanes[0]->Title().Caption().drawRect, kTitle, 20), 0);
        EXPECT_GT(CountNear(lanes[2]->Title().Caption().drawRect, kTitleLit, 20), 0);
        // The counterpart of the check above: an unlit lane must show none of the lit colour, so
        // lighting lane 2 has not spread to lane 0.
        EXPECT_EQ(CountNear(lanes[0]->Title().Caption().drawRect, kTitleLit, 20), 0);
        SaveRender(scale == 1.0f ? "step-lanes-1" : "step-lanes-2");
        lanes.clear();
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
    }
}

TEST_F(StepLaneTest, PagesAndStepCountGreyTheBoxesPastTheSteps) {
    IKorvDragBoxBar* bar = MakeLane(3);
    IKorvDragBoxLine& line = bar->Line();
    // The count comes before the page here and after it in the drawing test; the greying has to
    // come out the same in either order.
    line.DragBoxLine_SetStepCount(20);
    line.DragBoxLine_SetPage(1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(line.Box(i).greyed, i >= 4) << i;
        EXPECT_EQ(line.Box(i).binding.paramIdx, FirstStep(3) + 16 + i);
    }
    line.DragBoxLine_SetPage(2);
    // Page 2 of lane 3 begins at 32 + 192 + 192 = 416. Changing the page rebinds the same 16 boxes
    // instead of making new ones.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(line.Box(i).binding.paramIdx, 32 + 192 + 64 * 3 + i);
    // 64 steps fill all four pages, so no page may have a grey box left over from the count of 20.
    line.DragBoxLine_SetStepCount(64);
    for (int page = 0; page < 4; ++page) {
        line.DragBoxLine_SetPage(page);
        for (int i = 0; i < 16; ++i) EXPECT_FALSE(line.Box(i).greyed) << page << " " << i;
    }
    EXPECT_EQ(line.Page(), 3);
    EXPECT_EQ(line.Steps(), 64);
}

TEST_F(StepLaneTest, TheSelectedStepIsPlacedOnThePageShownAtTheCall) {
    IKorvDragBoxBar* bar = MakeLane(0);
    // Reads the flags afresh at each call and lists the selected boxes, so a stale second
    // selection would show up as well.
    auto selectedBoxes = [&] {
        std::vector<int> out;
        for (int i = 0; i < 16; ++i)
            if (bar->Line().Box(i).selected) out.push_back(i);
        return out;
    };
    bar->Line().DragBoxLine_SetPage(1);
    // Step 37 lies on page 2 as box 37 - 32 = 5. On page 1 it would be box 21, which does not
    // exist, so nothing is selected.
    bar->DragBoxBar_SetSelectedStep(37);
    EXPECT_EQ(selectedBoxes(), std::vector<int>{});
    // Turning to the right page does not bring the selection up by itself; code that changes the
    // page must set the selected step again.
    bar->Line().DragBoxLine_SetPage(2);
    EXPECT_EQ(selectedBoxes(), std::vector<int>{});
    bar->DragBoxBar_SetSelectedStep(37);
    EXPECT_EQ(selectedBoxes(), std::vector<int>{5});
    EXPECT_TRUE(bar->Line().Box(5).NeedsRedraw());
    bar->DragBoxBar_SetSelectedStep(-1);
    EXPECT_EQ(selectedBoxes(), std::vector<int>{});
    EXPECT_EQ(bar->SelectedStep(), -1);
    bar->DragBoxBar_SetSelectedStep(900); // no box, no harm
    EXPECT_EQ(selectedBoxes(), std::vector<int>{});
}

TEST_F(StepLaneTest, EachModeShowsItsMarksAndTitleWidth) {
    // Only the lanes with a third mark; lanes 3 and 5 have none that depends on modes 1, 2 or 4.
    for (int lane : {0, 1, 2, 4}) MakeLane(lane);
    const struct {
        int mode;
        int titleWidth;
        bool poly, strings, drums;
    } cases[] = {
        {1, 102, true, false, false}, {2, 102, true, false, false}, {3, 89, false, false, true},
        {4, 102, false, true, false}, {0, 89, false, false, false}, {7, 89, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        model.values[kOperationMode] = c.mode;
        for (auto& bar : lanes) {
            Place(bar.get(), LaneRect());
            bar->DragBoxBar_ApplyMode(c.mode);
            // The widths in the table are unscaled, which holds because this test stays at scale
            // 1.
            EXPECT_EQ(bar->Title().drawRect.right, LaneRect().left + c.titleWidth);
            // A lane lacks some of these marks, in which case the accessor returns null and the
            // check is skipped.
            for (IKorvMark* m : {bar->PolyphonyMark(), bar->GateModeMark()}) {
                if (m) {
                    EXPECT_EQ(m->visible, c.poly);
                }
            }
            if (IKorvMark* m = bar->StringPolyMark()) {
                EXPECT_EQ(m->visible, c.strings);
            }
            EXPECT_EQ(bar->ActiveMark()->visible, c.drums);
            EXPECT_EQ(bar->RollMark()->visible, c.drums);
            // A repaint of the lane marks the marks of the mode and the boxes.
            for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkClean();
            bar->MarkDirty();
            EXPECT_TRUE(bar->Frame().NeedsRedraw());
            EXPECT_TRUE(bar->Title().NeedsRedraw());
            EXPECT_TRUE(bar->Line().Box(7).NeedsRedraw());
            EXPECT_EQ(bar->ActiveMark()->NeedsRedraw(), c.mode == 3);
            if (IKorvMark* m = bar->StringPolyMark()) {
                // Wider than its visibility: in modes 0 and 7 the mark is hidden and still marked
                // for redraw.
                EXPECT_EQ(m->NeedsRedraw(), c.mode != 1 && c.mode != 2 && c.mode != 3);
            }
            if (IKorvMark* m = bar->GateModeMark()) {
                EXPECT_EQ(m->NeedsRedraw(), c.poly);
            }
        }
    }
}

TEST_F(StepLaneTest, ALaneIsEditedByDragAndWheelInEachMode) {
    for (int mode = 1; mode <= 4; ++mode) {
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " scale " << scale);
            SetScale(scale);
            model.values[kOperationMode] = mode;
            lanes.clear();
            for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->visible = false;
            IKorvDragBoxBar* bar = MakeLane(4);
            PlaceLane(bar);
            bar->Line().DragBoxLine_SetStepCount(24);
            bar->Line().DragBoxLine_SetPage(1);
            PaintAll();
            // 448 + 16 + 3 = 467, a live step because the page holds steps 16 to 31 and the count
            // is 24.
            const int step = FirstStep(4) + 16 + 3; // box 3 on page 1
            model.values[step] = 60;
            const IRECT box = bar->Line().Box(3).drawRect;
            const int x = box.left + 3, y = box.top + 3;
            Press(x, y);
            DragTo(x, y - S(7));  // one step of 128 values at either scale
            DragTo(x, y - S(14)); // two
            Release(x, y - S(14));
            // Continues from the dragged value: 60 rises to 61 and 62 as the pointer moves up,
            // then three notches down give 59. Each change asks for the parameter before setting
            // it; press and release add no call of their own.
            Wheel(x, y, -3);
            const std::string p = std::to_string(step);
            EXPECT_EQ(model.Take(), (Calls{"left " + p, "set " + p + " -1 61", "left " + p,
                                           "set " + p + " -1 62", "left " + p, "set " + p + " -1 59"}));
            // A greyed box (step 16 + 8 is past the 24 steps) takes nothing.
            const IRECT greyed = bar->Line().Box(8).drawRect;
            Press(greyed.left + 3, greyed.top + 3);
            DragTo(greyed.left + 3, greyed.top - 20);
            Release(greyed.left + 3, greyed.top - 20);
            Wheel(greyed.left + 3, greyed.top + 3, 1);
            // Take empties the log, so this list covers only the events since the previous Take.
            EXPECT_EQ(model.Take(), Calls{});
            // A press on the title, with either button, selects the lane.
            const IRECT title = bar->Title().drawRect;
            Press(title.left + S(40), title.top + 4);
            Release(title.left + S(40), title.top + 4);
            RightPress(title.left + S(40), title.top + 4);
            RightRelease(title.left + S(40), title.top + 4);
            // Parameter 9 receives the lane's number, 4, once for each button.
            EXPECT_EQ(model.Take(), (Calls{"set 9 -1 4", "set 9 -1 4"}));
            // Hovering the title lights its caption.
            MoveTo(title.left + S(40), title.top + 4);
            EXPECT_TRUE(bar->Title().Caption().highlight);
            MoveTo(box.left + 3, box.top + 3);
            EXPECT_FALSE(bar->Title().Caption().highlight);
            // In the mark's place: the gate lane's mode in modes 1 and 2, the drum lane's active
            // switch in mode 3, nothing in mode 4.
            model.values[151] = 0;
            // The choice is queued before the press that asks for it, and only in the modes where
            // the mark opens a menu; otherwise it would be left unused.
            if (mode <= 2) backend->QueueMenuChoice({2});
            // The gate mark's rectangle serves in each mode, even while that mark is hidden,
            // because the active mark occupies the same place.
            const IRECT mark = bar->GateModeMark()->drawRect;
            Press(mark.left + 2, mark.top + 2);
            Release(mark.left + 2, mark.top + 2);
            // Indexed by mode - 1. In mode 3 the press turns parameter 151 from the 0 set above to
            // 1; in mode 4 this lane shows no mark there, so no call is made.
            const Calls marks[4] = {{"set 69 -1 2"}, {"set 69 -1 2"}, {"set 151 -1 1"}, {}};
            EXPECT_EQ(model.Take(), marks[mode - 1]);
        }
    }
}
