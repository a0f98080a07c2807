/*
 * Paints a rounded, outlined box in the screen background colour when framed is set; otherwise it
 * leaves its rectangle untouched, so whatever was painted there before still shows behind the
 * LEDs.
 */
#include "controls/IKorvLEDBarFrame.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"

IKorvLEDBarFrame::IKorvLEDBarFrame(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, bool framedIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), framed(framedIn) {
    pageMask = pageMaskIn;
}

bool IKorvLEDBarFrame::Paint(IGraphics* target) {
    if (!framed) return true;
    const IArgb fill = SkinColour(kScrBackColor);
    target->FillBoxWithBorder(SkinColour(kBarOutlineColor), &fill, SkinColour(kGuiMainPanelColor), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kBarRound));
    return true;
}
