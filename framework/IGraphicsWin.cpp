/*
 * Connects the graphics to a platform window: handlers installed on the window turn its timer,
 * paint, mouse, key and text entry events into calls on the controls. Opening installs the
 * handlers before the window opens and starts the timer, and each tick decides whether marked
 * controls need a paint. Mouse routing keeps the control captured by a press, so that drags and
 * the release reach it wherever the pointer goes. Text entry runs as a small state machine: events
 * and mouse presses only set textEntryState_, and the next tick commits, cancels or waits.
 * Dialogs, menus, links and folders are passed on to the window, with fallback answers when there
 * is none.
 */
#include "framework/IGraphicsWin.h"

#include "framework/FontCache.h"
#include "framework/MenuCommand.h"
#include "platform/FileListing.h"
#include "platform/Paths.h"
#include "platform/PlatformWindow.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

// Sections:
//   construction, window and events
//   the timer tick and painting
//   mouse and key routing
//   text entry
//   popup menus, message boxes, links
//   file dialogs
//   sizes, folders, fonts, files

namespace {

// The area of the window a drawing rectangle covers (right and bottom are its last pixel).
PixelRect AreaOf(const IRECT& r) {
    // Computed in 64 bits because right - left + 1 can overflow an int at extreme coordinates.
    // Left 10 and right 19 give a width of 10; right 9 gives 0, an empty area, and a right further
    // left is also clamped to 0.
    const int64_t w = int64_t{r.right} - r.left + 1, h = int64_t{r.bottom} - r.top + 1;
    return {r.left, r.top, int(std::clamp<int64_t>(w, 0, INT32_MAX)),
            int(std::clamp<int64_t>(h, 0, INT32_MAX))};
}

// Returns false, leaving code untouched, for keys the controls do not take. Digits and letters are
// offsets from their first code, so index 3 of a digit gives kKeyDigit0 + 3; this needs the codes
// to be consecutive, and the range checks keep an offset from running into other codes.
bool KeyCodeFor(const KeyEvent& event, KeyCode& code) {
    switch (event.key) {
    case PlatformKey::Space: code = kKeySpace; return true;
    case PlatformKey::Up: code = kKeyUp; return true;
    case PlatformKey::Down: code = kKeyDown; return true;
    case PlatformKey::Left: code = kKeyLeft; return true;
    case PlatformKey::Right: code = kKeyRight; return true;
    case PlatformKey::Digit:
        if (event.index < 0 || event.index > 9) return false;
        code = KeyCode(kKeyDigit0 + event.index);
        return true;
    case PlatformKey::Letter:
        if (event.index < 0 || event.index > 25) return false;
        code = KeyCode(kKeyLetterA + event.index);
        return true;
    default: return false;
    }
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The folder part of a path up to and including its last '/', or empty.
std::string FolderPart(const std::string& path) {
    // "/a/b.ini" gives "/a/", and "b.ini" gives an empty string. The slash is kept, so that folder
    // part plus NamePart is always the whole path again.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A path ending with '/' has an empty name part.
std::string NamePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file dialog's filter from a list of extensions separated by blanks: "*.ext" for each,
// joined with ';' for the description; the first extension is the default.
struct FileFilter {
    // The patterns joined with ';', for example "*.wav;*.aif"; empty when no extensions were
    // given.
    std::string description;
    std::vector<std::string> patterns;
    // Without the dot; empty means that no extension is added to a saved name.
    std::string defaultExtension;
};

// For "wav  aif" the first round takes "wav" and stops at the blank, the second skips both blanks
// and takes "aif" to the end of the list. A null or blank list gives an empty filter.
FileFilter FilterFor(const char* extensions) {
    FileFilter filter;
    const std::string list = extensions ? extensions : "";
    size_t at = 0;
    while (at < list.size()) {
        const size_t start = list.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        // find returns npos for the last extension, which min turns into the end of the list.
        const size_t end = std::min(list.find(' ', start), list.size());
        const std::string extension = list.substr(start, end - start);
        if (filter.defaultExtension.empty()) filter.defaultExtension = extension;
        filter.patterns.push_back("*." + extension);
        if (!filter.description.empty()) filter.description += ';';
        filter.description += filter.patterns.back();
        at = end;
    }
    return filter;
}

} // namespace

// ---- construction, window and events

IGraphicsWin::IGraphicsWin(IPlugBase* plugIn, int width, int height, PlatformWindow* window)
    : IGraphics(plugIn, width, height, window) {}

// The handlers capture this, and the window is not owned and may live on, so they must be cleared
// here or a later event would call into a destroyed object.
IGraphicsWin::~IGraphicsWin() {
    CloseGraphicsWindow();
    if (window_ != nullptr) window_->events = {};
}

bool IGraphicsWin::WindowIsOpen() const {
    return window_ != nullptr && window_->IsOpen();
}

// The outer callbacks onWindowResize and onUnitConnectionChange are tested when the event comes,
// not here, so they may be set or cleared while the window is open.
void IGraphicsWin::InstallEvents() {
    WindowEvents& events = window_->events;
    events.onTimer = [this] { OnTimerTick(); };
    events.onPaint = [this](const PixelRect& area) { OnPaint(area); };
    events.onMouse = [this](const MouseEvent& event) { OnMouse(event); };
    events.onKey = [this](const KeyEvent& event) { OnKey(event); };
    events.onClose = [this] { OnCloseRequest(); };
    events.onResize = [this](int w, int h) {
        if (onWindowResize) onWindowResize(w, h);
    };
    events.onTextEntry = [this](TextEntryEvent event) { OnTextEntryEvent(event); };
    events.onDeviceChange = [this](bool arrived) {
        if (onUnitConnectionChange) onUnitConnectionChange(arrived);
    };
}

bool IGraphicsWin::OpenGraphicsWindow() {
    if (window_ == nullptr) return false;
    // Opening again closes the old window first, which also ends its timer, device watch and text
    // entry.
    if (window_->IsOpen()) CloseGraphicsWindow();
    InstallEvents();
    if (!window_->Open(Width(), Height(), kEditorWindowTitle)) return false;
    // Whole milliseconds: 60 frames per second give 16. The test keeps a rate of 0 from dividing
    // by zero; no timer then runs, and with it no ticks.
    if (framesPerSecond > 0) window_->StartTimer(1000 / framesPerSecond);
    window_->TakeFocus();
    if (!usbVendorId.empty() && !usbProductId.empty()) window_->WatchUsbDevice(usbVendorId, usbProductId);
    return true;
}

// Does nothing when the window is already closed, so it may be called repeatedly. The entry, timer
// and device watch are ended while the window is still open, and the mouse flags are reset so that
// a reopened window starts without a capture.
void IGraphicsWin::CloseGraphicsWindow() {
    if (!WindowIsOpen()) return;
    CloseTextEntry();
    window_->StopTimer();
    window_->StopDeviceWatch();
    window_->Close();
    hasCapture_ = false;
    leaveArmed_ = false;
}

// With a handler set, closing is left wholly to it; the window is not closed here as well.
void IGraphicsWin::OnCloseRequest() {
    if (onCloseRequest)
        onCloseRequest();
    else
        CloseGraphicsWindow();
}

// ---- the timer tick and painting

void IGraphicsWin::OnTimerTick() {
    // While an entry exists its state decides what the tick does. A focused entry
    // (kEntryRefocused) ends the tick at once, so neither onGuiTimer nor painting runs while the
    // user types.
    if (textEntryControl_ != nullptr) {
        if (textEntryState_ == kEntryRefocused) return;
        if (textEntryState_ == kEntryCancel) {
            // CloseTextEntry clears the member, so the pointer is kept for the call after it. The
            // entry is already closed by then, so the control may open a new one from
            // TextEntryCancelled.
            IControl* control = textEntryControl_;
            CloseTextEntry();
            control->TextEntryCancelled();
            return;
        }
        if (textEntryState_ == kEntryCommit) {
            IControl* control = textEntryControl_;
            // The text must be read before the entry is closed. It is cut to the control's limit:
            // "abcdef" with a limit of 4 becomes "abcd", and a negative limit counts as 0.
            std::string text = window_->TextEntryText();
            if (text.size() > size_t(std::max(control->textEntryLength, 0)))
                text.resize(size_t(std::max(control->textEntryLength, 0)));
            // The entry still counts as open during this call, so an OpenTextEntry made from
            // TextEntered is turned away.
            control->TextEntered(text.c_str());
            CloseTextEntry();
            return;
        }
        // Reached after a tick that painted with the entry open (kEntryRepainted). This tick only
        // restores kEntryOpen, so with an unfocused entry painting and onGuiTimer take at most
        // every second tick.
        if (textEntryState_ != kEntryOpen) {
            textEntryState_ = kEntryOpen;
            return;
        }
    }
    // Runs before the marked area is gathered, so whatever it marks is painted in this same tick.
    // It may also close the window, which is why WindowIsOpen is tested after it.
    if (onGuiTimer) onGuiTimer();
    // Hidden controls are left out of what needs drawing: the paint pass would not draw them,
    // and they would otherwise ask for a repaint on every tick.
    IRECT dirty{};
    if (!MarkedArea(dirty) || !WindowIsOpen()) return;
    RequestRepaint(&dirty);
    // The entry is a widget of its own above the window's pixels, so nothing is painted over it.
    if (textEntryControl_ != nullptr) textEntryState_ = kEntryRepainted;
    window_->UpdateNow();
}

// Only marks the area of the window as invalid; the painting comes later through OnPaint. A null
// rectangle or a closed window is ignored.
void IGraphicsWin::RequestRepaint(const IRECT* rect) {
    if (rect == nullptr || !WindowIsOpen()) return;
    window_->Invalidate(AreaOf(*rect));
}

// Turns the window's position and size back into a rectangle with inclusive edges, the reverse of
// AreaOf: x 10 with width 5 ends at 14.
void IGraphicsWin::OnPaint(const PixelRect& area) {
    if (textEntryControl_ != nullptr && textEntryState_ == kEntryRefocused) return;
    if (area.IsEmpty()) return;
    PaintDirtyControls({area.x, area.y, area.x + area.width - 1, area.y + area.height - 1});
}

// ---- mouse and key routing

void IGraphicsWin::OnMouse(const MouseEvent& event) {
    IMouseMods mods{event.leftHeld, event.rightHeld, event.shift, event.control, event.alt};
    const int x = event.x, y = event.y;
    const bool entryOpen = textEntryControl_ != nullptr;
    // While the entry has the focus the mouse does not reach the controls. A left or right press
    // asks for a cancel, which the next tick carries out; other mouse events are dropped.
    if (entryOpen && textEntryState_ == kEntryRefocused) {
        if (event.action == MouseAction::Press &&
            (event.button == MouseButton::Left || event.button == MouseButton::Right))
            textEntryState_ = kEntryCancel;
        return;
    }
    switch (event.action) {
    case MouseAction::Press: {
        // A press beside an unfocused entry commits it and is used up by that; the control under
        // the pointer does not see it.
        if (entryOpen) {
            textEntryState_ = kEntryCommit;
            return;
        }
        window_->TakeFocus();
        hasCapture_ = true;
        // The old capture must go before FindControlAt, which would otherwise return the captured
        // control instead of the one under the pointer.
        lastMouseX = lastMouseY = -1;
        capturedControl = -1;
        const int index = FindControlAt(x, y);
        IControl* control = GetControl(index);
        if (control == nullptr) return;
        // Capture and last position are set before MouseDown, because the control may open a popup
        // menu from there, and ShowPopupMenu must be able to clear them.
        capturedControl = index;
        lastMouseX = pressX = x;
        lastMouseY = pressY = y;
        pressedParam = control->binding.paramIdx;
        // The gesture begins before MouseDown so that a change made by the press already falls
        // inside it. A negative index means the control has no parameter.
        if (pressedParam >= 0 && onBeginGesture) onBeginGesture(pressedParam);
        control->MouseDown(x, y, &mods);
        return;
    }
    case MouseAction::Release: {
        hasCapture_ = false;
        // Looked up before the capture is cleared, so the pressed control gets its MouseUp even
        // when the pointer has left it. If a popup menu dropped the capture, the control under the
        // pointer gets it.
        IControl* control = GetControl(FindControlAt(x, y));
        lastMouseX = lastMouseY = -1;
        capturedControl = -1;
        if (control == nullptr) return;
        control->MouseUp(x, y, &mods);
        if (control->binding.paramIdx >= 0 && onEndGesture) onEndGesture(control->binding.paramIdx);
        return;
    }
    case MouseAction::DoubleClick: {
        // Only the left button's double click is taken; the others are dropped, as the
        // system's default handling of them does nothing.
        if (event.button != MouseButton::Left) return;
        lastMouseX = lastMouseY = -1;
        capturedControl = -1;
        const int index = FindControlAt(x, y);
        IControl* control = GetControl(index);
        if (control == nullptr) return;
        // Such a control treats the second click as another press, so it captures the mouse and
        // can be dragged from here; others get MouseDoubleClick and no capture.
        if (control->doubleClickAsPress) {
            capturedControl = index;
            lastMouseX = x;
            lastMouseY = y;
            hasCapture_ = true;
            control->MouseDown(x, y, &mods);
        } else {
            control->MouseDoubleClick(x, y, &mods);
        }
        return;
    }
    case MouseAction::Move: {
        if (event.leftHeld || event.rightHeld) {
            IControl* control = GetControl(capturedControl);
            // A drag needs a press that is still held by a control. After a popup menu the capture
            // is gone, so moves with the button down are dropped until the next press.
            if (!hasCapture_ || entryOpen || control == nullptr) return;
            if (x == lastMouseX && y == lastMouseY) return;
            // The distance since the last event, not since the press: from (100, 50) to (103, 48)
            // gives 3 and -2. A move to the same point was dropped above.
            const int dX = x - lastMouseX, dY = y - lastMouseY;
            lastMouseX = x;
            lastMouseY = y;
            control->MouseDrag(x, y, dX, dY, &mods);
            return;
        }
        if (mouseOverTracking) {
            const int index = FindControlAt(x, y);
            if (IControl* control = GetControl(index)) {
                lastMouseX = x;
                lastMouseY = y;
                // Called for each move over the control, not just the first. When the control
                // changes, the new one is entered before the previous one is left.
                control->MouseEnter(x, y, &mods);
                if (mouseOverControl != index)
                    if (IControl* previous = GetControl(mouseOverControl)) previous->MouseLeave();
                mouseOverControl = index;
            }
        }
        // Arms the Leave case, so that one departure is reported once, and only after a move
        // without buttons.
        leaveArmed_ = true;
        return;
    }
    case MouseAction::Leave: {
        if (!leaveArmed_) return;
        leaveArmed_ = false;
        // Every shown control whose masks match is told, not just the last one under the pointer,
        // so this works without mouseOverTracking too.
        for (int i = 0; i < NControls(); ++i) {
            IControl& c = *GetControl(i);
            if (c.visible && MasksMatch(c)) c.MouseLeave();
        }
        mouseOverControl = -1;
        return;
    }
    case MouseAction::Wheel: {
        if (entryOpen) {
            textEntryState_ = kEntryCancel;
            return;
        }
        // A distance of 240 gives 2 and -120 gives -1; the sign keeps the direction.
        if (IControl* control = GetControl(FindControlAt(x, y)))
            control->MouseWheel(x, y, &mods, event.wheelDistance / 120);
        return;
    }
    }
}

// Keys go to the control under the pointer, as there is no focused control. Key releases, unmapped
// keys and keys pressed while a text entry has the focus are dropped.
void IGraphicsWin::OnKey(const KeyEvent& event) {
    KeyCode code{};
    if (!event.pressed || !KeyCodeFor(event, code)) return;
    if (textEntryControl_ != nullptr && textEntryState_ == kEntryRefocused) return;
    int x = 0, y = 0;
    if (!window_->PointerPosition(x, y)) return;
    // The background (control 0) never takes keys.
    const int index = FindControlAt(x, y);
    if (index > 0) GetControl(index)->KeyDown(x, y, code);
}

// ---- text entry

void IGraphicsWin::OpenTextEntry(IControl* control, const ITextStyle* style, const IRECT* rect,
                                 const char* text) {
    // One entry at a time: a second request is ignored until the tick has closed the first. A
    // missing style or rectangle is taken from the control.
    if (control == nullptr || textEntryControl_ != nullptr || !WindowIsOpen()) return;
    const ITextStyle& s = style ? *style : control->textStyle;
    const IRECT& r = rect ? *rect : control->drawRect;
    TextEntryRequest request;
    // Inclusive edges would give right - left + 1; the entry is made one pixel wider and higher
    // than that. Left 10 and right 59 give 51. At least 1 is kept for inverted rectangles.
    request.area = {r.left, r.top, std::max(r.right - r.left + 2, 1), std::max(r.bottom - r.top + 2, 1)};
    request.text = text ? text : "";
    request.face = s.face;
    request.size = s.size;
    request.bold = s.style == 1;
    request.italic = s.style == 2;
    // Values other than 0 and 2 become 1.
    request.align = s.align == 0 ? 0 : s.align == 2 ? 2 : 1;
    request.background = s.entryBackground.Pixel();
    request.foreground = s.entryText.Pixel();
    request.maxLength = std::max(control->textEntryLength, 0);
    // Set before the window opens the entry, because OnTextEntryEvent ignores events without a
    // control, and a focus event arriving during the opening must not be overwritten afterwards. A
    // failed opening takes the control back out.
    textEntryControl_ = control;
    textEntryState_ = kEntryOpen;
    if (!window_->OpenTextEntry(request)) textEntryControl_ = nullptr;
}

// Only asks for the cancel; the next tick closes the entry and tells the control.
void IGraphicsWin::CancelTextEntry() {
    if (textEntryControl_ != nullptr) textEntryState_ = kEntryCancel;
}

// Just records the state, so the entry is not closed from inside its own event. The last event
// before a tick wins: a FocusIn after a FocusOut keeps the entry open.
void IGraphicsWin::OnTextEntryEvent(TextEntryEvent event) {
    if (textEntryControl_ == nullptr) return;
    switch (event) {
    case TextEntryEvent::FocusIn: textEntryState_ = kEntryRefocused; break;
    case TextEntryEvent::FocusOut:
    case TextEntryEvent::Commit: textEntryState_ = kEntryCommit; break;
    case TextEntryEvent::Cancel: textEntryState_ = kEntryCancel; break;
    }
}

// Harmless without an entry. The control is not told here; the tick does that itself around this
// call.
void IGraphicsWin::CloseTextEntry() {
    if (textEntryControl_ != nullptr && window_ != nullptr) window_->CloseTextEntry();
    textEntryControl_ = nullptr;
    textEntryState_ = kEntryOpen;
}

// ---- popup menus, message boxes, links

PopupMenu* IGraphicsWin::ShowPopupMenu(PopupMenu* menu, const IRECT* rect) {
    if (menu == nullptr || rect == nullptr || !WindowIsOpen()) return nullptr;
    // The menu takes the mouse.
    capturedControl = -1;
    // Cleared before the menu opens, so that no drag goes on with a stale position once it closes.
    lastMouseX = -1;
    hasCapture_ = false;
    // The menu opens at the lower left corner of the rectangle. The id chosen is looked up in the
    // same tree the handle was built from, so the result points into the caller's menu.
    const int id = window_->ShowPopupMenu(BuildMenuHandle(*menu), rect->left, rect->bottom);
    const IRECT whole{0, 0, Width() - 1, Height() - 1};
    RequestRepaint(&whole);
    return FindMenuCommand(*menu, id);
}

int IGraphicsWin::ShowMessageBox(const char* text, const char* caption, int type) {
    // Needs a window object but not an open window, unlike the popup menu.
    if (window_ == nullptr) return 0;
    return window_->ShowMessageBox(text ? text : "", caption ? caption : "", type);
}

bool IGraphicsWin::OpenWebLink(const char* link, const char* caption, const char* question,
                               const char* errorText) {
    if (window_ == nullptr || link == nullptr) return false;
    // Without a question the link is opened unasked. A refusal returns false without the error
    // text.
    if (question != nullptr && ShowMessageBox(question, caption, kMessageBoxYesNo) != kAnswerYes)
        return false;
    // Tested in this order, so the link is handed to the window only once the network is there and
    // IsOpenableLink accepts it. Any failure leads to the error text.
    if (window_->NetworkAvailable() && IsOpenableLink(link) && window_->OpenLink(link)) return true;
    if (errorText != nullptr) ShowMessageBox(errorText, caption, kMessageBoxOk);
    return false;
}

// ---- file dialogs

void IGraphicsWin::PromptForFilePath(std::string& path, int mode, std::string& folder,
                                     const char* extensions) {
    if (!WindowIsOpen()) {
        path.clear();
        return;
    }
    // The desktop is written to the caller's folder and stays there even when the dialog is
    // cancelled.
    if (folder.empty()) GetDesktopPath(folder);
    const FileFilter filter = FilterFor(extensions);
    FileDialogRequest request;
    request.save = mode == 1;
    request.filterName = filter.description;
    request.patterns = filter.patterns;
    request.name = NamePart(path);
    // The start folder may be given as a file in it (the last file chosen).
    if (IsFolder(FolderPart(path)))
        request.folder = FolderPart(path);
    else if (IsFolder(folder))
        request.folder = folder;
    else if (IsFolder(FolderPart(folder)))
        request.folder = FolderPart(folder);
    // Repeats until there is a usable answer; cancelling clears the path and leaves.
    for (;;) {
        std::string chosen;
        if (!window_->ChooseFile(request, chosen) || chosen.empty()) {
            path.clear();
            return;
        }
        if (request.save) {
            // A name typed without an extension gets the default one; the toolkit asked about
            // replacing the name as typed, so a file of the completed name is asked about here.
            const std::string name = NamePart(chosen);
            // The search starts at the second character, so a leading dot does not count as an
            // extension: with "ini" as the default, "bass" becomes "bass.ini" and ".bass" becomes
            // ".bass.ini", while "bass.txt" stays.
            if (!filter.defaultExtension.empty() && name.find('.', 1) == std::string::npos) {
                chosen += "." + filter.defaultExtension;
                if (IsRegularFile(chosen) &&
                    ShowMessageBox(
                        (NamePart(chosen) + " already exists.\nDo you want to replace it?").c_str(),
                        "Confirm Save As", kMessageBoxYesNo | kMessageBoxIconWarning) != kAnswerYes) {
                    // After a refusal the dialog comes back with the completed name, ready to be
                    // changed.
                    request.folder = FolderPart(chosen);
                    request.name = NamePart(chosen);
                    continue;
                }
            }
        } else if (!IsRegularFile(chosen)) {
            ShowMessageBox((chosen + "\nFile not found.\nCheck the file name and try again.").c_str(), "Open",
                           kMessageBoxOk | kMessageBoxIconWarning);
            continue;
        }
        path = chosen;
        // Remembers the folder for the caller's next dialog.
        if (!FolderPart(chosen).empty()) folder = FolderPart(chosen);
        return;
    }
}

// ---- sizes, folders, fonts, files

float IGraphicsWin::GetWindowDpiScale() {
    return window_ ? window_->DpiScale() : 1.0f;
}

void IGraphicsWin::ResizeGraphicsWindow(int width, int height) {
    // Stops a loop: the size is set before the window is resized, so a resize event that comes
    // back with the same size ends here or in ResizeWindowOnly.
    if (width == Width() && height == Height()) return;
    SetSize(width, height);
    // Width() and Height() are read back because SetSize is virtual and may settle on another
    // size.
    if (WindowIsOpen()) window_->Resize(Width(), Height());
    const IRECT whole{0, 0, Width() - 1, Height() - 1};
    RequestRepaint(&whole);
}

// Takes on a new size without calling the window's Resize, for when the window already has it.
void IGraphicsWin::ResizeWindowOnly(int width, int height) {
    if (width == Width() && height == Height()) return;
    SetSize(width, height);
    const IRECT whole{0, 0, Width() - 1, Height() - 1};
    RequestRepaint(&whole);
}

const char* IGraphicsWin::DrawingApiName() {
    return "Windows GDI";
}

std::string IGraphicsWin::FontsFolder() {
    std::string folder = window_ ? window_->FontsFolder() : std::string();
    // Type 1 is the program's own "fonts/" folder, used without a window or when it names no
    // folder.
    if (folder.empty()) AppendResourceFolder(1, folder);
    return folder;
}

bool IGraphicsWin::AddFontFile(const std::string& path) {
    return window_ != nullptr && window_->AddFontFile(path);
}

bool IGraphicsWin::IsFontInstalled(const std::string& face) {
    // A face counts as installed when the lookup finds something other than the fallback file.
    return FontFileForFace(face, FontsFolder()) != kFallbackFontFile;
}

int IGraphicsWin::ListFilesMatching(const char* pattern, char (*names)[64], int capacity) {
    if (pattern == nullptr || names == nullptr || capacity <= 0) return 0;
    // The leading :: picks the free function; without it the member would be found. The limits
    // passed are the number of slots and 63 characters, which with the closing zero fill a slot of
    // 64.
    const std::vector<std::string> found = ::ListFilesMatching(pattern, size_t(capacity), 63);
    // The copy has no check of its own and relies on both limits being kept.
    for (size_t i = 0; i < found.size(); ++i) std::memcpy(names[i], found[i].c_str(), found[i].size() + 1);
    return int(found.size());
}

void IGraphicsWin::GetDesktopPath(std::string& path) {
    // Without a window the home folder stands in for the desktop.
    path = window_ ? window_->DesktopFolder() : HomeFolder();
}

void IGraphicsWin::GetAppDataPath(std::string& path, bool common) {
    // The common folder is the system-wide configuration folder; otherwise the user's own is
    // given. Either replaces what was in path.
    path = common ? std::string("/etc/xdg/") : UserConfigFolder();
}
