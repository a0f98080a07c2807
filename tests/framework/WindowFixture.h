/*
 * Gives window tests a ready, open window whose controls write what they receive into one shared
 * list of strings. Events go in through Mouse, Tick or the backend, pass through the platform
 * window to the graphics, and come out as log lines in the order they happened. Take returns those
 * lines and empties the list, so each check sees just what came after the previous one. The
 * controls and the graphics' handlers point back into the fixture, so the order of its members
 * matters.
 */
#pragma once
// The editor's graphics on a headless window, with controls that log what reaches them.

#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Logs every call as "name what x,y mods" (mods: the letters L R S C A of the flags set).
class LoggingControl : public IControl {
  public:
    // The log is borrowed, not owned, and must outlive the control.
    LoggingControl(IGraphics* g, std::vector<std::string>* log, std::string name, IRECT rect, int param = -1)
        : IControl(nullptr, rect, g, param), log_(log), name_(std::move(name)) {}

    void MouseDown(int x, int y, IMouseMods* m) override { Log("down", x, y, m); }
    void MouseUp(int x, int y, IMouseMods* m) override { Log("up", x, y, m); }
    void MouseDrag(int x, int y, int dX, int dY, IMouseMods* m) override {
        // The movement comes before the position: from 20,20 to 45,22 is logged as "drag 25,2
        // 45,22".
        Log("drag " + std::to_string(dX) + "," + std::to_string(dY), x, y, m);
    }
    void MouseDoubleClick(int x, int y, IMouseMods* m) override { Log("double", x, y, m); }
    void MouseWheel(int x, int y, IMouseMods* m, int delta) override {
        Log("wheel " + std::to_string(delta), x, y, m);
    }
    bool KeyDown(int x, int y, KeyCode key) override {
        // Keys are logged by number and carry no modifiers, hence the null.
        Log("key " + std::to_string(int(key)), x, y, nullptr);
        return false;
    }
    void MouseEnter(int x, int y, IMouseMods* m) override { Log("enter", x, y, m); }
    void MouseLeave() override { log_->push_back(name_ + " leave"); }
    void TextEntered(const char* text) override { log_->push_back(name_ + " text '" + text + "'"); }
    void TextEntryCancelled() override { log_->push_back(name_ + " cancelled"); }
    bool Paint(IGraphics* g) override {
        log_->push_back(name_ + " paint");
        // Fill and frame share one colour, so a test can look at a corner pixel as well as the
        // inside.
        g->FillBoxWithPixelFrame(colour, colour, drawRect, 0);
        // The pointer is cleared before the mark is made, so a control is marked once. Otherwise
        // each paint would cause another and the window would never come to rest.
        if (IControl* marked = std::exchange(markOnNextPaint, nullptr)) marked->MarkDirty();
        return true;
    }

    IArgb colour{255, 200, 40, 40};      // what Paint fills the draw rectangle with
    IControl* markOnNextPaint = nullptr; // marked by the next Paint, once

  private:
    void Log(const std::string& what, int x, int y, const IMouseMods* m) {
        std::string mods;
        if (m) {
            if (m->left) mods += 'L';
            if (m->right) mods += 'R';
            if (m->shift) mods += 'S';
            if (m->control) mods += 'C';
            if (m->alt) mods += 'A';
        }
        log_->push_back(name_ + " " + what + " " + std::to_string(x) + "," + std::to_string(y) +
                        (mods.empty() ? "" : " " + mods));
    }
    std::vector<std::string>* log_;
    std::string name_;
};

// The buttons held and the modifier keys of an injected mouse event.
struct Mods {
    // Tests name these fields in their initializers, which must follow the declaration order, so
    // reordering them breaks the callers.
    bool left = false;
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// A 200 × 100 window with the background (control 0), a at {10,10,50,30} and b at {60,10,100,30}
// bound to parameter 7; both masks 1, drawing enabled, the window open.
class WindowTest : public testing::Test {
  protected:
    WindowTest() {
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        // Kept before ownership moves into the window; the pointer is good for as long as the
        // window lives.
        backend = owned.get();
        window = std::make_unique<PlatformWindow>(std::move(owned));
        graphics = std::make_unique<IGraphicsWin>(nullptr, 200, 100, window.get());
        graphics->pageMask = 1;
        graphics->modeMask = 1;
        graphics->drawingEnabled = true;
        graphics->CreateBackBuffer();
        graphics->onGuiTimer = [this] { ++guiTicks; };
        graphics->onBeginGesture = [this](int p) { log.push_back("begin " + std::to_string(p)); };
        graphics->onEndGesture = [this](int p) { log.push_back("end " + std::to_string(p)); };
        graphics->onUnitConnectionChange = [this](bool in) { log.push_back(in ? "unit in" : "unit out"); };
        graphics->usbVendorId = "1A86";
        graphics->usbProductId = "7523";
        bg = Add("bg", {0, 0, 200, 100});
        a = Add("a", {10, 10, 50, 30});
        b = Add("b", {60, 10, 100, 30}, 7);
        // Opened last, when the masks, handlers, buffer and controls are in place. A constructor
        // cannot use the ASSERT macros, which return from the function, so a failure is recorded
        // and the test goes on.
        EXPECT_TRUE(graphics->OpenGraphicsWindow());
    }

    LoggingControl* Add(const std::string& name, IRECT rect, int param = -1) {
        auto* c = new LoggingControl(graphics.get(), &log, name, rect, param);
        // The order of registration gives the index: bg 0, a 1, b 2. A point that bg shares with a
        // later control goes to the later one.
        graphics->RegisterControl(c);
        return c;
    }

    void Mouse(MouseAction action, MouseButton button, int x, int y, Mods m = {}, int wheel = 0) {
        MouseEvent e;
        e.action = action;
        // The button is the one that changed, while the held flags come from the mods alone;
        // pressing left does not set leftHeld by itself.
        e.button = button;
        e.x = x;
        e.y = y;
        e.leftHeld = m.left;
        e.rightHeld = m.right;
        e.shift = m.shift;
        e.control = m.control;
        e.alt = m.alt;
        e.wheelDistance = wheel;
        backend->InjectMouse(e);
    }
    // 16 is the window's timer interval, so one call makes one tick.
    void Tick() { backend->Advance(16); }
    // The log so far, emptied.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    // Members are destroyed in reverse order: the graphics goes first, while the window it uses
    // and the log are still there. A test may also reset the graphics early and go on using the
    // backend, which belongs to the window.
    std::vector<std::string> log;
    int guiTicks = 0;
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<IGraphicsWin> graphics;
    LoggingControl* bg = nullptr;
    LoggingControl* a = nullptr;
    LoggingControl* b = nullptr;
};

using Log = std::vector<std::string>;
