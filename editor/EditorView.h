#pragma once
// The editor as the main object and the model reach it. As the model's editor hooks it answers
// for the main object, which it reaches through EditorHost (editor open, status texts, operation
// mode, scale, layout, batches, host data); the rest are the editor's controls, which the editor window
// implements over the controls it builds. The defaults stand for an editor without controls: nothing to
// build, show or mark.

#include "controls/IKorvBlockSelector.h" // BlockMask: the block selector's choices
#include "controls/StatusPanels.h"       // OverlayState: what a status target shows over itself
#include "editor/EditorHost.h"
#include "model/EditorHooks.h"

#include <string>
#include <vector>

class IGraphics;

// The control a status is shown over.
enum class OverlayTarget { AutomationList, MatrixEditor };

// The activity LEDs.
enum class Indicator { Rx, Tx, Sync };

// The value labels of the info panel.
enum class InfoLabel { ExtPos, IntPos, Step, PreFilter, PostFilter, Chord, NoteOut };

// The two port choosers.
enum class PortBox { MidiIn, MidiOut };

// The most names a port chooser holds.
inline constexpr int kPortBoxNames = 32;

class EditorView : public EditorHooks {
  public:
    explicit EditorView(EditorHost& host) : host_(host) {}

    // ---- The main object's answers to the model.
    bool IsOpen() const final;
    // A time-out below 0 keeps the text until it is replaced; any other clears it after the
    // status form's own time (2000 ms for a message, 1000 ms for a progress bar).
    void ShowStatus(const char* text, int timeoutMs) final;
    void ShowProgress(const char* text, int percent, int timeoutMs) final;
    void ApplyOperationMode(int mode) final;
    void ApplyGuiScaleIndex(int index) final;
    void LoadSkin(int skin) final;
    void BeginBatch() final;
    void EndBatch() final;
    void LayoutControls() final;
    void DirtyAllVisibleControls() final;
    void WriteSettingsFile() final;
    double SampleRate() const final;
    bool IsTransportRunning() const final;
    bool SendShortMidi(int status, int data1, int data2) final;

    // ---- The editor's controls.
    // Builds every control into the graphics, once, at the first editor open.
    virtual void BuildControls(IGraphics& /*graphics*/) {}
    // The layout pass for the current scale and operation mode.
    virtual void LayoutPass() {}
    // Lays out the program blocks and the step lanes of an operation mode (1 to 4).
    virtual void LayoutLanes(int /*mode*/) {}
    // The block selector's choice (a BlockMask), and choosing a block.
    virtual int SelectedBlock() const { return kBlockArpMain; }
    virtual void SelectBlock(int /*block*/, bool /*redraw*/) {}
    // Marks the window background and every control over the panels 103, 107, 109 and 110.
    virtual void DirtyPanels() {}
    // The OverlayState of a status target; the target is marked dirty.
    virtual void SetOverlayState(OverlayTarget /*target*/, int /*state*/) {}
    // The RX, TX and SYNC LEDs; setting one marks it dirty.
    virtual void SetIndicator(Indicator /*led*/, bool /*lit*/) {}
    virtual bool IsIndicatorLit(Indicator /*led*/) const { return false; }
    // A value label of the info panel; it changes and is marked dirty only when the text differs.
    virtual void SetInfoText(InfoLabel /*label*/, const char* /*text*/) {}
    virtual void MarkAutomationListDirty() {}
    // One timer tick of the step LED bar: its picked LED blinks.
    virtual void BlinkStepLed() {}
    // The names of a port chooser and its selected entry (-1 none); the chooser is marked dirty.
    virtual void SetPortNames(PortBox /*box*/, const std::vector<std::string>& /*names*/, int /*selected*/) {}
    // The step lane the matrix editor edits, by its first step parameter.
    virtual void SetMatrixParam(int /*param*/) {}
    // The LED and the label of a lane bar's title light up or go dark; both are marked dirty.
    virtual void SetLaneTitleLit(int /*lane*/, bool /*lit*/) {}
    // The step row of a lane drops its selected-step highlight.
    virtual void DropStepHighlight(int /*lane*/) {}
    // The lane's bar marks the selected step.
    virtual void SetSelectedStep(int /*lane*/, int /*step*/) {}

  protected:
    EditorHost& host_; // the main object
};
