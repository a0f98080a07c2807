#pragma once
// The editor window: every control of the editor, made once at the first editor open, with the
// callbacks that bind them to the model and the hooks of the menus they open. It answers the
// main object's calls on the controls: blocks, panels, status panels, indicators, info texts,
// port lists and the lane the matrix editor shows.

#include "editor/EditorCallbacks.h"
#include "editor/EditorControls.h"
#include "editor/EditorMenuHooks.h"
#include "editor/EditorView.h"
#include "editor/LayoutMetrics.h"

#include <memory>
#include <vector>

class EditorWindow : public EditorView {
  public:
    explicit EditorWindow(EditorHost& host) : EditorView(host) {}
    ~EditorWindow() override;

    // Builds the editor (BuildEditorControls); a second call builds nothing.
    void BuildControls(IGraphics& graphics) override;
    // The layout pass for the current scale, window size and operation mode (LayoutControls).
    void LayoutPass() override;
    // The program blocks and the step lanes of an operation mode, with the metrics of the last pass.
    void LayoutLanes(int mode) override;
    int SelectedBlock() const override;
    void SelectBlock(int block, bool redraw) override;
    void DirtyPanels() override;
    void SetOverlayState(OverlayTarget target, int state) override;
    void SetIndicator(Indicator led, bool lit) override;
    bool IsIndicatorLit(Indicator led) const override;
    void SetInfoText(InfoLabel label, const char* text) override;
    void MarkAutomationListDirty() override;
    void SetPortNames(PortBox box, const std::vector<std::string>& names, int selected) override;
    void SetMatrixParam(int param) override;

    const EditorControls& Controls() const { return controls_; }
    const EditorCallbacks& Callbacks() const { return callbacks_; }
    const LayoutMetrics& Metrics() const { return metrics_; }

    EditorMenuHooks menus; // the menus the controls open; each empty until it is given

  private:
    EditorControls controls_;                            // every control other code reaches
    EditorCallbacks callbacks_{host_, controls_, menus}; // the bodies the controls' callbacks run
    std::vector<std::unique_ptr<IControl>> unattached_;  // the rows of boxes and the step lanes
    LayoutMetrics metrics_;                              // spacings and columns of the last layout pass
    bool built_ = false;                                 // BuildControls ran
};
