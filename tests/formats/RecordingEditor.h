#pragma once

// Editor hooks that report an open editor and count the refreshes the chunk readers ask for.

#include "model/EditorHooks.h"

struct RecordingEditor : EditorHooks {
    int programHeader = 0;  // RefreshProgramHeader calls
    int programView = 0;    // RefreshProgramView calls
    int operationModes = 0; // ApplyOperationMode calls
    int lastMode = 0;       // mode of the last ApplyOperationMode

    bool IsOpen() const override { return true; }
    void RefreshProgramHeader(bool) override { ++programHeader; }
    void RefreshProgramView(int) override { ++programView; }
    void ApplyOperationMode(int mode) override {
        ++operationModes;
        lastMode = mode;
    }

    RecordingEditor() { InstallEditorHooks(this); }
    ~RecordingEditor() override { InstallEditorHooks(nullptr); }
};
