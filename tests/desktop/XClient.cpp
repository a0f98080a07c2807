/*
 * Finds, inspects and drives windows of an X display over one Xlib connection, which the
 * constructor opens and the methods share. Lookups start from the root window's direct children,
 * whose order also serves as the stacking order. Requests that change something end in XSync, so
 * the server has processed them when the call returns; the close request is only flushed. The
 * methods use the connection without testing it, so Connected() must be true before they are
 * called.
 */
#include "tests/desktop/XClient.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

Display* D(void* display) {
    return static_cast<Display*>(display);
}

std::string TitleOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

long PidOf(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    // Xlib hands out format 32 values as C longs, even where long has 64 bits, so the cast is to
    // long. An absent property, or one of another type, gives count 0 and leaves pid at -1.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    // Xlib can allocate data even when no item came back, so it is freed outside the check above.
    if (data) XFree(data);
    return pid;
}

// Windows of the program come and go while the client looks at them (menus close, dialogs end):
// a request about a window that is gone fails, and the client goes on without its answer.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XClient::XClient() : display_(XOpenDisplay(nullptr)) {
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the process at the first failed request.
    XSetErrorHandler(&IgnoreXError);
}

XClient::~XClient() {
    if (display_) XCloseDisplay(D(display_));
}

std::vector<XClient::WindowId> XClient::TopLevels() {
    Window root = None, parent = None;
    Window* list = nullptr;
    unsigned count = 0;
    std::vector<WindowId> children;
    if (XQueryTree(D(display_), DefaultRootWindow(D(display_)), &root, &parent, &list, &count)) {
        // XQueryTree lists children from the bottom of the stack to the top; StackPosition relies
        // on that order being kept.
        children.assign(list, list + count);
        if (list) XFree(list);
    }
    return children;
}

XClient::WindowId XClient::FindWindow(const std::string& title, long pid) {
    for (WindowId window : TopLevels()) {
        XWindowAttributes attributes;
        // The window may have gone since the list was made; the attribute request then fails and
        // the window is skipped. Of several matches the lowest in the stack wins.
        if (XGetWindowAttributes(D(display_), window, &attributes) && attributes.map_state == IsViewable &&
            TitleOf(D(display_), window) == title && PidOf(D(display_), window) == pid)
            return window;
    }
    return 0;
}

bool XClient::Size(WindowId window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(D(display_), window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<uint32_t> XClient::Pixels(WindowId window, int width, int height) {
    std::vector<uint32_t> pixels;
    XImage* image =
        XGetImage(D(display_), window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(size_t(width) * size_t(height));
    // The pixel at (x, y) lands at index y * width + x: with width 100, (3, 2) is entry 203. The
    // mask drops anything above the low 24 bits.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

int XClient::StackPosition(WindowId window) {
    const std::vector<WindowId> order = TopLevels();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == window) return int(i);
    return -1;
}

bool XClient::HasFocus(WindowId window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(D(display_), &focus, &revert);
    // The focus may sit on a window nested inside the one asked about, so the walk climbs parent
    // by parent until it meets that window or a child of the root. None and PointerRoot are
    // special values, not windows.
    while (focus != None && focus != PointerRoot) {
        if (focus == window) return true;
        Window root = None, parent = None;
        Window* list = nullptr;
        unsigned count = 0;
        if (!XQueryTree(D(display_), focus, &root, &parent, &list, &count)) return false;
        if (list) XFree(list);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

XClient::WindowId XClient::CoverScreen() {
    Display* display = D(display_);
    const int screen = DefaultScreen(display);
    const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                             unsigned(DisplayWidth(display, screen)),
                                             unsigned(DisplayHeight(display, screen)), 0, 0, 0);
    // The server refuses the focus to a window that is not viewable, so mapping comes first.
    XMapRaised(display, cover);
    XSync(display, False);
    XSetInputFocus(display, cover, RevertToParent, CurrentTime);
    XSync(display, False);
    return cover;
}

void XClient::Destroy(WindowId window) {
    XDestroyWindow(D(display_), window);
    XSync(D(display_), False);
}

void XClient::RequestClose(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(D(display_), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(D(display_), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(D(display_), window, False, NoEventMask, &event);
    // Flushing does not wait for the program to react, so the window may still exist on return.
    XFlush(D(display_));
}

void XClient::Focus(WindowId window) {
    XSetInputFocus(D(display_), window, RevertToParent, CurrentTime);
    XSync(D(display_), False);
}

// The toolkit maps an input-only window of its own for a menu's grab, which can be there before
// the menu has taken the keys: only windows that show something count.
int XClient::MappedPopups() {
    int count = 0;
    for (WindowId window : TopLevels()) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(D(display_), window, &attributes) && attributes.map_state == IsViewable &&
            attributes.override_redirect && attributes.c_class == InputOutput)
            ++count;
    }
    return count;
}

// ---- input

void XClient::MovePointer(WindowId window, int x, int y) {
    Display* display = D(display_);
    int rootX = 0, rootY = 0;
    Window child = None;
    // The test extension moves the pointer in screen coordinates. For a window whose corner is at
    // (100, 50), the point (10, 5) becomes (110, 55).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void XClient::Button(int button, bool press) {
    XTestFakeButtonEvent(D(display_), unsigned(button), press ? True : False, CurrentTime);
    XSync(D(display_), False);
}

void XClient::Wheel(bool up) {
    const int button = up ? 4 : 5;
    Button(button, true);
    Button(button, false);
}

void XClient::TapKey(const std::string& keyName, bool control) {
    TapKeySym(XStringToKeysym(keyName.c_str()), false, control);
}

void XClient::TypeText(const std::string& text) {
    Display* display = D(display_);
    for (const char c : text) {
        // Printable ASCII characters are their own key symbols.
        const KeySym symbol = KeySym(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(display, symbol);
        // Level 0 is what the key gives without Shift. For 'a' it equals the symbol, so Shift
        // stays up; for 'A' the key gives 'a', which differs, so Shift is held.
        TapKeySym(symbol, XkbKeycodeToKeysym(display, code, 0, 0) != symbol, false);
    }
}

void XClient::TapKeySym(unsigned long keySym, bool shift, bool control) {
    Display* display = D(display_);
    const KeyCode code = XKeysymToKeycode(display, keySym);
    // No key of the current layout carries the symbol: nothing is sent and the caller is not told.
    if (code == 0) return;
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    // Modifiers go down before the key and come up after it, in reverse order; one left down would
    // alter later input.
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    if (control) XTestFakeKeyEvent(display, controlCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (control) XTestFakeKeyEvent(display, controlCode, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    XSync(display, False);
}
