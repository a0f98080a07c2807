/*
 * Runs the whole program through RunKorvel on a headless window, with fake MIDI ports and a fake
 * clock, and checks start-up, shutdown, settings, dialogs and the rule of one running copy. A test
 * adjusts the fixture's ShellHost; its runLoop callback takes the place of the event loop, so
 * whatever needs a live window happens in there, and what the run leaves behind is checked after
 * RunKorvel returns. The host's other callbacks hand the backend and the running Korvel to the
 * test as plain pointers. The fake clock moves only through Tick, which then fires the backend's
 * timer. Two tests fork a child to act as the second copy.
 */
#include "app/Startup.h"
#include "app/AppSettings.h"
#include "app/Korvel.h"
#include "app/SkinTable.h"
#include "controls/GuiScaleState.h"
#include "controls/SkinSlots.h"
#include "formats/FileCommands.h"
#include "formats/FileDialogs.h"
#include "framework/IGraphics.h"
#include "link/LinkFrame.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "platform/PlatformWindow.h"
#include "platform/SingleCopyGuard.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/app/MidiFakeSystem.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One frame the program sent, and whether its window was open at that moment.
struct SentFrame {
    uint8_t command = 0;
    uint8_t instance = 0;
    size_t payload = 0;
    bool windowOpen = false;
};

// Records each frame that decodes, together with the window's state at the moment of sending,
// since that can't be found out once the run is over. Messages that don't decode are left out of
// the record, but Send reports success for them too.
class FramePort : public LinkPort {
  public:
    bool Send(const std::vector<uint8_t>& message) override {
        // The message is const, so the decoder works on a copy of its own.
        std::vector<uint8_t> copy = message;
        DecodedFrame frame;
        if (SysEx_Decode(copy.data(), int32_t(copy.size()), frame) == kFrameOk)
            frames.push_back({frame.command, frame.instance, frame.count, backend && backend->HasWindow()});
        return true;
    }
    // Null until makeBackend has run; a frame sent before that counts as sent with no window open.
    HeadlessBackend* backend = nullptr;
    std::vector<SentFrame> frames;
};

// A fresh user: settings and runtime folders of their own, the settings read as at start-up.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-start-XXXXXX").string();
        // mkdtemp writes the real suffix over the X's in the string itself, so pattern names the
        // folder only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "run");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // The text is copied before setenv changes the variable, and its presence is kept apart
        // from it: a variable that was set but empty must come back as empty, one that was unset
        // must be unset again.
        savedRuntime_ = runtime ? runtime : "";
        hadRuntime_ = runtime != nullptr;
        setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        // These states outlive a single test, so they go back to their defaults before the
        // settings are read; otherwise values left by an earlier test could show through.
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        LoadSettingsAtStartup((root_ / "config").string());

        host.clock = &clock;
        host.midiSystem = &midi;
        // The wait is noted and not slept, so a test can check the length asked for without
        // spending the time.
        host.waitMs = [this](int ms) { waits.push_back(ms); };
        // The plain pointers are taken before ownership goes to the caller. They may be used only
        // as long as the window keeps the backend alive.
        host.makeBackend = [this] {
            auto made = std::make_unique<HeadlessBackend>();
            backend = made.get();
            port.backend = backend;
            return made;
        };
        host.quitLoop = [this] { quit = true; };
        // The status is copied as text here because later events replace it. The recording port is
        // attached at this point, so frames reach the record only from here on.
        host.started = [this](Korvel& plug) {
            running = &plug;
            startStatus = plug.Status().text;
            plug.GetLink().SetPort(&port);
        };
    }
    void TearDown() override {
        Settings() = AppSettings{};
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        if (hadRuntime_)
            setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(root_);
    }

    // Reads the file as raw bytes, so the line ends that the tests search for are the ones
    // written. A file that can't be opened gives an empty string.
    std::string IniText() const {
        std::ifstream in(root_ / "config" / "Korvel" / "Korvel.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The clock moves first, so that the timer's work sees the new time. One step is 16 ms, the
    // timer interval the first test checks. It needs a backend, so call it only from runLoop in a
    // test with a window.
    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            backend->Tick();
        }
    }
    int CountFrames(uint8_t command) const {
        int count = 0;
        for (const SentFrame& frame : port.frames) count += frame.command == command;
        return count;
    }

    fs::path root_;
    std::string savedRuntime_;
    bool hadRuntime_ = false;
    FakeClock clock{1000};
    MidiFakeSystem midi; // no MIDI ports
    ShellHost host;
    HeadlessBackend* backend = nullptr; // owned by the program's window while it runs
    FramePort port;
    Korvel* running = nullptr;
    std::string startStatus;
    std::vector<int> waits;
    bool quit = false;
};

} // namespace

TEST_F(StartupTest, TheProgramRunsOnTheHeadlessWindowAndShutsDownInOrder) {
    host.runLoop = [this](PlatformWindow& window) {
        EXPECT_TRUE(window.IsOpen());
        EXPECT_EQ(backend->Title(), "Korvel HX Control Interface");
        EXPECT_EQ(backend->Width(), 964);
        EXPECT_EQ(backend->Height(), 671);
        EXPECT_EQ(backend->TimerInterval(), 16);
        EXPECT_TRUE(running->IsGuiOpen());

        // Twenty steps of 16 ms make 320 ms: long enough for one interval of 200 ms, too short for
        // two, hence exactly one handshake.
        Tick(20);
        EXPECT_EQ(running->Stamps().current, int32_t(clock.NowStamp()));
        EXPECT_EQ(CountFrames(kCmdHandshake), 1); // the link is offered every 200 ms

        backend->InjectDeviceNotice({true, "1209", "0001"}); // another device of the vendor
        EXPECT_TRUE(waits.empty());
        // Vendor and product both match now, so the program asks for its 200 ms wait and then
        // tries to connect. The fake system has no ports, so the attempt ends in the error status.
        backend->InjectDeviceNotice({true, "1209", "4B48"});
        EXPECT_EQ(waits, std::vector<int>{200});
        EXPECT_STREQ(running->Status().text, "Korvel HX connection Error");

        // Twice 964 by 671. The scale index looked for in the settings file after the run comes
        // from this resize.
        backend->UserResize(1928, 1342);
        EXPECT_EQ(running->GetGraphics()->Width(), 1928);

        backend->RequestClose();
        // Closing may need more timer ticks before quitLoop is called. The limit of 100 ticks, 1.6
        // s on the fake clock, turns a close that never finishes into a failed check instead of a
        // hang.
        for (int i = 0; i < 100 && !quit; ++i) Tick(1);
        EXPECT_TRUE(quit);
        EXPECT_FALSE(window.IsOpen());
    };
    EXPECT_EQ(RunKorvel(host), 0);

    EXPECT_EQ(startStatus, "Korvel HX is not connected (ports not found)");
    ASSERT_EQ(CountFrames(kCmdAppClosing), 1);
    for (const SentFrame& frame : port.frames) {
        if (frame.command != kCmdAppClosing) continue;
        EXPECT_EQ(frame.instance, 0);
        EXPECT_EQ(frame.payload, 0u);
        EXPECT_TRUE(frame.windowOpen);
    }
    EXPECT_NE(IniText().find("gui_scale_index=4\n"), std::string::npos);
    SingleCopyGuard next(SingleCopyFolder({}));
    EXPECT_TRUE(next.Acquire()); // released at the end
}

// A message from the unit that the input queue refuses (longer than any frame) is not dropped
// without a word: the link learns at the next look that a frame went missing.
TEST_F(StartupTest, AMessageTheInputQueueRefusesIsAFrameLostForTheLink) {
    midi.ports.inputs = UnitPortNames(4);
    midi.ports.outputs = UnitPortNames(2);
    host.runLoop = [this](PlatformWindow&) {
        // A failed ASSERT in here leaves only the lambda; RunKorvel still goes on to its end.
        ASSERT_TRUE(midi.ports.receive);
        // The message comes in on another thread, and the join makes sure that the queue has
        // refused it before the tick that looks for losses.
        std::thread input([this] { midi.ports.receive(std::vector<uint8_t>(5000, 0xF0)); });
        input.join();
        Tick(1);
        EXPECT_STREQ(running->Status().text, "USB Link unit->app packetsLost error");
        EXPECT_EQ(CountFrames(kCmdError), 1);
        backend->RequestClose();
        for (int i = 0; i < 100 && !quit; ++i) Tick(1);
    };
    EXPECT_EQ(RunKorvel(host), 0);
}

TEST_F(StartupTest, TheUnitsUsbIdsComeFromTheSettingsFileAndStayInIt) {
    // Replaces the file's whole content. The stream is a temporary, so it is flushed and closed at
    // the end of this statement, before the settings are read again. ofstream makes no folders, so
    // the Korvel folder must be there already.
    std::ofstream(root_ / "config" / "Korvel" / "Korvel.ini", std::ios::binary)
        << "[CTRL_APP]\nusb_vendor_id=16c0\nusb_product_id=05dc\n";
    LoadSettingsAtStartup((root_ / "config").string());
    host.runLoop = [this](PlatformWindow&) {
        backend->InjectDeviceNotice({true, "1209", "4b48"}); // the placeholders' device
        EXPECT_TRUE(waits.empty());
        // The file has the vendor id as 16c0 and the notice brings 16C0: the comparison must
        // ignore case.
        backend->InjectDeviceNotice({true, "16C0", "05DC"});
        EXPECT_EQ(waits, std::vector<int>{200});
        backend->UserResize(1928, 1342); // the scale is saved with the whole file
        backend->RequestClose();
    };
    EXPECT_EQ(RunKorvel(host), 0);
    EXPECT_NE(IniText().find("gui_scale_index=4\n"), std::string::npos);
    EXPECT_NE(IniText().find("usb_vendor_id=16c0\nusb_product_id=05dc\n"), std::string::npos) << IniText();
}

TEST_F(StartupTest, TheWindowShowsTheEditorOverTheSkinBackgroundAtEverySize) {
    const SkinTable skin;
    const uint32_t background = skin.GetColour(kGuiBackColor).Pixel();
    // The window's corners, and the margin left of the design when the window is wider.
    auto framed = [this, background](int width, int height, int margin) {
        for (const auto& [x, y] :
             {std::pair{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {margin / 2, height / 2}})
            if (backend->ScreenPixel(x, y) != background) return false;
        return backend->Width() == width && backend->Height() == height;
    };
    host.runLoop = [&](PlatformWindow&) {
        Tick(2);
        EXPECT_TRUE(framed(964, 671, 0));
        EXPECT_EQ(backend->ScreenPixel(175, 650),
                  skin.GetColour(kGuiLeftPanelColor).Pixel()); // the block panel
        backend->UserResize(1200, 700);                        // letterboxed: the margins too
        Tick(2);
        // Fitted to a height of 700, a 964 by 671 design is about 1006 wide and leaves about 97 on
        // each side. The 90 given here lies within that, so the margin is probed at x = 45, y =
        // 350.
        EXPECT_TRUE(framed(1200, 700, 90));
        backend->RequestClose();
    };
    EXPECT_EQ(RunKorvel(host), 0);
}

TEST_F(StartupTest, TheFileCommandsAskTheWindowsDialogsAndKeepTheLastPathInTheSettings) {
    const std::string folder = (root_ / "config").string() + "/";
    const std::string chosen = folder + "Korvel/Korvel.ini"; // a file that is there
    std::string homeFolder;
    host.runLoop = [&](PlatformWindow&) {
        // Taken during the run, because the window's dialogs are replaced once it ends, as the
        // last check shows.
        homeFolder = Dialogs().HomeFolder();
        // One queued choice answers one dialog; the save prompt below finds none left and counts
        // as cancelled.
        backend->QueueFileChoice(chosen);
        EXPECT_EQ(Dialogs().PromptOpen(folder, "fxb"), chosen);
        EXPECT_EQ(backend->FileRequests().back().folder, folder);
        EXPECT_FALSE(backend->FileRequests().back().save);

        EXPECT_EQ(Dialogs().PromptSave(folder, "Korvel_Bank", "fxb"), std::nullopt); // cancelled
        EXPECT_TRUE(backend->FileRequests().back().save);
        EXPECT_EQ(backend->FileRequests().back().name, "Korvel_Bank");

        // Before any file was chosen, a file command's dialog opens in the home folder.
        const char* home = std::getenv("HOME");
        ASSERT_NE(home, nullptr);
        // With no choice queued the command is cancelled, and only the recorded request matters.
        // The PromptOpen above did not set the last path, so the home folder is still the one
        // used.
        LoadProgramCmd();
        EXPECT_EQ(backend->FileRequests().back().folder, std::string(home) + "/");

        Dialogs().SetLastPath(chosen);
        Dialogs().WriteSettings();
        EXPECT_EQ(Dialogs().LastPath(), chosen);
        backend->RequestClose();
    };
    EXPECT_EQ(RunKorvel(host), 0);

    EXPECT_FALSE(homeFolder.empty());
    EXPECT_NE(IniText().find("last_path=" + chosen + "\n"), std::string::npos);
    EXPECT_TRUE(Dialogs().HomeFolder().empty()); // the "cancelled" dialogs are back
}

TEST_F(StartupTest, WithoutAWindowTheProgramStillStartsAndEnds) {
    // runLoop is not set either, so the run has to end by itself.
    host.makeBackend = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunKorvel(host), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("this build has no desktop window"), std::string::npos);
    // Compared with null only: the run is over, so the pointer must not be followed any more.
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(startStatus, "Korvel HX is not connected (ports not found)");
    EXPECT_TRUE(fs::exists(root_ / "config" / "Korvel" / "Korvel.ini"));
    SingleCopyGuard next(SingleCopyFolder({}));
    EXPECT_TRUE(next.Acquire());
}

TEST_F(StartupTest, ASecondStartRaisesTheRunningCopyAndEndsAtOnce) {
    // WIFEXITED does not take -1 for a normal exit, so a loop that left before waitpid fails the
    // check after the run.
    int childStatus = -1;
    std::chrono::milliseconds childTime{};
    int focusBefore = 0;
    int focusAfter = 0;
    host.runLoop = [&](PlatformWindow&) {
        focusBefore = backend->FocusRequests();
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A new start of the program, as far as one process can be made one again.
            LoadSettingsAtStartup((root_ / "config").string());
            bool madeWindow = false;
            // A host of its own keeps the child off the fixture's callbacks, which the fork copied
            // along with everything else.
            ShellHost second;
            second.makeBackend = [&madeWindow] {
                madeWindow = true;
                return std::make_unique<HeadlessBackend>();
            };
            const int code = RunKorvel(second);
            // _exit skips the rest of the test in the child, including TearDown, which would
            // delete the folders the parent is still using. The code is 0 only if the run
            // succeeded and no window was made.
            _exit(code == 0 && !madeWindow ? 0 : 1);
        }
        const auto deadline = start + std::chrono::seconds(5);
        // The request is taken during ticks here, so the parent must keep ticking while the child
        // runs. The deadline uses real time, as the child does not see the fake clock; the short
        // sleep leaves it processor time.
        while (backend->FocusRequests() == focusBefore && std::chrono::steady_clock::now() < deadline) {
            Tick(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        focusAfter = backend->FocusRequests();
        ASSERT_EQ(waitpid(child, &childStatus, 0), child);
        childTime =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        backend->RequestClose();
    };
    EXPECT_EQ(RunKorvel(host), 0);

    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0);
    EXPECT_EQ(focusAfter, focusBefore + 1); // raised once
    EXPECT_LT(childTime.count(), 3000);
    EXPECT_EQ(CountFrames(kCmdAppClosing), 1); // only the first copy ever talked to the unit
}

TEST_F(StartupTest, WhereTheLoopWatchesTheSocketASecondStartIsTakenWhenItArrivesNotByTheTicks) {
    int watchedFd = -1;
    std::function<void()> onReadable;
    bool stopped = false;
    // Only stores the descriptor and the callback, so the program hears of a readable socket when
    // the test calls onReadable and not before. The returned function ends the watch.
    host.watchReadable = [&](int fd, std::function<void()> ready) -> std::function<void()> {
        watchedFd = fd;
        onReadable = std::move(ready);
        return [&stopped] { stopped = true; };
    };
    int childStatus = -1;
    int focusBefore = 0;
    int focusAfterTicks = 0;
    int focusAfterWatch = 0;
    host.runLoop = [&](PlatformWindow&) {
        ASSERT_GE(watchedFd, 0);
        focusBefore = backend->FocusRequests();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LoadSettingsAtStartup((root_ / "config").string());
            ShellHost second;
            _exit(RunKorvel(second));
        }
        // The child is awaited before any tick, so it must be able to finish without the first
        // copy having taken its request.
        ASSERT_EQ(waitpid(child, &childStatus, 0), child); // its request waits on the socket
        Tick(10);
        focusAfterTicks = backend->FocusRequests();
        // Waits up to 1000 ms for the descriptor to become readable; a result of 1 means that it
        // did. This proves the request was still pending after the ten ticks.
        pollfd waiting{watchedFd, POLLIN, 0};
        ASSERT_EQ(poll(&waiting, 1, 1000), 1); // what the loop's watch sees
        onReadable();
        focusAfterWatch = backend->FocusRequests();
        backend->RequestClose();
    };
    EXPECT_EQ(RunKorvel(host), 0);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0);
    EXPECT_EQ(focusAfterTicks, focusBefore); // the ticks leave the socket alone
    EXPECT_EQ(focusAfterWatch, focusBefore + 1);
    EXPECT_TRUE(stopped);
}

TEST_F(StartupTest, TheSecondCopyLeavesTheSettingsFileAsItWas) {
    // The test itself holds the guard, so the RunKorvel below is the second copy, without a fork.
    SingleCopyGuard first(SingleCopyFolder({}));
    ASSERT_TRUE(first.Acquire());
    // Appends a line that is no setting, so that a file written anew from the settings could be
    // told from the one left alone.
    std::ofstream(root_ / "config" / "Korvel" / "Korvel.ini", std::ios::binary | std::ios::app)
        << "// a note\n";
    const std::string before = IniText();
    LoadSettingsAtStartup((root_ / "config").string());
    EXPECT_EQ(RunKorvel(host), 0);
    EXPECT_EQ(backend, nullptr); // no window was made
    EXPECT_EQ(running, nullptr);
    EXPECT_EQ(IniText(), before);
}
