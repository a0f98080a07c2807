#pragma once
// A text label in one of six styles. A label bound to a parameter sets its click value on a
// left press, moves the value by dragging up or down and by the wheel, and hands right presses
// to its right-click callback.

#include "controls/ParamCallbacks.h"
#include "framework/IControl.h"

// Label styles: the face, size and colours each draws with.
enum LabelStyle : int {
    kLabelMedium = 0,   // Oxanium Medium at baseSize; on a panel filled only under the text when left-aligned
    kLabelInfo = 1,     // Oxanium Regular at int(13 s), the info panel's colour
    kLabelSemiBold = 2, // Oxanium SemiBold at int(12 s)
    kLabelTiny = 3,     // Oxanium Medium at tinySize
    kLabelUnderlined = 4, // Oxanium Medium at baseSize with a line on the bottom row
    kLabelTitle = 5,      // Oxanium Bold at titleSize, the bar label colours
};

// Horizontal alignment of a label: anything other than left or right centres.
enum LabelAlign : int { kLabelLeft = 0, kLabelCentre = 1, kLabelRight = 2 };

class IKorvLabel : public IControl {
  public:
    // paramIdx -1 (or 0) for a label that takes no input; panelId is the colour slot of the
    // panel behind it (0: no background fill).
    IKorvLabel(IPlugBase* plug, IGraphics* graphics, int paramIdx, int style, int pageMask, int modeMask,
               int align, int verticalCentring, int panelId, SetParamFunc setParam = {},
               GetParamFunc getParam = {}, RightClickFunc rightClick = {});

    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) override;
    void MouseWheel(int x, int y, IMouseMods* mods, int delta) override;
    void Relayout() override;

    const char* Text() const { return text_; }
    // The width the text was last measured at (plus 2), 0 while not measured.
    int MeasuredWidth() const { return measuredWidth_; }

    // Rows the text's cell starts above the draw rectangle: a rectangle that leaves out the
    // border of a panel above it keeps its text where the ink is centred.
    int textRaise = 0;

    friend void Label_SetText(IKorvLabel* label, const char* text);
    friend void Label_SetClickValue(IKorvLabel* label, int value);

  private:
    // The text style of the label's style, its colour greyed when the label is.
    ITextStyle StyleForPaint() const;

    static constexpr int kTextSize = 256;

    int style_;                 // LabelStyle
    int align_;                 // LabelAlign
    int verticalCentring_;      // 1: the text is centred on its measured height
    SetParamFunc setParam_;     // stores a value of the bound parameter
    GetParamFunc getParam_;     // reads it, and its range for dragging
    RightClickFunc rightClick_; // a right press on the label
    char text_[kTextSize] = {}; // what the label shows
    int measuredWidth_ = 0;     // text width + 2, 0 while not measured
    int paintedWidth_ = 0;      // measured width of the text the last paint drew, 0 none
    int clickValue_ = 0;        // value a left press sets
    int dragStartValue_ = 0;    // value when the drag began
    int lastDragValue_ = 0;     // value the drag last set
    int dragStartY_ = 0;        // pointer row when the drag began
};

// Gives the label a new text (at most 255 characters are read); an equal text changes nothing.
void Label_SetText(IKorvLabel* label, const char* text);
// The value a left press on the label sets.
void Label_SetClickValue(IKorvLabel* label, int value);
