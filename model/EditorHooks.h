#pragma once

// The calls the model makes into the editor and the main object. The model never paints: it
// only tells the editor what changed. The default hooks answer "editor closed" and do nothing,
// so the model, the formats and the link run without a window; the editor installs its own.

class EditorHooks {
  public:
    virtual ~EditorHooks() = default;

    // True while the editor window is open.
    virtual bool IsOpen() const { return false; }

    // Status text of the main object. timeoutMs < 0 keeps the message until it is replaced.
    virtual void ShowStatus(const char* /*text*/, int /*timeoutMs*/) {}
    // Progress bar with a percentage; timeoutMs < 0 keeps it until it is replaced.
    virtual void ShowProgress(const char* /*text*/, int /*percent*/, int /*timeoutMs*/) {}

    // Refresh helpers of the main object; they act on the editor's current instance.
    virtual void RefreshParamControls(int /*index*/) {}
    virtual void RefreshProgramHeader(bool /*repaintStepPanel*/) {}
    virtual void RefreshLaneView() {}
    virtual void RefreshProgramName() {}
    virtual void RefreshChainName() {}
    virtual void RefreshMetaChainName() {}
    virtual void RefreshInstanceName() {}
    virtual void RefreshStepLanes() {}
    virtual void RefreshLaneTitle(int /*lane*/) {}
    virtual void RefreshPageLabels(int /*page*/) {}
    virtual void RefreshProgramSequencePanel() {}
    virtual void RefreshForInstance() {}
    virtual void RefreshInstanceButtons() {}

    // Refresh helpers of one instance; they act only when that instance is the current one.
    virtual void ShowStepPage(int /*instance*/, int /*page*/) {}
    virtual void SelectLane(int /*instance*/, int /*lane*/) {}
    virtual void RefreshProgramView(int /*instance*/) {}
    virtual void SetProgSeqPosition(int /*instance*/, int /*position*/) {}
    virtual void ShowPlayState(int /*instance*/, bool /*playing*/) {}
    virtual void ShowParamInfo(int /*instance*/, int /*index*/) {}
    // Step and page LEDs of the instance: the playing-page LED bar lights page (-1 none), the step
    // LED bar lights led (-1 none) or drops its selected LED.
    virtual void ShowPlayingPage(int /*instance*/, int /*page*/) {}
    virtual void LightStepLed(int /*instance*/, int /*led*/) {}
    virtual void DropStepSelection(int /*instance*/) {}
    // The lane editor of `lane` marks the selected step (-1 none).
    virtual void MarkSelectedStep(int /*instance*/, int /*lane*/, int /*step*/) {}
    // Repaint of one lane row of the current instance.
    virtual void RepaintLane(int /*lane*/) {}
    // Drum sequencer: the drum-lane panel, its value row page and the single drum-lane controls
    // follow the selected drum lane; a note box of the drum note row loses its highlight.
    virtual void ShowDrumLane(int /*lane*/) {}
    virtual void ClearDrumNoteHighlight(int /*lane*/, int /*note*/) {}
    // The automation list shows the automation tables anew, after they were read or emptied.
    virtual void RefreshAutomationList() {}

    // Main object operations that parameter changes trigger.
    virtual void SetCurrentInstance(int /*instance*/) {}
    // The editor's batch counter: painting waits while it is raised.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    virtual void ApplyOperationMode(int /*mode*/) {}
    virtual void ApplyGuiScaleIndex(int /*index*/) {}
    virtual void LoadSkin(int /*skin*/) {}
    virtual void LayoutControls() {}
    virtual void DirtyAllVisibleControls() {}
    virtual void LayoutConditionValueBoxes(int /*operatorIndex*/, int /*showConditionsPage*/) {}
    // The settings file written whole, after a GUI setting (951 to 957) changed.
    virtual void WriteSettingsFile() {}

    // The main object's host data and its short-MIDI output, which sends nothing.
    virtual double SampleRate() const { return 44100.0; }
    virtual bool IsTransportRunning() const { return false; }
    virtual bool SendShortMidi(int /*status*/, int /*data1*/, int /*data2*/) { return true; }
};

// The hooks in force; the default ones until InstallEditorHooks is given others.
EditorHooks& Editor();
// Installs hooks (not owned); nullptr restores the default "editor closed" hooks.
void InstallEditorHooks(EditorHooks* hooks);
