/*
 * Draws a variation dot as a disc or a ring and sends its variation on a press. The press does not
 * fill the dot: clickValue_ goes out through setParam_, and the look changes only when
 * Circle_SetFilled is called.
 */
#include "controls/IKorvCircle.h"

#include "controls/GuiScaleState.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "model/ParamNames.h"

IKorvCircle::IKorvCircle(IPlugBase* plugIn, IGraphics* graphicsIn, int panelIdIn, SetParamFunc setParam,
                         GetParamFunc getParam)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, kParamChainVariation, 1, 0),
      setParam_(std::move(setParam)), getParam_(std::move(getParam)) {
    pageMask = 32;
    modeMask = 15;
    panelId = panelIdIn;
}

bool IKorvCircle::Paint(IGraphics* target) {
    const IRECT& r = drawRect;
    const float cx = float(r.left + r.right) * 0.5f, cy = float(r.top + r.bottom) * 0.5f;
    // The right column counts as part of the dot: left 10 and right 18 make 9 columns, so the
    // radius is 4.5 around column 14.
    const float radius = float(r.right - r.left + 1) * 0.5f;
    if (filled_)
        target->FillAntialiasedCircle(SkinColour(kBoxLabelFontColorNrm), SkinColour(panelId), cx, cy, radius);
    else
        target->DrawAntialiasedRing(SkinColour(kBoxLabelFontColorNrm), SkinColour(panelId), cx, cy, radius,
                                    GuiScale().scale);
    return true;
}

void IKorvCircle::MouseDown(int, int, IMouseMods*) {
    if (binding.paramIdx > 0 && setParam_) setParam_(binding.paramIdx, subIndex, clickValue_);
}

void Circle_SetClickValue(IKorvCircle* circle, int value) {
    if (circle != nullptr) circle->clickValue_ = value;
}

void Circle_SetFilled(IKorvCircle* circle, bool filled) {
    // An unchanged state returns early, so repeated updates cause no repaint.
    if (circle == nullptr || circle->filled_ == filled) return;
    circle->filled_ = filled;
    circle->MarkDirty();
}
