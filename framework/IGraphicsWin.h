#pragma once
// The window half of the editor's graphics. It opens the editor's window on a platform backend
// and drives the editor from it on the GUI thread: the timer tick that runs the main object's
// tick and then repaints the dirty controls, the routing of mouse and key input to controls
// with mouse capture, the text entry laid over a control, and the USB notices that tell the
// main object when the unit comes or goes. It also shows popup menus, file dialogs, message
// boxes and links, and answers folder, DPI and font questions.

#include "framework/IGraphics.h"
#include "platform/PlatformDialogs.h"

#include <functional>
#include <string>

inline constexpr const char* kEditorWindowTitle = "Korvel HX Control Interface";

// Text-entry states: what the next timer tick does with an open entry.
enum TextEntryState : int {
    kEntryOpen = 0,      // open, no request
    kEntryRefocused = 1, // the entry (again) has the focus: the window handles only a cancelling press
    kEntryRepainted = 2, // the window was repainted around the entry on this tick
    kEntryCancel = 3,    // close without a text
    kEntryCommit = 4,    // close and hand the text to the control
};

class IGraphicsWin : public IGraphics {
  public:
    IGraphicsWin(IPlugBase* plug, int width, int height, PlatformWindow* window);
    ~IGraphicsWin() override;

    // Opens the window at the pixel size (an open one is closed first), starts the timer at
    // 1000 / frames per second, takes the focus and watches for the unit's USB ids.
    bool OpenGraphicsWindow();
    // Closes the text entry, stops the timer and the USB watch and closes the window.
    void CloseGraphicsWindow();

    void RequestRepaint(const IRECT* rect) override;
    float GetWindowDpiScale() override;
    void ResizeGraphicsWindow(int width, int height) override;
    void ResizeWindowOnly(int width, int height) override;
    const char* DrawingApiName() override;
    bool AddFontFile(const std::string& path) override;
    bool IsFontInstalled(const std::string& face) override;
    int ListFilesMatching(const char* pattern, char (*names)[64], int capacity) override;
    void CancelTextEntry() override;
    int ShowMessageBox(const char* text, const char* caption, int type) override;
    PopupMenu* ShowPopupMenu(PopupMenu* menu, const IRECT* rect) override;
    void OpenTextEntry(IControl* control, const ITextStyle* style, const IRECT* rect,
                       const char* text) override;
    void GetDesktopPath(std::string& path) override;
    void GetAppDataPath(std::string& path, bool common) override;
    void PromptForFilePath(std::string& path, int mode, std::string& folder, const char* extensions) override;
    bool OpenWebLink(const char* link, const char* caption, const char* question,
                     const char* errorText) override;

    int TextEntryStateNow() const { return textEntryState_; }
    IControl* TextEntryControl() const { return textEntryControl_; }

    // What the window calls on the main object; each may be left empty.
    std::function<void()> onGuiTimer;                 // the timer tick, before the repaint
    std::function<void(bool)> onUnitConnectionChange; // the unit was plugged in (true) or out
    std::function<void(int)> onBeginGesture;          // a control bound to this parameter was pressed
    std::function<void(int)> onEndGesture;            // ... and released
    std::function<void()> onCloseRequest;             // the user closed the window; empty: it closes
    std::function<void(int, int)> onWindowResize;     // the user gave the client area a new size

    std::string usbVendorId;  // the unit's USB ids, four hexadecimal digits each; empty: no watch
    std::string usbProductId; //

  private:
    void InstallEvents();
    void OnTimerTick();
    void OnPaint(const PixelRect& area);
    void OnMouse(const MouseEvent& event);
    void OnKey(const KeyEvent& event);
    void OnTextEntryEvent(TextEntryEvent event);
    void OnCloseRequest();
    // Closes the open text entry and forgets its control; the state becomes 0.
    void CloseTextEntry();
    std::string FontsFolder();
    bool WindowIsOpen() const;

    int textEntryState_ = kEntryOpen;      // TextEntryState of the open entry
    IControl* textEntryControl_ = nullptr; // the control the entry was opened for; none: no entry
    bool hasCapture_ = false;              // a press took the mouse and no release came yet
    bool leaveArmed_ = false;              // a move without buttons asked to hear of the pointer leaving
};
