// The editor's window on the desktop backend, on a real display (Xvfb in the test runs).

#include "framework/IGraphicsWin.h"
#include "framework/PopupMenu.h"
#include "platform/PlatformWindow.h"
#include "platform/gtk/GtkBackend.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the toolkit may take to do what a test waits for: generous, since the sanitizer build
// on a loaded machine is many times slower. A test goes on as soon as what it waits for is there.
constexpr auto kDeadline = std::chrono::seconds(30);

// Paints its rectangle in one colour and logs the input it gets.
class PaintedControl : public IControl {
  public:
    PaintedControl(IGraphics* g, IRECT rect, std::vector<std::string>* log)
        : IControl(nullptr, rect, g), log_(log) {}
    bool Paint(IGraphics* g) override {
        g->FillBoxWithPixelFrame(colour, colour, drawRect, 0);
        return true;
    }
    void MouseDown(int x, int y, IMouseMods* m) override { Log("down", x, y, m); }
    void MouseUp(int x, int y, IMouseMods* m) override { Log("up", x, y, m); }
    void MouseDrag(int x, int y, int, int, IMouseMods* m) override { Log("drag", x, y, m); }
    void MouseWheel(int, int, IMouseMods*, int delta) override {
        log_->push_back("wheel " + std::to_string(delta));
    }
    bool KeyDown(int, int, KeyCode key) override {
        log_->push_back("key " + std::to_string(int(key)));
        return false;
    }
    void TextEntered(const char* text) override { log_->push_back(std::string("text ") + text); }

    IArgb colour{255, 220, 30, 60};

  private:
    void Log(const char* what, int x, int y, const IMouseMods* m) {
        log_->push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) +
                        (m->left ? " L" : "") + (m->right ? " R" : ""));
    }
    std::vector<std::string>* log_;
};

// Runs the action inside whatever loop the code under test runs, once ready() holds, or once the
// deadline has passed, so that a fault fails the test instead of hanging it: the way a test
// answers a menu or dialog that the code under test waits for.
void When(std::function<bool()> ready, std::function<void()> action) {
    struct Pending {
        std::function<bool()> ready;
        std::function<void()> action;
        Clock::time_point deadline;
    };
    g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<Pending*>(data);
            if (!pending->ready() && Clock::now() < pending->deadline) return G_SOURCE_CONTINUE;
            pending->action();
            delete pending;
            return G_SOURCE_REMOVE;
        },
        new Pending{std::move(ready), std::move(action), Clock::now() + kDeadline});
}

// The first visible widget of the type among the top-level windows and their children.
GtkWidget* FindShown(GType type) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* w = windows; w && !found; w = w->next) {
        GtkWidget* widget = GTK_WIDGET(w->data);
        if (!gtk_widget_get_visible(widget)) continue;
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) found = widget;
        GtkWidget* child = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
        if (!found && child && G_TYPE_CHECK_INSTANCE_TYPE(child, type)) found = child;
    }
    g_list_free(windows);
    return found;
}

GtkWidget* MenuItemLabelled(GtkWidget* menu, const char* label) {
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkWidget* found = nullptr;
    for (GList* i = items; i && !found; i = i->next)
        if (GTK_IS_MENU_ITEM(i->data) &&
            g_strcmp0(gtk_menu_item_get_label(GTK_MENU_ITEM(i->data)), label) == 0)
            found = GTK_WIDGET(i->data);
    g_list_free(items);
    return found;
}

// Gives the dialog of the type the response once it shows, and again while it stays: a file
// chooser lets an answer through only once it has read its folder. Gives up at the deadline.
void AnswerWhenShown(GType type, int response) {
    struct Answer {
        GType type;
        int response;
        Clock::time_point deadline;
        GtkWidget* dialog = nullptr; // the dialog once it shows
        bool gone = false;           // it was destroyed
    };
    g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto* answer = static_cast<Answer*>(data);
            if (answer->gone || Clock::now() > answer->deadline) {
                if (answer->dialog && !answer->gone)
                    g_signal_handlers_disconnect_by_data(answer->dialog, answer);
                delete answer;
                return G_SOURCE_REMOVE;
            }
            if (!answer->dialog && (answer->dialog = FindShown(answer->type)) != nullptr)
                g_signal_connect_swapped(answer->dialog, "destroy",
                                         G_CALLBACK(+[](Answer* a) { a->gone = true; }), answer);
            if (answer->dialog) gtk_dialog_response(GTK_DIALOG(answer->dialog), answer->response);
            return G_SOURCE_CONTINUE;
        },
        new Answer{type, response, Clock::now() + kDeadline});
}

// The toolkit keeps its settings in memory: test runs have no settings service to write to.
const bool kMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 0) == 0;

class DesktopTest : public testing::Test {
  protected:
    void SetUp() override {
        std::unique_ptr<GtkBackend> created = GtkBackend::Create(KORVEL_FONTS_DIR);
        if (!created) GTEST_SKIP() << "no display";
        backend = created.get();
        window = std::make_unique<PlatformWindow>(std::move(created));
        graphics = std::make_unique<IGraphicsWin>(nullptr, 320, 200, window.get());
        graphics->pageMask = graphics->modeMask = 1;
        graphics->drawingEnabled = true;
        graphics->CreateBackBuffer();
        graphics->onGuiTimer = [this] { ++ticks; };
        auto* background = new PaintedControl(graphics.get(), {0, 0, 319, 199}, &backgroundLog);
        background->colour = {255, 0, 0, 0};
        graphics->RegisterControl(background);
        control = new PaintedControl(graphics.get(), {20, 20, 119, 79}, &log);
        graphics->RegisterControl(control);
        ASSERT_TRUE(graphics->OpenGraphicsWindow());
        ASSERT_TRUE(RunUntil([this] {
            return gtk_widget_get_mapped(backend->DrawingArea()) &&
                   gtk_widget_get_allocated_width(backend->DrawingArea()) * Scale() == 320;
        })) << "the window is not on the screen at its size";
    }

    // Runs the toolkit's loop until done() holds or the deadline has passed; whether it holds.
    bool RunUntil(const std::function<bool()>& done) {
        for (const auto deadline = Clock::now() + kDeadline; !done(); backend->RunFor(10))
            if (Clock::now() > deadline) return false;
        return true;
    }

    GdkWindow* AreaWindow() const { return gtk_widget_get_window(backend->DrawingArea()); }
    // The colour the screen shows at a pixel of the window, as red, green, blue.
    std::vector<int> ShownPixel(int x, int y) const {
        const int scale = int(Scale());
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(AreaWindow(), x / scale, y / scale, 1, 1);
        if (shot == nullptr) return {};
        const guchar* p = gdk_pixbuf_get_pixels(shot);
        std::vector<int> rgb{p[0], p[1], p[2]};
        g_object_unref(shot);
        return rgb;
    }
    // Whether the window shows the graphics' back buffer itself: a surface over its memory, of
    // its size and row span.
    bool ShowsTheBackBuffer() const {
        cairo_surface_t* surface = backend->Surface();
        const LICE_SysBitmap& buffer = graphics->BackBuffer();
        return surface != nullptr &&
               cairo_image_surface_get_data(surface) ==
                   reinterpret_cast<const unsigned char*>(buffer.Bits()) &&
               cairo_image_surface_get_width(surface) == buffer.Width() &&
               cairo_image_surface_get_height(surface) == buffer.Height() &&
               cairo_image_surface_get_stride(surface) == buffer.RowSpan() * 4;
    }
    // Device pixels per toolkit unit: events are given in pixels and sent in toolkit units.
    double Scale() const { return gtk_widget_get_scale_factor(backend->DrawingArea()); }

    // Hands a synthesised event to the toolkit as if it came from the display.
    void Send(GdkEvent* event, GdkWindow* target) {
        event->any.window = GDK_WINDOW(g_object_ref(target));
        event->any.send_event = TRUE;
        gdk_event_set_device(event,
                             gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    void Button(GdkEventType type, guint button, double x, double y, guint state, guint32 time) {
        GdkEvent* e = gdk_event_new(type);
        e->button.button = button;
        e->button.x = x / Scale();
        e->button.y = y / Scale();
        e->button.state = state;
        e->button.time = time;
        Send(e, AreaWindow());
    }
    void Motion(double x, double y, guint state) {
        GdkEvent* e = gdk_event_new(GDK_MOTION_NOTIFY);
        e->motion.x = x / Scale();
        e->motion.y = y / Scale();
        e->motion.state = state;
        Send(e, AreaWindow());
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    GtkBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<IGraphicsWin> graphics;
    PaintedControl* control = nullptr;
    std::vector<std::string> log;           // what the control got
    std::vector<std::string> backgroundLog; // what the background got
    int ticks = 0;
};

TEST_F(DesktopTest, TheWindowOpensTitledAtItsSizeShowsTheBufferAndCloses) {
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(backend->TopLevel())), "Korvel HX Control Interface");
    const int scale = gtk_widget_get_scale_factor(backend->DrawingArea());
    EXPECT_EQ(gtk_widget_get_allocated_width(backend->DrawingArea()) * scale, 320);
    EXPECT_EQ(gtk_widget_get_allocated_height(backend->DrawingArea()) * scale, 200);

    // The timer ticks, and a tick paints what was marked.
    const int before = ticks;
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ticks - before >= 5; })) << "the timer does not tick";
    EXPECT_FALSE(control->NeedsRedraw());

    // What the screen shows: the control's colour on the black of a fresh buffer.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(AreaWindow(), 0, 0, 320 / scale, 200 / scale);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(shot), 320); // device pixels: one for each pixel of the buffer
    if (const char* path = std::getenv("KORVEL_DESKTOP_SHOT"))
        gdk_pixbuf_save(shot, path, "png", nullptr, nullptr);
    auto pixel = [&](int x, int y) {
        const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                          x * gdk_pixbuf_get_n_channels(shot);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(60, 50), (std::vector<int>{220, 30, 60}));
    EXPECT_EQ(pixel(119, 79), (std::vector<int>{220, 30, 60}));
    EXPECT_EQ(pixel(120, 80), (std::vector<int>{0, 0, 0}));
    g_object_unref(shot);

    gtk_window_close(GTK_WINDOW(backend->TopLevel()));
    EXPECT_TRUE(RunUntil([&] { return !window->IsOpen(); }));
    EXPECT_EQ(backend->TopLevel(), nullptr);
}

// The window is drawn from the program's own pixels: the toolkit is kept from loading the GL
// driver, whose code and relocated tables would stay in memory for nothing.
TEST_F(DesktopTest, TheShownWindowLoadsNoGlDriver) {
    control->MarkDirty();
    ASSERT_TRUE(RunUntil([&] { return ShownPixel(60, 50) == (std::vector<int>{220, 30, 60}); }));
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    for (std::string line; std::getline(maps, line);)
        for (const char* driver : {"_dri.so", "libGLX_", "libLLVM"})
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
}

TEST_F(DesktopTest, TheWindowShowsTheBackBufferItselfThroughResizesAndReopening) {
    const std::vector<int> red{220, 30, 60}, black{0, 0, 0};
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ShownPixel(60, 50) == red; }));
    EXPECT_TRUE(ShowsTheBackBuffer());

    // A present after a resize shows the new buffer, beyond the old one's edge too.
    auto* corner = new PaintedControl(graphics.get(), {330, 210, 389, 249}, &log);
    graphics->RegisterControl(corner);
    graphics->ResizeGraphicsWindow(400, 260);
    EXPECT_TRUE(ShowsTheBackBuffer());
    control->MarkDirty();
    corner->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ShownPixel(360, 230) == red && ShownPixel(60, 50) == red; }))
        << "the resized window does not show what was painted";

    // Closed and opened again, the window shows the same buffer's pixels with nothing repainted.
    graphics->CloseGraphicsWindow();
    EXPECT_EQ(backend->Surface(), nullptr);
    ASSERT_TRUE(graphics->OpenGraphicsWindow());
    EXPECT_TRUE(ShowsTheBackBuffer());
    EXPECT_TRUE(RunUntil([&] {
        return gtk_widget_get_mapped(backend->DrawingArea()) && ShownPixel(360, 230) == red &&
               ShownPixel(300, 100) == black;
    })) << "the reopened window does not show the buffer";
}

TEST_F(DesktopTest, AWindowSizedBeforeItsBufferShowsTheBufferAndBlackBeyondIt) {
    std::vector<std::pair<int, int>> sizes;
    graphics->onWindowResize = [&](int w, int h) { sizes.emplace_back(w, h); };
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ShownPixel(60, 50) == (std::vector<int>{220, 30, 60}); }));
    // The user makes the window larger; this program leaves its buffer as it is.
    gtk_window_resize(GTK_WINDOW(backend->TopLevel()), int(400 / Scale()), int(260 / Scale()));
    ASSERT_TRUE(RunUntil([&] { return !sizes.empty() && sizes.back() == std::pair{400, 260}; }));
    EXPECT_EQ(graphics->BackBuffer().Width(), 320);
    EXPECT_TRUE(ShowsTheBackBuffer());
    gtk_widget_queue_draw(backend->DrawingArea());
    EXPECT_TRUE(RunUntil([&] {
        return ShownPixel(60, 50) == (std::vector<int>{220, 30, 60}) &&
               ShownPixel(350, 230) == (std::vector<int>{0, 0, 0}) &&
               ShownPixel(350, 100) == (std::vector<int>{0, 0, 0});
    })) << "the window does not show the buffer and black beyond it";
}

TEST_F(DesktopTest, ADrawBetweenANewBufferAndItsFirstPaintShowsTheNewBuffer) {
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ShownPixel(60, 50) == (std::vector<int>{220, 30, 60}); }));
    // With drawing off the paint pass draws nothing, so the draw that the resize asks for shows
    // the new buffer as it was made: black, and never the pixels of the buffer it replaced.
    graphics->drawingEnabled = false;
    graphics->ResizeGraphicsWindow(330, 210);
    EXPECT_TRUE(ShowsTheBackBuffer());
    EXPECT_TRUE(RunUntil([&] {
        return ShownPixel(60, 50) == (std::vector<int>{0, 0, 0});
    })) << "the window does not show the new buffer";
    graphics->drawingEnabled = true;
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ShownPixel(60, 50) == (std::vector<int>{220, 30, 60}); }));
}

TEST_F(DesktopTest, PressesDragsDoubleClicksWheelAndKeysReachTheControl) {
    Button(GDK_BUTTON_PRESS, 1, 30, 30, 0, 1000);
    Motion(200, 150, GDK_BUTTON1_MASK);
    Button(GDK_BUTTON_RELEASE, 1, 200, 150, GDK_BUTTON1_MASK, 1010);
    Button(GDK_BUTTON_PRESS, 3, 40, 40, 0, 5000);
    Button(GDK_BUTTON_RELEASE, 3, 40, 40, GDK_BUTTON3_MASK, 5010);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down 30,30 L", "drag 200,150 L", "up 200,150",
                                                "down 40,40 R", "up 40,40"}));

    // A second quick press is the double click, which this control takes as a press; the
    // toolkit's own double-click event adds nothing.
    Button(GDK_BUTTON_PRESS, 1, 30, 30, 0, 9000);
    Button(GDK_BUTTON_RELEASE, 1, 30, 30, GDK_BUTTON1_MASK, 9050);
    Button(GDK_BUTTON_PRESS, 1, 31, 30, 0, 9100);
    Button(GDK_2BUTTON_PRESS, 1, 31, 30, 0, 9100);
    Button(GDK_BUTTON_RELEASE, 1, 31, 30, GDK_BUTTON1_MASK, 9150);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down 30,30 L", "up 30,30", "down 31,30 L", "up 31,30"}));

    GdkEvent* scroll = gdk_event_new(GDK_SCROLL);
    scroll->scroll.direction = GDK_SCROLL_DOWN;
    scroll->scroll.x = 50 / Scale();
    scroll->scroll.y = 50 / Scale();
    Send(scroll, AreaWindow());
    EXPECT_EQ(Take(), std::vector<std::string>{"wheel -1"});

    // Keys go to the control under the pointer.
    gint originX = 0, originY = 0;
    gdk_window_get_origin(AreaWindow(), &originX, &originY);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gdk_device_warp(pointer, gdk_screen_get_default(), originX + int(50 / Scale()),
                    originY + int(50 / Scale()));
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.keyval = GDK_KEY_c;
    Send(key, gtk_widget_get_window(backend->TopLevel()));
    EXPECT_EQ(Take(), std::vector<std::string>{"key 17"});
}

TEST_F(DesktopTest, APopupMenuRunsModallyWithTheTimerGoingAndReportsTheChoice) {
    PopupMenu sub, top;
    PopupMenu_AddTextItem(top, "A");
    PopupMenu_AddSeparator(top);
    PopupMenu_AddSubmenu(top, "S", &sub);
    PopupMenu_AddTextItem(sub, "S1");
    PopupMenu_AddTextItem(sub, "S\xE9"); // a program text: shown as UTF-8
    // The menu is answered once the timer has ticked five times in it.
    const int before = ticks;
    int ticksInMenu = 0;
    When([&] { return ticks - before >= 5 && FindShown(GTK_TYPE_MENU) != nullptr; },
         [&] {
             ticksInMenu = ticks;
             GtkWidget* menu = FindShown(GTK_TYPE_MENU);
             ASSERT_NE(menu, nullptr);
             GtkWidget* entry = MenuItemLabelled(menu, "S");
             ASSERT_NE(entry, nullptr);
             GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry));
             GtkWidget* item = MenuItemLabelled(submenu, "S\xC3\xA9");
             ASSERT_NE(item, nullptr);
             gtk_widget_activate(item);
             gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
         });
    const IRECT button{20, 20, 119, 79};
    EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), &sub);
    EXPECT_EQ(sub.chosenIndex, 1);
    EXPECT_GE(ticksInMenu - before, 5);

    When([] { return FindShown(GTK_TYPE_MENU) != nullptr; },
         [] { gtk_menu_shell_cancel(GTK_MENU_SHELL(FindShown(GTK_TYPE_MENU))); });
    EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), nullptr);
}

TEST_F(DesktopTest, MessageBoxesAndFileDialogsWaitForTheirAnswer) {
    AnswerWhenShown(GTK_TYPE_MESSAGE_DIALOG, GTK_RESPONSE_YES);
    EXPECT_EQ(graphics->ShowMessageBox("Replace it?", "Confirm", kMessageBoxYesNo | kMessageBoxIconQuestion),
              kAnswerYes);
    AnswerWhenShown(GTK_TYPE_MESSAGE_DIALOG, GTK_RESPONSE_DELETE_EVENT);
    EXPECT_EQ(graphics->ShowMessageBox("Closed", "Info", kMessageBoxOkCancel), kAnswerCancel);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-desktop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    AnswerWhenShown(GTK_TYPE_FILE_CHOOSER_DIALOG, GTK_RESPONSE_ACCEPT);
    std::string path = "Korvel_Bank", start = folder.string() + "/";
    graphics->PromptForFilePath(path, 1, start, "fxb");
    EXPECT_EQ(path, folder.string() + "/Korvel_Bank.fxb");
    EXPECT_EQ(start, folder.string() + "/");

    AnswerWhenShown(GTK_TYPE_FILE_CHOOSER_DIALOG, GTK_RESPONSE_CANCEL);
    graphics->PromptForFilePath(path, 0, start, "fxb");
    EXPECT_EQ(path, "");
    std::filesystem::remove_all(folder);
}

TEST_F(DesktopTest, TheTextEntryLiesOverTheControlAndCommitsOnEnter) {
    control->textEntryLength = 15;
    ITextStyle style;
    style.face = "Oxanium Medium";
    style.size = 14;
    const IRECT rect{20, 20, 119, 39};
    graphics->OpenTextEntry(control, &style, &rect, "old");
    GtkWidget* entry = backend->TextEntryWidget();
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "old");
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_has_focus(entry); })) << "the entry did not take the focus";
    // The focus it took as it opened is not a new focus: the editor keeps ticking and painting.
    EXPECT_NE(graphics->TextEntryStateNow(), kEntryRefocused);
    const int before = ticks;
    control->MarkDirty();
    EXPECT_TRUE(RunUntil([&] { return ticks > before; })) << "the timer does not tick";
    EXPECT_FALSE(control->NeedsRedraw());
    int x = -1, y = -1;
    gtk_widget_translate_coordinates(entry, backend->DrawingArea(), 0, 0, &x, &y);
    const int scale = gtk_widget_get_scale_factor(entry);
    EXPECT_EQ(x * scale, 20);
    EXPECT_EQ(y * scale, 20);
    // Width right - left + 2 and height bottom - top + 2, in whole toolkit units.
    EXPECT_EQ(gtk_widget_get_allocated_width(entry), 101 / scale);
    EXPECT_EQ(gtk_widget_get_allocated_height(entry), 21 / scale);

    gtk_entry_set_text(GTK_ENTRY(entry), "Caf\xC3\xA9 and more than fifteen");
    g_signal_emit_by_name(entry, "activate");
    EXPECT_TRUE(RunUntil([&] { return !log.empty(); })) << "the text did not reach the control";
    EXPECT_EQ(Take(), std::vector<std::string>{"text Caf\xE9 and more t"});
    EXPECT_EQ(backend->TextEntryWidget(), nullptr);
}

} // namespace
