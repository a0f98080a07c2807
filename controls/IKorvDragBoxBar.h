#pragma once
// One step lane of the step editor: a rounded frame, a title with an LED, the lane's mode marks
// and a row of 16 value boxes showing one page of the lane's steps. The lane makes its parts,
// registers them with the graphics (which owns them and paints them in that order), places
// them and repaints them; it draws nothing itself and is not registered.

#include "controls/IKorvDragBox.h"

#include <memory>

class IKorvBarLabel;
class IKorvDragBoxLine;
class IKorvFrameRect;
class IKorvMark;

class IKorvDragBoxBar : public IControl {
  public:
    static constexpr int kBoxes = 16;

    // Lane 0 .. 5 whose step s is parameter firstParam + s (192, 256, 320, 384, 448 or 512).
    // The callbacks go to the boxes, the title and the marks.
    IKorvDragBoxBar(IPlugBase* plug, IGraphics* graphics, int lane, const char* title, int firstParam,
                    const DragBoxCallbacks& callbacks);
    ~IKorvDragBoxBar() override;

    // Marks the frame, the title, the marks of the current operation mode and the boxes.
    void MarkDirty() override;
    // Places the parts in the lane's rectangle for the current operation mode.
    void Relayout() override;
    bool Paint(IGraphics* graphics) override;

    // The title is 102 design pixels wide in modes 1, 2 and 4, else 89.
    void DragBoxBar_SetTitleWidth(int mode);
    // The title width and the marks of an operation mode: the polyphony and gate-mode marks in
    // modes 1 and 2, the drum marks in mode 3, the string-poly mark in mode 4.
    void DragBoxBar_ApplyMode(int mode);
    // Moves the selected-step frame to step (-1 none), on the page the row shows now.
    void DragBoxBar_SetSelectedStep(int step);

    IKorvDragBoxLine& Line() { return *line_; }
    IKorvBarLabel& Title() { return *barLabel_; }
    IKorvFrameRect& Frame() { return *frame_; }
    // The marks; none when the lane has no such mark.
    IKorvMark* PolyphonyMark() { return polyphonyMark_; }
    IKorvMark* GateModeMark() { return gateModeMark_; }
    IKorvMark* ActiveMark() { return activeMark_; }
    IKorvMark* RollMark() { return rollMark_; }
    IKorvMark* StringPolyMark() { return stringPolyMark_; }
    int SelectedStep() const { return selectedStep_; }

  private:
    // The operation mode as the title's callback reads it.
    int Mode() const;
    // The box showing step, or none when the step is not on the page shown.
    IKorvDragBox* BoxOfStep(int step);

    char title_[24] = {};                    // the title given at construction
    GetParamFunc getParam_;                  // reads the operation mode
    std::unique_ptr<IKorvDragBoxLine> line_; // the row; its boxes are the graphics'
    IKorvBarLabel* barLabel_ = nullptr;      // registered: owned by the graphics
    IKorvFrameRect* frame_ = nullptr;        // registered
    IKorvMark* polyphonyMark_ = nullptr;     // registered; octave and key-select lanes
    IKorvMark* gateModeMark_ = nullptr;      // registered; gate lane
    IKorvMark* activeMark_ = nullptr;        // registered; every lane, drum mode
    IKorvMark* rollMark_ = nullptr;          // registered; every lane, drum mode
    IKorvMark* stringPolyMark_ = nullptr;    // registered; first lane, guitar strum mode
    int selectedStep_ = -1;                  // the step with the selected frame, -1 none
};
