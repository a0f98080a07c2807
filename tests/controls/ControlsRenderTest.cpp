#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <limits>
#include <string>

namespace {

constexpr int kHeader = kGuiTopPanelColor; // the header panel's colour slot
constexpr int kMain = kGuiMainPanelColor;  // the main panel's

// Skin radii far out of range, texts longer than their fields and controls reaching past the
// window's edges, at both ends of the scale range: everything drawn stays near its control.
TEST_F(PixelScanTest, BadRadiiAndLongTextsAtTheEndsOfTheScaleRange) {
    for (float radius : {9999.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [radius](int) { return radius; }});
        for (float scale : {0.5f, 4.0f}) {
            SCOPED_TRACE(testing::Message() << radius << " " << scale);
            SetScale(scale);
            Clear(0xFF000000u);
            const int w = graphics->Width(), h = graphics->Height();
            const std::string longText(300, 'W');
            auto* label =
                Add(new IKorvLabel(nullptr, graphics.get(), -1, kLabelMedium, 1, 255, kLabelLeft, 0, kMain));
            Place(label, {w - 40, h - 10, w + 100, h + 20});
            Label_SetText(label, longText.c_str());
            auto* edit = Add(new IKorvEdit(nullptr, graphics.get(), 1, kMain));
            Place(edit, {-30, -5, 40, 12});
            Edit_SetText(edit, longText.c_str());
            Place(Add(new IKorvButton(nullptr, graphics.get(), longText.c_str(), 1, kMain, kActionSend, 0)),
                  {w - 20, 0, w + 50, 30});
            Place(Add(new IKorvCheckBox(nullptr, graphics.get(), 1, 1, 0, longText.c_str(), 1, 255, kMain, {},
                                        [](int, int, bool*, int*) { return 1; })),
                  {-10, h - 8, 60, h + 5});
            Place(Add(new IKorvPanel(nullptr, graphics.get(), kPanelLogo, kHeader)),
                  {w / 2, h / 2, w / 2 + 8, h / 2 + 8});
            PaintDirty();
            // The small panel's rounding never reaches beyond its own box.
            EXPECT_EQ(Pixel(w / 2 - 1, h / 2 + 4), 0xFF000000u);
            EXPECT_EQ(Pixel(w / 2 + 9, h / 2 + 4), 0xFF000000u);
            HideAll();
        }
    }
}

} // namespace
