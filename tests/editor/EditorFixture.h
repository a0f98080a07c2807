#pragma once
// The main object with the real editor window, opened on a graphics without a window, its link
// sending to a simulated unit on a fake clock; the menu hooks record what they were asked to open.

#include "app/Korvel.h"
#include "controls/GuiScaleState.h"
#include "editor/EditorControls.h"
#include "editor/EditorWindow.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/InstanceModel.h"
#include "model/LinkCommand.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SimUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        plug = std::make_unique<Korvel>(link, clock);
        auto made = std::make_unique<EditorWindow>(*plug);
        window = made.get();
        plug->SetEditorView(std::move(made));
        link.SetPort(&unit);
        RecordMenus();
    }
    void TearDown() override {
        if (plug) plug->CloseEditor();
        plug.reset();
        link.SetPort(nullptr);
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
    }

    // Opens the editor: the controls are built at the first open.
    void Open() {
        plug->OpenEditor(nullptr);
        graphics = plug->GetGraphics();
    }
    const EditorControls& C() const { return window->Controls(); }
    InstanceModel& Inst(int n) { return *GetInstance(n); }
    int Value(int instance, int param) { return plug->GetParamForControl(param, instance); }

    // The unit answers the handshake: the link is on.
    void LinkOn() {
        unit.SendFrame(kCmdHandshake, 0);
        Pump();
        ASSERT_FALSE(link.IsOff());
        unit.ClearLog();
    }
    // Hands the unit's frames to the link.
    void Pump() {
        while (unit.HasOutput()) {
            std::vector<uint8_t> frame = unit.TakeOutput();
            link.Link_HandleMessage(frame.data(), frame.size());
        }
    }
    // One timer tick, 16 ms on.
    void Tick() {
        clock.Advance(16);
        plug->OnGuiTimer();
        Pump();
    }
    // The payloads of the frames of one command the unit received.
    std::vector<std::vector<uint8_t>> Sent(uint8_t command) const {
        std::vector<std::vector<uint8_t>> payloads;
        for (const SimUnit::Received& frame : unit.FramesOf(command)) payloads.push_back(frame.payload);
        return payloads;
    }

    FakeClock clock{41000};
    SimUnit unit;
    UnitLink link{clock};
    std::unique_ptr<Korvel> plug;
    EditorWindow* window = nullptr; // owned by the main object
    IGraphics* graphics = nullptr;  // owned by the main object once the editor opened
    std::vector<std::string> menus; // "name instance param" of every menu a hook was asked to open

  private:
    void RecordMenus() {
        EditorMenuHooks& m = window->menus;
        auto note = [this](const char* name, int a = 0, int b = 0) {
            menus.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
        };
        m.showParamPopupMenu = [note](int instance, IRECT*, int param) { note("param", instance, param); };
        m.showDrumLaneSoloMenu = [note](IRECT*, int param) { note("drum solo", 0, param); };
        m.showProgramMenu = [note](IRECT*) { note("program"); };
        m.showChainNameMenu = [note](IRECT*) { note("chain name"); };
        m.showInstanceSoloMenu = [note](IRECT*, int instance) { note("instance solo", instance); };
        m.showStepLaneMenu = [note](IRECT*, int param, bool, int) { note("step lane", 0, param); };
        m.showProgramChooser = [note](IRECT*, int param) { note("chooser", 0, param); };
        m.showMainMenu = [note](IRECT*) { note("main"); };
        m.showSendMenu = [note](IRECT*) { note("send"); };
        m.showReceiveMenu = [note](IRECT*) { note("receive"); };
    }
};
