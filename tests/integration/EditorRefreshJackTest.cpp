// The open editor (headless) following edits that the simulated unit, running as its own
// process, sends over the MIDI ports of a JACK server: a parameter, a step, a program select, a
// chain switch and an instance switch show in the controls; chains, variations, lanes, pages,
// meta-chains and instances out of range are refused or brought into range on the way in.

#include "app/Korvel.h"
#include "controls/GuiScaleState.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMatrixEditor.h"
#include "editor/EditorWindow.h"
#include "framework/IGraphics.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "tests/integration/TransferHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// Times a unit's edit is sent before the test gives up: the dummy driver may drop the MIDI
// events of a cycle its client missed, and every edit here may arrive twice.
constexpr int kSendTries = 3;

class EditorRefreshJackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        plug = std::make_unique<Korvel>(jack.link, jack.clock);
        auto made = std::make_unique<EditorWindow>(*plug);
        window = made.get();
        plug->SetEditorView(std::move(made));
        plug->OpenEditor(nullptr);
        graphics = plug->GetGraphics();
        ASSERT_TRUE(jack.Start()) << "the simulated unit did not link up over JACK";
    }
    void TearDown() override {
        if (plug) plug->CloseEditor();
        plug.reset();
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
    }

    // The unit sends one frame ("command instance hex bytes") until shown() holds.
    bool UnitSends(const std::string& frame, const std::function<bool()>& shown) {
        for (int attempt = 0; attempt < kSendTries; ++attempt) {
            jack.unit.Command("send " + frame);
            if (jack.PumpUntil(shown, 2s)) return true;
        }
        return false;
    }
    // The unit sends a frame that must change nothing, then a "Gate" value that must show: the
    // unit's frames arrive in order, so once the value shows, the frame before it was taken.
    void UnitSendsRefused(const std::string& frame) {
        jack.unit.Command("send " + frame);
        const int gate = ++refused_;
        char edit[16];
        std::snprintf(edit, sizeof edit, "4 0 00 29 %02x", gate);
        EXPECT_TRUE(UnitSends(edit, [this, gate] { return Value(kParamGate) == gate; }))
            << "the unit's edit after \"" << frame << "\" did not show";
    }
    void Clean() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkClean();
    }
    const EditorControls& C() const { return window->Controls(); }
    InstanceModel& Current() { return plug->Current(); }
    // The value as the unit sent it.
    int Value(int index) { return GetParamValue(Current(), index, Current().currentProgram, false); }
    static bool Dirty(const IControl* control) { return control->DirtyState() != kControlClean; }
    std::string Title() const { return C().mProgSeqTitle->Text(); }

    TransferHarness jack;
    std::unique_ptr<Korvel> plug;
    EditorWindow* window = nullptr; // owned by the main object
    IGraphics* graphics = nullptr;  // owned by the main object
    int refused_ = 0;               // frames refused so far, which the "Gate" values after them count
};

TEST_F(EditorRefreshJackTest, TheUnitsEditsShowInTheEditor) {
    // A parameter: "Gate" (41) := 60.
    Clean();
    ASSERT_TRUE(UnitSends("4 0 00 29 3c", [this] { return Value(kParamGate) == 60; }));
    EXPECT_TRUE(Dirty(C().mGateTimeBox));

    // A step of the lane the matrix editor shows: key select (lane 2), step 3, := "k2" (bit 3).
    Clean();
    ASSERT_TRUE(UnitSends("4 0 01 43 08", [this] { return Value(LaneParam(kLaneKeySelect, 3)) == 8; }));
    EXPECT_EQ(C().mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(kLaneKeySelect, 0));
    EXPECT_TRUE(Dirty(C().mMatrixEditor));

    // A program select.
    ASSERT_TRUE(
        UnitSends("2 0 04", [this] { return std::string(C().mProgramNumberLabel->Text()) == "05 / 128"; }));
    EXPECT_STREQ(C().mProgramNameEdit->Text(), Current().programNames[4]);

    // A chain switch: chain 3, variation 2; then the sequence position 4.
    ASSERT_TRUE(UnitSends("9 0 02 01", [this] { return Title() == "prog. seq. for chain 3 / variation 2"; }));
    EXPECT_FALSE(C().mChainNameEdit->visible);
    EXPECT_TRUE(C().mConditionsButton->visible);
    ASSERT_TRUE(UnitSends("11 0 03", [this] { return C().mProgSeqRow->Box(3).selected; }));

    // An instance switch: instance 4 becomes current, showing its program.
    ASSERT_TRUE(UnitSends("7 3 03 ff ff 02 ff ff 00 00 00 01 01",
                          [this] { return C().mInstanceBar->currentInstance == 3; }));
    EXPECT_EQ(&CurrentInstance(), GetInstance(3));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(C().mRoutingInstanceLabels[k]->highlight, k == 3) << k;
    EXPECT_STREQ(C().mInstanceNameEdit->Text(), InstanceNameTable().names[3]);
    EXPECT_STREQ(C().mProgramNumberLabel->Text(), "03 / 128");
    EXPECT_EQ(Title(), "program sequence");
}

TEST_F(EditorRefreshJackTest, TheUnitsValuesOutOfRangeAreRefusedOrClamped) {
    ASSERT_TRUE(UnitSends("9 0 02 01", [this] { return Title() == "prog. seq. for chain 3 / variation 2"; }));
    UnitSendsRefused("9 0 10 00"); // chain 17 of 16
    UnitSendsRefused("9 0 02 03"); // variation 4 of 3
    UnitSendsRefused("9 0 40 ff"); // chain 65
    EXPECT_EQ(Current().playingChain, 2);
    EXPECT_EQ(Current().playingVariation, 1);
    EXPECT_EQ(Title(), "prog. seq. for chain 3 / variation 2");

    // "Selected lane" 40 is lane 6 (velocity), the last; the matrix shows it.
    ASSERT_TRUE(UnitSends("4 0 00 09 28", [this] { return Current().Bank(kBankSelectedLane) == 5; }));
    EXPECT_EQ(C().mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(kLaneVelocity, 0));

    // "Cur_MetaChain" 100 is the last meta-chain there is.
    ASSERT_TRUE(UnitSends("4 0 00 b9 64", [] { return MetaChains().current == MetaChains().count - 1; }));

    // A step selection of none shows page 1; a page beyond the unit's four is refused.
    ASSERT_TRUE(UnitSends("8 0 c0 00", [this] { return C().mPageLedBar->LitLed() == 0; }));
    UnitSendsRefused("7 0 00 ff ff 00 ff ff 00 07 00 01 01");
    EXPECT_EQ(Current().shownPage, 0);

    // Instances beyond the eight: as the frame's instance, as the instance switched to, and in
    // the state snapshot.
    UnitSendsRefused("7 12 00 ff ff 00 ff ff 00 00 00 01 01");
    UnitSendsRefused("7 2 09 ff ff 00 ff ff 00 00 00 01 01");
    UnitSendsRefused("122 0 09 ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00 00 00 ff 00 00 00 00");
    EXPECT_EQ(&CurrentInstance(), GetInstance(0));
    EXPECT_EQ(C().mInstanceBar->currentInstance, 0);
    // A sequence position beyond the eight slots.
    UnitSendsRefused("11 0 08");
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(C().mProgSeqRow->Box(k).selected) << k;
}

} // namespace
