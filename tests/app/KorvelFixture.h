#pragma once
// A main object built fresh for each test on a fake clock, its link sending to a simulated
// unit, with an editor side that records what the main object asks of the controls.

#include "app/EditorView.h"
#include "app/Korvel.h"
#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SimUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records the control calls by name, in order.
class RecordingView : public EditorView {
  public:
    using EditorView::EditorView;

    void BuildControls(IGraphics&) override { calls.push_back("build"); }
    void LayoutPass() override { calls.push_back("layout"); }
    void SelectBlock(int block, bool redraw) override {
        calls.push_back("block " + std::to_string(block) + (redraw ? " redraw" : ""));
    }
    void DirtyPanels() override { calls.push_back("panels"); }
    void DropStepHighlight(int lane) override { calls.push_back("drop highlight " + std::to_string(lane)); }
    void SetSelectedStep(int lane, int step) override {
        calls.push_back("selected step " + std::to_string(lane) + " " + std::to_string(step));
    }
    void SelectLane(int instance, int lane) override {
        calls.push_back("select lane " + std::to_string(instance) + " " + std::to_string(lane));
    }
    void RefreshStepLanes() override { calls.push_back("refresh lanes"); }

    std::vector<std::string> calls;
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
        link.SetPort(&unit);
        plug = std::make_unique<Korvel>(link, clock);
        auto recording = std::make_unique<RecordingView>(*plug);
        view = recording.get();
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
    }

    InstanceModel& Inst(int n) { return *GetInstance(n); }
    int Param(int instance, int index) { return plug->GetParamForControl(index, instance); }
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
    RecordingView* view = nullptr;        // owned by the main object
    CountingGraphics* graphics = nullptr; // owned by the main object once the editor opened
};
