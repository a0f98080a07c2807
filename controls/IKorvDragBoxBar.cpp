/*
 * Assembles one lane of the step editor from a frame, a title label, a few marks and a line of
 * drag boxes. The bar paints nothing itself: it creates the parts, places them in Relayout and
 * passes repaints on to them. The operation mode decides the title's width and which marks show;
 * DragBoxBar_ApplyMode is given the mode, while layout and repaint read it from the parameter. The
 * selected step is kept as a step number of the whole lane and turned into a box of the visible
 * page when needed.
 */
#include "controls/IKorvDragBoxBar.h"

#include "controls/ControlDrawing.h"
#include "controls/IKorvBarLabel.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvFrameRect.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMark.h"
#include "controls/PageBits.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "model/InstanceModel.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"

#include <cstring>

// Sections: construction; repaint and layout; operation modes and the selected step.

namespace {

// The first step parameters of the lanes that carry marks.
constexpr int kScaleStepLane = LaneParam(kLaneScaleStep, 0);
constexpr int kOctaveLane = LaneParam(kLaneOctave, 0);
constexpr int kKeySelectLane = LaneParam(kLaneKeySelect, 0);
constexpr int kGateLane = LaneParam(kLaneGateTime, 0);
constexpr int kAllModes = 15;
constexpr int kPages = 4;

bool PolyMode(int mode) {
    return mode == kModeArpeggiator || mode == kModeFixedKeys;
}

} // namespace

// ---- Construction

IKorvDragBoxBar::IKorvDragBoxBar(IPlugBase* plugIn, IGraphics* graphicsIn, int lane, const char* title,
                                 int firstParam, const DragBoxCallbacks& callbacks)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, kPages, kBoxes), getParam_(callbacks.getParam) {
    pageMask = kPageStepEditor;
    // strncpy adds no terminator when the title fills the count, so the last byte of title_ must
    // already be zero. A null title becomes an empty one.
    std::strncpy(title_, title ? title : "", sizeof title_ - 1);
    auto mark = [&](int param, int style) {
        auto* m = new IKorvMark(plugIn, graphicsIn, param, 0, style, callbacks.setParam, callbacks.getParam,
                                callbacks.rightClick);
        graphicsIn->RegisterControl(m);
        return m;
    };

    frame_ = new IKorvFrameRect(plugIn, graphicsIn);
    graphicsIn->RegisterControl(frame_);
    barLabel_ = new IKorvBarLabel(plugIn, graphicsIn, lane, callbacks.setParam, callbacks.getParam);
    Label_SetText(&barLabel_->Caption(), title_);
    barLabel_->owner = this;
    graphicsIn->RegisterControl(barLabel_);
    // The gate mark belongs to the gate lane alone, and the polyphony mark to the octave and key
    // select lanes when their parameters are bit sets. Lanes without them are the reason the code
    // below tests marks for null.
    if (firstParam == kGateLane) gateModeMark_ = mark(kParamGateLaneMode, kMarkGateMode);
    if (GetParamDefStatic(firstParam).kind == kKindBitSet) {
        if (firstParam == kOctaveLane) polyphonyMark_ = mark(kParamPolyphonicOctave, kMarkPolyphony);
        if (firstParam == kKeySelectLane) polyphonyMark_ = mark(kParamPolyphonicKeySel, kMarkPolyphony);
    }
    activeMark_ = mark(DrumParam(lane, kDrumActive), kMarkDrumActive);
    // The two drum marks are made for every lane but start hidden; DragBoxBar_ApplyMode shows them
    // in drum lane mode.
    activeMark_->visible = false;
    rollMark_ = mark(DrumParam(lane, kDrumRoll), kMarkDrumRoll);
    rollMark_->visible = false;
    if (firstParam == kScaleStepLane)
        stringPolyMark_ = mark(GuitarParam(kGuitarOneStringPoly), kMarkPolyphony);
    line_ = std::make_unique<IKorvDragBoxLine>(plugIn, graphicsIn, false, kPageStepEditor, kAllModes,
                                               firstParam, kBoxes, kPages, kBoxes, kBarFillColor, callbacks);
}

IKorvDragBoxBar::~IKorvDragBoxBar() = default;

int IKorvDragBoxBar::Mode() const {
    return getParam_(kParamOperationMode, -1, nullptr, nullptr);
}

// ---- Repaint and layout

void IKorvDragBoxBar::MarkDirty() {
    // Marking the bar itself would show nothing, so its parts are marked instead. Of the marks,
    // only those that the current mode shows are included.
    frame_->MarkDirty();
    barLabel_->MarkDirty();
    const int mode = Mode();
    auto dirty = [](IKorvMark* m) {
        if (m) m->MarkDirty();
    };
    if (PolyMode(mode)) {
        dirty(gateModeMark_);
        dirty(polyphonyMark_);
    } else if (mode == kModeDrumLane) {
        dirty(activeMark_);
        dirty(rollMark_);
    } else {
        dirty(stringPolyMark_);
    }
    line_->MarkDirty();
}

bool IKorvDragBoxBar::Paint(IGraphics*) {
    return true;
}

void IKorvDragBoxBar::Relayout() {
    const GuiScaleState& gui = GuiScale();
    const int l = drawRect.left, t = drawRect.top, b = drawRect.bottom, w = gui.outlineWidth;
    frame_->drawRect = frame_->targetRect = drawRect;
    DragBoxBar_SetTitleWidth(Mode());

    // d is the side of a square mark, the bar's height less three outline widths above and below:
    // 25 rows with an outline of 1 give 19. Four marks can share column x because no two of them
    // show together on one lane.
    const int d = b - t - 6 * w, y = t + 3 * w, x = l + Scaled(106);
    auto place = [](IKorvMark* m, IRECT r) {
        if (m) m->drawRect = m->targetRect = r;
    };
    place(gateModeMark_, {x, y, x + d, y + d});
    place(polyphonyMark_, {x, y, x + d, y + d});
    place(activeMark_, {x, y, x + d, y + d});
    // The roll mark shows together with the active mark, so it gets a place of its own further
    // left and is five outline widths narrower.
    const int x2 = l + Scaled(93);
    place(rollMark_, {x2, y, x2 - 5 * w + d, y + d});
    place(stringPolyMark_, {x, y, x + d, y + d});

    // Cell width, gap and rectangle are set before the line's own Relayout, so that it works with
    // the new values.
    line_->cellWidth = Scaled(29);
    line_->gap = gui.outlineWidth2;
    // Centres the boxes, counting the bottom row as part of the bar: with t = 0, b = 24 and a box
    // height of 19 the line takes rows 3 to 21, leaving three rows free on either side.
    const int lineLeft = l + Scaled(124), lineTop = t + (b - gui.boxHeight - t + 1) / 2;
    line_->drawRect = line_->targetRect = {lineLeft, lineTop, lineLeft + kBoxes * line_->cellWidth,
                                           lineTop + gui.boxHeight - 1};
    line_->Relayout();
}

// ---- Operation modes and the selected step

void IKorvDragBoxBar::DragBoxBar_SetTitleWidth(int mode) {
    // The title stops 4 design pixels short of the leftmost mark: 102 before the marks at 106, or
    // 89 before the roll mark at 93. Every mode other than these three gets the narrow title.
    const int width =
        mode == kModeArpeggiator || mode == kModeFixedKeys || mode == kModeGuitarStrum ? 102 : 89;
    const int l = drawRect.left, t = drawRect.top, b = drawRect.bottom;
    barLabel_->drawRect = barLabel_->targetRect = {l + 1, t + 1, l + Scaled(float(width)), b - 1};
    barLabel_->Relayout();
}

void IKorvDragBoxBar::DragBoxBar_ApplyMode(int mode) {
    DragBoxBar_SetTitleWidth(mode);
    auto show = [](IKorvMark* m, bool shown) {
        if (m) m->SetShown(shown, true);
    };
    show(stringPolyMark_, mode == kModeGuitarStrum);
    show(polyphonyMark_, PolyMode(mode));
    show(gateModeMark_, PolyMode(mode));
    show(activeMark_, mode == kModeDrumLane);
    show(rollMark_, mode == kModeDrumLane);
    // MarkDirty chooses the marks by the stored operation mode, not by this argument, so the
    // parameter has to hold the new mode before this method is called.
    MarkDirty();
}

IKorvDragBox* IKorvDragBoxBar::BoxOfStep(int step) {
    // Turns a lane step into an index on the visible page. If a page had 16 boxes, step 20 on page
    // 1 would be box 4, while step 5 would give -11 and so no box.
    const int i = step - kBoxes * line_->Page();
    return step >= 0 && i >= 0 && i < line_->BoxCount() ? &line_->Box(i) : nullptr;
}

void IKorvDragBoxBar::DragBoxBar_SetSelectedStep(int step) {
    // The old box is cleared before the new one is set; in the other order, selecting the same
    // step again would leave it unselected.
    if (IKorvDragBox* old = BoxOfStep(selectedStep_)) {
        old->selected = false;
        old->MarkDirty();
    }
    if (IKorvDragBox* now = BoxOfStep(step)) {
        now->selected = true;
        now->MarkDirty();
    }
    // Stored even when the step is not on the visible page and no box was changed.
    selectedStep_ = step;
}
