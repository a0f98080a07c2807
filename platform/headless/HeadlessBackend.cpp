/*
 * Keeps a simulated window as plain state and turns calls from the test into the callbacks a real
 * window would raise. Painting runs in two halves: Invalidate gathers an area that UpdateNow hands
 * to onPaint, while Present queues areas of the shown buffer that Draw later copies into screen_.
 * The buffer's memory must therefore stay valid until another buffer is shown. Menus, file dialogs
 * and message boxes record their request first, then take the oldest queued answer or act as
 * dismissed.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Paths.h"
#include "platform/headless/PngFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The id of the entry the path leads to, or -1 when it leads to nothing a user could choose.
int IdAlongPath(const PlatformMenu& menu, const std::vector<int>& path) {
    // Moves down one level per step without copying a submenu. For path {2, 0}, entry 2 must open
    // a submenu, and the id is that of the submenu's entry 0.
    const PlatformMenu* items = &menu;
    for (size_t step = 0; step < path.size(); ++step) {
        if (path[step] < 0 || size_t(path[step]) >= items->size()) return -1;
        const PlatformMenuItem& item = (*items)[size_t(path[step])];
        if (item.separator || !item.enabled) return -1;
        if (step + 1 == path.size()) return item.opensSubmenu ? -1 : item.id;
        if (!item.opensSubmenu) return -1;
        items = &item.submenu;
    }
    // Reached only with an empty path: the last step of a longer one returns inside the loop.
    return -1;
}

// Whether area a lies wholly inside area b.
bool Inside(const PixelRect& a, const PixelRect& b) {
    // Shared edges count as inside, so two equal areas hold each other and Present drops a
    // repeated area.
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

} // namespace

HeadlessBackend::HeadlessBackend(std::string fontsFolder) : fontsFolder_(std::move(fontsFolder)) {
    desktopFolder = HomeFolder();
    // An empty folder stays empty, as adding the slash would turn it into the file system root.
    if (!fontsFolder_.empty() && fontsFolder_.back() != '/') fontsFolder_ += '/';
}

bool HeadlessBackend::OpenWindow(int width, int height, const std::string& title) {
    if (open_ || width <= 0 || height <= 0) return false;
    open_ = true;
    title_ = title;
    // Gives the window its black screen. Neither onResize nor onPaint is called for it.
    ResizeWindow(width, height);
    return true;
}

void HeadlessBackend::CloseWindow() {
    Draw();
    open_ = false;
    entryOpen_ = false;
    pending_ = {};
}

void HeadlessBackend::ResizeWindow(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The old picture is dropped, and areas invalidated for the old size with it.
    screen_.assign(size_t(width_) * size_t(height_), 0xFF000000u);
    pending_ = {};
}

void HeadlessBackend::Invalidate(const PixelRect& area) {
    if (!open_) return;
    // One rectangle is kept, so two small areas in opposite corners make nearly the whole window
    // pending.
    pending_ = pending_.United(area.ClippedTo(width_, height_));
}

void HeadlessBackend::UpdateNow() {
    if (!open_ || pending_.IsEmpty()) return;
    PixelRect area = pending_;
    // Cleared before the handler runs, so an area it invalidates while painting is kept for the
    // next UpdateNow.
    pending_ = {};
    if (events && events->onPaint) events->onPaint(area);
}

void HeadlessBackend::ShowBuffer(const PixelView& buffer) {
    // What was presented from the buffer that goes is drawn while it is still there.
    Draw();
    shown_ = buffer;
}

void HeadlessBackend::Present(const PixelRect& area) {
    if (!open_ || shown_.pixels == nullptr) return;
    // Counted before clipping, so a present wholly outside the window counts too.
    ++presents_;
    const PixelRect clip = area.ClippedTo(std::min(width_, shown_.width), std::min(height_, shown_.height));
    if (clip.IsEmpty()) return;
    for (const PixelRect& earlier : presented_)
        if (Inside(clip, earlier)) return;
    // With this and the loop above, no queued area lies inside another.
    std::erase_if(presented_, [&](const PixelRect& earlier) { return Inside(earlier, clip); });
    presented_.push_back(clip);
    // The 17th area merges the list into one, which may also take in pixels between the presented
    // areas.
    if (presented_.size() > kMaxPresented) {
        PixelRect all;
        for (const PixelRect& earlier : presented_) all = all.United(earlier);
        presented_.assign(1, all);
    }
}

void HeadlessBackend::Draw() const {
    if (shown_.pixels == nullptr) presented_.clear();
    for (const PixelRect& area : presented_) {
        // Clipped again because the window may have shrunk since the area was queued.
        const PixelRect clip =
            area.ClippedTo(std::min(width_, shown_.width), std::min(height_, shown_.height));
        for (int y = clip.y; y < clip.y + clip.height; ++y) {
            // span counts pixels, not bytes, and may exceed the buffer's width; screen rows lie
            // exactly width_ apart.
            const uint32_t* from = shown_.pixels + size_t(y) * size_t(shown_.span) + clip.x;
            uint32_t* to = screen_.data() + size_t(y) * size_t(width_) + clip.x;
            // The window shows colour only, as a plain copy to the screen does.
            for (int i = 0; i < clip.width; ++i) to[i] = from[i] | 0xFF000000u;
        }
    }
    presented_.clear();
}

void HeadlessBackend::StartTimer(int intervalMs) {
    // At least 1, because 0 marks a stopped timer.
    timerMs_ = std::max(intervalMs, 1);
    sinceTickMs_ = 0;
}

void HeadlessBackend::StopTimer() {
    timerMs_ = 0;
}

std::string HeadlessBackend::ProgramFolder() const {
    return ExecutableFolder();
}

bool HeadlessBackend::Tick() {
    if (timerMs_ == 0) return false;
    if (events && events->onTimer) events->onTimer();
    return true;
}

void HeadlessBackend::Advance(int ms) {
    if (ms <= 0) return;
    clockMs_ += ms;
    if (timerMs_ == 0) return;
    sinceTickMs_ += ms;
    // With an interval of 40, Advance(100) ticks twice and carries 20 over to the next call. The
    // interval is tested each round because a tick's handler may stop the timer. The clock has
    // already moved by the full ms when the first handler runs.
    while (timerMs_ > 0 && sinceTickMs_ >= timerMs_) {
        sinceTickMs_ -= timerMs_;
        Tick();
    }
}

void HeadlessBackend::InjectMouse(const MouseEvent& event) {
    SetPointer(event.x, event.y);
    if (open_ && events && events->onMouse) events->onMouse(event);
}

void HeadlessBackend::SetPointer(int x, int y) {
    pointerX_ = x;
    pointerY_ = y;
}

bool HeadlessBackend::PointerPosition(int& x, int& y) const {
    // A negative x means no position is known; x and y are then left as they were.
    if (!open_ || pointerX_ < 0) return false;
    x = pointerX_;
    y = pointerY_;
    return true;
}

void HeadlessBackend::InjectKey(const KeyEvent& event) {
    if (open_ && events && events->onKey) events->onKey(event);
}

void HeadlessBackend::RequestClose() {
    if (!open_ || !events) return;
    // A copy, so the handler may close the window and drop its events.
    std::function<void()> handler = events->onClose;
    if (handler) handler();
}

void HeadlessBackend::UserResize(int width, int height) {
    if (!open_ || width <= 0 || height <= 0) return;
    ResizeWindow(width, height);
    // Called once the screen has its new size, so what the handler invalidates or presents is
    // clipped to that.
    if (events && events->onResize) events->onResize(width, height);
}

void HeadlessBackend::InjectDeviceNotice(const UsbDeviceNotice& notice) {
    if (watching_ && UsbNoticeMatches(notice, watchedVendor_, watchedProduct_) && events &&
        events->onDeviceChange)
        events->onDeviceChange(notice.arrived);
}

bool HeadlessBackend::WatchUsbDevice(const std::string& vendorId, const std::string& productId) {
    watching_ = true;
    watchedVendor_ = vendorId;
    watchedProduct_ = productId;
    return true;
}

// ---- scripted dialogs

int HeadlessBackend::ShowPopupMenu(const PlatformMenu& menu, int x, int y) {
    shownMenus_.push_back({menu, x, y});
    if (menuAnswers_.empty()) return -1;
    // Moved out before the pop destroys it. The answer is used up even when its path leads to
    // nothing.
    const std::vector<int> path = std::move(menuAnswers_.front());
    menuAnswers_.pop_front();
    return IdAlongPath(menu, path);
}

bool HeadlessBackend::OpenTextEntry(const TextEntryRequest& request) {
    if (!open_ || entryOpen_) return false;
    // Set before typing, together with the request: TypeIntoEntry ignores a closed entry and cuts
    // to the request's maxLength.
    entryOpen_ = true;
    entryRequest_ = request;
    entryText_.clear();
    TypeIntoEntry(request.text);
    if (entryAnswers_.empty()) return true;
    EntryAnswer answer = std::move(entryAnswers_.front());
    entryAnswers_.pop_front();
    TypeIntoEntry(answer.text);
    // The handler runs before OpenTextEntry returns. The entry stays open unless CloseTextEntry or
    // CloseWindow is called.
    SendEntryEvent(answer.commit ? TextEntryEvent::Commit : TextEntryEvent::Cancel);
    return true;
}

void HeadlessBackend::TypeIntoEntry(const std::string& text) {
    if (!entryOpen_) return;
    // Replaces the whole text instead of adding to it. With maxLength 3, "12345" leaves "123"; a
    // negative limit leaves nothing.
    entryText_ = text.substr(0, size_t(std::max(entryRequest_.maxLength, 0)));
}

void HeadlessBackend::SendEntryEvent(TextEntryEvent event) {
    if (entryOpen_ && events && events->onTextEntry) events->onTextEntry(event);
}

bool HeadlessBackend::ChooseFile(const FileDialogRequest& request, std::string& path) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) return false;
    path = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return !path.empty();
}

int HeadlessBackend::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
    messages_.push_back({text, caption, type});
    if (messageAnswers_.empty()) return MessageBoxCloseAnswer(type);
    const int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

bool HeadlessBackend::OpenLink(const std::string& link) {
    openedLinks_.push_back(link);
    return linksOpen && IsOpenableLink(link);
}

bool HeadlessBackend::AddFontFile(const std::string& path) {
    addedFonts_.push_back(path);
    std::error_code error;
    // The error_code form answers false for a missing path where the other form could throw.
    return std::filesystem::is_regular_file(path, error);
}

// ---- what the window shows

PixelView HeadlessBackend::Screen() const {
    Draw();
    // The view points into screen_, so a resize may leave it dangling and later draws change its
    // pixels.
    return {screen_.data(), width_, height_, width_};
}

uint32_t HeadlessBackend::ScreenPixel(int x, int y) const {
    // 0 cannot be mistaken for a window pixel, since those have alpha 0xFF.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    Draw();
    return screen_[size_t(y) * size_t(width_) + size_t(x)];
}

bool HeadlessBackend::SaveScreen(const std::string& path) const {
    return WritePng(path, Screen());
}
