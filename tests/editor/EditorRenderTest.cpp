// The whole editor drawn with the real fonts in each operation mode, looked at where the layout
// fixes what shows: the panels and their borders, the logo, the value boxes' fills and the step
// lanes. Checksums of whole pictures at scales 1 and 2 pin every pixel, so that faster drawing
// paths are shown to draw the same (a picture that differs is saved to be looked at); and what
// the window shows after the ticks' partial repaints is the back buffer. The pictures of the
// modes, blocks and scales are saved under the build tree for a person to look at.

#include "tests/editor/EditorScreenFixture.h"

#include "app/SkinTable.h"
#include "controls/ControlDrawing.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphicsWin.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "model/Records.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace {

// Skin slots of what is looked at.
constexpr int kSlotWindow = kGuiBackColor;
constexpr int kSlotOutline = kGuiOutlineColor;
constexpr int kSlotLogo = kBoxLabelFontColorSel;
constexpr int kSlotBoxFill = kBoxFillColorNrm;
constexpr int kSlotLaneFill = kBarFillColor;
constexpr int kSlotLaneOutline = kBarOutlineColor;

class EditorRenderTest : public EditorScreenTest {
  protected:
    // The current instance switched to the mode, everything repainted and saved as a PNG.
    void ShowMode(int mode) {
        InstanceModel& current = plug->Current();
        current.opMode = int8_t(mode);
        current.bank.bytes[kBankOperationMode] = int8_t(mode);
        plug->ApplyOperationMode(mode);
        PaintAndSave("editor-mode-" + std::to_string(mode));
    }
    // FNV-1a over the pixels the window shows, row by row.
    uint64_t ScreenChecksum() const {
        uint64_t sum = 14695981039346656037ull;
        for (int y = 0; y < backend->Height(); ++y)
            for (int x = 0; x < backend->Width(); ++x) {
                const uint32_t p = backend->ScreenPixel(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    sum = (sum ^ (p >> shift & 255u)) * 1099511628211ull;
            }
        return sum;
    }
    // The pixels of the window that differ from the back buffer's (alpha aside).
    int ScreenDifferences() const {
        int n = 0;
        for (int y = 0; y < backend->Height(); ++y)
            for (int x = 0; x < backend->Width(); ++x)
                n += backend->ScreenPixel(x, y) != (Pixel(x, y) | 0xFF000000u);
        return n;
    }
};

TEST_F(EditorRenderTest, TheWholeEditorShowsItsPanelsLogoBoxesAndLanesInEveryMode) {
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        ShowMode(mode);
        const EditorControls& c = C();

        // The window's colour in the gaps between the panels, each panel's border on its edges
        // and its own colour inside, away from its controls.
        EXPECT_EQ(Pixel(351, 300), Slot(kSlotWindow));
        EXPECT_EQ(Pixel(600, 534), Slot(kSlotWindow));
        for (const IKorvPanel* panel : {c.mTopStripPanel, c.mHeaderPanel, c.mBlockPanel, c.mStepPanel,
                                        c.mChainPanel, c.mInfoPanel, c.mAuthorPanel}) {
            const IRECT& r = panel->drawRect;
            const int mid = (r.left + r.right) / 2;
            EXPECT_EQ(Pixel(mid, r.top), Slot(kSlotOutline)) << panel->panelId;
            EXPECT_EQ(Pixel(mid, r.bottom), Slot(kSlotOutline)) << panel->panelId;
            EXPECT_EQ(Pixel(r.left, (r.top + r.bottom) / 2), Slot(kSlotOutline)) << panel->panelId;
            EXPECT_EQ(Pixel(r.right, (r.top + r.bottom) / 2), Slot(kSlotOutline)) << panel->panelId;
        }
        EXPECT_EQ(Pixel(175, 650), Slot(c.mBlockPanel->panelId));
        EXPECT_EQ(Pixel(5, 100), Slot(c.mHeaderPanel->panelId));
        EXPECT_EQ(Pixel(957, 580), Slot(c.mChainPanel->panelId));

        // The logo's ink in the header, left of the program buttons.
        EXPECT_GT(Count({360, 80, 720, 125}, Slot(kSlotLogo)), 200);

        // Value boxes: their fill under the caption, in the top strip, the header and the blocks.
        for (const IKorvDragBoxBt* box : {c.mMetaChainBox, c.mStateBox, c.mInputRangeLowBox,
                                          c.mTransposeOctBox, c.mNumChainsBox, c.mCurrentChainBox}) {
            const IRECT& r = box->drawRect;
            const IRECT field{r.left + 1, r.bottom - GuiScale().boxHeight + 2, r.right - 1, r.bottom - 1};
            const int area = (field.right - field.left + 1) * (field.bottom - field.top + 1);
            EXPECT_GT(Count(field, Slot(kSlotBoxFill)), area / 3) << box->binding.paramIdx;
        }

        // The six lanes: outline on the top edge, fill between the title and the first box.
        for (int lane = 0; lane < 6; ++lane) {
            const IRECT& r = c.mLaneBars[lane]->drawRect;
            EXPECT_EQ(Pixel((r.left + r.right) / 2, r.top), Slot(kSlotLaneOutline)) << lane;
            EXPECT_GT(Count({r.left + 1, r.top + 2, r.right - 1, r.bottom - 2}, Slot(kSlotLaneFill)), 200)
                << lane;
        }
    }

    // The two settings blocks, for a person to look at.
    window->SelectBlock(kBlockSettings, true);
    PaintAndSave("editor-settings");
    EXPECT_EQ(Pixel(175, 650), Slot(C().mBlockPanel->panelId));
    window->SelectBlock(kBlockHwOnly, true);
    PaintAndSave("editor-hw-only");
    EXPECT_EQ(Pixel(175, 650), Slot(C().mBlockPanel->panelId));
}

// The pictures the checksums pin, in this order: the four operation modes with a status message
// over the matrix, the receive LED lit and a lane's steps set; then, in mode 1, the settings
// block, the hardware block and the automation view.
constexpr int kPinnedPictures = 7;
constexpr const char* kPinnedNames[kPinnedPictures] = {"mode-1",   "mode-2",  "mode-3",    "mode-4",
                                                       "settings", "hw-only", "automation"};

// A picture whose checksum is not the pinned one is written under the build tree's
// renders/editor-pinned as <scale index>-<picture>.png, and the failure names it.
TEST_F(EditorRenderTest, TheWholeEditorDrawsThePinnedPixelsAtScalesOneAndTwo) {
    struct Case {
        int scaleIndex;
        std::array<uint64_t, kPinnedPictures> sums;
    };
    const Case cases[] = {
        {0,
         {0x58f4a41bb5973cfeull, 0x305e5ee618263d5cull, 0xb6e45b70fc0f147dull, 0x773d0df929a711eaull,
          0x077d09a490b3ed6cull, 0xed211bafef96644full, 0xb1a4509f93f68f81ull}},
        {4,
         {0xcead2b9f967e6c98ull, 0x22e6271ce044796eull, 0x7a330489e820aa8bull, 0xd36ebfe8cd8126adull,
          0x087d955d5f9d303eull, 0xdcb567be9b2aef61ull, 0x1969eb2b04f325a8ull}},
    };
    InstanceModel& current = plug->Current();
    for (int step = 0; step < 16; ++step)
        SetParamValue(current, LaneParam(kLaneVelocity, step), current.currentProgram, 8 * step, false);
    plug->ShowStatusMessage("Korvel HX is not connected (ports not found)");
    plug->SetRxIndicator(true);
    for (const Case& test : cases) {
        plug->ApplyGuiScaleIndex(test.scaleIndex);
        window->SelectBlock(kBlockArpMain, true);
        // The whole window painted afresh, its checksum held against the picture's pinned one.
        const auto check = [&](int picture) {
            ShowAllAfresh();
            const uint64_t sum = ScreenChecksum(), pinned = test.sums[size_t(picture)];
            if (sum == pinned) return;
            const std::string name = std::to_string(test.scaleIndex) + "-" + kPinnedNames[picture];
            const std::string path = RenderPath("editor-pinned", name);
            EXPECT_TRUE(backend->SaveScreen(path)) << path;
            ADD_FAILURE() << "picture " << name << ": checksum 0x" << std::hex << sum << ", pinned 0x"
                          << pinned << "; the picture drawn is " << path;
        };
        for (int mode = 1; mode <= 4; ++mode) {
            current.opMode = int8_t(mode);
            current.bank.bytes[kBankOperationMode] = int8_t(mode);
            plug->ApplyOperationMode(mode);
            check(mode - 1);
        }
        current.opMode = 1;
        current.bank.bytes[kBankOperationMode] = 1;
        plug->ApplyOperationMode(1);
        window->SelectBlock(kBlockSettings, true);
        check(4);
        window->SelectBlock(kBlockHwOnly, true);
        check(5);
        const int pages = graphics->pageMask;
        graphics->Graphics_SetPageMask((pages & ~kPageStepEditor) | kPageAutomation);
        check(6);
        graphics->Graphics_SetPageMask(pages);
    }
}

// The author panel's top border runs unbroken over its labels at every scale, and their texts are
// drawn between its borders.
TEST_F(EditorRenderTest, TheAuthorPanelsTopBorderRunsOverItsLabelsAtEveryScale) {
    for (int index = -2; index <= 6; ++index) {
        SCOPED_TRACE(index);
        plug->ApplyGuiScaleIndex(index);
        PaintAndSave("author-panel-" + std::to_string(index + 2));
        const IRECT panel = C().mAuthorPanel->drawRect;
        const int border = GuiScale().outlineWidth, corner = Scaled(8);
        for (int y = panel.top; y < panel.top + border; ++y)
            EXPECT_EQ(Count({panel.left + corner, y, panel.right - corner, y}, Slot(kSlotOutline)),
                      panel.right - panel.left - 2 * corner + 1)
                << "row " << y;
        // The labels' text is drawn between the borders.
        const int panelColour = C().mAuthorPanel->panelId;
        for (const IKorvLabel* label : {C().mAuthorNameLabel, C().mAuthorLinkLabel}) {
            const IRECT inside{label->drawRect.left, panel.top + border, label->drawRect.right,
                               panel.bottom - border};
            EXPECT_LT(Count(inside, Slot(panelColour)),
                      (inside.right - inside.left + 1) * (inside.bottom - inside.top + 1));
        }
    }
}

TEST_F(EditorRenderTest, AfterTheTicksRepaintsTheWindowShowsTheBackBuffer) {
    win->onGuiTimer = [this] { plug->OnGuiTimer(); };
    PaintAndSave("ticks-before");
    InstanceModel& current = plug->Current();
    // Changes far apart: the top strip's LED, a header box, a lane's boxes and the status.
    const auto tick = [this] {
        clock.Advance(16);
        backend->Advance(16);
    };
    plug->SetRxIndicator(true);
    SetParamValue(current, kParamSwing, current.currentProgram, 30, false);
    for (IControl* control : graphics->ControlsForParam(kParamSwing)) control->MarkDirty();
    tick();
    EXPECT_EQ(ScreenDifferences(), 0);
    for (int step = 0; step < 16; ++step)
        SetParamValue(current, LaneParam(kLaneVelocity, step), current.currentProgram, 100 - step, false);
    C().mLaneBars[kLaneVelocity]->MarkDirty();
    plug->ShowStatusMessageTimed("status");
    tick();
    EXPECT_EQ(ScreenDifferences(), 0);
    for (int i = 0; i < 200; ++i) tick(); // the LED and the status go out
    EXPECT_EQ(ScreenDifferences(), 0);
    EXPECT_FALSE(window->IsIndicatorLit(Indicator::Rx));
}

} // namespace
