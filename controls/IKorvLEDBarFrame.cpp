#include "controls/IKorvLEDBarFrame.h"

#include "controls/ControlDrawing.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"

namespace {

constexpr int kSlotBorder = 41;  // bar_OutlineColor
constexpr int kSlotFill = 80;    // scr_BackColor
constexpr int kSlotCorner = 105; // gui_MainPanelColor

} // namespace

IKorvLEDBarFrame::IKorvLEDBarFrame(IPlugBase* plugIn, IGraphics* graphicsIn, int pageMaskIn, bool framedIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn, -1, 1, 0), framed(framedIn) {
    pageMask = pageMaskIn;
}

bool IKorvLEDBarFrame::Paint(IGraphics* target) {
    if (!framed) return true;
    const IArgb fill = SkinColour(kSlotFill);
    target->FillBoxWithBorder(SkinColour(kSlotBorder), &fill, SkinColour(kSlotCorner), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kBarRound));
    return true;
}
