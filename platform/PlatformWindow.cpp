/*
 * Puts one window interface in front of a WindowBackend that it owns, passing each call straight
 * on and returning the backend's answer unchanged. Calls go down through backend_, while events
 * come back through the pointer to `events` that the constructor gives the backend. No window
 * state is kept here; even IsOpen asks the backend.
 */
#include "platform/PlatformWindow.h"

// The backend must not be null, as it is used at once. It keeps the address of this object's
// `events`, so that address must stay valid until the destructor clears it.
PlatformWindow::PlatformWindow(std::unique_ptr<WindowBackend> backend) : backend_(std::move(backend)) {
    backend_->events = &events;
}

// The event sources are stopped first, then the text entry is closed before the window it lies
// over. The events pointer is cleared last, so it is still set if one of these calls reports
// something, and it is gone before the members are destroyed.
PlatformWindow::~PlatformWindow() {
    backend_->StopTimer();
    backend_->StopDeviceWatch();
    backend_->CloseTextEntry();
    backend_->CloseWindow();
    backend_->events = nullptr;
}

bool PlatformWindow::Open(int width, int height, const std::string& title) {
    return backend_->OpenWindow(width, height, title);
}
void PlatformWindow::Close() {
    // Makes no call to stop the timer or the device watch; those have their own methods, and the
    // destructor calls both.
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
void PlatformWindow::ShowBuffer(const PixelView& buffer) {
    // The view carries only a raw pointer, so it does not own the pixels.
    backend_->ShowBuffer(buffer);
}
int PlatformWindow::RowSpanFor(int width) const {
    return backend_->RowSpanFor(width);
}
void PlatformWindow::Present(const PixelRect& area) {
    backend_->Present(area);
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
std::string PlatformWindow::DesktopFolder() const {
    return backend_->DesktopFolder();
}
int PlatformWindow::ClockStamp() const {
    return backend_->ClockStamp();
}
void PlatformWindow::TakeFocus() {
    backend_->TakeFocus();
}
bool PlatformWindow::PointerPosition(int& x, int& y) const {
    return backend_->PointerPosition(x, y);
}
int PlatformWindow::ShowPopupMenu(const PlatformMenu& menu, int x, int y) {
    return backend_->ShowPopupMenu(menu, x, y);
}
bool PlatformWindow::OpenTextEntry(const TextEntryRequest& request) {
    return backend_->OpenTextEntry(request);
}
bool PlatformWindow::HasTextEntry() const {
    return backend_->HasTextEntry();
}
std::string PlatformWindow::TextEntryText() const {
    return backend_->TextEntryText();
}
void PlatformWindow::CloseTextEntry() {
    backend_->CloseTextEntry();
}
bool PlatformWindow::ChooseFile(const FileDialogRequest& request, std::string& path) {
    return backend_->ChooseFile(request, path);
}
int PlatformWindow::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
    return backend_->ShowMessageBox(text, caption, type);
}
bool PlatformWindow::NetworkAvailable() const {
    return backend_->NetworkAvailable();
}
bool PlatformWindow::OpenLink(const std::string& link) {
    return backend_->OpenLink(link);
}
bool PlatformWindow::AddFontFile(const std::string& path) {
    return backend_->AddFontFile(path);
}
bool PlatformWindow::WatchUsbDevice(const std::string& vendorId, const std::string& productId) {
    return backend_->WatchUsbDevice(vendorId, productId);
}
void PlatformWindow::StopDeviceWatch() {
    backend_->StopDeviceWatch();
}
