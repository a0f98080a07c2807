#pragma once
// Brings the editor's controls up to date after a model change: sets texts, highlights,
// visibility and places, and marks controls for the next paint pass. Nothing here paints.
//
// Every call returns at once while the editor is closed. The calls that name an instance act
// only while that instance is the current one. Indices that come from files or from the unit
// (a lane, a page, a chain or variation in effect, a meta-chain, an instance) are checked
// against their tables before they address a control or a record.

struct EditorControls;
struct InstanceModel;
struct LayoutMetrics;
class EditorHost;
class IGraphics;

class EditorRefresh {
  public:
    EditorRefresh(EditorHost& host, EditorControls& controls, const LayoutMetrics& metrics)
        : host_(host), c_(controls), metrics_(metrics) {}

    // ---- The editor's instance (the current one).
    // Marks the controls bound to the index; the chain and variation boxes show a pending switch;
    // a step parameter repaints the matrix editor.
    void RefreshParamControls(int index);
    // Program number and name, the lanes' step count, the block panel (and the step panel).
    void RefreshProgramHeader(bool repaintStepPanel);
    // The mode and state boxes, and the lane the matrix editor shows.
    void RefreshLaneView();
    void RefreshProgramName();
    void RefreshChainName();
    void RefreshMetaChainName();
    void RefreshInstanceName();
    // The matrix editor and the lanes' step count.
    void RefreshStepLanes();
    // The title of lane 4 (by its lane mode) or lane 0, in operation modes 1 and 2 only.
    void RefreshLaneTitle(int lane);
    // Page label k is highlighted while page k is shown and playing.
    void RefreshPageLabels(int page);
    // Title, chain name, conditions and their button, arrows, variation dots and send boxes of
    // the chain panel, and which of its two pages is shown.
    void RefreshProgramSequencePanel();
    // Everything that shows the current instance, after it changed.
    void RefreshForInstance();
    // The solo mark of the instance buttons.
    void RefreshInstanceButtons();
    // Places the three value boxes of a condition for its operator (681 or 686); with
    // showConditionsPage the chain panel turns to the conditions page.
    void LayoutConditionValueBoxes(int operatorIndex, int showConditionsPage);

    // ---- One instance; nothing unless it is the current one.
    void ShowStepPage(int instance, int page);
    void SelectLane(int instance, int lane);
    void RefreshProgramView(int instance);
    void SetProgSeqPosition(int instance, int position);
    void ShowPlayState(int instance, bool playing);
    // The info line: "%03d: name = value / value scaled to 0..127".
    void ShowParamInfo(int instance, int index);
    // The info line again for the parameter it shows, with the current instance's value.
    void RefreshParamInfo();
    void ShowPlayingPage(int instance, int page);
    void LightStepLed(int instance, int led);
    void DropStepSelection(int instance);
    void MarkSelectedStep(int instance, int lane, int step);

    // ---- Single controls.
    void RepaintLane(int lane);
    // The drum-lane block follows the selected drum lane.
    void ShowDrumLane(int lane);
    void ClearDrumNoteHighlight(int lane, int note);
    // The title of the lane the matrix editor shows lights up.
    void SetLaneTitleLit(int lane, bool lit);
    void DropStepHighlight(int lane);
    void SetSelectedStep(int lane, int step);
    // One timer tick of the picked step LED's blinking.
    void BlinkStepLed();

  private:
    // The graphics while the editor is open with its controls built, else none.
    IGraphics* OpenGraphics() const;
    // True while the editor is open and the instance is the current one.
    bool IsShown(int instance) const;
    InstanceModel& Current() const;
    void ShowPendingSwitch(int index);
    void PlaceConditionLabels(bool single);

    EditorHost& host_;             // the main object
    EditorControls& c_;            // the controls
    const LayoutMetrics& metrics_; // places of the last layout pass
    int seqBox_ = -1;              // the program-sequence box highlighted, -1 none
    int infoIndex_ = 0;            // the parameter the info line shows, 0 none
};
