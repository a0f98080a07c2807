/*
 * Hands editor requests on to the host object or, through Plug(), to the framework base, with
 * hardly any logic of its own. The status calls choose between a plain and a timed message, and
 * the batch calls do nothing while there are no graphics.
 */
#include "editor/EditorView.h"

#include "framework/IGraphics.h"
#include "framework/IPlugBase.h"

bool EditorView::IsOpen() const {
    return host_.Plug().IsGuiOpen();
}

void EditorView::ShowStatus(const char* text, int timeoutMs) {
    // The timeout only selects the call: -1 takes the plain one, 0 or 2000 the timed one, and the
    // length itself is not passed on.
    if (timeoutMs < 0)
        host_.Plug().ShowStatusMessage(text);
    else
        host_.Plug().ShowStatusMessageTimed(text);
}

void EditorView::ShowProgress(const char* text, int percent, int timeoutMs) {
    if (timeoutMs < 0)
        host_.Plug().ShowStatusProgress(percent, text);
    else
        host_.Plug().ShowStatusProgressTimed(percent, text);
}

void EditorView::ApplyOperationMode(int mode) {
    host_.Plug().ApplyOperationMode(mode);
}

void EditorView::ApplyGuiScaleIndex(int index) {
    host_.ApplyGuiScaleIndex(index);
}

void EditorView::LoadSkin(int skin) {
    host_.SelectSkin(skin);
}

void EditorView::BeginBatch() {
    // Asks for the graphics on each call, so callers can bracket their work without checking for
    // them.
    if (IGraphics* graphics = host_.Plug().GetGraphics()) graphics->BeginBatch();
}

void EditorView::EndBatch() {
    if (IGraphics* graphics = host_.Plug().GetGraphics()) graphics->EndBatch();
}

void EditorView::LayoutControls() {
    host_.Plug().LayoutControls();
}

void EditorView::DirtyAllVisibleControls() {
    host_.DirtyAllVisibleControls();
}

void EditorView::WriteSettingsFile() {
    host_.WriteSettingsFile();
}

double EditorView::SampleRate() const {
    return host_.Plug().SampleRateHz();
}

bool EditorView::IsTransportRunning() const {
    return host_.Plug().IsTransportRunning();
}

bool EditorView::SendShortMidi(int status, int data1, int data2) {
    return host_.Plug().SendShortMidi(status, data1, data2);
}
