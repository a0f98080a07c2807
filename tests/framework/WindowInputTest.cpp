#include "WindowFixture.h"

#include <functional>

namespace {

using A = MouseAction;
using B = MouseButton;

TEST_F(WindowTest, OpeningGivesTheTitledWindowTheTimerAndTheFocus) {
    EXPECT_EQ(backend->Title(), "Korvel HX Control Interface");
    EXPECT_EQ(backend->Width(), 200);
    EXPECT_EQ(backend->Height(), 100);
    EXPECT_EQ(backend->TimerInterval(), 16);
    EXPECT_EQ(backend->FocusRequests(), 1);
    EXPECT_TRUE(backend->Watching());
    graphics->CloseGraphicsWindow();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(backend->TimerInterval(), 0);
    EXPECT_FALSE(backend->Watching());
}

TEST_F(WindowTest, ADragThatLeavesTheControlStaysWithItUntilTheRelease) {
    Mouse(A::Press, B::Left, 20, 20, {.left = true, .shift = true});
    Mouse(A::Move, B::None, 45, 22, {.left = true, .alt = true});
    Mouse(A::Move, B::None, 45, 22, {.left = true}); // no movement, no drag
    Mouse(A::Move, B::None, 150, 80, {.left = true, .control = true});
    Mouse(A::Release, B::Left, 150, 80);
    Mouse(A::Move, B::None, 160, 80, {.left = true}); // nothing captured any more
    EXPECT_EQ(Take(),
              (Log{"a down 20,20 LS", "a drag 25,2 45,22 LA", "a drag 105,58 150,80 LC", "a up 150,80"}));
    EXPECT_EQ(graphics->capturedControl, -1);
    EXPECT_EQ(backend->FocusRequests(), 2);

    // A control bound to a parameter opens and closes a gesture on it; right and middle presses
    // are routed too, the middle one with neither button flag.
    Mouse(A::Press, B::Right, 70, 15, {.right = true});
    Mouse(A::Release, B::Right, 70, 15);
    Mouse(A::Press, B::Middle, 30, 15);
    Mouse(A::Release, B::Middle, 30, 15);
    EXPECT_EQ(Take(),
              (Log{"begin 7", "b down 70,15 R", "b up 70,15", "end 7", "a down 30,15", "a up 30,15"}));
}

TEST_F(WindowTest, DoubleClicksArriveAsASecondPressUnlessTheControlAsksForThem) {
    LoggingControl* list = Add("list", {10, 50, 100, 90});
    list->doubleClickAsPress = false;
    for (int y : {20, 60}) {
        Mouse(A::Press, B::Left, 20, y, {.left = true});
        Mouse(A::Release, B::Left, 20, y);
        Mouse(A::DoubleClick, B::Left, 20, y, {.left = true});
        Mouse(A::Release, B::Left, 20, y);
    }
    Mouse(A::DoubleClick, B::Right, 20, 20, {.right = true}); // dropped
    EXPECT_EQ(Take(), (Log{"a down 20,20 L", "a up 20,20", "a down 20,20 L", "a up 20,20",
                           "list down 20,60 L", "list up 20,60", "list double 20,60 L", "list up 20,60"}));
    // The double click that counts as a press also captures, so the drag follows it.
    Mouse(A::DoubleClick, B::Left, 20, 20, {.left = true});
    Mouse(A::Move, B::None, 24, 20, {.left = true});
    EXPECT_EQ(Take(), (Log{"a down 20,20 L", "a drag 4,0 24,20 L"}));
}

TEST_F(WindowTest, WheelNotchesAreWholeStepsOf120) {
    const struct {
        int distance;
        const char* logged;
    } cases[] = {{120, "a wheel 1 20,20"},
                 {60, "a wheel 0 20,20"},
                 {-240, "a wheel -2 20,20"},
                 {-119, "a wheel 0 20,20"}};
    for (const auto& c : cases) {
        Mouse(A::Wheel, B::None, 20, 20, {}, c.distance);
        EXPECT_EQ(Take(), Log{c.logged});
    }
}

TEST_F(WindowTest, MovesWithoutButtonsReportThePointerOverAndTheWindowLeft) {
    Mouse(A::Move, B::None, 20, 20);
    EXPECT_TRUE(Take().empty()); // tracking is off
    graphics->Graphics_EnableMouseOver();
    b->pageMask = 2; // hidden by its masks: left alone by the window leave
    Mouse(A::Move, B::None, 20, 20);
    Mouse(A::Move, B::None, 25, 20, {.shift = true});
    Mouse(A::Move, B::None, 150, 20);
    EXPECT_EQ(Take(), (Log{"a enter 20,20", "a enter 25,20 S", "bg enter 150,20", "a leave"}));
    EXPECT_EQ(graphics->mouseOverControl, 0);
    Mouse(A::Leave, B::None, 0, 0);
    EXPECT_EQ(Take(), (Log{"bg leave", "a leave"}));
    EXPECT_EQ(graphics->mouseOverControl, -1);
    Mouse(A::Leave, B::None, 0, 0); // reported once per move that asked for it
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowTest, KeysGoToTheControlUnderThePointerButNeverToTheBackground) {
    const struct {
        PlatformKey key;
        int index;
        bool pressed;
        const char* logged; // nullptr: nothing
    } cases[] = {
        {PlatformKey::Space, 0, true, "a key 0 20,20"},  {PlatformKey::Right, 0, true, "a key 4 20,20"},
        {PlatformKey::Digit, 9, true, "a key 14 20,20"}, {PlatformKey::Letter, 25, true, "a key 40 20,20"},
        {PlatformKey::Letter, 0, false, nullptr},        {PlatformKey::Other, 0, true, nullptr},
        {PlatformKey::Letter, 26, true, nullptr},
    };
    backend->SetPointer(20, 20);
    for (const auto& c : cases) {
        backend->InjectKey({c.key, c.index, c.pressed});
        EXPECT_EQ(Take(), c.logged ? Log{c.logged} : Log{});
    }
    backend->SetPointer(150, 80);
    backend->InjectKey({PlatformKey::Space, 0, true});
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowTest, TheTickRunsTheMainTickThenPaintsWhatIsDirty) {
    Tick();
    EXPECT_EQ(guiTicks, 1);
    const int presents = backend->PresentCount();
    EXPECT_TRUE(Take().empty()); // nothing dirty: nothing painted or shown

    a->MarkDirty();
    Tick();
    EXPECT_EQ(guiTicks, 2);
    EXPECT_EQ(Take(), Log{"a paint"});
    EXPECT_EQ(backend->PresentCount(), presents + 1);
    EXPECT_EQ(backend->ScreenPixel(10, 10), 0xFFC82828u);
    EXPECT_EQ(backend->ScreenPixel(50, 30), 0xFFC82828u); // right and bottom are drawn
    EXPECT_EQ(backend->ScreenPixel(51, 30), 0xFF000000u);

    // A dirty control hidden by its masks asks for no repaint.
    b->pageMask = 2;
    b->MarkDirty();
    Tick();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(backend->PresentCount(), presents + 1);
    EXPECT_TRUE(backend->PendingArea().IsEmpty());
}

TEST_F(WindowTest, TheWindowShowsTheBackBufferItselfThroughResizesReopeningAndTheGraphicsGoing) {
    const auto showsTheBuffer = [this] {
        const PixelView shown = backend->ShownBuffer();
        const LICE_SysBitmap& buffer = graphics->BackBuffer();
        return shown.pixels == buffer.Bits() && shown.width == buffer.Width() &&
               shown.height == buffer.Height() && shown.span == buffer.RowSpan();
    };
    EXPECT_TRUE(showsTheBuffer());
    // A present after a resize shows the new buffer, beyond the old one's edge too; what was
    // presented before it is drawn from the old buffer while that is still there.
    a->MarkDirty();
    Tick();
    LoggingControl* far = Add("far", {210, 110, 239, 119});
    graphics->ResizeGraphicsWindow(240, 120);
    EXPECT_TRUE(showsTheBuffer());
    far->MarkDirty();
    Tick();
    EXPECT_EQ(backend->ScreenPixel(239, 119), 0xFFC82828u);

    graphics->CloseGraphicsWindow();
    ASSERT_TRUE(graphics->OpenGraphicsWindow());
    EXPECT_TRUE(showsTheBuffer());
    // What was presented is drawn before the buffer goes with the graphics, and then the window
    // lets go of it.
    a->MarkDirty();
    Tick();
    graphics.reset();
    EXPECT_EQ(backend->ShownBuffer().pixels, nullptr);
    EXPECT_EQ(backend->ScreenPixel(10, 10), 0xFFC82828u);
}

TEST_F(WindowTest, TheTickPaintsWhatWasMarkedSinceItWasDrawnAndOtherwiseAsksForNothing) {
    Tick();
    // Marked before it was registered, and marked again while it was drawn.
    auto* late = new LoggingControl(graphics.get(), &log, "late", {120, 40, 140, 60});
    late->MarkDirty();
    graphics->RegisterControl(late);
    b->markOnNextPaint = a;
    a->MarkDirty();
    b->MarkDirty();
    Tick();
    EXPECT_EQ(Take(), (Log{"a paint", "b paint", "late paint"}));
    Tick();
    EXPECT_EQ(Take(), Log{"a paint"});

    // Marked and drawn by a repaint the window asked for on its own: nothing is left to the tick.
    b->MarkDirty();
    graphics->PaintDirtyControls({0, 0, 199, 99});
    EXPECT_EQ(Take(), Log{"b paint"});
    const int presents = backend->PresentCount();
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(guiTicks, 6);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(backend->PresentCount(), presents);
    EXPECT_TRUE(backend->PendingArea().IsEmpty());
}

TEST_F(WindowTest, AControlMarkedWhileHiddenIsPaintedOnceItShows) {
    struct Case {
        const char* hiddenBy;
        std::function<void(bool shown)> show;
        IArgb colour; // what a paints with, new for each case
    };
    const Case cases[] = {
        {"visible", [this](bool shown) { a->SetShown(shown, false); }, {255, 30, 140, 60}},
        {"page mask",
         [this](bool shown) { graphics->Graphics_SetPageMask(shown ? 1 : 2); },
         {255, 30, 60, 140}},
        {"mode mask",
         [this](bool shown) { graphics->Graphics_SetModeMask(shown ? 1 : 256); },
         {255, 140, 60, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hiddenBy);
        c.show(false);
        a->colour = c.colour;
        a->MarkDirty();
        const int presents = backend->PresentCount();
        Tick();
        Tick();
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(backend->PresentCount(), presents);
        EXPECT_TRUE(backend->PendingArea().IsEmpty());
        c.show(true);
        Tick();
        EXPECT_EQ(Take(), Log{"a paint"});
        EXPECT_EQ(backend->ScreenPixel(10, 10), a->colour.Pixel());
        Tick();
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(backend->PresentCount(), presents + 1);
    }
}

} // namespace
