#include "controls/StatusPanels.h"
#include "controls/SkinSlots.h"
#include "tests/controls/ControlFixture.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kGround = 0xFF102030u; // what the panels leave untouched

// The smallest box holding every pixel of exactly the colour inside the area, and their count.
struct InkFound {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Draws nothing; with a control in the list the paint pass shows the back buffer on the screen.
class Blank : public IControl {
  public:
    explicit Blank(IGraphics* g) : IControl(nullptr, IRECT{0, 0, 1, 1}, g) {}
    bool Paint(IGraphics*) override { return true; }
};

class StatusPanelsTest : public ControlTest {
  protected:
    StatusPanelsTest() { Add(new Blank(graphics.get())); }
    // The panels are drawn straight into the back buffer: a paint pass puts it on the screen.
    void Show(const std::string& name) {
        PaintDirty();
        SaveRender(name);
    }
    InkFound Find(uint32_t colour, IRECT within) const {
        InkFound f;
        for (int y = within.top; y <= within.bottom; ++y)
            for (int x = within.left; x <= within.right; ++x)
                if (Pixel(x, y) == colour) {
                    f.left = std::min(f.left, x);
                    f.right = std::max(f.right, x);
                    f.top = std::min(f.top, y);
                    f.bottom = std::max(f.bottom, y);
                    ++f.count;
                }
        return f;
    }
};

} // namespace

TEST_F(StatusPanelsTest, MessagePanelIsFiftyDesignPixelsHighAboutTheAreaMiddleWithItsTextInside) {
    // Area, then the panel {L + [40], cy - [25], R - [50], cy - [25] + [50]} worked out by hand.
    struct Case {
        float scale;
        IRECT area;
        IRECT panel;
    };
    const Case cases[] = {
        {1.0f, {100, 100, 500, 400}, {140, 225, 450, 275}},
        {1.0f, {100, 100, 600, 399}, {140, 224, 550, 274}},
        {2.0f, {100, 100, 700, 500}, {180, 250, 600, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SetScale(c.scale);
        Clear(kGround);
        DrawMessageOverlay(graphics.get(), &c.area, "Sending Program data: Done");
        const IRECT& p = c.panel;
        const int midX = (p.left + p.right) / 2, midY = (p.top + p.bottom) / 2;
        // The outline lies on the panel's own edge pixels on all four sides, the fill inside it.
        EXPECT_EQ(Pixel(p.left + 10, p.top), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(p.left + 10, p.bottom), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(p.left + 10, p.bottom - 1), Slot(kScrBackColor));
        EXPECT_EQ(Pixel(p.left, midY), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(p.right, midY), Slot(kScrLineColorDark));
        EXPECT_EQ(Pixel(p.right - 1, midY), Slot(kScrBackColor));
        EXPECT_EQ(Pixel(p.left + 2, p.top + 2), Slot(kScrBackColor));
        // Rounded corners (radius 3, unscaled), and nothing outside the panel.
        EXPECT_EQ(Pixel(p.left, p.top), kGround);
        EXPECT_EQ(Pixel(p.right, p.bottom), kGround);
        EXPECT_EQ(Pixel(midX, p.top - 1), kGround);
        EXPECT_EQ(Pixel(midX, p.bottom + 1), kGround);
        EXPECT_EQ(Pixel(p.left - 1, midY), kGround);
        EXPECT_EQ(Pixel(p.right + 1, midY), kGround);
        // The text: bright ink inside the panel, centred on it, none outside it.
        const InkFound ink = Find(Slot(kScrLabelColorBright), p);
        ASSERT_GT(ink.count, 20);
        EXPECT_NEAR((ink.left + ink.right) / 2, midX, 3);
        EXPECT_NEAR((ink.top + ink.bottom) / 2, midY, 3);
        EXPECT_EQ(Find(Slot(kScrLabelColorBright), {0, 0, graphics->Width() - 1, p.top - 1}).count, 0);
        Show("status-message-" + std::to_string(c.area.right) + "-" + std::to_string(int(c.scale)));
    }
}

TEST_F(StatusPanelsTest, EmptyMessageDrawsThePanelWithoutText) {
    const IRECT area{100, 100, 500, 400};
    Clear(kGround);
    DrawMessageOverlay(graphics.get(), &area, "");
    EXPECT_EQ(Pixel(300, 225), Slot(kScrLineColorDark));
    EXPECT_EQ(Pixel(300, 250), Slot(kScrBackColor));
    EXPECT_EQ(Find(Slot(kScrLabelColorBright), {140, 225, 450, 275}).count, 0);
}

TEST_F(StatusPanelsTest, ProgressTrackFillStaysOnTheTrackForAnyPercentage) {
    // Panel {L + [60], cy - [50], R - [31], cy - [50] + [80]}; track {l + [30], b - [26], r - [30],
    // b - [16]}; the fill ends at track left + track width x percent / 100.
    struct Geometry {
        float scale;
        IRECT area;
        IRECT panel;
        IRECT track;
        int border; // [2]
    };
    const Geometry geometries[] = {
        {1.0f, {100, 100, 500, 400}, {160, 200, 469, 280}, {190, 254, 439, 264}, 2},
        {2.0f, {100, 100, 700, 500}, {220, 200, 638, 360}, {280, 308, 578, 328}, 4},
    };
    struct Fill {
        int percent;
        int atScale1; // the fill's last column at scale 1
        int atScale2;
    };
    const Fill fills[] = {{0, 190, 280}, {50, 314, 429}, {100, 439, 578}, {15000, 439, 578}, {-40, 190, 280}};
    for (const Geometry& g : geometries) {
        SetScale(g.scale);
        for (const Fill& f : fills) {
            SCOPED_TRACE(testing::Message() << "scale " << g.scale << ", " << f.percent << " %");
            Clear(kGround);
            DrawProgressOverlay(graphics.get(), &g.area, "Sending Bank data", f.percent);
            const IRECT& p = g.panel;
            const IRECT& t = g.track;
            const int last = g.scale == 1.0f ? f.atScale1 : f.atScale2;
            const int midY = (t.top + t.bottom) / 2;
            // Panel border and fill.
            EXPECT_EQ(Pixel(p.left + 20, p.top), Slot(kScrLabelColorDark));
            EXPECT_EQ(Pixel(p.left + 20, p.top + g.border - 1), Slot(kScrLabelColorDark));
            EXPECT_EQ(Pixel(p.left + 20, p.top + g.border), Slot(kScrBackColor));
            EXPECT_EQ(Pixel(p.right, midY), Slot(kScrLabelColorDark));
            EXPECT_EQ(Pixel(p.right + 1, midY), kGround);
            EXPECT_EQ(Pixel(p.left - 1, midY), kGround);
            // The fill covers the track from its left to `last`, the track shows after it, and
            // the panel's own fill follows the track.
            EXPECT_EQ(Pixel(t.left, midY), Slot(kScrLabelColorBright));
            EXPECT_EQ(Pixel(last, midY), Slot(kScrLabelColorBright));
            if (last < t.right) {
                EXPECT_EQ(Pixel(last + 1, midY), Slot(kScrLabelColorDark));
            }
            EXPECT_EQ(Pixel(t.right + 1, midY), Slot(kScrBackColor));
            EXPECT_EQ(Pixel(t.left - 1, midY), Slot(kScrBackColor));
            EXPECT_EQ(Find(Slot(kScrLabelColorBright),
                           {p.right + 1, 0, graphics->Width() - 1, graphics->Height() - 1})
                          .count,
                      0);
            // Title above the track, the percentage from 40 % of the panel height down.
            EXPECT_GT(Find(Slot(kScrLabelColorBright), {p.left, p.top + g.border, p.right, t.top - 1}).count,
                      20);
            if (f.percent == 50) Show(g.scale == 1.0f ? "status-progress-1" : "status-progress-2");
        }
    }
}

TEST_F(StatusPanelsTest, RightArrowIsATriangleWithItsTipTwoThirdsAcrossTheBox) {
    const IArgb colour{255, 200, 10, 10};
    const uint32_t c = colour.Pixel();
    struct Case {
        float scale;
        IRECT box;
        int tipX, cy, baseX, lowest; // tip (x, cy); base column x - t from cy - t to cy + t + p
        int highest;
    };
    // s 1: t 3, x = 10 + 2 x 30 / 3, p 0; s 2: t 6, x = 10 + 2 x 31 / 3, p 1.
    const Case cases[] = {{1.0f, {10, 10, 40, 30}, 30, 20, 27, 23, 17},
                          {2.0f, {10, 10, 41, 31}, 30, 20, 24, 27, 14}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scale);
        SetScale(k.scale);
        Clear(kGround);
        DrawRightArrow(graphics.get(), &k.box, colour);
        EXPECT_EQ(Pixel(k.tipX, k.cy), c);
        EXPECT_EQ(Pixel(k.tipX + 1, k.cy), kGround);
        EXPECT_EQ(Pixel(k.baseX, k.highest), c);
        EXPECT_EQ(Pixel(k.baseX, k.lowest), c);
        EXPECT_EQ(Pixel(k.baseX, k.lowest + 1), kGround);
        EXPECT_EQ(Pixel(k.baseX, k.highest - 1), kGround);
        EXPECT_EQ(Pixel(k.baseX - 1, k.cy), kGround);
    }
}
