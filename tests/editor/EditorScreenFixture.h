#pragma once
// The editor opened on a headless window at 100 %, as the program shows it: paint passes, the
// pixels of the back buffer, counts of a colour and renders saved as PNG files under the build
// tree's renders/editor folder; and the check that what the window shows after an operation and
// the timer tick that follows it is the model painted afresh.

#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/PngFile.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/BackBufferScan.h"
#include "tests/support/RenderFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EditorScreenTest : public EditorTest, public BackBufferScan {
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
    //
    // An operation that fails changes nothing but its status: given `changesOnlyIn` (areas with
    // right and bottom inclusive), the marked picture must also be the one the window showed
    // before the operation everywhere outside them; on a difference the picture before, the
    // marked one and their difference go there as <name>-before, <name>-marked and <name>-changed.
    ::testing::AssertionResult
    RepaintMatchesFresh(const std::string& folder, const std::string& name,
                        const std::function<void()>& operation,
                        const std::optional<std::vector<IRECT>>& changesOnlyIn = std::nullopt) {
        const std::vector<uint32_t> before = ScreenPixels();
        const int beforeWidth = backend->Width(), beforeHeight = backend->Height();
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
        const Picture markedPicture{"marked", marked};
        if (const int differing = Compare(folder, name, markedPicture, {"fresh", fresh}, "difference"))
            return ::testing::AssertionFailure()
                   << name << ": " << differing
                   << " pixels of the window differ from the model painted afresh";
        if (!changesOnlyIn) return ::testing::AssertionSuccess();
        if (beforeWidth != markedWidth || beforeHeight != markedHeight)
            return ::testing::AssertionFailure() << name << ": the window changed its size";
        if (const int changed =
                Compare(folder, name, {"before", before}, markedPicture, "changed", *changesOnlyIn))
            return ::testing::AssertionFailure()
                   << name << ": " << changed
                   << " pixels of the window changed outside the areas it may change";
        return ::testing::AssertionSuccess();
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

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> screen;
    IGraphicsWin* win = nullptr; // owned by the main object

  private:
    const IGraphics& Scanned() const override { return *graphics; }
    // A picture of the whole window, named for its file.
    struct Picture {
        const char* name;
        const std::vector<uint32_t>& pixels;
    };
    // The pixels at which two pictures of the window differ, those inside `ignored` left out.
    // When any do, both pictures and their difference (the differing pixels red over the second
    // picture, dimmed) are written under renders/<folder> as <name>-<picture's name>.
    int Compare(const std::string& folder, const std::string& name, const Picture& first,
                const Picture& second, const char* differenceName,
                const std::vector<IRECT>& ignored = {}) const {
        const int w = backend->Width(), h = backend->Height();
        auto isIgnored = [&ignored](int x, int y) {
            for (const IRECT& r : ignored)
                if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
            return false;
        };
        std::vector<uint32_t> difference(second.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < second.pixels.size(); ++i) {
            const bool same =
                first.pixels[i] == second.pixels[i] || isIgnored(int(i % size_t(w)), int(i / size_t(w)));
            differing += same ? 0 : 1;
            difference[i] = same ? 0xFF000000u | (second.pixels[i] >> 2 & 0x3F3F3Fu) : 0xFFFF0000u;
        }
        if (differing == 0) return 0;
        WritePng(RenderPath(folder, name + "-" + first.name), {first.pixels.data(), w, h, w});
        WritePng(RenderPath(folder, name + "-" + second.name), {second.pixels.data(), w, h, w});
        WritePng(RenderPath(folder, name + "-" + differenceName), {difference.data(), w, h, w});
        return differing;
    }
};
