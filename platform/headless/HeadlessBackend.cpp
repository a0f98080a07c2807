#include "platform/headless/HeadlessBackend.h"

#include "platform/Paths.h"
#include "platform/headless/PngFile.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend(std::string fontsFolder) : fontsFolder_(std::move(fontsFolder)) {
    if (!fontsFolder_.empty() && fontsFolder_.back() != '/') fontsFolder_ += '/';
}

bool HeadlessBackend::OpenWindow(int width, int height, const std::string& title) {
    if (open_ || width <= 0 || height <= 0) return false;
    open_ = true;
    title_ = title;
    ResizeWindow(width, height);
    return true;
}

void HeadlessBackend::CloseWindow() {
    open_ = false;
    pending_ = {};
}

void HeadlessBackend::ResizeWindow(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    screen_.assign(size_t(width_) * size_t(height_), 0xFF000000u);
    pending_ = {};
}

void HeadlessBackend::Invalidate(const PixelRect& area) {
    if (!open_) return;
    pending_ = pending_.United(area.ClippedTo(width_, height_));
}

void HeadlessBackend::UpdateNow() {
    if (!open_ || pending_.IsEmpty()) return;
    PixelRect area = pending_;
    pending_ = {};
    if (events && events->onPaint) events->onPaint(area);
}

void HeadlessBackend::Present(const PixelView& buffer, const PixelRect& area) {
    if (!open_ || buffer.pixels == nullptr) return;
    PixelRect clip = area.ClippedTo(std::min(width_, buffer.width), std::min(height_, buffer.height));
    ++presents_;
    for (int y = clip.y; y < clip.y + clip.height; ++y) {
        const uint32_t* from = buffer.pixels + size_t(y) * size_t(buffer.span) + clip.x;
        uint32_t* to = screen_.data() + size_t(y) * size_t(width_) + clip.x;
        // The window shows colour only, as a plain copy to the screen does.
        for (int i = 0; i < clip.width; ++i) to[i] = from[i] | 0xFF000000u;
    }
}

void HeadlessBackend::StartTimer(int intervalMs) {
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
    while (timerMs_ > 0 && sinceTickMs_ >= timerMs_) {
        sinceTickMs_ -= timerMs_;
        Tick();
    }
}

void HeadlessBackend::InjectMouse(const MouseEvent& event) {
    if (open_ && events && events->onMouse) events->onMouse(event);
}

void HeadlessBackend::InjectKey(const KeyEvent& event) {
    if (open_ && events && events->onKey) events->onKey(event);
}

void HeadlessBackend::RequestClose() {
    if (open_ && events && events->onClose) events->onClose();
}

PixelView HeadlessBackend::Screen() const {
    return {screen_.data(), width_, height_, width_};
}

uint32_t HeadlessBackend::ScreenPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return screen_[size_t(y) * size_t(width_) + size_t(x)];
}

bool HeadlessBackend::SaveScreen(const std::string& path) const {
    return WritePng(path, Screen());
}
