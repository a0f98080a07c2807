// The whole program driven as a user drives it, against the simulated unit over JACK MIDI: the
// pointer, the buttons, the wheel and the keys reach the window through the X server, and the
// test checks both what the unit receives and what the window shows.
//
// Where it clicks: the places the layout gives the controls at scale 1 (964 x 671):
//   "rand. start" box (parameter 72)  265, 522 .. 340, 549, its value box the lower 16 rows
//   "arp. latch" box (parameter 43)   181, 278 .. 270, 305, likewise
//   program name field                 733, 104 .. 952, 122
//   "SEND" button                      233, 51, 67 x 16
//   "MENU" button                      362, 204, 67 x 16
//   matrix editor                      438, 185 .. 952, 405 (the status text shows over it)

#include "link/LinkCommand.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/integration/SimUnitProcess.h"

using namespace desktop;

namespace {

constexpr int kWidth = 964;
constexpr int kHeight = 671;

struct Area {
    int left, top, right, bottom; // right and bottom inside
};
constexpr Area kRandStartValue{265, 534, 340, 549};
constexpr Area kLatchValue{181, 290, 270, 305};
constexpr Area kProgramName{733, 104, 952, 122};
constexpr Area kMatrix{438, 185, 952, 405};

constexpr int kParamRandomizeStart = 72;
constexpr int kParamLatch = 43;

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
        ASSERT_TRUE(unit_.Start({"--api", "jack"}, 10s)) << "the simulated unit did not start";
        // The file dialogs keep their settings in memory, not in the desktop's settings store.
        program_ = &Start({"GSETTINGS_BACKEND=memory"});
        window_ = WaitForWindow(*program_);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(WaitForFrames(kCmdLinkOnReply, 1)) << "the link did not come on";
        x_.Focus(window_);
        // Painted once the program name shows.
        ASSERT_TRUE(WaitFor([&] { return !Uniform(Shot(kProgramName)); }, 10s));
        std::this_thread::sleep_for(300ms);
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
        return WaitFor([&] { return (Shot(area) == pixels) != differ; }, 5s);
    }
    // The area once it has stopped changing.
    std::vector<uint32_t> SettledShot(const Area& area) {
        std::vector<uint32_t> last = Shot(area);
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(100ms);
            std::vector<uint32_t> now = Shot(area);
            if (now == last) return now;
            last = std::move(now);
        }
        return last;
    }

    // ---- the user's input
    void MoveTo(int x, int y) { x_.MovePointer(window_, x, y); }
    void Click(int x, int y, int button = 1) {
        MoveTo(x, y);
        x_.Button(button, true);
        x_.Button(button, false);
    }
    // A press, a drag in steps of two rows (up for dy < 0) and the release.
    void Drag(int x, int y, int dy) {
        MoveTo(x, y);
        x_.Button(1, true);
        const int step = dy < 0 ? -2 : 2;
        for (int moved = 0; moved != dy; moved += step) {
            MoveTo(x, y + moved + step);
            std::this_thread::sleep_for(5ms);
        }
        x_.Button(1, false);
    }
    // Presses a button (or a control, with button 3 its right press) that opens a menu and waits
    // for the menu.
    bool OpenMenu(int x, int y, int button = 1) {
        const int before = x_.MappedPopups();
        Click(x, y, button);
        return WaitFor([&] { return x_.MappedPopups() > before; }, 5s);
    }
    // Walks an open menu with the keys and chooses the entry reached.
    void ChooseWithKeys(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            x_.TapKey(key);
            std::this_thread::sleep_for(50ms);
        }
        x_.TapKey("Return");
        WaitFor([&] { return x_.MappedPopups() == 0; }, 5s);
    }
    // Answers the file dialog of the title with the path.
    bool AnswerFileDialog(const char* title, const std::string& path) {
        XClient::WindowId dialog = 0;
        if (!WaitFor([&] { return (dialog = x_.FindWindow(title, program_->pid)) != 0; }, 10s)) return false;
        std::this_thread::sleep_for(500ms); // the dialog takes its keys once it is drawn
        x_.Focus(dialog);
        x_.TapKey("l", true); // the path entry, selected
        std::this_thread::sleep_for(200ms);
        x_.TapKey("a", true);
        x_.TypeText(path);
        std::this_thread::sleep_for(200ms);
        x_.TapKey("Return");
        const bool closed = WaitFor([&] { return x_.FindWindow(title, program_->pid) == 0; }, 10s);
        x_.Focus(window_);
        return closed;
    }

    // Types a name into the program name field's text entry and commits it.
    void EnterProgramName(const std::string& name) {
        Click(842, 113);
        std::this_thread::sleep_for(500ms);
        x_.TypeText(name);
        x_.TapKey("Return");
    }

    // ---- what the unit receives
    std::vector<SimUnitProcess::Frame> Frames(int command) {
        unit_.Poll();
        return unit_.FramesOf(command);
    }
    bool WaitForFrames(int command, size_t count) {
        return WaitFor([&] { return Frames(command).size() >= count; }, kStartTime);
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
    MoveTo(302, 542);
    const std::vector<uint32_t> before = SettledShot(kRandStartValue);

    // A drag up on the value raises it step by step; each new value reaches the unit.
    Drag(302, 542, -60);
    ASSERT_TRUE(WaitFor([&] { return !ParamValues(kParamRandomizeStart).empty(); }, 5s));
    MoveTo(302, 542);
    std::this_thread::sleep_for(300ms);
    const std::vector<int> dragged = ParamValues(kParamRandomizeStart);
    EXPECT_GE(dragged.size(), 2u) << "the drag's steps did not go on to the unit";
    EXPECT_EQ(std::adjacent_find(dragged.begin(), dragged.end(), std::greater_equal<>()), dragged.end())
        << "the values did not rise: " << ::testing::PrintToString(dragged);
    const int top = dragged.back();
    const std::vector<uint32_t> raised = SettledShot(kRandStartValue);
    EXPECT_NE(raised, before) << "the box does not show the new value";

    // The wheel steps from where the drag left it, down and up again.
    x_.Wheel(false);
    ASSERT_TRUE(WaitFor([&] { return ParamValues(kParamRandomizeStart).size() == dragged.size() + 1; }, 5s));
    EXPECT_EQ(ParamValues(kParamRandomizeStart).back(), top - 1);
    EXPECT_TRUE(WaitForShot(kRandStartValue, raised, true));
    x_.Wheel(true);
    ASSERT_TRUE(WaitFor([&] { return ParamValues(kParamRandomizeStart).size() == dragged.size() + 2; }, 5s));
    EXPECT_EQ(ParamValues(kParamRandomizeStart).back(), top);
    EXPECT_TRUE(WaitForShot(kRandStartValue, raised)) << "the same value shows differently";

    // A right press opens the value menu; its "Reset" brings back the row's default, "off",
    // which the factory bank holds there too.
    MoveTo(225, 298);
    const std::vector<uint32_t> latchOff = SettledShot(kLatchValue);
    x_.Wheel(true);
    ASSERT_TRUE(WaitFor([&] { return ParamValues(kParamLatch).size() == 1; }, 5s));
    EXPECT_EQ(ParamValues(kParamLatch).back(), 1);
    EXPECT_TRUE(WaitForShot(kLatchValue, latchOff, true));
    ASSERT_TRUE(OpenMenu(225, 298, 3)) << "no value menu";
    ChooseWithKeys({"Down"});
    ASSERT_TRUE(WaitFor([&] { return ParamValues(kParamLatch).size() == 2; }, 5s));
    EXPECT_EQ(ParamValues(kParamLatch).back(), 0);
    MoveTo(225, 298);
    EXPECT_TRUE(WaitForShot(kLatchValue, latchOff)) << "the reset value shows differently";

    // A press on the program name opens its text entry; the typed name reaches the unit.
    const std::vector<uint32_t> named = SettledShot(kProgramName);
    EnterProgramName("E2E Take 1");
    ASSERT_TRUE(WaitForFrames(kCmdProgramName, 1)) << "no name reached the unit";
    EXPECT_EQ(Frames(kCmdProgramName).back().payloadHex, "4532452054616b65203100"); // "E2E Take 1"
    EXPECT_NE(SettledShot(kProgramName), named);

    // "SEND" > "Send: Program (current instance)": the program goes to the unit as a transfer,
    // and its progress shows over the matrix editor.
    const std::vector<uint32_t> matrix = SettledShot(kMatrix);
    ASSERT_TRUE(OpenMenu(266, 59)) << "no menu under SEND";
    ChooseWithKeys({"Down", "Down", "Down"});
    EXPECT_TRUE(WaitFor([&] { return HasChunk("program"); }, 10s)) << "no program reached the unit";
    EXPECT_TRUE(WaitForShot(kMatrix, matrix, true)) << "no status over the matrix editor";
}

TEST_F(EndToEndTest, TheMainMenuSavesInitialisesAndLoadsTheBankThroughFileDialogs) {
    const fs::path bankFile = root_ / "take.fxb";
    const std::vector<uint32_t> factory = SettledShot(kProgramName);
    EnterProgramName("Saved take");
    ASSERT_TRUE(WaitForShot(kProgramName, factory, true));
    const std::vector<uint32_t> named = SettledShot(kProgramName);

    // "MENU" > "Bank" > "Save to file (*.fxb)", the save dialog answered with a path.
    ASSERT_TRUE(OpenMenu(395, 212)) << "no menu under MENU";
    ChooseWithKeys({"Down", "Down", "Right", "Down"});
    ASSERT_TRUE(AnswerFileDialog("Save As", bankFile.string())) << "no save dialog answered";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(bankFile) && fs::file_size(bankFile) > 60; }, 10s));
    EXPECT_EQ(FileText(bankFile).substr(0, 4), "CcnK");

    // "MENU" > "Bank" > "Initialize": the unit is told, the window shows the fresh bank's name
    // and the status text over the matrix editor.
    const std::vector<uint32_t> matrix = SettledShot(kMatrix);
    ASSERT_TRUE(OpenMenu(395, 212));
    ChooseWithKeys({"Down", "Down", "Right", "Down", "Down"});
    ASSERT_TRUE(WaitForFrames(kCmdBankInitialize, 1)) << "the unit heard of no initialised bank";
    EXPECT_EQ(Frames(kCmdBankInitialize)[0].payloadHex, "00");
    EXPECT_TRUE(WaitForShot(kMatrix, matrix, true)) << "no status over the matrix editor";
    EXPECT_TRUE(WaitForShot(kProgramName, factory)) << "the fresh bank's first name does not show";

    // "MENU" > "Bank" > "Load from file (*.fxb)": the saved bank comes back, shows, and goes on
    // to the unit while the link is on.
    ASSERT_TRUE(OpenMenu(395, 212));
    ChooseWithKeys({"Down", "Down", "Right"});
    ASSERT_TRUE(AnswerFileDialog("Open", bankFile.string())) << "no open dialog answered";
    // Its transfer starts with the bank chunk's tag ("bbnk").
    ASSERT_TRUE(WaitFor([&] { return !Frames(kCmdBankData).empty(); }, 10s))
        << "the loaded bank was not sent";
    EXPECT_EQ(Frames(kCmdStartBank).size(), 1u);
    EXPECT_EQ(Frames(kCmdBankData)[0].payloadHex.substr(0, 8), "62626e6b");
    EXPECT_TRUE(WaitForShot(kProgramName, named)) << "the loaded bank's name does not show";
}
