#include "platform/PlatformWindow.h"

PlatformWindow::PlatformWindow(std::unique_ptr<WindowBackend> backend) : backend_(std::move(backend)) {
    backend_->events = &events;
}

PlatformWindow::~PlatformWindow() {
    backend_->StopTimer();
    backend_->CloseWindow();
    backend_->events = nullptr;
}

bool PlatformWindow::Open(int width, int height, const std::string& title) {
    return backend_->OpenWindow(width, height, title);
}
void PlatformWindow::Close() {
    backend_->CloseWindow();
}
bool PlatformWindow::IsOpen() const {
    return backend_->HasWindow();
}
void PlatformWindow::Resize(int width, int height) {
    backend_->ResizeWindow(width, height);
}
void PlatformWindow::Invalidate(const PixelRect& area) {
    backend_->Invalidate(area);
}
void PlatformWindow::UpdateNow() {
    backend_->UpdateNow();
}
void PlatformWindow::Present(const PixelView& buffer, const PixelRect& area) {
    backend_->Present(buffer, area);
}
void PlatformWindow::StartTimer(int intervalMs) {
    backend_->StartTimer(intervalMs);
}
void PlatformWindow::StopTimer() {
    backend_->StopTimer();
}
float PlatformWindow::DpiScale() const {
    return backend_->DpiScale();
}
std::string PlatformWindow::ProgramFolder() const {
    return backend_->ProgramFolder();
}
std::string PlatformWindow::FontsFolder() const {
    return backend_->FontsFolder();
}
int PlatformWindow::ClockStamp() const {
    return backend_->ClockStamp();
}
