#include "app/EditorView.h"

#include "app/Korvel.h"
#include "framework/IGraphics.h"

bool EditorView::IsOpen() const {
    return plug_.IsGuiOpen();
}

void EditorView::ShowStatus(const char* text, int timeoutMs) {
    if (timeoutMs < 0)
        plug_.ShowStatusMessage(text);
    else
        plug_.ShowStatusMessageTimed(text);
}

void EditorView::ShowProgress(const char* text, int percent, int timeoutMs) {
    if (timeoutMs < 0)
        plug_.ShowStatusProgress(percent, text);
    else
        plug_.ShowStatusProgressTimed(percent, text);
}

void EditorView::ApplyOperationMode(int mode) {
    plug_.ApplyOperationMode(mode);
}

void EditorView::ApplyGuiScaleIndex(int index) {
    plug_.ApplyGuiScaleIndex(index);
}

void EditorView::BeginBatch() {
    if (IGraphics* graphics = plug_.GetGraphics()) graphics->BeginBatch();
}

void EditorView::EndBatch() {
    if (IGraphics* graphics = plug_.GetGraphics()) graphics->EndBatch();
}

void EditorView::LayoutControls() {
    plug_.LayoutControls();
}

void EditorView::DirtyAllVisibleControls() {
    plug_.DirtyAllVisibleControls();
}

double EditorView::SampleRate() const {
    return plug_.SampleRateHz();
}

bool EditorView::IsTransportRunning() const {
    return plug_.IsTransportRunning();
}

bool EditorView::SendShortMidi(int status, int data1, int data2) {
    return plug_.SendShortMidi(status, data1, data2);
}
