/*
 * Drives a window without a screen by playing the part of the system: the tests move the clock,
 * inject input and ask for closing, and the window passes this on to the handlers that the fixture
 * records. Repainting has two separate paths. Invalidate collects an area that UpdateNow hands to
 * the paint handler, while ShowBuffer names the pixels to show and Present marks which part goes
 * to the screen. The buffer is only borrowed, so it has to stay alive until another or an empty
 * one takes its place.
 */
#include "platform/headless/HeadlessBackend.h"
#include "platform/Clock.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/PngFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

namespace {

class HeadlessTest : public testing::Test {
  protected:
    HeadlessTest() {
        auto owned = std::make_unique<HeadlessBackend>("/fonts");
        // Taken before the move, which leaves the unique_ptr empty. The window owns the backend
        // from then on, and this pointer is only valid as long as the window lives.
        backend = owned.get();
        window = std::make_unique<PlatformWindow>(std::move(owned));
        window->events.onTimer = [this] { ++ticks; };
        window->events.onPaint = [this](const PixelRect& r) { paints.push_back(r); };
        window->events.onMouse = [this](const MouseEvent& e) { mice.push_back(e); };
        window->events.onKey = [this](const KeyEvent& e) { keys.push_back(e); };
        // A close request by itself only raises this event, and the handler is what closes the
        // window.
        window->events.onClose = [this] { window->Close(); };
    }
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    int ticks = 0;
    std::vector<PixelRect> paints;
    std::vector<MouseEvent> mice;
    std::vector<KeyEvent> keys;
};

TEST_F(HeadlessTest, OneWindowAtATimeOfAUsableSize) {
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->Open(0, 10, "none"));
    ASSERT_TRUE(window->Open(964, 671, "Korvel HX Control Interface"));
    // The refused second call must leave the first window's title and size as they are.
    EXPECT_FALSE(window->Open(10, 10, "second"));
    EXPECT_EQ(backend->Title(), "Korvel HX Control Interface");
    EXPECT_EQ(backend->Width(), 964);
    EXPECT_EQ(window->FontsFolder(), "/fonts/");
    EXPECT_FLOAT_EQ(window->DpiScale(), 1.0f);
    backend->RequestClose();
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(HeadlessTest, TimerTicksOnlyWhileRunningAndTheClockWrapsAtAMinute) {
    window->Open(10, 10, "t");
    EXPECT_FALSE(backend->Tick());
    // Ten milliseconds before the minute, so advancing by 40 wraps the stamp to 30.
    backend->SetClock(59990);
    window->StartTimer(16);
    backend->Advance(40);
    // 40 ms hold two intervals of 16 with 8 left over. The rest is kept, so 8 more complete the
    // third tick.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(window->ClockStamp(), 30);
    backend->Advance(8);
    EXPECT_EQ(ticks, 3);
    window->StopTimer();
    backend->Advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(backend->TimerInterval(), 0);
    int stamp = SteadyClockStamp();
    EXPECT_GE(stamp, 0);
    EXPECT_LT(stamp, 60000);
}

TEST_F(HeadlessTest, InvalidatedAreasArriveAsOnePaintClippedToTheWindow) {
    window->Open(50, 40, "t");
    window->UpdateNow();
    EXPECT_TRUE(paints.empty());
    window->Invalidate({5, 5, 10, 10});
    window->Invalidate({30, 20, 100, 100});
    // An area outside the window must not stretch the union towards the origin.
    window->Invalidate({-20, -20, 5, 5}); // wholly outside
    window->UpdateNow();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].x, 5);
    EXPECT_EQ(paints[0].y, 5);
    // The union starts at 5, 5 and is cut at the window's edge 50, 40, which leaves 45 by 35.
    EXPECT_EQ(paints[0].width, 45);
    EXPECT_EQ(paints[0].height, 35);
    // The first update used up the collected area, so this one has nothing to paint.
    window->UpdateNow();
    EXPECT_EQ(paints.size(), 1u);
}

TEST_F(HeadlessTest, TheScreenShowsThePresentedAreasOfTheShownBufferAsTheyAreWhenItDraws) {
    window->Open(4, 3, "t");
    std::vector<uint32_t> pixels(6 * 2, 0x00123456u); // 6 × 2, wider and lower than the window
    window->ShowBuffer({pixels.data(), 6, 2, 6});
    window->Present({-5, -5, 100, 100});
    EXPECT_EQ(backend->ScreenPixel(3, 1), 0xFF123456u); // shown opaque
    EXPECT_EQ(backend->ScreenPixel(0, 2), 0xFF000000u); // below the buffer: untouched
    pixels[1] = 0xFFABCDEFu;
    // Only pixel 0 is presented, so the new colour of pixel 1 does not reach the screen yet.
    window->Present({0, 0, 1, 1});
    EXPECT_EQ(backend->ScreenPixel(1, 0), 0xFF123456u);
    // The window reads the buffer when it draws, so what was drawn after a present shows too.
    window->Present({1, 0, 1, 1});
    pixels[1] = 0xFF00FF00u;
    EXPECT_EQ(backend->ScreenPixel(1, 0), 0xFF00FF00u);
    window->ShowBuffer({});
    window->Present({0, 0, 4, 3});
    // There were four calls, but the last one had no buffer to show and is not counted.
    EXPECT_EQ(backend->PresentCount(), 3);
}

TEST_F(HeadlessTest, ABufferLetGoOfIsNeverReadAgainAndRowsFollowTheirSpan) {
    window->Open(2, 2, "t");
    {
        std::vector<uint32_t> going(4, 0xFF112233u);
        window->ShowBuffer({going.data(), 2, 2, 2});
        window->Present({0, 0, 2, 2});
        // What was presented from it is drawn while it is still there.
        window->ShowBuffer({});
    }
    window->Present({0, 0, 2, 2});
    EXPECT_EQ(backend->ScreenPixel(1, 1), 0xFF112233u);
    // Rows three pixels apart, of which two are shown.
    const std::vector<uint32_t> spaced{1, 2, 0xFFFFFFFFu, 3, 4, 0xFFFFFFFFu};
    // The last number is the distance between rows. Row 1 starts at index 3, and with a distance
    // of 2 it would start at the white filler pixel.
    window->ShowBuffer({spaced.data(), 2, 2, 3});
    window->Present({0, 0, 2, 2});
    EXPECT_EQ(backend->ScreenPixel(0, 1), 0xFF000003u);
    EXPECT_EQ(backend->ScreenPixel(1, 1), 0xFF000004u);
    // The window outlives this test body, so it has to let go of the local vector first.
    window->ShowBuffer({});
}

TEST_F(HeadlessTest, InjectedInputReachesTheHandlersOnlyWhileTheWindowIsOpen) {
    MouseEvent press;
    press.action = MouseAction::Press;
    press.button = MouseButton::Left;
    press.leftHeld = true;
    // The window is not open yet, so the event is dropped and not kept for later.
    backend->InjectMouse(press);
    EXPECT_TRUE(mice.empty());
    window->Open(10, 10, "t");
    press.x = 3;
    backend->InjectMouse(press);
    backend->InjectKey({PlatformKey::Letter, 2, true});
    ASSERT_EQ(mice.size(), 1u);
    EXPECT_EQ(mice[0].x, 3);
    EXPECT_TRUE(mice[0].leftHeld);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].index, 2);
}

TEST_F(HeadlessTest, ScreenSavesAsAPngWithItsColours) {
    window->Open(3, 2, "t");
    const std::vector<uint32_t> pixels{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                       0x00102030u, 0xFFFFFFFFu, 0xFF000000u};
    window->ShowBuffer({pixels.data(), 3, 2, 3});
    window->Present({0, 0, 3, 2});
    const std::string path = testing::TempDir() + "headless_screen.png";
    ASSERT_TRUE(backend->SaveScreen(path));
    PngImage image = ReadPng(path);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // The screen is opaque, so the pixel given with alpha 0 is saved with alpha FF.
    const std::vector<uint32_t> shown{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                      0xFF102030u, 0xFFFFFFFFu, 0xFF000000u};
    EXPECT_EQ(image.pixels, shown);
    std::filesystem::remove(path);
    // Failures come back as false or as an image without pixels.
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", backend->Screen()));
    EXPECT_FALSE(WritePng(path, {}));
    EXPECT_TRUE(ReadPng("/nonexistent-folder/x.png").pixels.empty());
}

TEST(PixelRect, UnionAndClipping) {
    struct Clip {
        PixelRect rect;
        PixelRect expected;
    };
    // The extreme cases guard the edge arithmetic: INT_MAX - 1 plus INT_MAX does not fit an int,
    // and a wrapped sum could look like a visible area. INT_MIN plus INT_MAX is -1, so that area
    // ends left of the window.
    const Clip clips[] = {
        {{2, 3, 4, 5}, {2, 3, 4, 5}},
        {{-2, -3, 4, 5}, {0, 0, 2, 2}},
        {{8, 8, 10, 10}, {8, 8, 2, 2}},
        {{10, 0, 1, 1}, {0, 0, 0, 0}},
        {{0, 0, -1, 5}, {0, 0, 0, 0}},
        {{INT_MAX - 1, 0, INT_MAX, 5}, {0, 0, 0, 0}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}},
        {{-1000, -1000, INT_MAX, INT_MAX}, {0, 0, 10, 10}},
    };
    for (const Clip& c : clips) {
        PixelRect r = c.rect.ClippedTo(10, 10);
        EXPECT_EQ(r.IsEmpty(), c.expected.IsEmpty());
        // For an empty result only the emptiness counts, not its coordinates.
        if (!r.IsEmpty()) {
            EXPECT_EQ(r.x, c.expected.x);
            EXPECT_EQ(r.y, c.expected.y);
            EXPECT_EQ(r.width, c.expected.width);
            EXPECT_EQ(r.height, c.expected.height);
        }
    }
    // The areas span 1 to 6 across and 0 to 3 down, which gives 5 by 3. The empty one adds nothing
    // and does not pull the corner to 0, 0.
    PixelRect u = PixelRect{1, 1, 2, 2}.United({5, 0, 1, 1}).United({});
    EXPECT_EQ(u.x, 1);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.width, 5);
    EXPECT_EQ(u.height, 3);
}

} // namespace
