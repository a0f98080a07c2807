#pragma once
// A window backend without a display, for tests and benchmarks. The test drives it: it injects
// input, ticks the timer, pumps paint requests and reads or saves what the window shows.

#include "platform/WindowBackend.h"

#include <cstdint>
#include <string>
#include <vector>

class HeadlessBackend : public WindowBackend {
  public:
    // fontsFolder: where the face files are (ends with '/'; one is added when missing).
    explicit HeadlessBackend(std::string fontsFolder = {});

    bool OpenWindow(int width, int height, const std::string& title) override;
    void CloseWindow() override;
    bool HasWindow() const override { return open_; }
    void ResizeWindow(int width, int height) override;
    void Invalidate(const PixelRect& area) override;
    void UpdateNow() override;
    void Present(const PixelView& buffer, const PixelRect& area) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    float DpiScale() const override { return dpiScale; }
    std::string ProgramFolder() const override;
    std::string FontsFolder() const override { return fontsFolder_; }
    int ClockStamp() const override { return int(clockMs_ % 60000); }

    // Test side.
    // Runs one timer tick when the timer is running; false when it is not.
    bool Tick();
    // Moves the clock on by ms and runs a tick for every whole interval passed.
    void Advance(int ms);
    void SetClock(int ms) { clockMs_ = ms < 0 ? 0 : ms; }
    void InjectMouse(const MouseEvent& event);
    void InjectKey(const KeyEvent& event);
    void RequestClose();

    int TimerInterval() const { return timerMs_; }     // 0 while stopped
    PixelRect PendingArea() const { return pending_; } // not yet painted
    int PresentCount() const { return presents_; }     // Present calls so far
    const std::string& Title() const { return title_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The window's pixels as last presented (opaque black where nothing was shown).
    PixelView Screen() const;
    uint32_t ScreenPixel(int x, int y) const;
    // Saves what the window shows as a PNG file; false on failure.
    bool SaveScreen(const std::string& path) const;

    float dpiScale = 1.0f; // what DpiScale answers

  private:
    bool open_ = false; // a window exists
    std::string title_; // its title
    int width_ = 0;     // client size in pixels
    int height_ = 0;
    std::vector<uint32_t> screen_; // what the window shows, width_ × height_
    PixelRect pending_;            // invalidated and not yet painted
    int presents_ = 0;             // Present calls
    int timerMs_ = 0;              // timer interval, 0 stopped
    int sinceTickMs_ = 0;          // clock time since the last tick of Advance
    int64_t clockMs_ = 0;          // the clock, in ms from the start
    std::string fontsFolder_;      // answer of FontsFolder
};
