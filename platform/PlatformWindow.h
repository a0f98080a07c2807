#pragma once
// The one window the framework draws into and is driven through, whatever the platform:
// the program talks to this class, a backend (desktop or headless) does the work.

#include "platform/WindowBackend.h"

#include <memory>
#include <string>

class PlatformWindow {
  public:
    explicit PlatformWindow(std::unique_ptr<WindowBackend> backend);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    bool Open(int width, int height, const std::string& title);
    void Close();
    bool IsOpen() const;
    void Resize(int width, int height);

    void Invalidate(const PixelRect& area);
    void UpdateNow();
    void ShowBuffer(const PixelView& buffer);
    int RowSpanFor(int width) const;
    void Present(const PixelRect& area);

    void StartTimer(int intervalMs);
    void StopTimer();

    float DpiScale() const;
    std::string ProgramFolder() const;
    std::string FontsFolder() const;
    std::string DesktopFolder() const;
    int ClockStamp() const;

    void TakeFocus();
    bool PointerPosition(int& x, int& y) const;
    int ShowPopupMenu(const PlatformMenu& menu, int x, int y);
    bool OpenTextEntry(const TextEntryRequest& request);
    bool HasTextEntry() const;
    std::string TextEntryText() const;
    void CloseTextEntry();
    bool ChooseFile(const FileDialogRequest& request, std::string& path);
    int ShowMessageBox(const std::string& text, const std::string& caption, int type);
    bool NetworkAvailable() const;
    bool OpenLink(const std::string& link);
    bool AddFontFile(const std::string& path);
    bool WatchUsbDevice(const std::string& vendorId, const std::string& productId);
    void StopDeviceWatch();

    // Handlers for what the backend reports; set them before opening.
    WindowEvents events;

    WindowBackend& Backend() { return *backend_; }

  private:
    std::unique_ptr<WindowBackend> backend_; // never null
};
