#pragma once
// The editor opened on a headless window at 100 %, as the program shows it: paint passes, the
// pixels of the back buffer, counts of a colour and renders saved as PNG files under the build
// tree's renders/editor folder.

#include "app/SkinTable.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/RenderFolder.h"

#include <memory>
#include <string>

class EditorScreenTest : public EditorTest {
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

    // The paint pass over the whole window (only the controls marked dirty are drawn), shown
    // and saved as a PNG.
    void PaintMarked(const std::string& name) {
        graphics->PaintDirtyControls({0, 0, graphics->Width() - 1, graphics->Height() - 1});
        graphics->RequestRepaint(nullptr);
        screen->UpdateNow();
        EXPECT_TRUE(backend->SaveScreen(RenderPath("editor", name)));
    }
    // Every control repainted, shown and saved.
    void PaintAndSave(const std::string& name) {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkDirty();
        PaintMarked(name);
    }
    // A back-buffer pixel as 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const {
        uint8_t p[4];
        graphics->ReadPixelRGBA(p, x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    uint32_t Slot(int slot) const { return skins.GetColour(slot).Pixel(); }

    SkinTable skins; // the built-in skin, as the editor draws with it
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    IGraphicsWin* win = nullptr; // owned by the main object
};
