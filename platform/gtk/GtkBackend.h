#pragma once
// The desktop backend: one GTK 3 top-level window whose drawing area shows the program's back
// buffer's own pixels (a cairo surface made over its memory), a GLib timer that keeps running inside menus
// and dialogs, mouse and keys, GTK popup menus run modally, a GtkEntry laid over the window for text entry,
// GTK file dialogs and message boxes, GIO for links and the network check, and a libudev monitor in the GUI
// loop for USB notices. Program texts are converted between Windows-1252 and UTF-8 at the toolkit. SIGINT and
// SIGTERM, and the window destroyed by another program, close the window through the same close handler as
// the user's close request.

#include "platform/WindowBackend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GMainLoop GMainLoop;
typedef struct _cairo_surface cairo_surface_t;
struct udev;
struct udev_monitor;
struct GtkSignals;

class GtkBackend : public WindowBackend {
  public:
    // Connects to the display and makes the font files of fontsFolder usable by the toolkit's
    // widgets; none when there is no display.
    static std::unique_ptr<GtkBackend> Create(std::string fontsFolder);
    ~GtkBackend() override;
    GtkBackend(const GtkBackend&) = delete;
    GtkBackend& operator=(const GtkBackend&) = delete;

    bool OpenWindow(int width, int height, const std::string& title) override;
    void CloseWindow() override;
    bool HasWindow() const override { return window_ != nullptr; }
    void ResizeWindow(int width, int height) override;
    void Invalidate(const PixelRect& area) override;
    void UpdateNow() override;
    void ShowBuffer(const PixelView& buffer) override;
    int RowSpanFor(int width) const override;
    void Present(const PixelRect& area) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    float DpiScale() const override;
    std::string ProgramFolder() const override;
    std::string FontsFolder() const override { return fontsFolder_; }
    std::string DesktopFolder() const override;
    int ClockStamp() const override;
    void TakeFocus() override;
    bool PointerPosition(int& x, int& y) const override;
    int ShowPopupMenu(const PlatformMenu& menu, int x, int y) override;
    bool OpenTextEntry(const TextEntryRequest& request) override;
    bool HasTextEntry() const override { return entry_ != nullptr; }
    std::string TextEntryText() const override;
    void CloseTextEntry() override;
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, int type) override;
    bool NetworkAvailable() const override;
    bool OpenLink(const std::string& link) override;
    bool AddFontFile(const std::string& path) override;
    bool WatchUsbDevice(const std::string& vendorId, const std::string& productId) override;
    void StopDeviceWatch() override;

    // Runs the GUI loop until QuitLoop is called.
    void RunLoop();
    void QuitLoop();
    // Runs the GUI loop for ms milliseconds.
    void RunFor(int ms);

    // The widgets, for tests.
    GtkWidget* TopLevel() const { return window_; }
    GtkWidget* DrawingArea() const { return area_; }
    GtkWidget* TextEntryWidget() const { return entry_; }
    cairo_surface_t* Surface() const { return surface_; }

  private:
    friend struct GtkSignals;
    explicit GtkBackend(std::string fontsFolder) : fontsFolder_(std::move(fontsFolder)) {}
    // The client area's new pixel size; the surface stays over the buffer it shows.
    void TakeSize(int width, int height);
    // The surface over the shown buffer's memory, while there is a window and a buffer.
    void MakeSurface();
    // Lets go of the surface: from then on nothing reads the buffer's memory through it.
    void DropSurface();
    // A pixel area in the toolkit's units, covering it whole.
    void QueueDraw(const PixelRect& area);
    // The window is to close: the program's close handler, else the window just closes.
    void DeliverClose();
    // Lets go of the window and what belongs to it, destroying it unless it is already going.
    void ForgetWindow(bool destroy);

    std::string fontsFolder_;            // answer of FontsFolder, ending with '/'
    GtkWidget* window_ = nullptr;        // the top-level window, or none
    GtkWidget* overlay_ = nullptr;       // holds the drawing area and, over it, the text entry
    GtkWidget* area_ = nullptr;          // the drawing area that shows surface_
    GtkWidget* entry_ = nullptr;         // the open text entry, or none
    PixelView shown_;                    // the buffer the window shows, or none
    cairo_surface_t* surface_ = nullptr; // RGB24 over shown_'s own pixels while the window is open
    int width_ = 0;                      // client size in pixels
    int height_ = 0;
    int scale_ = 1;                 // device pixels per toolkit unit
    bool drawing_ = false;          // inside the draw handler: presented areas are drawn right away
    bool iconified_ = false;        // minimised: size changes are not reported
    PixelRect pending_;             // invalidated and not yet painted
    unsigned timerSource_ = 0;      // the running timer, 0 none
    GMainLoop* mainLoop_ = nullptr; // the loop of RunLoop while it runs
    std::array<unsigned, 2> signalSources_ = {}; // the SIGINT and SIGTERM watches while the window is open
    unsigned closeRetrySource_ = 0;              // a signalled close waiting for a menu or dialog, 0 none

    // Double clicks: a second press of the same button soon enough and near enough.
    int lastPressButton_ = 0;    // toolkit button number of the last press, 0 none
    uint32_t lastPressTime_ = 0; // its time stamp in ms
    int lastPressX_ = 0;         // its position in pixels
    int lastPressY_ = 0;

    GMainLoop* menuLoop_ = nullptr; // the loop that waits for the open popup menu
    bool menuClosed_ = false;       // the open popup menu has gone away
    unsigned menuIdle_ = 0;         // the idle call that ends the wait for it, 0 none
    int menuChoice_ = -1;           // id of the entry chosen in it, -1 none

    int entryMaxLength_ = 0;    // most characters the open text entry accepts
    bool entryFocused_ = false; // the open entry has had the focus it takes when it opens

    udev* udev_ = nullptr;            // the device manager connection while watching
    udev_monitor* monitor_ = nullptr; // its notice stream
    unsigned monitorSource_ = 0;      // the GUI loop's watch on it
    std::string watchedVendor_;       // the ids notices must carry
    std::string watchedProduct_;
};
