#pragma once
// The main object with its editor open on a headless window, whose popup menus are answered
// from the test's script; its link sends to a simulated unit on a fake clock. Instance 2 is
// current, so that the instance bytes of the frames show. Menus the window showed are read
// back as trees of lines, and what the unit received as lines of command and payload bytes.

#include "app/Korvel.h"
#include "controls/GuiScaleState.h"
#include "framework/IGraphicsWin.h"
#include "link/UnitLink.h"
#include "model/EditClipboard.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SimUnit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class MenuTest : public ::testing::Test {
  protected:
    static constexpr int kCurrent = 2; // the current instance

    void SetUp() override {
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        Clipboard() = EditClipboard{};
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        window = std::make_unique<PlatformWindow>(std::move(owned));
        plug = std::make_unique<Korvel>(link, clock);
        if (std::unique_ptr<EditorView> view = MakeView(*plug)) plug->SetEditorView(std::move(view));
        link.SetPort(&unit);
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            auto made = std::make_unique<IGraphicsWin>(&owner, width, height, window.get());
            graphics = made.get();
            return std::unique_ptr<IGraphics>(std::move(made));
        };
        plug->OpenEditor(nullptr);
        ASSERT_TRUE(graphics->OpenGraphicsWindow());
        MakeCurrent(kCurrent);
    }
    void TearDown() override {
        plug->CloseEditor();
        plug.reset();
        link.SetPort(nullptr);
        Clipboard() = EditClipboard{};
        SetCurrentInstancePointer(0);
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
    }

    // The editor side; none: one without controls.
    virtual std::unique_ptr<EditorView> MakeView(Korvel&) { return nullptr; }

    InstanceModel& M() { return plug->Current(); }
    void MakeCurrent(int instance) {
        SetCurrentInstancePointer(instance);
        SetParamValue(instance, kParamInstance, 0, instance, false);
    }
    // The value of a parameter of the current instance and program.
    int Value(int param) { return GetParamValue(M(), param, M().currentProgram, true); }
    void Set(int param, int value) { SetParamValue(M(), param, M().currentProgram, value, true); }

    // The unit answers the handshake: the link is on and the unit's log empty.
    void LinkOn() {
        unit.SendFrame(kCmdHandshake, 0);
        while (unit.HasOutput()) {
            std::vector<uint8_t> frame = unit.TakeOutput();
            link.Link_HandleMessage(frame.data(), frame.size());
        }
        ASSERT_FALSE(link.IsOff());
        unit.ClearLog();
    }

    // Queues the path of the choice, then opens a menu; {} closes it without a choice.
    void Choose(std::vector<int> path) { backend->QueueMenuChoice(std::move(path)); }
    IRECT* At() { return &rect; }
    size_t MenusShown() const { return backend->ShownMenus().size(); }
    // The last menu shown: one line per entry, the text in quotes (trailing blanks show), "*"
    // in front of a ticked entry, "~" in front of a greyed one, "----" for a separator, " >" after
    // an entry that opens a submenu, whose entries follow indented by two blanks.
    Lines Shown() const {
        Lines lines;
        if (!backend->ShownMenus().empty()) AddTree(backend->ShownMenus().back().menu, "", lines);
        return lines;
    }
    // The frames the unit received, as "command @instance: b0 b1 ...", leaving out the link's
    // own; parameter values that wait to be merged are sent first.
    Lines Frames() {
        link.Sender().FlushDeferred();
        Lines lines;
        for (const SimUnit::Received& f : unit.Log()) {
            if (f.command == kCmdKeepAlive || f.command == kCmdHandshake || f.command == kCmdLinkOnReply)
                continue;
            std::string line = std::to_string(f.command) + " @" + std::to_string(f.instance) + ":";
            for (uint8_t b : f.payload) line.append(" ").append(std::to_string(b));
            lines.push_back(line);
        }
        return lines;
    }
    std::string StatusText() const { return plug->Status().text; }

    std::unique_ptr<PlatformWindow> window; // outlives the main object and its graphics
    HeadlessBackend* backend = nullptr;     // owned by the window
    FakeClock clock{41000};
    SimUnit unit;
    UnitLink link{clock};
    std::unique_ptr<Korvel> plug;
    IGraphicsWin* graphics = nullptr; // owned by the main object
    IRECT rect{100, 200, 101, 201};   // where the menus open

  private:
    static void AddTree(const PlatformMenu& menu, const std::string& indent, Lines& lines) {
        for (const PlatformMenuItem& item : menu) {
            if (item.separator) {
                lines.push_back(indent + "----");
                continue;
            }
            std::string line = indent;
            if (item.checked) line += "*";
            if (!item.enabled) line += "~";
            line += "'" + item.text + "'";
            if (item.opensSubmenu) line += " >";
            lines.push_back(line);
            if (item.opensSubmenu) AddTree(item.submenu, indent + "  ", lines);
        }
    }
};
