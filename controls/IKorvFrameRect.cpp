#include "controls/IKorvFrameRect.h"

#include "controls/ControlDrawing.h"
#include "controls/PageBits.h"
#include "controls/SkinColours.h"
#include "framework/IGraphics.h"

namespace {

constexpr int kLaneFill = 40;    // bar_FillColor
constexpr int kLaneOutline = 41; // bar_OutlineColor
constexpr int kMainPanel = 105;  // gui_MainPanelColor

} // namespace

IKorvFrameRect::IKorvFrameRect(IPlugBase* plugIn, IGraphics* graphicsIn)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn) {
    pageMask = kPageStepEditor;
}

bool IKorvFrameRect::Paint(IGraphics* target) {
    const IArgb fill = SkinColour(kLaneFill);
    target->FillBoxWithBorder(SkinColour(kLaneOutline), &fill, SkinColour(kMainPanel), drawRect,
                              GuiScale().outlineWidth, SkinRadiusPixels(kBarRound));
    return true;
}
