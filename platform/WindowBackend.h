#pragma once
// What every platform backend offers the window: a surface that shows the framework's back
// buffer's own pixels, a periodic timer on the GUI thread, input, font files and a clock, and
// the dialogs, menus, text entry, shell and device notices the program asks of its platform.
// PlatformWindow is the public face; each platform supplies one class derived from this.

#include "platform/PlatformDialogs.h"
#include "platform/PlatformTypes.h"

#include <functional>
#include <string>

// The calls a backend makes into the program; every one may be left empty.
struct WindowEvents {
    std::function<void()> onTimer;                    // one timer tick
    std::function<void(const PixelRect&)> onPaint;    // the area to repaint and present
    std::function<void(const MouseEvent&)> onMouse;   // mouse input
    std::function<void(const KeyEvent&)> onKey;       // key presses and releases
    std::function<void()> onClose;                    // the user asked to close the window (or it is gone)
    std::function<void(int, int)> onResize;           // the user gave the client area a new size
    std::function<void(TextEntryEvent)> onTextEntry;  // what happened in the open text entry
    std::function<void(bool arrived)> onDeviceChange; // the watched USB device came or went
};

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;

    // The window: one at a time, with a client area of the given pixel size.
    virtual bool OpenWindow(int width, int height, const std::string& title) = 0;
    virtual void CloseWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ResizeWindow(int width, int height) = 0;

    // Asks for a paint request of the area; UpdateNow delivers pending requests at once.
    virtual void Invalidate(const PixelRect& area) = 0;
    virtual void UpdateNow() = 0;
    // The buffer the window shows, at its top-left corner, from now on: the window reads its
    // pixels whenever it draws, so the buffer must stay alive and in place until another one (or
    // none, {}) is shown; the window stays attached to it while it closes and opens again. Where
    // the buffer does not reach, the window is black.
    virtual void ShowBuffer(const PixelView& buffer) = 0;
    // The row span (pixels from one row to the next) that a buffer of this width needs for the
    // window to show its own pixels.
    virtual int RowSpanFor(int width) const = 0;
    // The area of the shown buffer holds new pixels: the window shows them when it next draws
    // (inside a paint request, as that request ends). Clipped to the buffer and the window.
    virtual void Present(const PixelRect& area) = 0;

    // A periodic timer; a new start replaces the old one. It keeps running inside popup
    // menus and dialogs and while the window is minimised.
    virtual void StartTimer(int intervalMs) = 0;
    virtual void StopTimer() = 0;

    virtual float DpiScale() const = 0;
    // Folders end with '/'.
    virtual std::string ProgramFolder() const = 0;
    virtual std::string FontsFolder() const = 0;
    virtual std::string DesktopFolder() const = 0;
    // Milliseconds 0..59,999 that wrap at a minute; see platform/Clock.h.
    virtual int ClockStamp() const = 0;

    // The window takes the keyboard focus.
    virtual void TakeFocus() = 0;
    // The pointer's position in the window; false when it cannot be told.
    virtual bool PointerPosition(int& x, int& y) const = 0;

    // Shows the menu with its top-left corner at (x, y) of the window and waits until it
    // closes; the id of the chosen entry, or -1 when none was chosen.
    virtual int ShowPopupMenu(const PlatformMenu& menu, int x, int y) = 0;

    // One text entry at a time over the window; its events arrive through onTextEntry.
    virtual bool OpenTextEntry(const TextEntryRequest& request) = 0;
    virtual bool HasTextEntry() const = 0;
    // The entry's text (program text, at most its maximum length).
    virtual std::string TextEntryText() const = 0;
    virtual void CloseTextEntry() = 0;

    // Waits for the user to choose a file; false when the dialog was cancelled.
    virtual bool ChooseFile(const FileDialogRequest& request, std::string& path) = 0;
    // Waits for the user to answer; type and answer as in PlatformDialogs.h.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, int type) = 0;

    // Whether the system reports a network connection; sends nothing.
    virtual bool NetworkAvailable() const = 0;
    // Opens a web address or a local path (see IsOpenableLink) with the user's default
    // application; false when that failed.
    virtual bool OpenLink(const std::string& link) = 0;

    // Makes a font file usable by the toolkit's own widgets, for this process only.
    virtual bool AddFontFile(const std::string& path) = 0;

    // Reports arrivals and removals of the USB device with these ids (four hexadecimal
    // digits each) through onDeviceChange until stopped; false when the system offers no
    // notices.
    virtual bool WatchUsbDevice(const std::string& vendorId, const std::string& productId) = 0;
    virtual void StopDeviceWatch() = 0;

    // Set by PlatformWindow before the first call.
    WindowEvents* events = nullptr;
};
