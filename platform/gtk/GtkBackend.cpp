/*
 * Shows the framework's pixel buffer in a GTK window and turns toolkit signals into the callbacks
 * of WindowEvents. The handlers in GtkSignals carry a plain pointer to the backend, so they must
 * be disconnected and their sources removed before it goes. Invalidate collects an area, UpdateNow
 * or Draw has the program paint it, Present marks what changed, and Draw copies the buffer to the
 * window. The backend keeps sizes in device pixels and converts by scale_ where it meets the
 * toolkit. Menus and dialogs wait in nested main loops, so other handlers can run before such a
 * call returns.
 */
#include "platform/gtk/GtkBackend.h"

#include "platform/Clock.h"
#include "platform/FileListing.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/UsbDeviceNotice.h"

#include <fontconfig/fontconfig.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libudev.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

// Sections:
//   helpers
//   signal handlers
//   creation and the window
//   painting and the timer
//   input, menus and the text entry
//   dialogs, links and fonts
//   USB notices
//   the GUI loop

// ---- helpers

namespace {

// The signals that close the window, and how often a close they ask for inside a menu or a
// dialog looks again whether that has ended.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM};
constexpr guint kCloseRetryMs = 50;

// The program set GDK_GL itself (the first backend made does), so what it opens goes without it.
bool gGlTurnedOff = false;

// Device pixels per toolkit unit on the main monitor.
int MonitorScale() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Not every desktop names a primary monitor, so the first one stands in. With no monitor at
    // all the result is 1, which keeps the divisions by scale_ valid.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    return std::max(monitor ? gdk_monitor_get_scale_factor(monitor) : 1, 1);
}

std::string Utf8(const std::string& text) {
    return Cp1252ToUtf8(text);
}

// Event state flags as the modifiers of a mouse event; the buttons as held after the event.
void SetModifiers(MouseEvent& event, guint state) {
    // GDK's state tells what was held just before the event. ButtonPress and ButtonRelease
    // therefore correct the flag of the button that changed after PointerEvent has called this.
    event.leftHeld = (state & GDK_BUTTON1_MASK) != 0;
    event.rightHeld = (state & GDK_BUTTON3_MASK) != 0;
    event.shift = (state & GDK_SHIFT_MASK) != 0;
    event.control = (state & GDK_CONTROL_MASK) != 0;
    event.alt = (state & GDK_MOD1_MASK) != 0;
}

// Buttons beyond the first three become None, on which both button handlers return FALSE and leave
// the event to the toolkit.
MouseButton ButtonOf(guint button) {
    switch (button) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Middle;
    case 3: return MouseButton::Right;
    default: return MouseButton::None;
    }
}

// Small and capital letters share an index, so 'd' and 'D' both give Letter with index 3. The
// digits of the number pad have key values of their own and are not matched here; an unmatched key
// leaves key.key as KeyEvent sets it.
KeyEvent KeyOf(guint keyval, bool pressed) {
    KeyEvent key;
    key.pressed = pressed;
    switch (keyval) {
    case GDK_KEY_space: key.key = PlatformKey::Space; break;
    case GDK_KEY_Up: key.key = PlatformKey::Up; break;
    case GDK_KEY_Down: key.key = PlatformKey::Down; break;
    case GDK_KEY_Left: key.key = PlatformKey::Left; break;
    case GDK_KEY_Right: key.key = PlatformKey::Right; break;
    default:
        if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
            key.key = PlatformKey::Digit;
            key.index = int(keyval - GDK_KEY_0);
        } else if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
            key.key = PlatformKey::Letter;
            key.index = int(keyval - GDK_KEY_a);
        } else if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
            key.key = PlatformKey::Letter;
            key.index = int(keyval - GDK_KEY_A);
        }
    }
    return key;
}

// "#rrggbb" with the alpha as a CSS rgba() colour.
std::string CssColour(uint32_t argb) {
    char text[64];
    std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu,
                  argb & 0xFFu, double(argb >> 24) / 255.0);
    return text;
}

// The default covers a dialog that ended without a button, such as one closed from its title bar.
// What that counts as depends on the buttons in type, so MessageBoxCloseAnswer decides.
int MessageAnswerOf(int response, int type) {
    switch (response) {
    case GTK_RESPONSE_OK: return kAnswerOk;
    case GTK_RESPONSE_CANCEL: return kAnswerCancel;
    case GTK_RESPONSE_YES: return kAnswerYes;
    case GTK_RESPONSE_NO: return kAnswerNo;
    default: return MessageBoxCloseAnswer(type);
    }
}

GtkMessageType MessageTypeOf(int type) {
    switch (type & kMessageBoxIcons) {
    case kMessageBoxIconError: return GTK_MESSAGE_ERROR;
    case kMessageBoxIconQuestion: return GTK_MESSAGE_QUESTION;
    case kMessageBoxIconWarning: return GTK_MESSAGE_WARNING;
    case kMessageBoxIconInformation: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

// The file chooser calls this for the files it lists, and one matching pattern is enough to show a
// file. data is the copy of the patterns that ChooseFile gave to the filter; DeletePatterns frees
// it together with the filter.
gboolean MatchesPatterns(const GtkFileFilterInfo* info, gpointer data) {
    const auto* patterns = static_cast<const std::vector<std::string>*>(data);
    if (info->display_name == nullptr) return FALSE;
    for (const std::string& pattern : *patterns)
        if (NameMatchesPattern(info->display_name, pattern)) return TRUE;
    return FALSE;
}

void DeletePatterns(gpointer data) {
    delete static_cast<std::vector<std::string>*>(data);
}

// The ids of a USB device from its properties: the ones udev adds, else the kernel's PRODUCT.
void IdsOf(udev_device* device, std::string& vendor, std::string& product) {
    const char* v = udev_device_get_property_value(device, "ID_VENDOR_ID");
    const char* p = udev_device_get_property_value(device, "ID_MODEL_ID");
    if (v != nullptr && p != nullptr) {
        vendor = v;
        product = p;
        return;
    }
    const char* kernel = udev_device_get_property_value(device, "PRODUCT");
    if (kernel == nullptr) return;
    const std::string text = kernel;
    // For "1a86/7523/254" the slashes are at 4 and 9, so the vendor is the 4 characters from 0 and
    // the product the 9 - 4 - 1 = 4 characters from 5. Without a slash both ids stay as they came,
    // empty for a new notice, and UsbNoticeMatches then refuses them.
    const size_t first = text.find('/');
    if (first == std::string::npos) return;
    const size_t second = text.find('/', first + 1);
    vendor = FourDigitUsbId(text.substr(0, first));
    product = FourDigitUsbId(
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

// With KORVEL_FIRST_FRAME_STAMP set, the first frame shown prints "first-frame <ns>"
// (CLOCK_MONOTONIC) once on stderr, so start-up can be timed from outside (bench/idle_cpu.sh).
void StampFirstFrame() {
    static bool stamped = false;
    if (stamped) return;
    // Set before the environment is looked at, so that happens for the first frame only and each
    // later frame costs one test.
    stamped = true;
    if (std::getenv("KORVEL_FIRST_FRAME_STAMP") == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-frame %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

} // namespace

// ---- signal handlers

struct GtkSignals {
    static gboolean Delete(GtkWidget*, GdkEvent*, GtkBackend* b) {
        // Returning TRUE below keeps the toolkit from destroying the window itself: whether it
        // closes is up to the onClose handler, or to CloseWindow when there is none.
        b->DeliverClose();
        return TRUE;
    }

    // Only a window destroyed by someone else comes here: CloseWindow disconnects first.
    static void Destroyed(GtkWidget*, GtkBackend* b) {
        // The widgets are forgotten before the program hears of the close, so a handler that calls
        // CloseWindow finds nothing left to destroy, and one that calls OpenWindow is not refused.
        b->ForgetWindow(false);
        b->DeliverClose();
    }

    // SIGINT or SIGTERM. Inside a menu or a dialog (a loop run from a handler of the main loop)
    // the close waits until that has ended, as a close request from the window would.
    static gboolean CloseSignal(gpointer data) {
        auto* b = static_cast<GtkBackend*>(data);
        // The depth is 1 in a handler of the outer loop and 2 or more once a menu or dialog runs
        // its own loop inside a handler. Closing at that point would destroy the window under a
        // call that still waits. Further signals during the wait find closeRetrySource_ set and
        // start no second timer.
        if (g_main_depth() <= 1) {
            b->DeliverClose();
        } else if (b->closeRetrySource_ == 0) {
            b->closeRetrySource_ = g_timeout_add(kCloseRetryMs, &GtkSignals::RetryClose, b);
        }
        return G_SOURCE_CONTINUE;
    }

    static gboolean RetryClose(gpointer data) {
        auto* b = static_cast<GtkBackend*>(data);
        if (g_main_depth() > 1) return G_SOURCE_CONTINUE;
        // This source ends with the call, so its id is dropped first. ForgetWindow, reached
        // through DeliverClose, then has no retry to remove.
        b->closeRetrySource_ = 0;
        b->DeliverClose();
        return G_SOURCE_REMOVE;
    }

    static gboolean WindowState(GtkWidget*, GdkEventWindowState* event, GtkBackend* b) {
        // Read by SizeAllocate, which does not report a size taken while the window is minimised.
        b->iconified_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        return FALSE;
    }

    static gboolean Draw(GtkWidget*, cairo_t* cr, GtkBackend* b) {
        GdkRectangle clip;
        // The clip comes in toolkit units and is scaled up to pixels: at scale 2 a clip at 10 with
        // width 5 asks the program to paint pixels 20 to 29.
        if (gdk_cairo_get_clip_rectangle(cr, &clip) && b->events && b->events->onPaint) {
            const int s = b->scale_;
            const PixelRect area =
                PixelRect{clip.x * s, clip.y * s, clip.width * s, clip.height * s}.ClippedTo(b->width_,
                                                                                             b->height_);
            // Cleared before onPaint runs, so an area the handler invalidates stays pending.
            // drawing_ tells Present that this draw will show the new pixels anyway; without it
            // each paint would queue the next one.
            b->pending_ = {};
            b->drawing_ = true;
            if (!area.IsEmpty()) b->events->onPaint(area);
            b->drawing_ = false;
        }
        // Whatever the program drew or not, the window shows the buffer's pixels, and black
        // where the buffer does not reach.
        const int shownWidth = b->surface_ ? b->shown_.width : 0;
        const int shownHeight = b->surface_ ? b->shown_.height : 0;
        // The even-odd rule fills only what lies in one of the two rectangles. With a window of
        // 800 by 600 and a buffer of 640 by 480 that is the strip on the right and the one below;
        // with no surface the inner rectangle is empty and the whole window turns black.
        if (shownWidth < b->width_ || shownHeight < b->height_) {
            const double s = b->scale_;
            cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(cr, 0.0, 0.0, b->width_ / s, b->height_ / s);
            cairo_rectangle(cr, 0.0, 0.0, shownWidth / s, shownHeight / s);
            cairo_fill(cr);
        }
        if (b->surface_ != nullptr) {
            // The surface carries the device scale set in MakeSurface, so one buffer pixel lands
            // on one device pixel without resampling.
            cairo_set_source_surface(cr, b->surface_, 0, 0);
            cairo_paint(cr);
            StampFirstFrame();
        }
        return TRUE;
    }

    // The window may take its new size before the program gives its buffer one: until then it
    // shows the buffer it has, as large as that is.
    static void SizeAllocate(GtkWidget*, GdkRectangle* allocation, GtkBackend* b) {
        const int w = allocation->width * b->scale_, h = allocation->height * b->scale_;
        // ResizeWindow stores its size before it asks the toolkit, so the allocation that answers
        // it usually ends here and the program is not told of its own change. A size that is no
        // multiple of the scale does come back: 801 at scale 2 is asked for as 401 units, arrives
        // as 802 and is reported.
        if (w <= 0 || h <= 0 || (w == b->width_ && h == b->height_)) return;
        b->TakeSize(w, h);
        if (!b->iconified_ && b->events && b->events->onResize) b->events->onResize(w, h);
    }

    static gboolean Timer(gpointer data) {
        auto* b = static_cast<GtkBackend*>(data);
        // GLib does not start a source again while its callback is still running, so ticks never
        // nest, not even when a handler runs a loop of its own.
        if (b->events && b->events->onTimer) b->events->onTimer();
        return G_SOURCE_CONTINUE;
    }

    // A mouse event of `action` at the pointer's place in device pixels, with the buttons and
    // keys the event's state holds.
    template <typename GdkPointerEvent>
    static MouseEvent PointerEvent(const GtkBackend* b, MouseAction action, const GdkPointerEvent* event) {
        MouseEvent mouse;
        mouse.action = action;
        // Rounded down, not towards zero: while a button holds the pointer it can be left of the
        // area, and -0.25 must become -1 rather than 0, the first column inside. Scaling comes
        // first, so half units survive: 10.5 at scale 2 is pixel 21.
        mouse.x = int(std::floor(event->x * b->scale_));
        mouse.y = int(std::floor(event->y * b->scale_));
        SetModifiers(mouse, event->state);
        return mouse;
    }

    static void SendMouse(GtkBackend* b, const MouseEvent& mouse) {
        if (b->events && b->events->onMouse) b->events->onMouse(mouse);
    }

    static gboolean ButtonPress(GtkWidget*, GdkEventButton* event, GtkBackend* b) {
        // The toolkit's own double-click events are left out: the second press itself is one.
        if (event->type != GDK_BUTTON_PRESS) return TRUE;
        const MouseButton button = ButtonOf(event->button);
        if (button == MouseButton::None) return FALSE;
        MouseEvent mouse = PointerEvent(b, MouseAction::Press, event);
        mouse.button = button;
        // The state does not contain the button that is just going down, so it is added here.
        mouse.leftHeld = mouse.leftHeld || mouse.button == MouseButton::Left;
        mouse.rightHeld = mouse.rightHeld || mouse.button == MouseButton::Right;
        gint time = 400, distance = 5;
        g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance",
                     &distance, nullptr);
        // The setting is in toolkit units while the stored press positions are in device pixels.
        const int reach = distance * b->scale_;
        // Event times are unsigned 32-bit milliseconds, so the difference stays right when they
        // wrap: a press at 4294967200 followed by one at 104 is 200 ms apart.
        const bool twice =
            b->lastPressButton_ == int(event->button) && event->time - b->lastPressTime_ <= guint(time) &&
            std::abs(mouse.x - b->lastPressX_) <= reach && std::abs(mouse.y - b->lastPressY_) <= reach;
        mouse.action = twice ? MouseAction::DoubleClick : MouseAction::Press;
        // A third press starts again.
        b->lastPressButton_ = twice ? 0 : int(event->button);
        b->lastPressTime_ = event->time;
        b->lastPressX_ = mouse.x;
        b->lastPressY_ = mouse.y;
        SendMouse(b, mouse);
        return TRUE;
    }

    static gboolean ButtonRelease(GtkWidget*, GdkEventButton* event, GtkBackend* b) {
        const MouseButton button = ButtonOf(event->button);
        if (button == MouseButton::None) return FALSE;
        MouseEvent mouse = PointerEvent(b, MouseAction::Release, event);
        mouse.button = button;
        // The state still contains the button that is going up, so it is taken out here.
        mouse.leftHeld = mouse.leftHeld && mouse.button != MouseButton::Left;
        mouse.rightHeld = mouse.rightHeld && mouse.button != MouseButton::Right;
        SendMouse(b, mouse);
        return TRUE;
    }

    static gboolean Motion(GtkWidget*, GdkEventMotion* event, GtkBackend* b) {
        SendMouse(b, PointerEvent(b, MouseAction::Move, event));
        return TRUE;
    }

    static gboolean Leave(GtkWidget*, GdkEventCrossing* event, GtkBackend* b) {
        // Crossings caused by grabs (a menu opening) and those while a button holds the pointer
        // are not the pointer leaving the window.
        if (event->mode != GDK_CROSSING_NORMAL || (event->state & (GDK_BUTTON1_MASK | GDK_BUTTON3_MASK)))
            return FALSE;
        SendMouse(b, PointerEvent(b, MouseAction::Leave, event));
        return FALSE;
    }

    static gboolean Scroll(GtkWidget*, GdkEventScroll* event, GtkBackend* b) {
        // The area asks for GDK_SCROLL_MASK without smooth scrolling, so the wheel arrives as
        // single up and down steps. Sideways steps are left to the toolkit.
        if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN) return FALSE;
        MouseEvent mouse = PointerEvent(b, MouseAction::Wheel, event);
        mouse.wheelDistance = event->direction == GDK_SCROLL_UP ? 120 : -120;
        SendMouse(b, mouse);
        return TRUE;
    }

    static gboolean Key(GtkWidget*, GdkEventKey* event, GtkBackend* b) {
        const KeyEvent key = KeyOf(event->keyval, event->type == GDK_KEY_PRESS);
        // Keys the program does not know go on to the toolkit. For known ones TRUE stops further
        // handling, or the arrow keys would also move the focus between widgets.
        if (key.key == PlatformKey::Other) return FALSE;
        if (b->events && b->events->onKey) b->events->onKey(key);
        return TRUE;
    }

    static void MenuActivate(GtkMenuItem* item, GtkBackend* b) {
        // BuildMenu stored the id on the item. It is kept in menuChoice_ until ShowPopupMenu
        // returns it, since the loop there is still running.
        b->menuChoice_ = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "korvel-id"));
    }

    // The menu is deactivated before its chosen entry is activated, so the wait ends only
    // once the loop is idle again.
    static void MenuDeactivate(GtkMenuShell*, GtkBackend* b) {
        b->menuClosed_ = true;
        // One idle call is enough, however often the menu reports that it was deactivated.
        if (b->menuIdle_ == 0) b->menuIdle_ = g_idle_add(&GtkSignals::MenuClosed, b);
    }

    static gboolean MenuClosed(gpointer data) {
        auto* b = static_cast<GtkBackend*>(data);
        b->menuIdle_ = 0;
        // There is no loop yet when the menu closed before ShowPopupMenu came to wait for it.
        if (b->menuLoop_ != nullptr) g_main_loop_quit(b->menuLoop_);
        return G_SOURCE_REMOVE;
    }

    static void EntryActivate(GtkEntry*, GtkBackend* b) { Report(b, TextEntryEvent::Commit); }

    static gboolean EntryKey(GtkWidget*, GdkEventKey* event, GtkBackend* b) {
        // Only Escape is taken; for all other keys FALSE lets the entry do its own editing.
        if (event->keyval != GDK_KEY_Escape) return FALSE;
        Report(b, TextEntryEvent::Cancel);
        return TRUE;
    }

    static gboolean EntryFocusIn(GtkWidget*, GdkEvent*, GtkBackend* b) {
        // The focus the entry took when it opened arrives late when the window was not
        // active yet; only a later one is the entry getting the focus again.
        if (b->entryFocused_)
            Report(b, TextEntryEvent::FocusIn);
        else
            b->entryFocused_ = true;
        return FALSE;
    }

    static gboolean EntryFocusOut(GtkWidget*, GdkEvent*, GtkBackend* b) {
        Report(b, TextEntryEvent::FocusOut);
        return FALSE;
    }

    static void Report(GtkBackend* b, TextEntryEvent event) {
        if (b->events && b->events->onTextEntry) b->events->onTextEntry(event);
    }

    static gboolean UdevReadable(gint, GIOCondition, gpointer data) {
        auto* b = static_cast<GtkBackend*>(data);
        // Takes one notice per call. The descriptor stays readable while more are waiting, so the
        // loop calls again for the next one.
        udev_device* device = b->monitor_ ? udev_monitor_receive_device(b->monitor_) : nullptr;
        if (device == nullptr) return G_SOURCE_CONTINUE;
        const char* action = udev_device_get_action(device);
        const char* subsystem = udev_device_get_subsystem(device);
        const char* name = udev_device_get_sysname(device);
        UsbDeviceNotice notice;
        bool relevant = false;
        if (action != nullptr && subsystem != nullptr && std::strcmp(subsystem, "usb") == 0) {
            // The device itself: plugged in or out.
            relevant = std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0;
            notice.arrived = std::strcmp(action, "add") == 0;
            IdsOf(device, notice.vendorId, notice.productId);
        } else if (action != nullptr && std::strcmp(action, "add") == 0 && name != nullptr &&
                   std::strncmp(name, "card", 4) == 0) {
            // Its sound card, which brings the MIDI ports a little after the device.
            udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
            // The parent belongs to device and is released with it, so it gets no unref of its
            // own.
            if (parent != nullptr) {
                relevant = true;
                IdsOf(parent, notice.vendorId, notice.productId);
            }
        }
        // Plugging in a device with a sound card can therefore report two arrivals, one for the
        // device and one for the card, where notice.arrived keeps its default of true. Removal is
        // reported for the device alone. A handler of onDeviceChange has to cope with the repeated
        // arrival.
        if (relevant && UsbNoticeMatches(notice, b->watchedVendor_, b->watchedProduct_) && b->events &&
            b->events->onDeviceChange)
            b->events->onDeviceChange(notice.arrived);
        // The action, subsystem and name strings live inside device, so it is released only after
        // their last use.
        udev_device_unref(device);
        return G_SOURCE_CONTINUE;
    }

    static gboolean QuitLoop(gpointer data) {
        g_main_loop_quit(static_cast<GMainLoop*>(data));
        return G_SOURCE_REMOVE;
    }
};

// ---- creation and the window

std::unique_ptr<GtkBackend> GtkBackend::Create(std::string fontsFolder) {
    // The window shows the program's own pixels through an image surface and never draws with
    // OpenGL, yet the toolkit would load the system's GL driver at start only to pick visuals fit
    // for it: with a software renderer that is megabytes of code and relocated data for the life
    // of the program. A GDK_GL the user set is left as it is.
    if (std::getenv("GDK_GL") == nullptr) gGlTurnedOff = setenv("GDK_GL", "disable", 0) == 0;
    // Unlike gtk_init this returns when no display can be opened, and the caller gets a null
    // backend instead of a program that ends.
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    if (!fontsFolder.empty() && fontsFolder.back() != '/') fontsFolder += '/';
    std::unique_ptr<GtkBackend> backend(new GtkBackend(std::move(fontsFolder)));
    // Before any widget makes the toolkit's font map, so its entries and menus can use them.
    for (const std::string& name : ListFilesMatching(backend->fontsFolder_ + "*.ttf", 64, 255))
        backend->AddFontFile(backend->fontsFolder_ + name);
    return backend;
}

GtkBackend::~GtkBackend() {
    // Timer and udev source hold this pointer and must be gone before the object is. CloseWindow
    // disconnects the handlers before it destroys the window, so onClose is not called from here.
    StopTimer();
    StopDeviceWatch();
    CloseWindow();
}

bool GtkBackend::OpenWindow(int width, int height, const std::string& title) {
    if (window_ != nullptr || width <= 0 || height <= 0) return false;
    // Read once for each opening and before the size is converted. Draw, MakeSurface and the mouse
    // handlers all use this value, so buffer and pointer agree as long as the window is open.
    scale_ = MonitorScale();

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), Utf8(title).c_str());
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    // Rounded up so that no requested pixel is cut off: 801 pixels at scale 2 become 401 units,
    // which is 802 pixels.
    gtk_window_set_default_size(GTK_WINDOW(window_), (width + scale_ - 1) / scale_,
                                (height + scale_ - 1) / scale_);
    // The overlay holds the drawing area as its base and lets OpenTextEntry put an entry on top of
    // it.
    overlay_ = gtk_overlay_new();
    area_ = gtk_drawing_area_new();
    // A drawing area takes neither focus nor input by default. Without these two calls no keys,
    // clicks or pointer moves would reach the handlers connected below.
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                     GDK_KEY_RELEASE_MASK);
    gtk_container_add(GTK_CONTAINER(overlay_), area_);
    gtk_container_add(GTK_CONTAINER(window_), overlay_);

    g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkSignals::Delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkSignals::Destroyed), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkSignals::WindowState), this);
    g_signal_connect(area_, "draw", G_CALLBACK(&GtkSignals::Draw), this);
    g_signal_connect(area_, "size-allocate", G_CALLBACK(&GtkSignals::SizeAllocate), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(&GtkSignals::ButtonPress), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(&GtkSignals::ButtonRelease), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(&GtkSignals::Motion), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(&GtkSignals::Leave), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(&GtkSignals::Scroll), this);
    g_signal_connect(area_, "key-press-event", G_CALLBACK(&GtkSignals::Key), this);
    g_signal_connect(area_, "key-release-event", G_CALLBACK(&GtkSignals::Key), this);

    // Set before the window is shown, so a first allocation of the same size is not taken for a
    // resize by the user. MakeSurface needs window_ and scale_, and picks up a buffer that
    // ShowBuffer was given while no window was open.
    width_ = width;
    height_ = height;
    MakeSurface();
    // Ctrl-C in the terminal and the end of the desktop session close the window as the user
    // would, while it is open.
    static_assert(std::size(kCloseSignals) == std::tuple_size_v<decltype(signalSources_)>);
    for (size_t i = 0; i < std::size(kCloseSignals); ++i)
        signalSources_[i] = g_unix_signal_add(kCloseSignals[i], &GtkSignals::CloseSignal, this);
    gtk_widget_show_all(window_);
    return true;
}

void GtkBackend::CloseWindow() {
    ForgetWindow(true);
}

void GtkBackend::DeliverClose() {
    // A copy, so the handler may close the window and drop its events.
    std::function<void()> handler = events ? events->onClose : nullptr;
    // With a handler the window stays until the program calls CloseWindow; without one it closes
    // at once.
    if (handler)
        handler();
    else
        CloseWindow();
}

// Clears all that belongs to one window, so that another can be opened. With destroy true the
// backend ends the window itself; with false the toolkit is already destroying the widgets, which
// then may only be disconnected and forgotten. A second call finds window_ null and does nothing.
void GtkBackend::ForgetWindow(bool destroy) {
    if (window_ == nullptr) return;
    for (unsigned& source : signalSources_) {
        if (source != 0) g_source_remove(source);
        source = 0;
    }
    if (closeRetrySource_ != 0) g_source_remove(closeRetrySource_);
    closeRetrySource_ = 0;
    if (destroy) {
        // Done while the window still exists, because CloseTextEntry gives the focus back to
        // area_.
        CloseTextEntry();
    } else if (entry_ != nullptr) {
        g_signal_handlers_disconnect_by_data(entry_, this);
        entry_ = nullptr;
    }
    // Must come before the destroy: with the handler still connected, the window's "destroy"
    // signal would run Destroyed and report a close the program itself asked for.
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(area_, this);
    if (destroy) gtk_widget_destroy(window_);
    window_ = overlay_ = area_ = nullptr;
    // Only the surface goes. shown_ keeps the program's buffer, from which the next OpenWindow
    // makes a new surface.
    DropSurface();
    width_ = height_ = 0;
    pending_ = {};
    // So the first press in a new window cannot complete a double-click begun in the old one.
    lastPressButton_ = 0;
}

void GtkBackend::ResizeWindow(int width, int height) {
    if (window_ == nullptr || width <= 0 || height <= 0) return;
    // Stored first, so that SizeAllocate recognises the size and does not report it through
    // onResize.
    TakeSize(width, height);
    gtk_window_resize(GTK_WINDOW(window_), (width + scale_ - 1) / scale_, (height + scale_ - 1) / scale_);
}

void GtkBackend::TakeSize(int width, int height) {
    width_ = width;
    height_ = height;
    // Keeps a paint request from reaching beyond a window that became smaller. The surface is left
    // alone: it follows the buffer, not the window, and changes only through ShowBuffer.
    pending_ = pending_.ClippedTo(width, height);
}

void GtkBackend::MakeSurface() {
    DropSurface();
    if (window_ == nullptr || shown_.pixels == nullptr || shown_.width <= 0 || shown_.height <= 0) return;
    // The buffer's words are RGB24's own layout. Cairo only ever reads the surface (it is a
    // source, never drawn into), so the program's writes need no flush, only the marking of
    // what changed.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(shown_.pixels));
    // The surface uses the program's memory directly and copies nothing. The row length is given
    // in bytes, four for each pixel of span, and Cairo refuses one that does not suit the format;
    // RowSpanFor gives a span that does.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, shown_.width,
                                                                   shown_.height, shown_.span * 4);
    // On failure surface_ stays null, and Draw fills the window with black.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // Makes Cairo's units match the toolkit's: at scale 2 a buffer 800 pixels wide covers 400
    // units.
    cairo_surface_set_device_scale(surface, scale_, scale_);
    surface_ = surface;
}

void GtkBackend::DropSurface() {
    if (surface_ == nullptr) return;
    // A finished surface no longer touches the memory, whoever may still hold a reference to it.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

// ---- painting and the timer

void GtkBackend::QueueDraw(const PixelRect& area) {
    if (area_ == nullptr || area.IsEmpty()) return;
    const int s = scale_;
    // Left and top round down, right and bottom round up, so a pixel that shares a unit with its
    // neighbour is not missed. At scale 2, x 3 with width 4 gives units 1 to 4, which are pixels 2
    // to 8 and cover the wanted 3 to 7.
    const int left = area.x / s, top = area.y / s;
    const int right = (area.x + area.width + s - 1) / s, bottom = (area.y + area.height + s - 1) / s;
    gtk_widget_queue_draw_area(area_, left, top, right - left, bottom - top);
}

void GtkBackend::Invalidate(const PixelRect& area) {
    if (window_ == nullptr) return;
    const PixelRect clipped = area.ClippedTo(width_, height_);
    // pending_ serves only UpdateNow, which may run before the toolkit gets to the queued draw.
    // Draw itself goes by the clip it is given.
    pending_ = pending_.United(clipped);
    QueueDraw(clipped);
}

void GtkBackend::UpdateNow() {
    // The paint pass runs now; the toolkit copies the result to the screen on its next frame.
    if (window_ == nullptr || pending_.IsEmpty()) return;
    // Taken and cleared before the call, so what the handler invalidates waits for the next round.
    // drawing_ is false here, and so a Present in the handler queues the draw that brings the
    // pixels to the window.
    const PixelRect area = pending_;
    pending_ = {};
    if (events && events->onPaint) events->onPaint(area);
}

void GtkBackend::ShowBuffer(const PixelView& buffer) {
    shown_ = buffer;
    // Replaces the surface but queues no draw; the new pixels appear with the next one, which
    // Invalidate or Present can ask for. An empty view just drops the surface.
    MakeSurface();
}

int GtkBackend::RowSpanFor(int width) const {
    // Cairo tells the row length in bytes, and this rounds it up to whole pixels of four: a width
    // of 801 takes 3204 bytes and gives 801. For a width too large Cairo returns -1, which becomes
    // 0 here.
    return (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, std::max(width, 0)) + 3) / 4;
}

void GtkBackend::Present(const PixelRect& area) {
    if (surface_ == nullptr) return;
    // Limited by the smaller of window and buffer, since either may be ahead of the other during a
    // resize. The marking below is in buffer pixels; QueueDraw does its own conversion to units.
    const PixelRect clip = area.ClippedTo(std::min(width_, shown_.width), std::min(height_, shown_.height));
    if (clip.IsEmpty()) return;
    cairo_surface_mark_dirty_rectangle(surface_, clip.x, clip.y, clip.width, clip.height);
    if (!drawing_) QueueDraw(clip);
}

void GtkBackend::StartTimer(int intervalMs) {
    // Without this the old source would keep ticking with its id lost. An interval of zero or less
    // is raised to 1 ms.
    StopTimer();
    timerSource_ = g_timeout_add(guint(std::max(intervalMs, 1)), &GtkSignals::Timer, this);
}

void GtkBackend::StopTimer() {
    if (timerSource_ != 0) g_source_remove(timerSource_);
    timerSource_ = 0;
}

float GtkBackend::DpiScale() const {
    double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
    // The screen gives a negative resolution when none is set. Written this way round, the test
    // would also catch a value that is not a number.
    if (!(dpi > 0.0)) dpi = 96.0;
    const int scale = window_ ? gtk_widget_get_scale_factor(window_) : MonitorScale();
    // Font resolution and monitor scale multiply: 144 dpi at scale 2 gives 144 / 96 * 2 = 3.
    return float(dpi / 96.0 * std::max(scale, 1));
}

std::string GtkBackend::ProgramFolder() const {
    return ExecutableFolder();
}

std::string GtkBackend::DesktopFolder() const {
    const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
    // A missing or relative desktop folder is replaced by the home folder, so the dialogs still
    // have a place to start from.
    if (desktop == nullptr || desktop[0] != '/') return HomeFolder();
    std::string folder = desktop;
    if (folder.back() != '/') folder += '/';
    return folder;
}

int GtkBackend::ClockStamp() const {
    return SteadyClockStamp();
}

// ---- input, menus and the text entry

void GtkBackend::TakeFocus() {
    if (area_ != nullptr) gtk_widget_grab_focus(area_);
}

bool GtkBackend::PointerPosition(int& x, int& y) const {
    // Before the area is realized it has no GDK window to measure from.
    if (area_ == nullptr || !gtk_widget_get_realized(area_)) return false;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    if (pointer == nullptr) return false;
    gint px = 0, py = 0;
    gdk_window_get_device_position(gtk_widget_get_window(area_), pointer, &px, &py, nullptr);
    // The toolkit answers in whole units, so at scale 2 both values are even. They can be negative
    // or beyond the size when the pointer is outside the area.
    x = px * scale_;
    y = py * scale_;
    return true;
}

namespace {

GtkWidget* BuildMenu(const PlatformMenu& menu, GtkBackend* backend) {
    GtkWidget* shell = gtk_menu_new();
    for (const PlatformMenuItem& entry : menu) {
        GtkWidget* item = nullptr;
        if (entry.separator) {
            item = gtk_separator_menu_item_new();
        } else {
            const std::string text = Utf8(entry.text);
            item = entry.checked ? gtk_check_menu_item_new_with_label(text.c_str())
                                 : gtk_menu_item_new_with_label(text.c_str());
            // Setting the mark emits "activate", so it is done before MenuActivate is connected
            // and building the menu records no choice.
            if (entry.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
            // An entry with a submenu gets neither an id nor a handler, so only the entries
            // without one can become the result of ShowPopupMenu.
            if (entry.opensSubmenu) {
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), BuildMenu(entry.submenu, backend));
            } else {
                gtk_widget_set_sensitive(item, entry.enabled);
                g_object_set_data(G_OBJECT(item), "korvel-id", GINT_TO_POINTER(entry.id));
                g_signal_connect(item, "activate", G_CALLBACK(&GtkSignals::MenuActivate), backend);
            }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    }
    return shell;
}

} // namespace

int GtkBackend::ShowPopupMenu(const PlatformMenu& menu, int x, int y) {
    // A second menu is refused while the first still waits: the two would share menuLoop_ and
    // menuChoice_.
    if (area_ == nullptr || !gtk_widget_get_realized(area_) || menuLoop_ != nullptr) return -1;
    GtkWidget* shell = BuildMenu(menu, this);
    gtk_menu_attach_to_widget(GTK_MENU(shell), area_, nullptr);
    gtk_widget_show_all(shell);
    // Reset before the popup, as the menu may close before the call returns. -1 stays when it ends
    // without a choice.
    menuChoice_ = -1;
    menuClosed_ = false;
    g_signal_connect(shell, "deactivate", G_CALLBACK(&GtkSignals::MenuDeactivate), this);
    const GdkRectangle at{x / scale_, y / scale_, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(shell), gtk_widget_get_window(area_), &at, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, nullptr);
    // A menu that could not take the pointer is not shown: nothing to wait for.
    if (gtk_widget_get_visible(shell) && !menuClosed_) {
        menuLoop_ = g_main_loop_new(nullptr, FALSE);
        // Returns once MenuClosed quits the loop. Timers and painting go on meanwhile.
        g_main_loop_run(menuLoop_);
        g_main_loop_unref(menuLoop_);
        menuLoop_ = nullptr;
    }
    // Disconnected first, so that destroying the menu cannot set off another MenuDeactivate and
    // leave an idle call behind.
    g_signal_handlers_disconnect_by_data(shell, this);
    gtk_widget_destroy(shell);
    // A menu that closed at once leaves its idle call behind.
    if (menuIdle_ != 0) g_source_remove(menuIdle_);
    menuIdle_ = 0;
    return menuChoice_;
}

bool GtkBackend::OpenTextEntry(const TextEntryRequest& request) {
    if (overlay_ == nullptr || entry_ != nullptr) return false;
    entry_ = gtk_entry_new();
    entryMaxLength_ = std::max(request.maxLength, 0);
    GtkEntry* entry = GTK_ENTRY(entry_);
    gtk_entry_set_has_frame(entry, FALSE);
    gtk_entry_set_width_chars(entry, 1);
    // The toolkit takes 0 as no limit, so the entry allows at least one character. With a maximum
    // of 0 TextEntryText still returns an empty text, as it cuts at entryMaxLength_.
    gtk_entry_set_max_length(entry, std::max(entryMaxLength_, 1));
    // Cut while the text still has one byte for each character; after the conversion the cut could
    // fall inside a character.
    gtk_entry_set_text(entry, Utf8(request.text.substr(0, size_t(entryMaxLength_))).c_str());
    gtk_entry_set_alignment(entry, request.align == 0 ? 0.0f : request.align == 2 ? 1.0f : 0.5f);

    // The face at the cell height asked for: the toolkit sizes fonts by their em.
    PangoFontDescription* font = pango_font_description_from_string(request.face.c_str());
    if (request.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    if (request.italic) pango_font_description_set_style(font, PANGO_STYLE_ITALIC);
    // A trial size, large so that rounding hardly matters. The ratio of cell height to em found
    // with it is then applied to the size asked for.
    pango_font_description_set_absolute_size(font, 1000.0 * PANGO_SCALE);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(gtk_widget_get_pango_context(entry_), font, nullptr);
    const double cell =
        double(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    // If the trial em of 1000 gives a cell of 1250, a request for 20 pixels at scale 1 needs an em
    // of 20 * 1000 / 1250 = 16. Metrics without a height fall back to the requested size.
    const double em = cell > 0.0 ? double(request.size) / scale_ * 1000.0 * PANGO_SCALE / cell : request.size;
    char fontCss[256];
    const char* family = pango_font_description_get_family(font);
    std::snprintf(fontCss, sizeof fontCss,
                  "font-family: \"%s\"; font-weight: %d; font-style: %s; font-size: %.2fpx;",
                  family ? family : "Sans", int(pango_font_description_get_weight(font)),
                  request.italic ? "italic" : "normal", std::max(em, 1.0));
    pango_font_description_free(font);

    // Font, colours and no theme padding: the entry is as small as the text it covers.
    const std::string css = "entry { min-height: 0; min-width: 0; padding: 0; margin: 0; border: none; "
                            "border-radius: 0; box-shadow: none; background-image: none; background-color: " +
                            CssColour(request.background) + "; color: " + CssColour(request.foreground) +
                            "; " + fontCss + " }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // Added to this entry's own style context, so the other widgets keep the theme. The context
    // holds a reference to the provider, and the one made here can go.
    gtk_style_context_add_provider(gtk_widget_get_style_context(entry_), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);

    // Aligned to the top-left corner, so that the margins below act as the entry's position in the
    // overlay.
    gtk_widget_set_halign(entry_, GTK_ALIGN_START);
    gtk_widget_set_valign(entry_, GTK_ALIGN_START);
    gtk_widget_set_margin_start(entry_, std::max(request.area.x, 0) / scale_);
    gtk_widget_set_margin_top(entry_, std::max(request.area.y, 0) / scale_);
    gtk_widget_set_size_request(entry_, std::max(request.area.width / scale_, 1),
                                std::max(request.area.height / scale_, 1));
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), entry_);
    gtk_widget_show(entry_);
    gtk_widget_grab_focus(entry_);
    gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
    // False when the window is not active yet. EntryFocusIn then takes the first focus event for
    // the late arrival of this focus and does not report it.
    entryFocused_ = gtk_widget_has_focus(entry_);
    // Connected after the entry took the focus, so that first focus is not reported.
    g_signal_connect(entry_, "activate", G_CALLBACK(&GtkSignals::EntryActivate), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(&GtkSignals::EntryKey), this);
    g_signal_connect(entry_, "focus-in-event", G_CALLBACK(&GtkSignals::EntryFocusIn), this);
    g_signal_connect(entry_, "focus-out-event", G_CALLBACK(&GtkSignals::EntryFocusOut), this);
    return true;
}

std::string GtkBackend::TextEntryText() const {
    if (entry_ == nullptr) return {};
    // The entry limits characters and the conversion limits bytes; each character gives one byte,
    // so both limits mean the same length.
    return Utf8ToCp1252(gtk_entry_get_text(GTK_ENTRY(entry_)), size_t(entryMaxLength_));
}

void GtkBackend::CloseTextEntry() {
    if (entry_ == nullptr) return;
    // Destroying the entry takes its focus away; disconnected, it does not report that as
    // FocusOut, which could make the program close it a second time.
    g_signal_handlers_disconnect_by_data(entry_, this);
    gtk_widget_destroy(entry_);
    entry_ = nullptr;
    // Back to the drawing area, where the key handlers are connected.
    if (area_ != nullptr) gtk_widget_grab_focus(area_);
}

// ---- dialogs, links and fonts

bool GtkBackend::ChooseFile(const FileDialogRequest& request, std::string& path) {
    GtkWindow* parent = window_ ? GTK_WINDOW(window_) : nullptr;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        request.save ? "Save As" : "Open", parent,
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.save);
    if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
    if (request.save && !request.name.empty())
        gtk_file_chooser_set_current_name(chooser, Utf8(request.name).c_str());
    // Selects the given file in advance, but only one that exists. Folder and name are joined as
    // they are, so the folder must end with '/'. The error code form keeps an unreadable path from
    // throwing.
    if (!request.save && !request.name.empty() && !request.folder.empty()) {
        std::error_code error;
        const std::string file = request.folder + request.name;
        if (std::filesystem::is_regular_file(file, error))
            gtk_file_chooser_set_filename(chooser, file.c_str());
    }
    if (!request.patterns.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, Utf8(request.filterName).c_str());
        // The filter owns this copy and frees it through DeletePatterns, so it does not depend on
        // how long the request lives.
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, &MatchesPatterns,
                                   new std::vector<std::string>(request.patterns), &DeletePatterns);
        gtk_file_chooser_add_filter(chooser, filter);
    }
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // path is written only when a file was chosen; after a cancel it keeps the caller's value.
        if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
            path = file;
            chosen = !path.empty();
            g_free(file);
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

int GtkBackend::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
    const int buttons = type & kMessageBoxButtons;
    GtkButtonsType shown = buttons == kMessageBoxOkCancel ? GTK_BUTTONS_OK_CANCEL
                           : buttons == kMessageBoxYesNo || buttons == kMessageBoxYesNoCancel
                               ? GTK_BUTTONS_YES_NO
                               : GTK_BUTTONS_OK;
    // The text is passed as an argument to "%s", so a percent sign in it is shown and not read as
    // a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(window_ ? GTK_WINDOW(window_) : nullptr,
                               GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               MessageTypeOf(type), shown, "%s", Utf8(text).c_str());
    // The toolkit has no ready set of Yes, No and Cancel, so Cancel is added to the Yes and No
    // pair.
    if (buttons == kMessageBoxYesNoCancel)
        gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_window_set_title(GTK_WINDOW(dialog), Utf8(caption).c_str());
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return MessageAnswerOf(response, type);
}

bool GtkBackend::NetworkAvailable() const {
    return g_network_monitor_get_network_available(g_network_monitor_get_default());
}

bool GtkBackend::OpenLink(const std::string& link) {
    if (!IsOpenableLink(link)) return false;
    GError* error = nullptr;
    // A local path becomes a file URI with its special characters escaped; anything else is
    // copied, so that g_free fits both cases. If the conversion fails, uri is null and nothing is
    // launched, so error is set by one of the two calls at most.
    gchar* uri = link[0] == '/' ? g_filename_to_uri(link.c_str(), nullptr, &error) : g_strdup(link.c_str());
    // What is opened starts with the environment as it was given to this program.
    GAppLaunchContext* context = g_app_launch_context_new();
    if (gGlTurnedOff) g_app_launch_context_unsetenv(context, "GDK_GL");
    const bool opened = uri != nullptr && g_app_info_launch_default_for_uri(uri, context, &error);
    g_object_unref(context);
    if (error != nullptr) g_error_free(error);
    g_free(uri);
    return opened;
}

bool GtkBackend::AddFontFile(const std::string& path) {
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

// ---- USB notices

bool GtkBackend::WatchUsbDevice(const std::string& vendorId, const std::string& productId) {
    StopDeviceWatch();
    udev_ = udev_new();
    // The "udev" source delivers events after the rules have run, when the ID_ properties that
    // IdsOf reads first have been added.
    if (udev_ != nullptr) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    // The filters are set before receiving starts. "usb_device" leaves out the separate interfaces
    // of a device, which would each send a notice of their own. StopDeviceWatch also clears a
    // half-made watch, since it tests each part.
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "sound", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        StopDeviceWatch();
        return false;
    }
    watchedVendor_ = vendorId;
    watchedProduct_ = productId;
    monitorSource_ = g_unix_fd_add(udev_monitor_get_fd(monitor_), G_IO_IN, &GtkSignals::UdevReadable, this);
    return true;
}

void GtkBackend::StopDeviceWatch() {
    // The source goes before the monitor whose descriptor it polls, and the monitor before the
    // udev context it was made from.
    if (monitorSource_ != 0) g_source_remove(monitorSource_);
    monitorSource_ = 0;
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_ != nullptr) udev_unref(udev_);
    udev_ = nullptr;
}

// ---- the GUI loop

void GtkBackend::RunLoop() {
    // A second call while the loop runs returns at once, so there is one loop for QuitLoop to end.
    if (mainLoop_ != nullptr) return;
    mainLoop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(mainLoop_);
    g_main_loop_unref(mainLoop_);
    mainLoop_ = nullptr;
}

void GtkBackend::QuitLoop() {
    // Ends only the loop of RunLoop; a menu, a dialog or RunFor waits in a loop of its own.
    if (mainLoop_ != nullptr) g_main_loop_quit(mainLoop_);
}

void GtkBackend::RunFor(int ms) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // The timeout fires once, ends this loop and removes itself. Until then events, timers and
    // drawing are handled as in RunLoop, and a time of zero or less returns after the first
    // timeout dispatch.
    g_timeout_add(guint(std::max(ms, 0)), &GtkSignals::QuitLoop, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
}
