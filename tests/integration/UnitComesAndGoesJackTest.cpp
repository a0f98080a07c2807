// The whole program (on a headless window, its GUI loop run by the test in real time) finding
// the simulated unit by itself over the MIDI ports of a JACK server of the test's own: the unit
// starts after the program, ends, and starts again, and the server itself is stopped and started
// again under the running program. Nothing is done in the program's window but the one press
// that shows the editor usable while the unit is away.

#include "app/AppSettings.h"
#include "app/Korvel.h"
#include "app/MidiConnection.h"
#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "app/Startup.h"
#include "controls/GuiScaleState.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvMatrixEditor.h"
#include "editor/EditorWindow.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/integration/JackServerProcess.h"
#include "tests/integration/SimUnitProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const kConnected = "Korvel HX connected";
const char* const kDisconnected = "Korvel HX disconnected";
const char* const kConnectionLost = "Error: USB connection lost";
const char* const kLinkOnText = "USB Link is ON. Run send/recieve to synchronize";

// Long enough for a loaded machine and the sanitizer build; the times the program must keep are
// checked apart from them.
constexpr auto kDeadline = 20s;
constexpr int kTickMs = 16;

// A status the program showed, and when.
struct Shown {
    Clock::time_point at;
    std::string text;
};

class UnitComesAndGoesJackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MidiLibraryLog::Install("integration_tests");
        std::string pattern = (fs::temp_directory_path() / "korvel-unit-jack-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "run");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime) savedRuntime_ = runtime;
        setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        ASSERT_TRUE(jack_.Start(kDeadline)) << "jackd -d dummy did not start";

        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        LoadSettingsAtStartup((root_ / "config").string());
        host_.midiSystem = &system_;
        host_.makeBackend = [this] {
            auto made = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
            backend_ = made.get();
            return made;
        };
        host_.postToGuiLoop = [this](std::function<void()> task) {
            const std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            posted_.notify_one();
        };
        host_.started = [this](Korvel& plug) { plug_ = &plug; };
    }
    void TearDown() override {
        unit_.reset();
        jack_.Stop();
        Settings() = AppSettings{};
        GuiSettingsBlock() = GuiSettings{};
        GuiScale() = GuiScaleState{};
        if (savedRuntime_)
            setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Runs the program with the scenario as its message loop.
    void RunProgram(const std::function<void()>& scenario) {
        host_.runLoop = [&scenario](PlatformWindow&) { scenario(); };
        EXPECT_EQ(RunKorvel(host_), 0);
    }

    // The program's GUI loop as the desktop runs it: the tasks posted from other threads at
    // once, a timer tick every 16 ms. After each, the status is looked at. Runs until done()
    // holds or the time is up (false).
    bool RunUntil(const std::function<bool()>& done, Clock::duration timeout) {
        const auto end = Clock::now() + timeout;
        for (;;) {
            std::deque<std::function<void()>> tasks;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                posted_.wait_until(lock, std::min(nextTick_, end), [this] { return !tasks_.empty(); });
                tasks.swap(tasks_);
            }
            for (auto& task : tasks) {
                task();
                LookAtStatus();
            }
            if (Clock::now() >= nextTick_) {
                backend_->Tick();
                nextTick_ = Clock::now() + std::chrono::milliseconds(kTickMs);
                LookAtStatus();
            }
            if (unit_) unit_->Poll();
            if (done()) return true;
            if (Clock::now() >= end) return false;
        }
    }
    void RunFor(Clock::duration span) {
        RunUntil([] { return false; }, span);
    }

    // A status shown anew: another text, or the same one with its time-out started again.
    void LookAtStatus() {
        const StatusOverlay& status = plug_->Status();
        const bool restarted =
            status.timeoutMs != StatusOverlay::kNoTimeout && status.timeoutMs > lastTimeout_;
        if (shown_.empty() || shown_.back().text != status.text || restarted)
            shown_.push_back({Clock::now(), status.text});
        lastTimeout_ = status.timeoutMs;
    }
    // When the text was first shown from entry `from` on; nullopt when it was not.
    std::optional<Clock::time_point> ShownAt(const std::string& text, size_t from) const {
        for (size_t k = from; k < shown_.size(); ++k)
            if (shown_[k].text == text) return shown_[k].at;
        return std::nullopt;
    }
    std::string ShownSince(size_t from) const {
        std::string texts;
        for (size_t k = from; k < shown_.size(); ++k) texts += "\"" + shown_[k].text + "\" ";
        return texts;
    }
    int Count(const std::string& text, size_t from) const {
        int count = 0;
        for (size_t k = from; k < shown_.size(); ++k) count += shown_[k].text == text;
        return count;
    }

    // The simulated unit starts; false when it did not say it was ready.
    bool StartUnit() {
        unit_ = std::make_unique<SimUnitProcess>();
        return unit_->Start({"--api", "jack"}, 10s);
    }
    bool LinkOn() const { return plug_->GetLink().State().status == kLinkOn; }
    // The unit's arrival as the user sees it: "Korvel HX connected", then the handshake both
    // ways and the link on. Checks the time from `from`, when the unit was there, to the link.
    void ExpectLinkOnWithin(Clock::time_point from, Clock::duration within) {
        const size_t mark = shown_.size();
        const auto answered = [this] { return !unit_->FramesOf(kCmdLinkOnReply).empty(); };
        ASSERT_TRUE(RunUntil([&] { return ShownAt(kConnected, mark) && LinkOn() && answered(); }, kDeadline))
            << "the unit was not found again; shown: " << ShownSince(mark) << " link "
            << int(plug_->GetLink().State().status) << " in " << plug_->midiConnection->inputName << " out "
            << plug_->midiConnection->outputName << " frames " << unit_->Frames().size();
        const auto linked = Clock::now();
        EXPECT_LE(linked - from, within)
            << std::chrono::duration_cast<std::chrono::milliseconds>(linked - from).count() << " ms";
        EXPECT_TRUE(ShownAt(kLinkOnText, mark));
        EXPECT_FALSE(unit_->FramesOf(kCmdHandshake).empty()); // the program's offer
        EXPECT_TRUE(plug_->GetSyncIndicator());
        EXPECT_EQ(plug_->midiConnection->connected, 1);
    }
    const EditorControls& Controls() const { return static_cast<EditorWindow&>(plug_->View()).Controls(); }

    std::unique_ptr<SimUnitProcess> unit_;
    Korvel* plug_ = nullptr;
    HeadlessBackend* backend_ = nullptr; // owned by the program's window while it runs
    std::vector<Shown> shown_;
    JackServerProcess jack_{"korvel-unit-" + std::to_string(getpid())};

  private:
    fs::path root_;
    std::optional<std::string> savedRuntime_;
    MidiSystemRt system_{{MidiSystemRt::Api::kJack}};
    ShellHost host_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_; // posted to the GUI loop
    Clock::time_point nextTick_{};
    int32_t lastTimeout_ = StatusOverlay::kNoTimeout;
};

TEST_F(UnitComesAndGoesJackTest, TheUnitIsFoundWhenItStartsGoesAndStartsAgain) {
    RunProgram([this] {
        RunFor(300ms);
        EXPECT_EQ(plug_->midiConnection->connected, 0); // nothing to find at the start
        const IKorvDragBoxBtPort* inputs = Controls().mMidiInPortBox;
        EXPECT_EQ(inputs->NameCount(), 1);

        // The unit starts: it is found, and the port choosers offer its ports.
        ASSERT_TRUE(StartUnit()) << "the simulated unit did not start";
        ExpectLinkOnWithin(Clock::now(), 1s);
        EXPECT_GE(inputs->Chosen(), 1);
        const std::vector<std::string>& list = plug_->midiConnection->InputPortList();
        ASSERT_LT(size_t(inputs->Chosen()), list.size());
        EXPECT_NE(list[size_t(inputs->Chosen())].find("Korvel HX MIDI"), std::string::npos);
        EXPECT_EQ(inputs->NameCount(), int(list.size()));

        // The unit ends: it is told gone, once, and the link with it.
        const size_t beforeEnd = shown_.size();
        unit_->Stop();
        ASSERT_TRUE(RunUntil([&] { return ShownAt(kDisconnected, beforeEnd).has_value(); }, kDeadline))
            << "the unit's end was not noticed";
        EXPECT_FALSE(plug_->GetSyncIndicator());
        EXPECT_EQ(plug_->midiConnection->connected, 0);
        EXPECT_LE(Count(kConnectionLost, beforeEnd), 1);
        const size_t afterEnd = shown_.size();
        RunFor(5s);
        EXPECT_EQ(Count(kConnectionLost, afterEnd), 0);
        EXPECT_EQ(Count(kDisconnected, beforeEnd), 1);

        // The message has had its time: a press on the matrix editor edits the step under it.
        IKorvMatrixEditor* matrix = Controls().mMatrixEditor;
        ASSERT_EQ(matrix->MatrixEditor_OverlayState(), kOverlayNone);
        InstanceModel& current = plug_->Current();
        const int step = matrix->MatrixEditor_BaseParam() + 16 * current.shownPage;
        const int before = GetParamValue(current, step, current.currentProgram, false);
        const IRECT& r = matrix->drawRect;
        MouseEvent press;
        press.action = MouseAction::Press;
        press.button = MouseButton::Left;
        press.leftHeld = true;
        press.x = r.left + 46 + 14; // the first step's column, at 100 %
        press.y = (r.top + r.bottom) / 2;
        backend_->InjectMouse(press);
        press.action = MouseAction::Release;
        press.leftHeld = false;
        backend_->InjectMouse(press);
        EXPECT_NE(GetParamValue(current, step, current.currentProgram, false), before);
        EXPECT_EQ(matrix->MatrixEditor_OverlayState(), kOverlayNone);

        // The unit starts again.
        ASSERT_TRUE(StartUnit()) << "the simulated unit did not start again";
        ExpectLinkOnWithin(Clock::now(), 1s);
    });
}

TEST_F(UnitComesAndGoesJackTest, TheUnitIsFoundAgainAfterTheJackServerStartsAgain) {
    RunProgram([this] {
        ASSERT_TRUE(StartUnit()) << "the simulated unit did not start";
        ExpectLinkOnWithin(Clock::now(), 1s);

        // The server stops under the program, and the unit with it.
        const size_t beforeStop = shown_.size();
        unit_->Stop();
        jack_.Stop();
        ASSERT_TRUE(RunUntil([&] { return ShownAt(kDisconnected, beforeStop).has_value(); }, kDeadline))
            << "the server's end was not noticed";
        EXPECT_FALSE(plug_->GetSyncIndicator());
        EXPECT_FALSE(plug_->midiConnection->HasSystem());
        RunFor(2s); // the program looks for a system meanwhile

        // The server starts again, the program's loop running while it does; then the unit.
        ASSERT_TRUE(jack_.Start(kDeadline, [this] { RunFor(20ms); })) << "jackd did not start again";
        ASSERT_TRUE(StartUnit()) << "the simulated unit did not start again";
        ExpectLinkOnWithin(Clock::now(), 3s);
    });
}

} // namespace
