/*
 * Paints a bordered, rounded box over its whole rectangle on each paint, taking colours, outline
 * width and corner radius afresh from the skin and the GUI scale, so it keeps no drawing state.
 */
#include "controls/IKorvFrameRect.h"

#include "controls/ControlDrawing.h"
#include "controls/PageBits.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

IKorvFrameRect::IKorvFrameRect(IPlugBase* plugIn, IGraphics* graphicsIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = kPageStepEditor;
}

bool IKorvFrameRect::Paint(IGraphics* target) {
    const IArgb fill = SkinColour(kBarFillColor);
    target->FillBoxWithBorder(SkinColour(kBarOutlineColor), &fill, SkinColour(kGuiMainPanelColor), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kBarRound));
    return true;
}
