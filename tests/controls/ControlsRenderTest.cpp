#include "controls/IKorvArrow.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvPanel.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <limits>
#include <string>

namespace {

constexpr int kHeader = kGuiTopPanelColor;   // the header panel's colour slot
constexpr int kMain = kGuiMainPanelColor;    // the main panel's
constexpr int kChain = kGuiChainsPanelColor; // the chain panel's

// One of each control on its panels, saved at scales 1 and 2 to be looked at.
TEST_F(PixelScanTest, RenderOfTheSimpleControls) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(0xFF010101u);
        auto place = [this](IControl* c, int l, int t, int r, int b) { Place(c, {S(l), S(t), S(r), S(b)}); };
        place(Add(new IKorvPanel(nullptr, graphics.get(), kPanelLogo, kHeader)), 10, 10, 560, 80);
        place(Add(new IKorvPanel(nullptr, graphics.get(), kPanelPlain, kMain)), 10, 90, 560, 400);
        place(Add(new IKorvPanel(nullptr, graphics.get(), kPanelPlain, kChain)), 570, 90, 900, 400);
        place(Add(new IKorvBlockLabel(nullptr, graphics.get(), 1, 255, "ARP / MAIN")), 20, 100, 270, 110);
        auto* label =
            Add(new IKorvLabel(nullptr, graphics.get(), 8, kLabelMedium, 1, 255, kLabelLeft, 0, kMain));
        place(label, 20, 120, 200, 135);
        Label_SetText(label, "program sequence");
        auto* edit = Add(new IKorvEdit(nullptr, graphics.get(), 1, kMain));
        place(edit, 20, 145, 250, 165);
        Edit_SetText(edit, "Init Program 01");
        auto* button = Add(new IKorvButton(nullptr, graphics.get(), "PANIC", 1, kMain, kActionNotesOff, 0));
        place(button, 20, 180, 100, 199);
        place(Add(new IKorvButton(nullptr, graphics.get(), "", 1, kMain, kActionProgramStep, kGlyphLeft)),
              110, 180, 140, 199);
        place(Add(new IKorvButton(nullptr, graphics.get(), "", 1, kMain, kActionProgramStep, kGlyphRight)),
              150, 180, 180, 199);
        place(Add(new IKorvButton(nullptr, graphics.get(), "x", 1, kMain, kActionProgramChooser, kGlyphDown)),
              190, 180, 220, 199);
        place(Add(new IKorvMainMenuButton(nullptr, graphics.get(), kMain)), 230, 180, 300, 199);
        place(Add(new IKorvSyncMenuSendBtn(nullptr, graphics.get(), kMain)), 310, 180, 380, 199);
        place(Add(new IKorvSyncMenuReceiveBtn(nullptr, graphics.get(), kMain)), 390, 180, 470, 199);
        auto get = [](int param, int, bool*, int*) { return param == 1 ? 1 : 0; };
        place(Add(new IKorvCheckBox(nullptr, graphics.get(), 1, 1, 0, "latch", 1, 255, kMain, {}, get)), 20,
              210, 120, 225);
        place(
            Add(new IKorvCheckBox(nullptr, graphics.get(), 2, 1, 0, "chain restart", 1, 255, kMain, {}, get)),
            130, 210, 260, 225);
        for (int d = 0; d < 4; ++d)
            place(Add(new IKorvArrow(nullptr, graphics.get(), 1, 255, kChain, d)), 600 + 70 * d, 120,
                  650 + 70 * d, 150);
        graphics->pageMask = 1 | 32;
        for (int v = 0; v < 3; ++v) {
            auto* dot = Add(new IKorvCircle(nullptr, graphics.get(), kChain));
            place(dot, 600 + 20 * v, 170, 608 + 20 * v, 178);
            Circle_SetFilled(dot, v == 1);
        }
        PaintAll();
        SaveRender(scale == 1.0f ? "controls-1" : "controls-2");
        HideAll();
    }
}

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
