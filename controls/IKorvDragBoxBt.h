#pragma once
// A value box with a caption: the caption line above, a storage mark at its right end, and the
// value box below with, unless switched off, an end zone at each end that steps the value by -1
// or +1 on a press. The composite is the registered control; it owns its three parts, paints
// them and feeds them the mouse.

#include "controls/IKorvDragBox.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvLabel.h"

#include <memory>

class IKorvDragBoxBt : public IControl {
  public:
    // noStepZones 1 gives a box without end zones; storageClass is the parameter's
    // ParamStorage_t, which the mark shows; the callbacks go to the inner box.
    IKorvDragBoxBt(IPlugBase* plug, IGraphics* graphics, int paramIdx, int count, int stride, int noStepZones,
                   const char* caption, int pageMask, int modeMask, int panel, int storageClass,
                   DragBoxCallbacks callbacks);

    void Relayout() override;
    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* mods) override;
    void MouseUp(int x, int y, IMouseMods* mods) override;
    void MouseWheel(int x, int y, IMouseMods* mods, int delta) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    // The box and the caption are greyed with the composite.
    void SetGreyed(bool greyed) override;

    // Called on the upper box of a lower/upper pair: its inner box takes the first one's mark
    // pointer (nothing is drawn or edited differently). A missing first box changes nothing.
    void DragBoxBt_LinkPair(const IKorvDragBoxBt* first);

    IKorvDragBox& Box() { return *box_; }
    IKorvLabel& Caption() { return *caption_; }
    IKorvDragBoxMark& Mark() { return *mark_; }
    const IRECT& LeftZone() const { return leftZone_; }
    const IRECT& RightZone() const { return rightZone_; }

    bool queuedHighlight = false; // a queued chain or variation switch differs from the playing one

  private:
    // On the caption line: at or above the box's top row.
    bool OnCaptionLine(int y) const;
    // Between the end zones (x only, both ends inside).
    bool InMiddle(int x) const;
    void Step(int delta);
    void PaintZones(IGraphics* graphics);
    void SetHover(bool on);

    int noStepZones_;                        // 1: no end zones
    std::unique_ptr<IKorvDragBox> box_;      // the value box
    std::unique_ptr<IKorvLabel> caption_;    // the caption above it
    std::unique_ptr<IKorvDragBoxMark> mark_; // the storage mark
    bool hover_ = false;                     // the pointer is over the composite
    bool captured_ = false;   // a drag reached the middle and goes to the box until the release
    bool pressInBox_ = false; // the last press went to the box, which started its drag there
    IRECT leftZone_;          // the -1 zone, empty without zones
    IRECT rightZone_;         // the +1 zone
};
