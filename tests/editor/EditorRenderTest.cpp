// The whole editor drawn at scale 1 with the real fonts in each operation mode, looked at where
// the layout fixes what shows: the panels and their borders, the logo, the value boxes' fills
// and the step lanes. Each picture is saved under the build tree for a person to look at.

#include "EditorFixture.h"

#include "app/SkinTable.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvPanel.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <filesystem>

namespace {

// Skin slots of what is looked at.
constexpr int kSlotWindow = kGuiBackColor;
constexpr int kSlotOutline = kGuiOutlineColor;
constexpr int kSlotLogo = kBoxLabelFontColorSel;
constexpr int kSlotBoxFill = kBoxFillColorNrm;
constexpr int kSlotLaneFill = kBarFillColor;
constexpr int kSlotLaneOutline = kBarOutlineColor;

class EditorRenderTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        screen = std::make_unique<PlatformWindow>(std::move(owned));
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            auto made = std::make_unique<IGraphicsWin>(&owner, width, height, screen.get());
            win = made.get();
            return std::unique_ptr<IGraphics>(std::move(made));
        };
        GuiSettingsBlock().guiScaleIndex = 0; // the fixed step of 100 %
        Open();
        ASSERT_TRUE(win->OpenGraphicsWindow());
    }
    void TearDown() override {
        if (win) win->CloseGraphicsWindow();
        EditorTest::TearDown();
    }

    // The current instance switched to the mode, everything repainted and saved as a PNG.
    void ShowMode(int mode) {
        InstanceModel& current = plug->Current();
        current.opMode = int8_t(mode);
        current.bank.bytes[kBankOperationMode] = int8_t(mode);
        plug->ApplyOperationMode(mode);
        PaintAndSave("editor-mode-" + std::to_string(mode));
    }
    void PaintAndSave(const std::string& name) {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkDirty();
        graphics->PaintDirtyControls({0, 0, graphics->Width() - 1, graphics->Height() - 1});
        const std::filesystem::path folder = std::filesystem::current_path() / "editor-renders";
        std::filesystem::create_directories(folder);
        graphics->RequestRepaint(nullptr);
        screen->UpdateNow();
        EXPECT_TRUE(backend->SaveScreen((folder / (name + ".png")).string()));
    }
    uint32_t Pixel(int x, int y) const {
        uint8_t p[4];
        graphics->ReadPixelRGBA(p, x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    uint32_t Slot(int slot) const { return skins.GetColour(slot).Pixel(); }
    // How many pixels of the rectangle (right and bottom inclusive) have the slot's colour.
    int Count(const IRECT& r, int slot) const {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += Pixel(x, y) == Slot(slot);
        return n;
    }

    SkinTable skins; // the built-in skin, as the editor draws with it
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    IGraphicsWin* win = nullptr; // owned by the main object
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
        EXPECT_GT(Count({360, 80, 720, 125}, kSlotLogo), 200);

        // Value boxes: their fill under the caption, in the top strip, the header and the blocks.
        for (const IKorvDragBoxBt* box : {c.mMetaChainBox, c.mStateBox, c.mInputRangeLowBox,
                                          c.mTransposeOctBox, c.mNumChainsBox, c.mCurrentChainBox}) {
            const IRECT& r = box->drawRect;
            const IRECT field{r.left + 1, r.bottom - GuiScale().boxHeight + 2, r.right - 1, r.bottom - 1};
            const int area = (field.right - field.left + 1) * (field.bottom - field.top + 1);
            EXPECT_GT(Count(field, kSlotBoxFill), area / 3) << box->binding.paramIdx;
        }

        // The six lanes: outline on the top edge, fill between the title and the first box.
        for (int lane = 0; lane < 6; ++lane) {
            const IRECT& r = c.mLaneBars[lane]->drawRect;
            EXPECT_EQ(Pixel((r.left + r.right) / 2, r.top), Slot(kSlotLaneOutline)) << lane;
            EXPECT_GT(Count({r.left + 1, r.top + 2, r.right - 1, r.bottom - 2}, kSlotLaneFill), 200) << lane;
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

} // namespace
