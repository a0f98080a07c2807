#pragma once
// The editor window: every control of the editor, made once at the first editor open, with the
// callbacks that bind them to the model and the hooks of the menus they open. It answers the
// main object's calls on the controls: blocks, panels, status panels, indicators, info texts,
// port lists and the lane the matrix editor shows; and the model's refresh calls.

#include "editor/EditorCallbacks.h"
#include "editor/EditorControls.h"
#include "editor/EditorMenuHooks.h"
#include "editor/EditorRefresh.h"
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
    void BlinkStepLed() override { refresh_.BlinkStepLed(); }
    void SetLaneTitleLit(int lane, bool lit) override { refresh_.SetLaneTitleLit(lane, lit); }
    void DropStepHighlight(int lane) override { refresh_.DropStepHighlight(lane); }
    void SetSelectedStep(int lane, int step) override { refresh_.SetSelectedStep(lane, step); }

    // ---- The model's refresh calls, answered by EditorRefresh.
    void RefreshParamControls(int index) override { refresh_.RefreshParamControls(index); }
    void RefreshProgramHeader(bool repaintStepPanel) override {
        refresh_.RefreshProgramHeader(repaintStepPanel);
    }
    void RefreshLaneView() override { refresh_.RefreshLaneView(); }
    void RefreshProgramName() override { refresh_.RefreshProgramName(); }
    void RefreshChainName() override { refresh_.RefreshChainName(); }
    void RefreshMetaChainName() override { refresh_.RefreshMetaChainName(); }
    void RefreshInstanceName() override { refresh_.RefreshInstanceName(); }
    void RefreshStepLanes() override { refresh_.RefreshStepLanes(); }
    void RefreshLaneTitle(int lane) override { refresh_.RefreshLaneTitle(lane); }
    void RefreshPageLabels(int page) override { refresh_.RefreshPageLabels(page); }
    void RefreshProgramSequencePanel() override { refresh_.RefreshProgramSequencePanel(); }
    void RefreshForInstance() override { refresh_.RefreshForInstance(); }
    void RefreshInstanceButtons() override { refresh_.RefreshInstanceButtons(); }
    void LayoutConditionValueBoxes(int operatorIndex, int showConditionsPage) override {
        refresh_.LayoutConditionValueBoxes(operatorIndex, showConditionsPage);
    }
    void ShowStepPage(int instance, int page) override { refresh_.ShowStepPage(instance, page); }
    void SelectLane(int instance, int lane) override { refresh_.SelectLane(instance, lane); }
    void RefreshProgramView(int instance) override { refresh_.RefreshProgramView(instance); }
    void SetProgSeqPosition(int instance, int position) override {
        refresh_.SetProgSeqPosition(instance, position);
    }
    void ShowPlayState(int instance, bool playing) override { refresh_.ShowPlayState(instance, playing); }
    void ShowParamInfo(int instance, int index) override { refresh_.ShowParamInfo(instance, index); }
    void ShowPlayingPage(int instance, int page) override { refresh_.ShowPlayingPage(instance, page); }
    void LightStepLed(int instance, int led) override { refresh_.LightStepLed(instance, led); }
    void DropStepSelection(int instance) override { refresh_.DropStepSelection(instance); }
    void MarkSelectedStep(int instance, int lane, int step) override {
        refresh_.MarkSelectedStep(instance, lane, step);
    }
    void RepaintLane(int lane) override { refresh_.RepaintLane(lane); }
    void ShowDrumLane(int lane) override { refresh_.ShowDrumLane(lane); }
    void ClearDrumNoteHighlight(int lane, int note) override { refresh_.ClearDrumNoteHighlight(lane, note); }
    void RefreshAutomationList() override { MarkAutomationListDirty(); }

    const EditorControls& Controls() const { return controls_; }
    const EditorCallbacks& Callbacks() const { return callbacks_; }
    const LayoutMetrics& Metrics() const { return metrics_; }

    EditorMenuHooks menus; // the menus the controls open; each empty until it is given

  private:
    EditorControls controls_;                            // every control other code reaches
    EditorCallbacks callbacks_{host_, controls_, menus}; // the bodies the controls' callbacks run
    std::vector<std::unique_ptr<IControl>> unattached_;  // the rows of boxes and the step lanes
    LayoutMetrics metrics_;                              // spacings and columns of the last layout pass
    EditorRefresh refresh_{host_, controls_, metrics_};  // brings the controls up to date with the model
    bool built_ = false;                                 // BuildControls ran
};
