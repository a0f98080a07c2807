#pragma once
// A headless editor window for control tests: the graphics with its back buffer at a GUI
// scale, the built-in skin installed, the mouse, wheel, key and timer injected through the
// window backend, pixels read back and renders saved as PNG files under the build tree.

#include "controls/GuiMetrics.h"
#include "controls/SkinColours.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/BackBufferScan.h"
#include "tests/support/RenderFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The modifier keys of an injected mouse event.
struct Mods {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class ControlTest : public testing::Test, public BackBufferScan {
  protected:
    // A 964 × 671 window at scale 1 with the built-in skin; the window is open and drawing.
    ControlTest() {
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        window = std::make_unique<PlatformWindow>(std::move(owned));
        graphics = std::make_unique<IGraphicsWin>(nullptr, 964, 671, window.get());
        graphics->pageMask = 1;
        graphics->modeMask = 1;
        graphics->drawingEnabled = true;
        graphics->CreateBackBuffer();
        GuiScale() = GuiScaleState{};
        GuiScale().graphicsRef = graphics.get();
        ApplyGuiScale(GuiScale(), 1.0f, false);
        InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                     .flag = [this](int slot) { return skins.GetFlag(slot); },
                     .radius = [this](int slot) { return skins.GetRadius(slot); }});
        EXPECT_TRUE(graphics->OpenGraphicsWindow());
    }
    ~ControlTest() override {
        InstallSkin({});
        GuiScale() = GuiScaleState{};
    }

    // Sets the GUI scale (its sizes and ink boxes measured with the real fonts) and sizes the
    // window to it.
    void SetScale(float factor) {
        ApplyGuiScale(GuiScale(), factor, false);
        graphics->ResizeGraphicsWindow(GuiScale().windowWidth, GuiScale().windowHeight);
    }
    const GuiScaleState& Gui() const { return GuiScale(); }
    // [d] of the current scale: the design distance times the factor, truncated.
    int S(double d) const { return int(d * GuiScale().scale); }

    // Registers the control (the graphics owns it) and returns it.
    template <class C>
    C* Add(C* control) {
        graphics->RegisterControl(control);
        return control;
    }
    // What the layout pass does for a control: both rectangles, then its own relayout.
    void Place(IControl* control, IRECT rect) {
        control->drawRect = rect;
        control->targetRect = rect;
        control->Relayout();
        control->MarkDirty();
    }

    // Paints every control shown, as a full repaint does.
    void PaintAll() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkDirty();
        PaintDirty();
    }
    // The paint pass over the whole window for what is dirty now.
    void PaintDirty() { graphics->PaintDirtyControls({0, 0, graphics->Width() - 1, graphics->Height() - 1}); }
    // Fills the back buffer with one colour, so that what a control leaves untouched shows.
    void Clear(uint32_t argb = 0xFF000000u) {
        IArgb c{uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
        graphics->FillBoxWithPixelFrame(c, c, {0, 0, graphics->Width() - 1, graphics->Height() - 1}, 0);
    }
    // Saves the back buffer as a PNG under the build tree's control renders; returns its path.
    std::string SaveRender(const std::string& name) {
        const std::string path = RenderPath("controls", name);
        graphics->RequestRepaint(nullptr);
        window->UpdateNow();
        EXPECT_TRUE(backend->SaveScreen(path)) << path;
        return path;
    }

    // Mouse input at window pixels, as the window delivers it.
    void Press(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Press, MouseButton::Left, x, y, true, false, m);
    }
    void RightPress(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Press, MouseButton::Right, x, y, false, true, m);
    }
    void Release(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Release, MouseButton::Left, x, y, false, false, m);
    }
    void RightRelease(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Release, MouseButton::Right, x, y, false, false, m);
    }
    // A move with the left button held.
    void DragTo(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Move, MouseButton::None, x, y, true, false, m);
    }
    void MoveTo(int x, int y, Mods m = {}) {
        Mouse(MouseAction::Move, MouseButton::None, x, y, false, false, m);
    }
    void DoubleClick(int x, int y, Mods m = {}) {
        Mouse(MouseAction::DoubleClick, MouseButton::Left, x, y, true, false, m);
    }
    // notches: positive away from the user.
    void Wheel(int x, int y, int notches, Mods m = {}) {
        Mouse(MouseAction::Wheel, MouseButton::None, x, y, false, false, m, notches * 120);
    }
    void Key(PlatformKey key, int index = 0) { backend->InjectKey({key, index, true}); }
    // One 16 ms timer tick.
    void Tick() { backend->Advance(16); }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<IGraphicsWin> graphics;

  private:
    const IGraphics& Scanned() const override { return *graphics; }
    void Mouse(MouseAction action, MouseButton button, int x, int y, bool left, bool right, Mods m,
               int wheel = 0) {
        MouseEvent e;
        e.action = action;
        e.button = button;
        e.x = x;
        e.y = y;
        e.leftHeld = left;
        e.rightHeld = right;
        e.shift = m.shift;
        e.control = m.control;
        e.alt = m.alt;
        e.wheelDistance = wheel;
        backend->InjectMouse(e);
    }
};
