#pragma once
// What every platform backend offers the window: a surface that shows the framework's
// back buffer, a periodic timer on the GUI thread, input, font files and a clock.
// PlatformWindow is the public face; each platform supplies one class derived from this.

#include "platform/PlatformTypes.h"

#include <functional>
#include <string>

// The calls a backend makes into the program; every one may be left empty.
struct WindowEvents {
    std::function<void()> onTimer;                  // one timer tick
    std::function<void(const PixelRect&)> onPaint;  // the area to repaint and present
    std::function<void(const MouseEvent&)> onMouse; // mouse input
    std::function<void(const KeyEvent&)> onKey;     // key presses and releases
    std::function<void()> onClose;                  // the user asked to close the window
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
    // Shows the area of the buffer at the same place of the window (clipped to both).
    virtual void Present(const PixelView& buffer, const PixelRect& area) = 0;

    // A periodic timer; a new start replaces the old one.
    virtual void StartTimer(int intervalMs) = 0;
    virtual void StopTimer() = 0;

    virtual float DpiScale() const = 0;
    // Folders end with '/'.
    virtual std::string ProgramFolder() const = 0;
    virtual std::string FontsFolder() const = 0;
    // Milliseconds 0..59,999 that wrap at a minute; see platform/Clock.h.
    virtual int ClockStamp() const = 0;

    // Set by PlatformWindow before the first call.
    WindowEvents* events = nullptr;
};
