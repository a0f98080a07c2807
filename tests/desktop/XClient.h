#pragma once
// A small X client for looking at and driving the program's window: finding it, its size, its
// pixels, the stacking order and focus, the close request a window manager would send, and the
// user's input as the X server's test extension makes it (pointer, buttons, wheel, keys), so it
// reaches the program as a real device's would.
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
    // Gives the window the input focus, as a window manager would on a click.
    void Focus(WindowId window);
    // How many override-redirect windows that show something (menus, tooltips) are mapped.
    int MappedPopups();

    // Input. Positions are in the window's own pixels. Each call waits until the server has
    // taken the events.
    void MovePointer(WindowId window, int x, int y);
    // Button 1 left, 3 right; true press, false release.
    void Button(int button, bool press);
    // One notch of the wheel: up (towards the user's screen top) or down.
    void Wheel(bool up);
    // Presses and releases the key of an X key name ("Down", "Return", "Escape", "a"), with
    // Control held when asked.
    void TapKey(const std::string& keyName, bool control = false);
    // Types the text, Shift held for characters that need it; printable ASCII only.
    void TypeText(const std::string& text);

  private:
    std::vector<WindowId> TopLevels();
    // Presses and releases the key of a key symbol, with the modifier keys given held.
    void TapKeySym(unsigned long keySym, bool shift, bool control);

    void* display_ = nullptr; // the connection (Display*), nullptr none
};
