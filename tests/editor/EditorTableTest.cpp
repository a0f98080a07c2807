// The built editor against the hand-written table of what the builder must make: every entry,
// its class, binding, sub-index, masks and panel, its place in the graphics' control list, and
// the boxes of every row and lane; then the state the builder leaves behind.

#include "ControlEntries.h"
#include "EditorFixture.h"
#include "ExpectedBindings.h"
#include "tests/support/RenderFolder.h"

#include "controls/IKorvArrow.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvBlockLabel.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvCheckBox.h"
#include "controls/IKorvCircle.h"
#include "controls/IKorvDragBoxBar.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvPanel.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "platform/headless/PngFile.h"

#include <typeindex>

namespace {

const std::type_index kClassTypes[] = {
    typeid(IKorvArrow),
    typeid(IKorvAutomationList),
    typeid(IKorvBGPanel),
    typeid(IKorvBlockLabel),
    typeid(IKorvBlockSelector),
    typeid(IKorvButton),
    typeid(IKorvCheckBox),
    typeid(IKorvCircle),
    typeid(IKorvDragBoxBar),
    typeid(IKorvDragBoxBt),
    typeid(IKorvDragBoxBtPort),
    typeid(IKorvDragBoxLine),
    typeid(IKorvDragBoxMark),
    typeid(IKorvEdit),
    typeid(IKorvLED),
    typeid(IKorvLEDBar),
    typeid(IKorvLEDButtonBar),
    typeid(IKorvLabel),
    typeid(IKorvMainMenuButton),
    typeid(IKorvMatrixEditor),
    typeid(IKorvPanel),
    typeid(IKorvSyncMenuReceiveBtn),
    typeid(IKorvSyncMenuSendBtn),
};

// The control's place in the graphics' control list, -1 when it is not attached.
int IndexOf(const IGraphics& graphics, const IControl* control) {
    for (int i = 0; i < graphics.NControls(); ++i)
        if (graphics.GetControl(i) == control) return i;
    return -1;
}

// Box k of a row of value boxes or of a lane's row.
IKorvDragBox* RowBox(IControl* row, int k) {
    if (auto* line = dynamic_cast<IKorvDragBoxLine*>(row))
        return k < line->BoxCount() ? &line->Box(k) : nullptr;
    if (auto* lane = dynamic_cast<IKorvDragBoxBar*>(row))
        return k < lane->Line().BoxCount() ? &lane->Line().Box(k) : nullptr;
    return nullptr;
}

} // namespace

TEST_F(EditorTest, EveryControlIsMadeBoundAndAttachedAsTheTableSays) {
    Open();
    const std::map<std::string, IControl*> entries = Entries(C());
    EXPECT_EQ(entries.size(), kExpectedControlCount);
    int lastIndex = -1;
    size_t unattached = 0;
    for (const ExpectedBinding& e : kExpectedBindings) {
        SCOPED_TRACE(e.entry);
        const auto found = entries.find(e.entry);
        ASSERT_NE(found, entries.end());
        IControl* control = found->second;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::type_index(typeid(*control)), kClassTypes[int(e.cls)]);
        EXPECT_EQ(control->binding.paramIdx, e.param);
        EXPECT_EQ(control->binding.count, e.count);
        EXPECT_EQ(control->binding.stride, e.stride);
        EXPECT_EQ(control->subIndex, e.subIndex);
        EXPECT_EQ(control->pageMask, e.pageMask);
        EXPECT_EQ(control->modeMask, e.modeMask);
        const int index = IndexOf(*graphics, control);
        EXPECT_EQ(index >= 0, e.registered);
        if (index < 0) {
            ++unattached;
            continue;
        }
        // Attached in the order of construction, each right after it was made.
        EXPECT_GT(index, lastIndex);
        lastIndex = index;
        EXPECT_EQ(control->panelId, e.panelId);
        if (e.param >= 0) {
            const auto& bound = graphics->ControlsForParam(e.param);
            EXPECT_NE(std::find(bound.begin(), bound.end(), control), bound.end());
        }
    }
    EXPECT_EQ(unattached, kExpectedUnattachedCount);

    for (const ExpectedBoxRow& row : kExpectedBoxRows) {
        SCOPED_TRACE(row.entry);
        IControl* owner = entries.at(row.entry);
        ASSERT_EQ(RowBox(owner, row.boxCount), nullptr) << "more boxes than the table";
        for (int k = 0; k < row.boxCount; ++k) {
            SCOPED_TRACE(k);
            IKorvDragBox* box = RowBox(owner, k);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->binding.paramIdx, row.sameParam ? row.firstParam : row.firstParam + k);
            EXPECT_EQ(box->binding.count, row.count);
            EXPECT_EQ(box->binding.stride, row.stride);
            EXPECT_EQ(box->subIndex, row.subIndexByColumn ? k : -1); // the layout numbers the routing boxes
            EXPECT_EQ(box->pageMask, row.pageMask);
            EXPECT_EQ(box->modeMask, row.modeMask);
            EXPECT_EQ(box->panelId, row.panelId);
            EXPECT_GE(IndexOf(*graphics, box), 0);
        }
    }
}

// The state a build leaves, for the operation mode the current instance has: the start pages,
// the mode bit (the arpeggiator's for a mode outside 1..4), the mode back as it was, the storage
// marks of the mode blocks taken from their own modes' rows, and what stays hidden until the
// program sequence is first refreshed.
TEST_F(EditorTest, ABuildLeavesTheStartPagesTheModeBitAndTheModeInEffect) {
    const struct {
        int mode;
        int modeMask;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {0, 1}, {9, 1}, {-7, 1}};
    InstanceModel& current = plug->Current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        current.opMode = int8_t(c.mode);
        IGraphics built(plug.get(), 964, 671);
        EditorWindow editor(*plug);
        editor.BuildControls(built);
        const EditorControls& e = editor.Controls();
        EXPECT_EQ(built.pageMask, 307);
        EXPECT_EQ(built.modeMask, c.modeMask);
        EXPECT_EQ(current.opMode, c.mode);

        auto drums = std::make_unique<InstanceModel>(current),
             strum = std::make_unique<InstanceModel>(current);
        drums->opMode = 3;
        strum->opMode = 4;
        EXPECT_EQ(e.mDrumLaneBox->Mark().storageClass, GetParamDef(*drums, kParamDrumLaneSelected).storage);
        EXPECT_EQ(e.mDrumRandVeloBox->Mark().storageClass,
                  GetParamDef(*drums, DrumParam(0, kDrumRandomizeVelocity)).storage);
        EXPECT_EQ(e.mDrumNotesMark->storageClass, GetParamDefStatic(DrumParam(0, kDrumNote1)).storage);
        EXPECT_EQ(e.mChordVoicingBox->Mark().storageClass,
                  GetParamDef(*strum, GuitarParam(kGuitarChordVoicing)).storage);
        EXPECT_EQ(e.mStepsBox->Mark().storageClass, GetParamDef(current, kParamSteps).storage);

        EXPECT_TRUE(e.mChainArrows[0]->visible);
        EXPECT_TRUE(e.mChainArrows[4]->visible);
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(e.mChainArrows[k]->visible) << k;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(e.mVariationDots[k]->visible) << k;
            EXPECT_FALSE(e.mVariationLabels[k]->visible) << k;
        }
        EXPECT_FALSE(e.mConditionsButton->visible);
        EXPECT_TRUE(e.mPageLabels[0]->highlight);
        EXPECT_FALSE(e.mPageLabels[1]->highlight);
        EXPECT_EQ(e.mPageLedBar->LitLed(), 0);
        EXPECT_EQ(e.mMatrixEditor->MatrixEditor_BaseParam(), LaneParam(2, 0));
    }
    current.opMode = 1;
    // In the arpeggiator's rows the mode blocks' indices stand for other parameters, so the
    // marks above really came from the drum and strum rows.
    auto strum = std::make_unique<InstanceModel>(current);
    strum->opMode = 4;
    EXPECT_NE(GetParamDef(current, kParamDrumLaneSelected).storage,
              GetParamDefStatic(kParamDrumLaneSelected).storage);
    EXPECT_NE(GetParamDef(current, GuitarParam(kGuitarChordVoicing)).storage,
              GetParamDef(*strum, GuitarParam(kGuitarChordVoicing)).storage);
}

// Without a skins folder only the built-in skin is listed: the skin parameter reaches 0 only.
// The window background covers the whole window.
TEST_F(EditorTest, TheOpenEditorShowsTheBackgroundOverTheWindowAndOnlyTheBuiltInSkin) {
    Open();
    EXPECT_EQ(GetParamDef(plug->Current(), kParamGuiSkin).max, 0);
    const IKorvBGPanel* background = C().mBackgroundPanel;
    EXPECT_EQ(graphics->GetControl(0), background);
    EXPECT_EQ(background->drawRect, (IRECT{0, 0, graphics->Width() - 1, graphics->Height() - 1}));
    EXPECT_TRUE(background->visible);
    // The first paint, kept as a render (this graphics has no fonts folder: the fallback face).
    graphics->drawingEnabled = true;
    ASSERT_TRUE(graphics->PaintDirtyControls({0, 0, graphics->Width() - 1, graphics->Height() - 1}));
    EXPECT_TRUE(WritePng(RenderPath("editor", "open-editor"), graphics->BackBuffer().View()));
}

// The editor is built once: closing and opening again keeps every control, and the main
// object's end frees them all (the sanitizer build checks for leaks).
TEST_F(EditorTest, ClosingAndOpeningAgainKeepsTheOneEditor) {
    Open();
    const int count = graphics->NControls();
    const IKorvMatrixEditor* matrix = C().mMatrixEditor;
    plug->OnEditorClosing();
    plug->CloseEditor();
    plug->OpenEditor(nullptr);
    EXPECT_EQ(plug->GetGraphics(), graphics);
    EXPECT_EQ(graphics->NControls(), count);
    EXPECT_EQ(C().mMatrixEditor, matrix);
    plug->OnEditorClosing();
    plug->CloseEditor();
    plug.reset();
}
