#pragma once
// A main object built fresh for each test on a fake clock, its link sending to a simulated
// unit, with an editor side that records what the main object asks of the controls.

#include "app/Korvel.h"
#include "controls/GuiScaleState.h"
#include "editor/EditorView.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SimUnit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The controls as plain state, with the calls that change something recorded by name, in order.
class RecordingView : public EditorView {
  public:
    using EditorView::EditorView;

    void BuildControls(IGraphics&) override { calls.push_back("build"); }
    void LayoutPass() override { calls.push_back("layout"); }
    void LayoutLanes(int mode) override { calls.push_back("lanes " + std::to_string(mode)); }
    int SelectedBlock() const override { return block; }
    void SelectBlock(int chosen, bool redraw) override {
        block = chosen;
        calls.push_back("block " + std::to_string(chosen) + (redraw ? " redraw" : ""));
    }
    void DirtyPanels() override { calls.push_back("panels"); }
    void SetOverlayState(OverlayTarget target, int state) override {
        overlay[int(target)] = state;
        calls.push_back(std::string(target == OverlayTarget::AutomationList ? "list" : "matrix") +
                        " overlay " + std::to_string(state));
    }
    void SetIndicator(Indicator led, bool on) override {
        lit[int(led)] = on;
        static const char* const kNames[] = {"rx", "tx", "sync"};
        calls.push_back(std::string(kNames[int(led)]) + (on ? " on" : " off"));
    }
    bool IsIndicatorLit(Indicator led) const override { return lit[int(led)]; }
    void SetInfoText(InfoLabel label, const char* text) override {
        ++infoAsks;
        std::string& shown = info[int(label)];
        if (shown == text) return;
        shown = text;
        calls.push_back("info " + std::to_string(int(label)) + " " + shown);
    }
    void MarkAutomationListDirty() override { calls.push_back("list dirty"); }
    void BlinkStepLed() override { calls.push_back("blink step led"); }
    void SetPortNames(PortBox box, const std::vector<std::string>& names, int selected) override {
        ports[int(box)] = names;
        portEntry[int(box)] = selected;
    }
    void SetMatrixParam(int param) override { calls.push_back("matrix " + std::to_string(param)); }
    void SetLaneTitleLit(int lane, bool on) override {
        if (on) calls.push_back("title " + std::to_string(lane));
    }
    void DropStepHighlight(int lane) override { calls.push_back("drop highlight " + std::to_string(lane)); }
    void SetSelectedStep(int lane, int step) override {
        calls.push_back("selected step " + std::to_string(lane) + " " + std::to_string(step));
    }
    void SelectLane(int instance, int lane) override {
        calls.push_back("select lane " + std::to_string(instance) + " " + std::to_string(lane));
    }
    void RefreshStepLanes() override { calls.push_back("refresh lanes"); }

    std::vector<std::string> calls;
    int block = 2;
    int overlay[2] = {};
    bool lit[3] = {};
    std::string info[7];
    int infoAsks = 0; // SetInfoText calls, changing or not
    std::vector<std::string> ports[2];
    int portEntry[2] = {-2, -2};
};

// The link's output: every frame goes on to the simulated unit and its command into a log.
class LoggingPort : public LinkPort {
  public:
    LoggingPort(SimUnit& unit, std::vector<std::string>& log) : unit_(unit), log_(log) {}
    bool Send(const std::vector<uint8_t>& message) override {
        if (message.size() > 3) log_.push_back("frame " + std::to_string(message[3]));
        return unit_.Send(message);
    }

  private:
    SimUnit& unit_;
    std::vector<std::string>& log_;
};

// A graphics without a window that counts the font files it is asked to add and remove.
class CountingGraphics : public IGraphics {
  public:
    using IGraphics::IGraphics;
    bool AddFontFile(const std::string&) override { return ++added, true; }
    bool RemoveFontFile(const std::string&) override { return ++removed, true; }
    int added = 0;
    int removed = 0;
};

class KorvelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        plug = std::make_unique<Korvel>(link, clock);
        auto recording = std::make_unique<RecordingView>(*plug);
        view = recording.get();
        port = std::make_unique<LoggingPort>(unit, view->calls);
        link.SetPort(port.get());
        plug->SetEditorView(std::move(recording));
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            auto made = std::make_unique<CountingGraphics>(&owner, width, height);
            graphics = made.get();
            return made;
        };
    }
    void TearDown() override {
        plug.reset();
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
    }

    // The editor open, the recorded calls so far forgotten.
    void OpenEditor() {
        plug->OpenEditor(nullptr);
        view->calls.clear();
    }
    // n timer ticks, 16 ms apart.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            plug->OnGuiTimer();
        }
    }

    InstanceModel& Inst(int n) { return *GetInstance(n); }
    int Param(int instance, int index) { return plug->GetParamForControl(index, instance); }
    // The recorded calls that begin with one of the prefixes.
    std::vector<std::string> CallsOf(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& call : view->calls)
            for (const char* prefix : prefixes)
                if (call.rfind(prefix, 0) == 0) {
                    kept.push_back(call);
                    break;
                }
        return kept;
    }
    // The frames of one command the unit received, their payloads in order.
    std::vector<std::vector<uint8_t>> Sent(uint8_t command) const {
        std::vector<std::vector<uint8_t>> payloads;
        for (const SimUnit::Received& frame : unit.FramesOf(command)) payloads.push_back(frame.payload);
        return payloads;
    }

    FakeClock clock{41000};
    SimUnit unit;
    UnitLink link{clock};
    std::unique_ptr<Korvel> plug;
    std::unique_ptr<LoggingPort> port;
    RecordingView* view = nullptr;        // owned by the main object
    CountingGraphics* graphics = nullptr; // owned by the main object once the editor opened
};
