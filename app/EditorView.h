#pragma once
// The editor as the main object and the model reach it. As the model's editor hooks it answers
// for the main object (editor open, layout, batches, host data); the rest are
// the editor's controls, which the editor window implements over the controls it builds. The
// defaults stand for an editor without controls: nothing to build, show or mark.

#include "model/EditorHooks.h"

class IGraphics;
class Korvel;

class EditorView : public EditorHooks {
  public:
    explicit EditorView(Korvel& plug) : plug_(plug) {}

    // ---- The main object's answers to the model.
    bool IsOpen() const final;
    void BeginBatch() final;
    void EndBatch() final;
    void LayoutControls() final;
    void DirtyAllVisibleControls() final;
    double SampleRate() const final;
    bool IsTransportRunning() const final;
    bool SendShortMidi(int status, int data1, int data2) final;

    // ---- The editor's controls.
    // Builds every control into the graphics, once, at the first editor open.
    virtual void BuildControls(IGraphics& /*graphics*/) {}
    // The layout pass for the current scale and operation mode.
    virtual void LayoutPass() {}
    // Chooses a block of the block selector (2, 4 or 8).
    virtual void SelectBlock(int /*block*/, bool /*redraw*/) {}
    // Marks the window background and every control over the panels 103, 107, 109 and 110.
    virtual void DirtyPanels() {}
    // The step row of a lane drops its selected-step highlight.
    virtual void DropStepHighlight(int /*lane*/) {}
    // The lane's bar marks the selected step.
    virtual void SetSelectedStep(int /*lane*/, int /*step*/) {}

  protected:
    Korvel& plug_; // the main object
};
