// A load that fails, from a file or from the unit, with the editor open and the link on: since
// the model does not change, nothing but the status text is marked for repaint, nothing goes to
// the unit, and the error text stays through the ticks that follow. (The screen table of
// tests/app/ScreenRefreshTest.cpp compares the window after such loads with a fresh paint and
// with the picture before.)

#include "EditorFixture.h"

#include "controls/IKorvLED.h"
#include "controls/IKorvMatrixEditor.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "model/AutomationState.h"
#include "model/ProgramOps.h"
#include "tests/formats/FileTestSupport.h"
#include "tests/support/AutomationItems.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/ModelRecords.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

class FailedLoadRefreshTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        Open();
        LinkOn();
    }
    void Clean() {
        for (int i = 0; i < graphics->NControls(); ++i) graphics->GetControl(i)->MarkClean();
    }
    // The controls marked for repaint, other than those in `allowed`.
    std::vector<int> MarkedOtherThan(const std::set<const IControl*>& allowed) const {
        std::vector<int> marked;
        for (int i = 0; i < graphics->NControls(); ++i) {
            const IControl* control = graphics->GetControl(i);
            if (control->DirtyState() != kControlClean && !allowed.count(control)) marked.push_back(i);
        }
        return marked;
    }
    // Every program of every instance renamed with the mark, and an automation item with its
    // number, so that two marks differ everywhere a load reads.
    static void MarkModel(const char* mark, int number) {
        for (int i = 0; i < kInstanceCount; ++i)
            for (int p = 0; p < kProgramCount; ++p)
                std::snprintf(GetInstance(i)->programNames[p], kNameSize, "%s %d.%d", mark, i, p);
        Automation_AddLearnedItem(MakeMidiItem(kAutoInCC, number, kAutoOutCC, number));
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
};

TEST_F(FailedLoadRefreshTest, AFailedFileLoadMarksOnlyTheStatusAndSendsNothing) {
    MarkModel("saved", 20);
    const IntactFiles intact = SaveIntactFiles(folder);
    MarkModel("shown", 30);
    const int program = plug->Current().CurrentProgramIndex();
    for (const auto& [kind, file] : intact) {
        for (const DamagedFile& copy : DamagedCopies(kind->kind, file, program)) {
            SCOPED_TRACE(std::string(kind->name) + ", " + copy.what);
            WriteBytes(folder / "damaged", copy.bytes);
            dialogs.answers.push_back(folder / "damaged");
            Clean();
            unit.ClearLog();
            const ModelParts before = ModelRecords();
            kind->load();
            EXPECT_EQ(ModelDifferences(ModelRecords(), before), "");
            EXPECT_EQ(MarkedOtherThan({C().mMatrixEditor}), std::vector<int>{});
            EXPECT_EQ(std::string(plug->Status().text).rfind(copy.text, 0), 0u) << plug->Status().text;
            for (int tick = 0; tick < 5; ++tick) Tick();
            EXPECT_EQ(std::string(plug->Status().text).rfind(copy.text, 0), 0u) << plug->Status().text;
            EXPECT_EQ(plug->Status().timeoutMs, StatusOverlay::kNoTimeout);
            EXPECT_TRUE(unit.FramesOf(kCmdStartProject).empty() && unit.FramesOf(kCmdStartBank).empty() &&
                        unit.FramesOf(kCmdStartProgram).empty() &&
                        unit.FramesOf(kCmdStartAutomation).empty());
        }
    }
}

// A bank from the unit whose sixth program does not read: before the fault the bank part and five
// programs had been read, and none of it stays or is marked; the link's lights show the frames.
TEST_F(FailedLoadRefreshTest, AFailedReceiveMarksOnlyTheStatusAndTheLinkLights) {
    InstanceModel& current = plug->Current();
    MarkModel("sent", 20);
    TransferBuffer.Reset();
    Bank_GetChunk(current, TransferBuffer, false);
    constexpr size_t kPrograms = 3630; // the first program chunk of a plain bank
    constexpr size_t kProgramChunk = 595;
    unit.chunks.banks[size_t(current.instanceNumber)] =
        damaged_files::Flipped(TransferBuffer.Contents(), kPrograms + 5 * kProgramChunk + 8);
    MarkModel("shown", 30);
    const ModelParts before = ModelRecords();
    Clean();

    link.Transfers().Link_RequestBank();
    Pump();
    EXPECT_EQ(link.State().status, kLinkError);
    EXPECT_EQ(ModelDifferences(ModelRecords(), before), "");
    EXPECT_EQ(std::string(plug->Status().text), "error:\nProgram_SetChunk: prgp, aProgram = 5");
    EXPECT_EQ(MarkedOtherThan({C().mMatrixEditor, C().mLinkLeds[0], C().mLinkLeds[1], C().mLinkLeds[2]}),
              std::vector<int>{});
}

} // namespace
