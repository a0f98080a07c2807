#pragma once
// The value box: a box with the text of its parameter's value, changed by dragging the mouse up
// or down or by the wheel. It reaches the model only through its five callbacks. It stands
// alone, or inside a composite that forwards the mouse to it and paints it.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

class IKorvDragBoxMark;

// The five callbacks of a value box, handed on whole by the controls that make boxes.
struct DragBoxCallbacks {
    SetParamFunc setParam;
    GetParamFunc getParam;
    ParamTextFunc paramText;
    LeftClickFunc leftClick;
    RightClickFunc rightClick;
};

class IKorvDragBox : public IControl {
  public:
    // Bound to count parameters from paramIdx, stride apart; its background is skin slot panel.
    // A greyed box still takes the mouse (and ignores it).
    IKorvDragBox(IPlugBase* plug, IGraphics* graphics, int paramIdx, int count, int stride, int panel,
                 int pageMask, int modeMask, DragBoxCallbacks callbacks = {});

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseUp(int x, int y, IMouseMods* mods) override;
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) override;
    void MouseWheel(int x, int y, IMouseMods* mods, int delta) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    bool Paint(IGraphics* graphics) override;

    // Starts a drag at row y from the parameter's current value, without a press: the composite
    // calls it when a drag that began elsewhere first reaches the box.
    void StartDrag(int y);
    // Repaints the box: marks it dirty when it has no owner (an owner paints it itself).
    void Repaint();

    DragBoxCallbacks callbacks;       // owned; all five are given by whoever makes the box
    IControl* owner = nullptr;        // the composite that contains the box; not owned
    IKorvDragBoxMark* mark = nullptr; // a composite's storage mark; not owned, not used here
    bool dragging = false;            // between a left press and its release
    bool hover = false;               // the pointer is over the box
    bool selected = false;            // set from outside: a marked step or a queued switch
    float cornerRadius = 0.0f;        // in design pixels; square corners at 0
    int dragStartValue = 0;           // the value at the start of the drag
    int lastValue = 0;                // the value the drag set last
    int dragStartY = 0;               // the row the drag started at
};
