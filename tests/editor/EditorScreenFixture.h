#pragma once
// The editor opened on a headless window at 100 %, as the program shows it: paint passes, the
// pixels of the back buffer, counts of a colour and renders saved as PNG files under the build
// tree's renders/editor folder; and the check that what the window shows after an operation and
// the timer tick that follows it is the model painted afresh.

#include "app/SkinTable.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/PngFile.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/RenderFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
        win->onGuiTimer = [this] { plug->OnGuiTimer(); };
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

    // ---- The window against the model painted afresh.
    // One tick of the window's timer, 16 ms on: the main object's tick, then the paint of what
    // is marked, shown on the window.
    void WindowTick() {
        clock.Advance(16);
        backend->Advance(16);
    }
    // Every control marked, the whole window painted and shown.
    void ShowAllAfresh() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkDirty();
        const IRECT whole{0, 0, graphics->Width() - 1, graphics->Height() - 1};
        graphics->RequestRepaint(&whole);
        screen->UpdateNow();
    }
    // Runs the operation the way the user or the unit makes it, then one timer tick, which paints
    // only what the operation marked. Every pixel the window then shows is compared with the same
    // model painted afresh: every control marked and the whole window painted once more. No tick
    // runs between the two pictures, so what the ticks change (the blinking step LED, the
    // activity lights, a status text counting down) is the same in both. On a difference the
    // failure names the operation, and the marked picture, the fresh one and their difference
    // (the differing pixels red over the fresh picture, dimmed) go under renders/<folder> as
    // <name>-marked, <name>-fresh and <name>-difference.
    ::testing::AssertionResult RepaintMatchesFresh(const std::string& folder, const std::string& name,
                                                   const std::function<void()>& operation) {
        operation();
        Pump();
        WindowTick();
        const std::vector<uint32_t> marked = ScreenPixels();
        const int markedWidth = backend->Width(), markedHeight = backend->Height();
        ShowAllAfresh();
        const std::vector<uint32_t> fresh = ScreenPixels();
        if (markedWidth != backend->Width() || markedHeight != backend->Height())
            return ::testing::AssertionFailure()
                   << name << ": the window changed its size on the fresh paint";
        std::vector<uint32_t> difference(fresh.size());
        int differing = 0;
        for (size_t i = 0; i < fresh.size(); ++i) {
            const bool same = marked[i] == fresh[i];
            differing += same ? 0 : 1;
            difference[i] = same ? 0xFF000000u | (fresh[i] >> 2 & 0x3F3F3Fu) : 0xFFFF0000u;
        }
        if (differing == 0) return ::testing::AssertionSuccess();
        const int w = backend->Width(), h = backend->Height();
        WritePng(RenderPath(folder, name + "-marked"), {marked.data(), w, h, w});
        WritePng(RenderPath(folder, name + "-fresh"), {fresh.data(), w, h, w});
        WritePng(RenderPath(folder, name + "-difference"), {difference.data(), w, h, w});
        return ::testing::AssertionFailure()
               << name << ": " << differing << " pixels of the window differ from the model painted afresh";
    }
    std::vector<uint32_t> ScreenPixels() const {
        const PixelView view = backend->Screen();
        std::vector<uint32_t> pixels;
        pixels.reserve(size_t(view.width) * size_t(view.height));
        for (int y = 0; y < view.height; ++y)
            pixels.insert(pixels.end(), view.pixels + size_t(y) * size_t(view.span),
                          view.pixels + size_t(y) * size_t(view.span) + size_t(view.width));
        return pixels;
    }

    SkinTable skins; // the built-in skin, as the editor draws with it
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    IGraphicsWin* win = nullptr; // owned by the main object
};
