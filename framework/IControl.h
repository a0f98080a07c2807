#pragma once
// The base of every control of the editor window: where it draws and takes the mouse, which
// parameters it shows, when it takes part in painting and input, and its redraw state.

#include "framework/ControlTypes.h"

class IGraphics;
class IPlugBase;

class IControl {
  public:
    // The rectangle goes into both the draw and the target rectangle.
    IControl(IPlugBase* plug, const IRECT& rect, IGraphics* graphics, int paramIdx = -1, int count = 1,
             int stride = 0, IBlend blend = {});
    virtual ~IControl() = default;
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    virtual void MouseDown(int x, int y, IMouseMods* mods);
    virtual void MouseUp(int x, int y, IMouseMods* mods);
    virtual void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods);
    virtual void MouseDoubleClick(int x, int y, IMouseMods* mods);
    virtual void MouseWheel(int x, int y, IMouseMods* mods, int delta);
    virtual bool KeyDown(int x, int y, KeyCode key); // true when handled
    virtual void MouseEnter(int x, int y, IMouseMods* mods);
    virtual void MouseLeave();
    // Draws the control into the graphics' back buffer.
    virtual bool Paint(IGraphics* graphics) = 0;
    // True when Paint sets every pixel of the draw rectangle without reading the pixels under
    // it, so that what earlier controls of the same paint pass draw there is never seen.
    virtual bool CoversDrawRect() const { return false; }
    virtual void TextEntered(const char* text);
    // The text entry opened for the control was closed without a text.
    virtual void TextEntryCancelled();
    virtual void SetShown(bool shown, bool force);
    virtual void SetGreyed(bool greyed);
    virtual bool HitTest(int x, int y);
    // Marks the control for the next paint pass and tells the graphics that registered it.
    virtual void MarkDirty();
    void MarkClean();
    bool NeedsRedraw() const { return dirty_ == kControlDirty || dirty_ == kControlDirtiedWhileDrawing; }
    void BeginDraw();
    bool IsPainting() const { return dirty_ == kControlDrawing; }
    // Places the control's own parts after the layout pass gave it its rectangles.
    virtual void Relayout();

    void Control_SetHighlight(bool on);
    ControlDirtyState DirtyState() const { return dirty_; }

    bool takesMouse = true;  // passed over by the look-up under the pointer when false
    IGraphics* graphics;     // the graphics that owns the control
    int textEntryLength = 7; // most characters the control's text entry accepts
    ITextStyle textStyle;    // the control's text style
    IPlugBase* plug;         // the main object
    IRECT drawRect;          // where the control paints
    IRECT targetRect;        // where it takes the mouse
    ParamBinding binding;    // the parameters it shows
    int pageMask = 1;        // must meet the graphics' page mask
    int modeMask = 255;      // must meet the graphics' mode mask
    int panelId = 0;         // the panel of value boxes, marks and port choosers
    int subIndex = -1;       // the instance it stands for, -1 the current one
    bool visible = true;
    bool greyed = false;
    bool highlight = false;         // labels, marks and captions draw in their highlight colour
    bool doubleClickAsPress = true; // a double click arrives as a second MouseDown
    bool clickableWhenGreyed = false;
    IBlend blend; // how the control draws

  private:
    friend class IGraphics; // keeps the list of marked controls

    ControlDirtyState dirty_ = kControlClean;
    IGraphics* registeredIn_ = nullptr; // the graphics whose control list holds it, told of each mark
    bool listed_ = false;               // among that graphics' marked controls
};
