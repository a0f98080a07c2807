#pragma once
// A small X client for looking at and driving the program's window: finding it, its size, its
// pixels, the stacking order and focus, and the close request a window manager would send.
// Windows are X window ids; 0 is none. The X headers stay inside XClient.cpp, since their
// macros collide with the program's own names.

#include <cstdint>
#include <string>
#include <vector>

class XClient {
  public:
    using WindowId = unsigned long;

    // Connects to $DISPLAY; Connected() is false when there is none.
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    bool Connected() const { return display_ != nullptr; }

    // The mapped top-level window of process pid with this title, or 0.
    WindowId FindWindow(const std::string& title, long pid);
    bool Size(WindowId window, int& width, int& height);
    // The window's pixels as 0xRRGGBB, row by row; empty when they cannot be read.
    std::vector<uint32_t> Pixels(WindowId window, int width, int height);
    // Position in the stacking order of the top-level windows, higher nearer the top; -1 none.
    int StackPosition(WindowId window);
    // The window holding the input focus is the window or one inside it.
    bool HasFocus(WindowId window);

    // A plain window over the whole screen, mapped on top and given the focus.
    WindowId CoverScreen();
    void Destroy(WindowId window);
    // What a window manager sends when the user closes the window (WM_DELETE_WINDOW).
    void RequestClose(WindowId window);

  private:
    std::vector<WindowId> TopLevels();

    void* display_ = nullptr; // the connection (Display*), nullptr none
};
