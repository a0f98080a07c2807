#pragma once
// A window backend without a display, for tests and benchmarks. The test drives it: it injects
// input, ticks the timer, pumps paint requests and reads or saves what the window shows.
// Popup menus, file dialogs, message boxes and text entries are answered from a script of
// answers the test queues, and everything shown is recorded.
//
// Its screen is drawn as a desktop window draws: a present only notes the area, and the area's
// pixels are read from the shown buffer when the window next draws, which here is when the test
// reads the screen (or the buffer is about to go, or the window closes). So the screen shows
// what the program drew and presented, and a present costs what it costs on the desktop.

#include "platform/UsbDeviceNotice.h"
#include "platform/WindowBackend.h"

#include <cstdint>
#include <deque>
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
    void ShowBuffer(const PixelView& buffer) override;
    int RowSpanFor(int width) const override { return width; }
    void Present(const PixelRect& area) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    float DpiScale() const override { return dpiScale; }
    std::string ProgramFolder() const override;
    std::string FontsFolder() const override { return fontsFolder_; }
    std::string DesktopFolder() const override { return desktopFolder; }
    int ClockStamp() const override { return int(clockMs_ % 60000); }
    void TakeFocus() override { ++focusRequests_; }
    bool PointerPosition(int& x, int& y) const override;
    int ShowPopupMenu(const PlatformMenu& menu, int x, int y) override;
    bool OpenTextEntry(const TextEntryRequest& request) override;
    bool HasTextEntry() const override { return entryOpen_; }
    std::string TextEntryText() const override { return entryText_; }
    void CloseTextEntry() override { entryOpen_ = false; }
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, int type) override;
    bool NetworkAvailable() const override { return networkAvailable; }
    bool OpenLink(const std::string& link) override;
    bool AddFontFile(const std::string& path) override;
    bool WatchUsbDevice(const std::string& vendorId, const std::string& productId) override;
    void StopDeviceWatch() override { watching_ = false; }

    // Test side: the timer, the clock and input.
    // Runs one timer tick when the timer is running; false when it is not.
    bool Tick();
    // Moves the clock on by ms and runs a tick for every whole interval passed.
    void Advance(int ms);
    void SetClock(int ms) { clockMs_ = ms < 0 ? 0 : ms; }
    // Mouse events also move the pointer to their position.
    void InjectMouse(const MouseEvent& event);
    void InjectKey(const KeyEvent& event);
    void SetPointer(int x, int y);
    void RequestClose();
    // The user dragged the window to a new client size.
    void UserResize(int width, int height);
    // A USB notice from the system: reported while watching, when its ids match.
    void InjectDeviceNotice(const UsbDeviceNotice& notice);

    // Test side: scripted answers, taken in the order queued. With none left a menu is
    // dismissed, a file dialog cancelled, a message box closed (MessageBoxCloseAnswer) and a
    // text entry stays open for the test to drive.
    // Entry indexes from the top menu down to the chosen entry; {} dismisses the menu. A path
    // to a separator, a disabled entry or a submenu entry chooses nothing.
    void QueueMenuChoice(std::vector<int> path) { menuAnswers_.push_back(std::move(path)); }
    // The chosen file; "" cancels the dialog.
    void QueueFileChoice(std::string path) { fileAnswers_.push_back(std::move(path)); }
    void QueueMessageAnswer(int answer) { messageAnswers_.push_back(answer); }
    // Typed into the next text entry as it opens (cut to its maximum length), then Enter
    // (commit) or Escape.
    void QueueTextEntry(std::string text, bool commit) { entryAnswers_.push_back({std::move(text), commit}); }

    // Test side: driving an open text entry.
    void TypeIntoEntry(const std::string& text);
    void SendEntryEvent(TextEntryEvent event);
    const TextEntryRequest& EntryRequest() const { return entryRequest_; } // the last one opened

    // Test side: what was shown.
    struct ShownMenu {
        PlatformMenu menu;
        int x = 0;
        int y = 0;
    };
    struct ShownMessage {
        std::string text;
        std::string caption;
        int type = 0;
    };
    const std::vector<ShownMenu>& ShownMenus() const { return shownMenus_; }
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    const std::vector<std::string>& OpenedLinks() const { return openedLinks_; }
    const std::vector<std::string>& AddedFonts() const { return addedFonts_; }
    int FocusRequests() const { return focusRequests_; }
    bool Watching() const { return watching_; }

    int TimerInterval() const { return timerMs_; }     // 0 while stopped
    PixelRect PendingArea() const { return pending_; } // not yet painted
    int PresentCount() const { return presents_; }     // presents of a shown buffer so far
    PixelView ShownBuffer() const { return shown_; }   // the buffer the window shows, or none
    const std::string& Title() const { return title_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The window's pixels as presented (opaque black where nothing was shown).
    PixelView Screen() const;
    uint32_t ScreenPixel(int x, int y) const;
    // Saves what the window shows as a PNG file; false on failure.
    bool SaveScreen(const std::string& path) const;

    float dpiScale = 1.0f;        // what DpiScale answers
    bool networkAvailable = true; // what NetworkAvailable answers
    bool linksOpen = true;        // whether OpenLink succeeds
    std::string desktopFolder;    // what DesktopFolder answers

  private:
    static constexpr size_t kMaxPresented = 16;

    // Reads the presented areas from the shown buffer into the screen.
    void Draw() const;

    struct EntryAnswer {
        std::string text; // typed into the entry
        bool commit;      // then Enter (true) or Escape
    };

    bool open_ = false; // a window exists
    std::string title_; // its title
    int width_ = 0;     // client size in pixels
    int height_ = 0;
    mutable std::vector<uint32_t> screen_; // what the window shows, width_ × height_
    PixelView shown_;                      // the buffer the window shows, or none
    // Areas presented and not yet drawn; an area inside another is dropped, and past
    // kMaxPresented areas they become the one area holding them all.
    mutable std::vector<PixelRect> presented_;
    PixelRect pending_;       // invalidated and not yet painted
    int presents_ = 0;        // presents of a shown buffer
    int timerMs_ = 0;         // timer interval, 0 stopped
    int sinceTickMs_ = 0;     // clock time since the last tick of Advance
    int64_t clockMs_ = 0;     // the clock, in ms from the start
    std::string fontsFolder_; // answer of FontsFolder
    int pointerX_ = -1;       // the pointer, -1 before the first mouse event
    int pointerY_ = -1;
    int focusRequests_ = 0; // TakeFocus calls

    bool entryOpen_ = false;        // a text entry is open
    TextEntryRequest entryRequest_; // the last entry opened
    std::string entryText_;         // what the entry holds
    bool watching_ = false;         // USB notices are reported
    std::string watchedVendor_;     // the ids they must carry
    std::string watchedProduct_;

    std::deque<std::vector<int>> menuAnswers_;
    std::deque<std::string> fileAnswers_;
    std::deque<int> messageAnswers_;
    std::deque<EntryAnswer> entryAnswers_;
    std::vector<ShownMenu> shownMenus_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<ShownMessage> messages_;
    std::vector<std::string> openedLinks_;
    std::vector<std::string> addedFonts_;
};
