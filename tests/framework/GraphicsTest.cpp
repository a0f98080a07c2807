/*
 * Drives the graphics object through its main paths: binding controls to parameter indices, the
 * pass that paints dirty controls, finding the control under the pointer, copying to a window and
 * locating resources. Controls are registered first, then marked, and PaintDirtyControls visits
 * them in registration order, so the first one is the background and later ones lie on top. Test
 * controls log their names or note the pixels beneath them, which makes order and skipping
 * visible. Page mask, mode mask, visibility, the batch counter and the drawing switch all decide
 * whether a mark leads to a paint.
 */
#include "framework/IGraphics.h"

#include "framework/ImagingKit.h"

#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// A control that logs its paints and can mark another control while it is drawn.
class LogControl : public IControl {
  public:
    // The log is borrowed and has to outlive the painting. The default index of -1 lies outside
    // the parameter table, so such a control is bound to nothing.
    LogControl(IGraphics* g, std::vector<std::string>* log, std::string name, IRECT rect, int param = -1,
               int count = 1, int stride = 0)
        : IControl(nullptr, rect, g, param, count, stride), log_(log), name_(std::move(name)) {}
    bool Paint(IGraphics*) override {
        log_->push_back(name_);
        // The mark falls inside the pass, before this control is cleaned, so a control that marks
        // itself here has to come out dirty.
        if (markWhileDrawing) markWhileDrawing->MarkDirty();
        return true;
    }
    IControl* markWhileDrawing = nullptr;

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

class GraphicsTest : public testing::Test {
  protected:
    // A pass paints nothing unless drawing is enabled and the masks share a bit with the
    // control's. New controls have page mask 1 and mode mask 255, so a 1 in both masks here lets
    // them through.
    GraphicsTest() {
        graphics.pageMask = 1;
        graphics.modeMask = 1;
        graphics.drawingEnabled = true;
        graphics.CreateBackBuffer();
    }
    // Registers the new control at once, so the order of Add calls is both the index order and the
    // paint order. The tests do not delete the controls themselves.
    LogControl* Add(const std::string& name, IRECT rect, int param = -1, int count = 1, int stride = 0) {
        auto* c = new LogControl(&graphics, &log, name, rect, param, count, stride);
        graphics.RegisterControl(c);
        return c;
    }
    IGraphics graphics{nullptr, 100, 80};
    std::vector<std::string> log;
    // Right and bottom are included when drawing, so 99 and 79 take in the whole 100 by 80 buffer.
    const IRECT all{0, 0, 99, 79};
};

TEST_F(GraphicsTest, BindingEntersEveryStrideStepAndSharedIndicesReachAllControls) {
    // Six steps of 13 from 99 give 99, 112, 125, 138, 151 and 164. Index 125 is thus shared with
    // b, and 177 would be a seventh step.
    LogControl* a = Add("a", {0, 0, 1, 1}, 99, 6, 13);
    LogControl* b = Add("b", {0, 0, 1, 1}, 125);
    for (int k : {99, 112, 138, 151, 164})
        EXPECT_EQ(graphics.ControlsForParam(k), std::vector<IControl*>{a}) << k;
    EXPECT_EQ(graphics.ControlsForParam(125), (std::vector<IControl*>{a, b}));
    EXPECT_TRUE(graphics.ControlsForParam(100).empty());
    EXPECT_TRUE(graphics.ControlsForParam(177).empty());
}

// Each step of a binding is checked by itself: steps outside the table are dropped while those
// inside still work, and the control is registered even when none of them fits. Look-ups with a
// bad index give an empty list, and GetControl gives null.
TEST_F(GraphicsTest, IndicesOutsideTheTableAreRefusedInBindingsAndLookUps) {
    LogControl* edge = Add("edge", {0, 0, 1, 1}, 990, 3, 8); // 990, 998, then 1006 outside
    Add("far", {0, 0, 1, 1}, 5000);
    Add("negative", {0, 0, 1, 1}, 10, 3, -10); // 10, 0, then -10 outside
    EXPECT_EQ(graphics.ControlsForParam(kBindableParamCount - 1), std::vector<IControl*>{edge});
    EXPECT_EQ(graphics.ControlsForParam(0).size(), 1u);
    for (int k : {-1, kBindableParamCount, 1006, 5000, 65535, INT_MIN, INT_MAX})
        EXPECT_TRUE(graphics.ControlsForParam(k).empty());
    EXPECT_EQ(graphics.NControls(), 3);
    EXPECT_EQ(graphics.GetControl(3), nullptr);
    EXPECT_EQ(graphics.GetControl(-1), nullptr);
}

TEST_F(GraphicsTest, PaintPassDrawsDirtyMatchingControlsInRegistrationOrderAndCleansThem) {
    LogControl* background = Add("background", {0, 0, 99, 79});
    LogControl* first = Add("first", {10, 10, 20, 20});
    LogControl* clean = Add("clean", {10, 10, 20, 20});
    LogControl* hidden = Add("hidden", {10, 10, 20, 20});
    LogControl* otherPage = Add("otherPage", {10, 10, 20, 20});
    LogControl* otherMode = Add("otherMode", {10, 10, 20, 20});
    LogControl* last = Add("last", {15, 15, 30, 30});
    hidden->visible = false;
    otherPage->pageMask = 2;
    otherMode->modeMask = 2;
    // The marks are set in an order unlike the registration order, which shows that only the
    // latter decides who is painted first.
    for (IControl* c :
         std::initializer_list<IControl*>{last, first, background, hidden, otherPage, otherMode})
        c->MarkDirty();

    EXPECT_TRUE(graphics.PaintDirtyControls(all));
    EXPECT_EQ(log, (std::vector<std::string>{"background", "first", "last"}));
    EXPECT_EQ(first->DirtyState(), kControlClean);
    EXPECT_EQ(clean->DirtyState(), kControlClean);
    // Skipped controls keep their mark for a later pass.
    EXPECT_TRUE(hidden->NeedsRedraw());
    EXPECT_TRUE(otherPage->NeedsRedraw());
    EXPECT_TRUE(otherMode->NeedsRedraw());
    log.clear();
    // Mask 3 shares bit 1 with the graphics mask, so the mark kept from the first pass is now
    // enough to get the control painted without a new MarkDirty.
    otherMode->modeMask = 3;
    graphics.PaintDirtyControls(all);
    EXPECT_EQ(log, std::vector<std::string>{"otherMode"});
}

TEST_F(GraphicsTest, ControlOutsideTheUpdateRectangleStaysDirty) {
    LogControl* inside = Add("inside", {0, 0, 9, 9});
    LogControl* outside = Add("outside", {50, 50, 60, 60});
    LogControl* touching = Add("touching", {20, 0, 30, 9}); // left edge on U's last column
    inside->MarkDirty();
    outside->MarkDirty();
    touching->MarkDirty();
    // Column 20 belongs to the update rectangle because edges are included here, so the control
    // that starts there is painted. By the hit test's rule it would be missed.
    graphics.PaintDirtyControls({0, 0, 20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"inside", "touching"}));
    EXPECT_TRUE(outside->NeedsRedraw());
    // An empty update rectangle takes nothing.
    log.clear();
    graphics.PaintDirtyControls({0, 0, 0, 0});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(outside->NeedsRedraw());
}

TEST_F(GraphicsTest, ControlDirtiedWhileDrawnStaysDirtyAndIsDrawnNextPass) {
    LogControl* a = Add("a", {0, 0, 9, 9});
    LogControl* b = Add("b", {0, 0, 9, 9});
    a->markWhileDrawing = a; // marks itself while it is drawn
    b->markWhileDrawing = a; // and b marks a again
    a->MarkDirty();
    b->MarkDirty();
    graphics.PaintDirtyControls(all);
    // Each name appears once: marking a again does not make the running pass return to it, which
    // also keeps a control that marks itself from being painted forever.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->DirtyState(), kControlDirty);
    EXPECT_EQ(b->DirtyState(), kControlClean);
    log.clear();
    // Without this, a would mark itself again in the second pass and could not end clean.
    a->markWhileDrawing = nullptr;
    graphics.PaintDirtyControls(all);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(a->DirtyState(), kControlClean);
}

// A filler fills its rectangle outside the covers; a cover fills its own. Both note the pixel
// under their rectangle's centre as they begin to paint.
class FillControl : public IControl {
  public:
    // A filler when it does not cover; a cover that claims it covers only when `claims`.
    FillControl(IGraphics* g, IRECT rect, uint32_t colour, bool filler, bool claims)
        : IControl(nullptr, rect, g), colour_(colour), filler_(filler), covers_(claims) {}
    bool Paint(IGraphics* g) override {
        LICE_SysBitmap& bm = g->BackBuffer();
        const int x = (drawRect.left + drawRect.right) / 2, y = (drawRect.top + drawRect.bottom) / 2;
        // The centre can lie off the bitmap, as for the rectangle 95, 75, 130, 100, whose centre
        // is 112, 87 in a 100 by 80 buffer. Such a control notes 0 instead of reading outside the
        // pixels.
        seenUnder = bm.Contains(x, y) ? bm.At(x, y) : 0;
        if (filler_)
            g->FillRectOutsideCovers(drawRect, colour_, 0.5f, kKitCopyAlpha);
        else
            KitFillRect(bm, drawRect.left, drawRect.top, drawRect.DrawWidth(), drawRect.DrawHeight(), colour_,
                        1.0f, kKitCopy);
        if (markWhileDrawing) markWhileDrawing->MarkDirty();
        return true;
    }
    // Reports only what the constructor was told. A part that does not claim to cover paints the
    // same pixels as one that does, so two scenes can differ in the claim alone.
    bool CoversDrawRect() const override { return covers_; }
    uint32_t seenUnder = 0;
    IControl* markWhileDrawing = nullptr;

  private:
    uint32_t colour_;
    bool filler_;
    bool covers_;
};

// The same scene with and without covers gives the same pixels; the filler leaves what the covers
// painted in the pass to them, and fills under a cover that is not painted.
TEST(GraphicsCoverTest, AFillerLeavesToTheCoversOfThePassWhatTheyPaint) {
    // Holds a complete set of controls and its own graphics object. The filler is added first and
    // so painted first, before the parts that lie over it. The members declared at the end are
    // already initialised when the constructor body uses them.
    struct Scene {
        explicit Scene(bool covers) {
            g.pageMask = g.modeMask = 1;
            g.drawingEnabled = true;
            g.CreateBackBuffer();
            filler = Add({0, 0, 99, 79}, 0xFF204060u, true, false);
            // The first two rectangles overlap from 30, 20 to 40, 30, the third belongs to the
            // part left clean, and the fourth runs past the right and bottom edges of the buffer.
            // Each part gets its own colour, so a wrong order in the overlap would show.
            const IRECT rects[] = {{10, 10, 40, 30}, {30, 20, 60, 50}, {70, 60, 90, 70}, {95, 75, 130, 100}};
            for (const IRECT& r : rects)
                parts.push_back(Add(r, 0xFFC08000u + uint32_t(parts.size()), false, covers));
        }
        FillControl* Add(IRECT r, uint32_t colour, bool fills, bool covers) {
            auto* c = new FillControl(&g, r, colour, fills, covers);
            g.RegisterControl(c);
            return c;
        }
        void Paint() {
            // Resets the buffer to one known colour before each pass. A part that still finds this
            // colour beneath it was left out by the filler.
            std::fill_n(g.BackBuffer().Bits(), 100 * 80, 0xFF111111u);
            filler->MarkDirty();
            for (size_t i = 0; i < parts.size(); ++i)
                if (i != 2) parts[i]->MarkDirty(); // the third is clean
            g.PaintDirtyControls({0, 0, 99, 79});
        }
        IGraphics g{nullptr, 100, 80};
        FillControl* filler = nullptr;
        std::vector<FillControl*> parts;
    };
    Scene plain(false), covered(true);
    plain.Paint();
    covered.Paint();
    EXPECT_TRUE(std::equal(plain.g.BackBuffer().Bits(), plain.g.BackBuffer().Bits() + 100 * 80,
                           covered.g.BackBuffer().Bits()));
    EXPECT_NE(plain.parts[0]->seenUnder, 0xFF111111u);   // the filler was there first
    EXPECT_EQ(covered.parts[0]->seenUnder, 0xFF111111u); // it left the cover alone
    EXPECT_EQ(covered.parts[1]->seenUnder, 0xFF111111u);
    // The third part claims to cover but is not painted in this pass, so the filler must fill its
    // area. Otherwise the old pixels would remain there.
    EXPECT_NE(covered.g.BackBuffer().At(80, 65), 0xFF111111u); // under the clean one it filled

    // A cover marked again while the filler is drawn still paints what was left to it, and
    // keeps its mark for the next pass.
    covered.filler->markWhileDrawing = covered.parts[0];
    covered.Paint();
    EXPECT_EQ(covered.g.BackBuffer().At(25, 15), 0xFFC08000u);
    EXPECT_TRUE(covered.parts[0]->NeedsRedraw());
}

// Batches nest, so after two BeginBatch calls the first EndBatch still leaves painting held back.
// The pass returns true even when it draws nothing, so the result does not tell whether a control
// was painted. Marks set meanwhile are kept for the first pass that may draw.
TEST_F(GraphicsTest, NoPassDrawsDuringABatchOrWithDrawingOff) {
    LogControl* a = Add("a", {0, 0, 9, 9});
    a->MarkDirty();
    graphics.BeginBatch();
    graphics.BeginBatch();
    EXPECT_TRUE(graphics.PaintDirtyControls(all));
    graphics.EndBatch();
    EXPECT_TRUE(graphics.PaintDirtyControls(all));
    EXPECT_TRUE(log.empty());
    graphics.EndBatch();
    graphics.EndBatch(); // never below 0
    EXPECT_EQ(graphics.BatchCounter(), 0);
    graphics.drawingEnabled = false;
    EXPECT_TRUE(graphics.PaintDirtyControls(all));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->NeedsRedraw());
    graphics.drawingEnabled = true;
    graphics.PaintDirtyControls(all);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

// The result is the registration index, here 0 for the background, 1 for under and 2 for top, and
// the highest eligible one wins. Each change below takes away or restores one condition: greyed,
// clickable when greyed, taking the mouse, and page.
TEST_F(GraphicsTest, FindControlAtPrefersTheTopmostEligibleControlAndTheCapturedOne) {
    Add("background", {0, 0, 100, 80});
    LogControl* under = Add("under", {10, 10, 40, 40});
    LogControl* top = Add("top", {10, 10, 40, 40});
    EXPECT_EQ(graphics.FindControlAt(20, 20), 2);
    top->greyed = true;
    EXPECT_EQ(graphics.FindControlAt(20, 20), 1);
    top->clickableWhenGreyed = true;
    EXPECT_EQ(graphics.FindControlAt(20, 20), 2);
    top->takesMouse = false;
    EXPECT_EQ(graphics.FindControlAt(20, 20), 1);
    under->pageMask = 4;
    EXPECT_EQ(graphics.FindControlAt(20, 20), 0);
    // Right and bottom do not count for the mouse, so 100, 80 misses even the background that ends
    // there.
    EXPECT_EQ(graphics.FindControlAt(100, 80), -1);
    // During a drag the captured control answers wherever the pointer is.
    graphics.capturedControl = 1;
    // The captured control answers although its page mask no longer matches, so neither position
    // nor eligibility is checked during a drag.
    EXPECT_EQ(graphics.FindControlAt(-50, 500), 1);
}

TEST_F(GraphicsTest, DirtyOverlappingControlsMarksOthersButNeverTheBackground) {
    Add("background", {0, 0, 99, 79});
    LogControl* self = Add("self", {10, 10, 20, 20});
    // This control shares just the pixel 20, 20 with self, which is enough since both edges count.
    // The next one starts at column 21 and does not overlap.
    LogControl* over = Add("over", {20, 20, 30, 30});
    LogControl* apart = Add("apart", {21, 10, 30, 19});
    LogControl* hidden = Add("hidden", {10, 10, 20, 20});
    hidden->visible = false;
    graphics.DirtyOverlappingControls(self, false);
    EXPECT_EQ(graphics.GetControl(0)->DirtyState(), kControlClean);
    EXPECT_EQ(self->DirtyState(), kControlClean);
    EXPECT_EQ(over->DirtyState(), kControlDirty);
    EXPECT_EQ(apart->DirtyState(), kControlClean);
    EXPECT_EQ(hidden->DirtyState(), kControlClean);
    // The flag adds the control itself to those marked. Without it, self stayed clean above.
    graphics.DirtyOverlappingControls(self, true);
    EXPECT_EQ(self->DirtyState(), kControlDirty);
    EXPECT_EQ(graphics.BatchCounter(), 0);
}

TEST_F(GraphicsTest, SetSizeMakesAZeroedBufferAndForgetsTheCapture) {
    // The pixel lies inside both the old and the new size, so reading 0 afterwards shows that the
    // content was cleared and not carried over.
    graphics.BackBuffer().At(5, 5) = 0xFFFFFFFFu;
    graphics.capturedControl = 3;
    graphics.lastMouseX = 7;
    graphics.SetSize(40, 30);
    EXPECT_EQ(graphics.BackBuffer().Width(), 40);
    EXPECT_EQ(graphics.BackBuffer().Height(), 30);
    EXPECT_EQ(graphics.BackBuffer().At(5, 5), 0u);
    EXPECT_EQ(graphics.capturedControl, -1);
    EXPECT_EQ(graphics.lastMouseX, -1);
    EXPECT_EQ(graphics.designWidth, 40);
}

TEST(GraphicsWindow, PaintPassShowsTheUpdateAreaClippedToTheWindow) {
    auto backend = std::make_unique<HeadlessBackend>();
    // The pointer is taken before ownership moves into the window, and it is good only while the
    // window lives.
    HeadlessBackend* headless = backend.get();
    PlatformWindow window(std::move(backend));
    ASSERT_TRUE(window.Open(20, 10, "test"));
    // Declared after the window it points to, so it is destroyed first.
    IGraphics graphics(nullptr, 20, 10, &window);
    graphics.pageMask = graphics.modeMask = 1;
    graphics.drawingEnabled = true;
    graphics.CreateBackBuffer();
    class Fill : public IControl {
      public:
        Fill(IGraphics* g) : IControl(nullptr, {0, 0, 19, 9}, g) {}
        bool Paint(IGraphics* g) override {
            g->FillRoundedBox({255, 200, 10, 20}, drawRect, nullptr, 0, false);
            return true;
        }
    };
    IControl* fill = new Fill(&graphics);
    graphics.RegisterControl(fill);
    fill->MarkDirty();
    // A whole-window request in exclusive numbers reaches one past the buffer: clipped.
    graphics.PaintDirtyControls({0, 0, 20, 10});
    EXPECT_EQ(headless->ScreenPixel(19, 9), 0xFFC80A14u);
    // Only the update area is copied to the window.
    graphics.BackBuffer().At(0, 0) = 0xFF0000FFu;
    graphics.BackBuffer().At(10, 5) = 0xFF0000FFu;
    const IRECT corner{0, 0, 4, 4};
    EXPECT_TRUE(graphics.BlitBackBuffer(&corner));
    EXPECT_EQ(headless->ScreenPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(headless->ScreenPixel(10, 5), 0xFFC80A14u);
    // With right and bottom smaller than left and top there is no area to copy. The call still
    // reports success, and the screen keeps its pixels.
    const IRECT inverted{10, 10, 2, 2};
    EXPECT_TRUE(graphics.BlitBackBuffer(&inverted));
    EXPECT_EQ(headless->ScreenPixel(10, 5), 0xFFC80A14u);
}

} // namespace

namespace {

// Records the font-table calls the window side answers.
class FontRecorder : public IGraphics {
  public:
    // Stands in for the window side: it supplies a fixed program folder, reports just one face as
    // installed and notes the font files it is given.
    FontRecorder() : IGraphics(nullptr, 10, 10) {}
    void GetProgramPath(std::string& path) override { path = "/opt/korvel/"; }
    bool IsFontInstalled(const std::string& face) override { return face == "Oxanium Bold"; }
    bool AddFontFile(const std::string& path) override {
        added.push_back(path);
        return true;
    }
    bool RemoveFontFile(const std::string& path) override {
        removed.push_back(path);
        return true;
    }
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

TEST(GraphicsResources, FoldersBesideTheProgramAndTheFontFiles) {
    FontRecorder graphics;
    const char* expected[] = {"/opt/korvel/skins/", "/opt/korvel/fonts/",
                              "/opt/korvel/Korvel_Manual_v287_EN.pdf", "/opt/korvel/", "/opt/korvel/"};
    const int types[] = {0, 1, 2, 3, -1};
    for (int i = 0; i < 5; ++i) {
        // The old text is there to show that the path is replaced and not added to. Types 0 and 1
        // give folders, 2 gives a file, and both 3 and -1 fall back to the program folder.
        std::string path = "old";
        graphics.AppendResourceFolder(types[i], path);
        EXPECT_EQ(path, expected[i]) << types[i];
    }
    // The face reported as installed is skipped, so four files are added.
    graphics.InstallGuiFonts();
    EXPECT_EQ(graphics.added, (std::vector<std::string>{"/opt/korvel/fonts/Oxanium-Regular.ttf",
                                                        "/opt/korvel/fonts/Oxanium-Medium.ttf",
                                                        "/opt/korvel/fonts/Oxanium-SemiBold.ttf",
                                                        "/opt/korvel/fonts/Oxanium-ExtraBold.ttf"}));
    // Removal does not ask what is installed: all five files are passed on, including the bold one
    // that was not added here.
    graphics.RemoveGuiFonts();
    EXPECT_EQ(graphics.removed.size(), 5u);
    EXPECT_EQ(graphics.removed[3], "/opt/korvel/fonts/Oxanium-Bold.ttf");
}

} // namespace
