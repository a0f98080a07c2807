// The whole program driven as a user drives it, against the simulated unit over JACK MIDI: the
// pointer, the buttons, the wheel and the keys reach the window through the X server, and the
// test checks both what the unit receives and what the window shows.
//
// The test never waits for a fixed time: it waits for the frame the unit must receive, or for
// the window to show what it must, and before it compares the window with an earlier look it
// lets the program catch up with the input (CatchUp). So it holds however slowly the program runs.
//
// Where it clicks: the places the layout gives the controls at scale 1 (964 x 671):
//   "rand. start" box                  265, 522 .. 340, 549, its value box the lower 16 rows
//   "rand. velo" box                   181, 522 .. 256, 549, likewise (where the pointer rests)
//   "arp. latch" box                   181, 278 .. 270, 305, likewise
//   program name field                 733, 104 .. 952, 122
//   "SEND" button                      233, 51, 67 x 16
//   "MENU" button                      362, 204, 67 x 16
//   matrix editor                      438, 185 .. 952, 405 (the status text shows over it)
//   between the block and the step panel  351, 300 (the background only)

#include "controls/SkinSlots.h"
#include "model/LinkCommand.h"
#include "model/ParamNames.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/integration/SimUnitProcess.h"

using namespace desktop;

namespace {

constexpr int kWidth = 964;
constexpr int kHeight = 671;

struct Area {
    int left, top, right, bottom; // right and bottom inside
};
struct Point {
    int x, y;
};
constexpr Area kRandStartValue{265, 534, 340, 549};
constexpr Area kLatchValue{181, 290, 270, 305};
constexpr Area kProgramName{733, 104, 952, 122};
constexpr Area kMatrix{438, 185, 952, 405};
constexpr Point kRandStart{302, 542};
constexpr Point kLatch{225, 298};
constexpr Point kRest{218, 542};     // on the "rand. velo" box, which no test changes
constexpr Point kRestFill{196, 537}; // a pixel of that box's fill, between its arrow and its value
constexpr Point kAway{351, 300};     // on the background between the panels

std::vector<uint8_t> Bytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class EndToEndTest : public DesktopTest {
  protected:
    // The unit on its ports, the program started beside it, the link on and the editor painted.
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
        ASSERT_TRUE(unit_.Start({"--api", "jack"}, kStartTime)) << "the simulated unit did not start";
        // The file dialogs keep their settings in memory, not in the desktop's settings store.
        program_ = &Start({"GSETTINGS_BACKEND=memory"});
        window_ = WaitForWindow(*program_);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(WaitFor([&] { return !Frames(kCmdLinkOnReply).empty(); }, kStartTime))
            << "the link did not come on";
        x_.Focus(window_);
        // Painted once the program name shows.
        ASSERT_TRUE(WaitFor([&] { return !Uniform(Shot(kProgramName)); }, kStartTime));
    }
    void TearDown() override {
        if (program_ && window_) {
            x_.RequestClose(window_);
            EXPECT_TRUE(program_->WaitEnd(kEndTime));
            EXPECT_TRUE(program_->EndedWithZero());
        }
        unit_.Stop();
        DesktopTest::TearDown();
    }

    // ---- what the window shows
    std::vector<uint32_t> Shot(const Area& area) {
        const std::vector<uint32_t> whole = x_.Pixels(window_, kWidth, kHeight);
        std::vector<uint32_t> part;
        if (whole.size() != size_t(kWidth * kHeight)) return part;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) part.push_back(whole[size_t(y * kWidth + x)]);
        return part;
    }
    static bool Uniform(const std::vector<uint32_t>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels.front(); });
    }
    // Waits until the area shows the pixels (or, with differ, anything but them).
    bool WaitForShot(const Area& area, const std::vector<uint32_t>& pixels, bool differ = false) {
        return WaitFor([&] { return (Shot(area) == pixels) != differ; }, kReplyTime);
    }
    // Waits until the program has taken all the input so far and painted what came of it. The
    // pointer goes onto the "rand. velo" box until the box shows it is under the pointer, then
    // onto the background until the box no longer does. The program takes its input in order,
    // and the tick that paints the box paints everything the input before it changed.
    bool CatchUp() {
        const auto fillIs = [&](int slot) {
            return WaitFor(
                [&] {
                    return Shot({kRestFill.x, kRestFill.y, kRestFill.x, kRestFill.y}) ==
                           std::vector<uint32_t>{SkinPixel(slot)};
                },
                kReplyTime);
        };
        MoveTo(kRest);
        if (!fillIs(kBoxFillColorSel)) return false;
        MoveTo(kAway);
        return fillIs(kBoxFillColorNrm);
    }
    // The area once the program has caught up, with the pointer on the background.
    std::vector<uint32_t> Settled(const Area& area) {
        if (!CatchUp()) ADD_FAILURE() << "the program did not catch up with the input";
        return Shot(area);
    }
    // Whether the window shows more than one colour: the toolkit has drawn it.
    bool Drawn(XClient::WindowId window) {
        int width = 0, height = 0;
        return x_.Size(window, width, height) && !Uniform(x_.Pixels(window, width, height));
    }

    // ---- the user's input
    void MoveTo(Point at) { x_.MovePointer(window_, at.x, at.y); }
    void Click(Point at, int button = 1) {
        MoveTo(at);
        x_.Button(button, true);
        x_.Button(button, false);
    }
    // A press on the "rand. start" value, a drag upward by rows in steps of two and the release.
    // The box takes a drag once the pointer moves inside its value, and the program may take
    // several of the pointer's moves as one: so the drag stays inside the value until the unit
    // has the first new value, and goes on from there.
    void DragRandStartUp(int rows) {
        constexpr int kFirstStepRows = 6; // a step's worth, still inside the value
        MoveTo(kRandStart);
        x_.Button(1, true);
        for (int moved = 2; moved <= rows; moved += 2) {
            MoveTo({kRandStart.x, kRandStart.y - moved});
            if (moved != kFirstStepRows) continue;
            EXPECT_TRUE(WaitFor([&] { return !ParamValues(kParamRandomizeStart).empty(); }, kReplyTime))
                << "the drag's first step did not reach the unit";
        }
        x_.Button(1, false);
    }
    // Presses a button (or a control, with button 3 its right press) that opens a menu and waits
    // for the menu.
    bool OpenMenu(Point at, int button = 1) {
        const int before = x_.MappedPopups();
        Click(at, button);
        return WaitFor([&] { return x_.MappedPopups() > before; }, kReplyTime);
    }
    // Walks an open menu with the keys, chooses the entry reached and waits for the menu to close.
    bool ChooseWithKeys(std::initializer_list<const char*> keys) {
        for (const char* key : keys) x_.TapKey(key);
        x_.TapKey("Return");
        return WaitFor([&] { return x_.MappedPopups() == 0; }, kReplyTime);
    }
    // Answers the file dialog of the title with the path, once the dialog is drawn and so takes
    // its keys; false, with what went wrong, when it did not show or did not close.
    bool AnswerFileDialog(const char* title, const std::string& path) {
        XClient::WindowId dialog = 0;
        if (!WaitFor([&] { return (dialog = x_.FindWindow(title, program_->pid)) != 0; }, kReplyTime)) {
            ADD_FAILURE() << "no dialog \"" << title << "\" showed";
            return false;
        }
        if (!WaitFor([&] { return Drawn(dialog); }, kReplyTime)) {
            ADD_FAILURE() << "the dialog \"" << title << "\" was not drawn";
            return false;
        }
        x_.Focus(dialog);
        x_.TapKey("l", true); // the path entry, selected
        x_.TapKey("a", true);
        x_.TypeText(path);
        x_.TapKey("Return");
        const bool closed = WaitFor([&] { return x_.FindWindow(title, program_->pid) == 0; }, kReplyTime);
        if (!closed) ADD_FAILURE() << "the dialog \"" << title << "\" stayed open after the path and Return";
        x_.Focus(window_);
        return closed;
    }
    // Presses the program name field, waits for its text entry to open over it, types the name
    // and commits it; false when no entry opened.
    bool EnterProgramName(const std::string& name) {
        const std::vector<uint32_t> field = Shot(kProgramName);
        Click({842, 113});
        if (!WaitForShot(kProgramName, field, true)) return false;
        x_.TypeText(name);
        x_.TapKey("Return");
        return true;
    }

    // ---- what the unit receives
    std::vector<SimUnitProcess::Frame> Frames(int command) {
        unit_.Poll();
        return unit_.FramesOf(command);
    }
    bool WaitForFrames(int command, size_t count) {
        return WaitFor([&] { return Frames(command).size() >= count; }, kReplyTime);
    }
    // The values the unit was sent for a parameter, in order.
    std::vector<int> ParamValues(int param) {
        std::vector<int> values;
        for (const SimUnitProcess::Frame& frame : Frames(kCmdParamValue)) {
            const std::vector<uint8_t> b = Bytes(frame.payloadHex);
            if (b.size() == 3 && (b[0] << 8 | b[1]) == param) values.push_back(b[2]);
        }
        return values;
    }
    // The same, once there are at least count of them or the time is up.
    std::vector<int> ParamValuesOnceThere(int param, size_t count) {
        WaitFor([&] { return ParamValues(param).size() >= count; }, kReplyTime);
        return ParamValues(param);
    }
    // Whether the unit received a chunk of the slot for instance 0 whole.
    bool HasChunk(const char* slot) {
        unit_.Poll();
        const std::vector<SimUnitProcess::Chunk>& chunks = unit_.Chunks();
        return std::any_of(chunks.begin(), chunks.end(), [&](const SimUnitProcess::Chunk& chunk) {
            return chunk.slot == slot && chunk.instance == 0 && !chunk.hex.empty();
        });
    }

    SimUnitProcess unit_;
    Program* program_ = nullptr;
    XClient::WindowId window_ = 0;
};

} // namespace

TEST_F(EndToEndTest, DragWheelMenusAndNameReachTheUnitAndShow) {
    const std::vector<uint32_t> before = Settled(kRandStartValue);
    const std::vector<uint32_t> latchOff = Shot(kLatchValue);
    const std::vector<uint32_t> named = Shot(kProgramName);

    // A drag up on the "rand. start" value raises it step by step; each new value reaches the
    // unit. A wheel step up on "arp. latch" follows: a change of another parameter goes out after
    // every value of the drag, so once it is at the unit, the drag is whole there.
    DragRandStartUp(60);
    MoveTo(kLatch);
    x_.Wheel(true);
    ASSERT_EQ(ParamValuesOnceThere(kParamLatch, 1), std::vector<int>{1});
    const std::vector<int> dragged = ParamValues(kParamRandomizeStart);
    EXPECT_GE(dragged.size(), 2u) << "the drag's steps did not go on to the unit";
    EXPECT_EQ(std::adjacent_find(dragged.begin(), dragged.end(), std::greater_equal<>()), dragged.end())
        << "the values did not rise: " << ::testing::PrintToString(dragged);
    ASSERT_FALSE(dragged.empty());
    const int top = dragged.back();
    const std::vector<uint32_t> raised = Settled(kRandStartValue);
    EXPECT_NE(raised, before) << "the box does not show the new value";
    EXPECT_NE(Shot(kLatchValue), latchOff) << "the latch box does not show its new value";

    // The wheel steps from where the drag left it, down and up again.
    MoveTo(kRandStart);
    x_.Wheel(false);
    std::vector<int> values = ParamValuesOnceThere(kParamRandomizeStart, dragged.size() + 1);
    ASSERT_EQ(values.size(), dragged.size() + 1) << ::testing::PrintToString(values);
    EXPECT_EQ(values.back(), top - 1);
    EXPECT_NE(Settled(kRandStartValue), raised) << "the box does not show the lower value";
    MoveTo(kRandStart);
    x_.Wheel(true);
    values = ParamValuesOnceThere(kParamRandomizeStart, dragged.size() + 2);
    ASSERT_EQ(values.size(), dragged.size() + 2) << ::testing::PrintToString(values);
    EXPECT_EQ(values.back(), top);
    EXPECT_EQ(Settled(kRandStartValue), raised) << "the same value shows differently";

    // A right press opens the value menu; its "Reset" brings back the row's default, "off",
    // which the factory bank holds there too.
    ASSERT_TRUE(OpenMenu(kLatch, 3)) << "no value menu";
    EXPECT_TRUE(ChooseWithKeys({"Down"})) << "the value menu did not close";
    EXPECT_EQ(ParamValuesOnceThere(kParamLatch, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(Settled(kLatchValue), latchOff) << "the reset value shows differently";

    // A press on the program name opens its text entry; the typed name reaches the unit.
    ASSERT_TRUE(EnterProgramName("E2E Take 1")) << "no text entry over the program name";
    ASSERT_TRUE(WaitForFrames(kCmdProgramName, 1)) << "no name reached the unit";
    EXPECT_EQ(Frames(kCmdProgramName).back().payloadHex, "4532452054616b65203100"); // "E2E Take 1"
    EXPECT_NE(Settled(kProgramName), named);

    // "SEND" > "Send: Program (current instance)": the program goes to the unit as a transfer,
    // and its progress shows over the matrix editor.
    const std::vector<uint32_t> matrix = Shot(kMatrix);
    ASSERT_TRUE(OpenMenu({266, 59})) << "no menu under SEND";
    EXPECT_TRUE(ChooseWithKeys({"Down", "Down", "Down"})) << "the menu did not close";
    EXPECT_TRUE(WaitFor([&] { return HasChunk("program"); }, kReplyTime)) << "no program reached the unit";
    EXPECT_TRUE(WaitForShot(kMatrix, matrix, true)) << "no status over the matrix editor";
}

TEST_F(EndToEndTest, TheMainMenuSavesInitialisesAndLoadsTheBankThroughFileDialogs) {
    const fs::path bankFile = root_ / "take.fxb";
    const std::vector<uint32_t> factory = Settled(kProgramName);
    ASSERT_TRUE(EnterProgramName("Saved take")) << "no text entry over the program name";
    ASSERT_TRUE(WaitForFrames(kCmdProgramName, 1)) << "no name reached the unit";
    const std::vector<uint32_t> named = Settled(kProgramName);
    EXPECT_NE(named, factory);

    // "MENU" > "Bank" > "Save to file (*.fxb)", the save dialog answered with a path.
    ASSERT_TRUE(OpenMenu({395, 212})) << "no menu under MENU";
    ASSERT_TRUE(ChooseWithKeys({"Down", "Down", "Right", "Down"})) << "the menu did not close";
    ASSERT_TRUE(AnswerFileDialog("Save As", bankFile.string())) << "no save dialog answered";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(bankFile) && fs::file_size(bankFile) > 60; }, kReplyTime));
    EXPECT_EQ(FileText(bankFile).substr(0, 4), "CcnK");

    // "MENU" > "Bank" > "Initialize": the unit is told, the window shows the fresh bank's name
    // and the status text over the matrix editor.
    const std::vector<uint32_t> matrix = Settled(kMatrix);
    ASSERT_TRUE(OpenMenu({395, 212}));
    ASSERT_TRUE(ChooseWithKeys({"Down", "Down", "Right", "Down", "Down"})) << "the menu did not close";
    ASSERT_TRUE(WaitForFrames(kCmdBankInitialize, 1)) << "the unit heard of no initialised bank";
    EXPECT_EQ(Frames(kCmdBankInitialize)[0].payloadHex, "00");
    EXPECT_TRUE(WaitForShot(kMatrix, matrix, true)) << "no status over the matrix editor";
    EXPECT_TRUE(WaitForShot(kProgramName, factory)) << "the fresh bank's first name does not show";

    // "MENU" > "Bank" > "Load from file (*.fxb)": the saved bank comes back, shows, and goes on
    // to the unit while the link is on.
    ASSERT_TRUE(OpenMenu({395, 212}));
    ASSERT_TRUE(ChooseWithKeys({"Down", "Down", "Right"})) << "the menu did not close";
    ASSERT_TRUE(AnswerFileDialog("Open", bankFile.string())) << "no open dialog answered";
    // Its transfer starts with the bank chunk's tag ("bbnk").
    ASSERT_TRUE(WaitFor([&] { return !Frames(kCmdBankData).empty(); }, kReplyTime))
        << "the loaded bank was not sent";
    EXPECT_EQ(Frames(kCmdStartBank).size(), 1u);
    EXPECT_EQ(Frames(kCmdBankData)[0].payloadHex.substr(0, 8), "62626e6b");
    EXPECT_TRUE(WaitForShot(kProgramName, named)) << "the loaded bank's name does not show";
}
