#pragma once
// The large grid under the step lanes that shows one lane of the current program: 16 step
// columns of the shown page, row labels on the left and value rows from low (bottom) to high.
// It draws bricks (value lanes), one brick per set bit (bit-set lanes), bars from a zero line
// (velocity and gate lines) or, in the drum sequencer mode, velocity bars above eight choice
// rows. A press sets the step of its column at its height, a drag fills the columns passed, the
// wheel steps a value and the right button opens the step-lane menu. It also carries the
// status panel while the automation view is not shown.

#include "controls/MatrixRoles.h"
#include "controls/StatusPanels.h"
#include "framework/IControl.h"
#include "model/ParamNames.h"

#include <functional>
#include <string>
#include <vector>

class IKorvMatrixEditor : public IControl {
  public:
    // The first step parameter of each lane: 192 + 64 × lane.
    static constexpr int kFirstLaneBase = LaneParam(kLaneScaleStep, 0);
    static constexpr int kLastLaneBase = LaneParam(kLaneVelocity, 0);

    // Page mask 256, every operation mode; no lane is shown until a base is set.
    IKorvMatrixEditor(IPlugBase* plug, IGraphics* graphics, int unused, MatrixRoles roles);

    // The lane shown, by its first step parameter; any other value shows nothing.
    void MatrixEditor_SetBaseParam(int param);
    int MatrixEditor_BaseParam() const { return binding.paramIdx; }
    // A step parameter changed in the model: the editor is repainted when it is a step of the
    // shown page in the shown lane, the label lane or the step-type lane.
    void MatrixEditor_StepChanged(int param);
    // The status panel drawn over the grid; the editor is repainted, so a new text or percentage
    // of the status record shows also when the state stays the same.
    void MatrixEditor_SetOverlayState(OverlayState state);
    OverlayState MatrixEditor_OverlayState() const { return overlayState_; }

    void Relayout() override;
    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) override;
    void MouseWheel(int x, int y, IMouseMods* mods, int delta) override;

    // The text and percentage of the main object's status record; none: an empty panel.
    std::function<StatusPanelContent()> overlayContent;

  private:
    // The value rows of the shown lane.
    struct RowRange {
        int min = 0;   // the definition's range
        int max = 0;   //
        int first = 0; // value index of the lowest row
        int rows = 1;  // rows drawn
        int count = 1; // values of the range
        int unit = 1;  // values per row
    };
    // Where the grid lies.
    struct Geometry {
        int gridLeft = 0;
        int gridTop = 0;
        int gridWidth = 0; // 16 columns
        int gridHeight = 0;
        int drumSplit = 0; // top of the choice rows (drum sequencer mode)
        int velocityHeight = 0;
        int choiceHeight = 0;
    };
    // What one paint reads of the model besides the step marks.
    struct View {
        Geometry grid;
        int steps = 0; // steps on the page, 0..16
        int mode = 1;
        int page = 0; // 0..3
        int base = 0;
        RowRange range;
        int zeroRow = 0; // the bright row line of value 0
        int kind = 0;    // the lane definition's value kind
        bool lineMode = false;
        int thruSteps = -1; // 'Steps' when it is 0 or 1, else -1
        int usedWidth = 0;
    };
    // One filled box of the step marks with its text.
    struct Mark {
        int x = 0, y = 0, width = 0, height = 0;
        int slot = 0;     // colour slot
        std::string text; // drawn centred in textBox when not empty
        IRECT textBox;
    };

    bool LaneShown() const;
    int Steps() const;
    int Page() const;
    Geometry GridGeometry() const;
    RowRange RowRangeFor(int base, int mode, int* zeroRow, bool* lineMode, int* kind) const;
    View MakeView() const;
    int ColumnAt(int x, const Geometry& grid) const;
    int StepParam(int column) const;

    std::vector<Mark> BuildMarks(const View& view) const;
    void AddBrick(const View& view, std::vector<Mark>& marks, int column, int row, int run, int slot,
                  const char* text) const;
    void PaintGridLines(IGraphics* graphics, const View& view);
    void PaintRowLabels(IGraphics* graphics, const View& view);
    void PaintDrumLabels(IGraphics* graphics, const View& view);
    void PaintStepNumbers(IGraphics* graphics, const View& view);

    void BarPress(int x, int y, IMouseMods* mods);
    void DrumPress(int x, int y, IMouseMods* mods);

    MatrixRoles roles_;                        // the fourteen callbacks
    OverlayState overlayState_ = kOverlayNone; // the status panel drawn over the grid
    int labelWidth_ = 46;                      // design sizes until Relayout scales them
    int topMargin_ = 5;                        //
    int bottomMargin_ = 10;                    //
    int columnWidth_ = 29;                     //
    int lastColumn_ = -1;                      // column of the last press or drag step, -1 none
};
