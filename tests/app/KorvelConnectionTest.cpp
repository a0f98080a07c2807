/*
 * Tests the main object together with what surrounds it: the MIDI connection and the watch over
 * the unit's ports, the port choosers, the operation mode's layout and the size of the editor
 * window. The fixture replaces the waits, the port set-up and the graphics by hooks on the main
 * object, so a test sets the answer and then reads what was recorded. Connection tests follow a
 * notice through the handler to the status text, the sync indicator and the link state. Scale
 * tests go from a resize or chosen step to the saved index and percent.
 */
#include "tests/app/KorvelFixture.h"

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiPorts.h"
#include "app/UnitWatch.h"
#include "controls/GuiMetrics.h"
#include "framework/IGraphicsWin.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/app/MidiFakeSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using Calls = std::vector<std::string>;

// The main object with a MIDI connection record whose port set-up answers as the test says, and
// a settings file in a temporary folder.
class KorvelShellTest : public KorvelTest {
  protected:
    void SetUp() override {
        KorvelTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "korvel-shell-XXXXXX").string();
        // mkdtemp writes the name it made over the X's in this string's own buffer, so pattern is
        // the real path only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Settings().SetStartValues();
        Settings().ReadSettingsIni(root_.string());
        plug->midiConnection = &connection;
        plug->waitMs = [this](int ms) { waits.push_back(ms); };
        // The stub counts its calls and answers with portsFound; a test that wants the real set-up
        // assigns SetUpMidiPorts to this hook instead.
        plug->setUpMidiPorts = [this] {
            ++setUps;
            return portsFound;
        };
        // The editor's graphics with its window side, whose window is never opened here.
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            // This replaces the base fixture's counting graphics, so the member graphics stays
            // null here and tests go through plug->GetGraphics().
            return std::make_unique<IGraphicsWin>(&owner, width, height, &window);
        };
    }
    void TearDown() override {
        // plug has to go first: it holds pointers to connection and window, which as members of
        // this class are destroyed before the base's plug would be.
        KorvelTest::TearDown();
        Settings() = AppSettings{};
        fs::remove_all(root_);
    }

    std::string IniText() const {
        std::ifstream in(root_ / "Korvel" / "Korvel.ini");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::pair<int, int> SavedScale() const {
        return {GuiSettingsBlock().guiScaleIndex, GuiSettingsBlock().guiScalePercent};
    }

    PlatformWindow window{std::make_unique<HeadlessBackend>()};
    MidiFakeSystem noPorts;
    // Built from noPorts, so it must stay declared after it: members are constructed in the order
    // of their declaration.
    MidiConnection connection{noPorts, Settings()};
    bool portsFound = false;
    int setUps = 0;
    std::vector<int> waits;
    fs::path root_;
};

} // namespace

TEST_F(KorvelShellTest, TheConnectionHandlerActsOnlyOnAChange) {
    // Notice 1 is an arrival and 0 a removal, and a notice that agrees with the connected flag is
    // ignored. Otherwise the set-up runs in both directions and its answer becomes the flag, so a
    // removal with ports still found says "disconnected" yet ends with connected at 1.
    const struct {
        const char* name;
        uint8_t connectedBefore;
        int notice;
        bool portsFound;
        const char* message; // nullptr: nothing happens
        uint8_t connectedAfter;
        bool syncAfter;
    } cases[] = {
        {"removal while disconnected", 0, 0, true, nullptr, 0, true},
        {"arrival while connected", 1, 1, false, nullptr, 1, true},
        {"removal, ports still found", 1, 0, true, "Korvel HX disconnected", 1, false},
        {"removal", 1, 0, false, "Korvel HX disconnected", 0, false},
        {"arrival", 0, 1, true, "Korvel HX connected", 1, true},
        {"arrival, set-up failed", 0, 1, false, "Korvel HX connection Error", 0, false},
    };
    OpenEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection.connected = c.connectedBefore;
        portsFound = c.portsFound;
        setUps = 0;
        waits.clear();
        // Each case starts with a blank status, a lit sync indicator and the link on, so a change
        // the handler makes to one of them shows.
        plug->ShowStatusMessage("");
        plug->SetSyncIndicator(true);
        link.ResetSession(kLinkOn);

        plug->OnUnitConnectionChange(c.notice);
        EXPECT_EQ(connection.connected, c.connectedAfter);
        EXPECT_EQ(plug->GetSyncIndicator(), c.syncAfter);
        if (!c.message) {
            EXPECT_EQ(setUps, 0);
            EXPECT_STREQ(plug->Status().text, "");
            EXPECT_EQ(link.State().status, kLinkOn);
            continue;
        }
        EXPECT_EQ(setUps, 1);
        EXPECT_EQ(waits, std::vector<int>{200});
        EXPECT_STREQ(plug->Status().text, c.message);
        EXPECT_EQ(plug->Status().timeoutMs, 2000);
        EXPECT_EQ(link.State().status, kLinkOff);
    }
}

TEST_F(KorvelShellTest, TheUnitIsFoundAgainAsItsPortsAndItsSystemComeAndGo) {
    OpenEditor();
    plug->setUpMidiPorts = [this] { return SetUpMidiPorts(*plug, connection); };
    connection.connected = plug->setUpMidiPorts() ? 1 : 0; // the start: no unit
    UnitWatch watch(*plug, connection, clock);
    MidiFakeSystem::Ports& ports = noPorts.ports;
    const auto portsNow = [&](int inputs, int outputs) {
        ports.inputs = UnitPortNames(inputs);
        ports.outputs = UnitPortNames(outputs);
        ports.notify(MidiNotice::kPortsChanged);
        watch.TakeNotices();
    };
    // Advances the timer in 16 ms steps until the condition holds or the time is used up. The
    // condition is tested before each step, so the clock stops at the tick that fulfilled it.
    const auto tickFor = [&](int ms, const std::function<bool()>& until) {
        for (int elapsed = 0; elapsed < ms && !until(); elapsed += 16) {
            clock.Advance(16);
            watch.OnTimerTick();
        }
    };

    // The unit's ports appear: an arrival, and the port choosers offer them.
    portsNow(4, 2);
    EXPECT_EQ(connection.connected, 1);
    EXPECT_STREQ(plug->Status().text, "Korvel HX connected");
    EXPECT_EQ(waits, std::vector<int>{200});
    EXPECT_EQ(link.State().status, kLinkOff);
    EXPECT_EQ(view->ports[int(PortBox::MidiIn)],
              (std::vector<std::string>{"none", "Korvel HX:Korvel HX MIDI 1", "Korvel HX:Korvel HX MIDI 2",
                                        "Korvel HX:Korvel HX MIDI 3", "Korvel HX:Korvel HX MIDI 4"}));
    // Entry 0 is "none", so these are the fourth input and the second output: the last port on
    // each side is selected.
    EXPECT_EQ(view->portEntry[int(PortBox::MidiIn)], 4);
    EXPECT_EQ(view->portEntry[int(PortBox::MidiOut)], 2);

    // They go: a removal.
    plug->SetSyncIndicator(true);
    portsNow(0, 0);
    EXPECT_EQ(connection.connected, 0);
    // The set-up without ports shows a "ports not found" text of its own. That this one remains
    // means the handler writes its message after the set-up.
    EXPECT_STREQ(plug->Status().text, "Korvel HX disconnected");
    EXPECT_FALSE(plug->GetSyncIndicator());
    EXPECT_EQ(view->ports[int(PortBox::MidiIn)], std::vector<std::string>{"none"});

    // Back again; then the system ends under the program: a removal too.
    portsNow(4, 2);
    EXPECT_EQ(connection.connected, 1);
    ports.createFailure = "no MIDI system";
    ports.notify(MidiNotice::kSystemGone);
    watch.TakeNotices();
    EXPECT_EQ(connection.connected, 0);
    EXPECT_STREQ(plug->Status().text, "Korvel HX disconnected");
    EXPECT_FALSE(connection.HasSystem());

    // While no system answers, one is looked for about once a second.
    ports.looks = 0;
    tickFor(5000, [] { return false; });
    // 5000 ms in 16 ms steps is 313 ticks, or 5008 ms. Looks that fall due on whole ticks, for
    // example every 1008 ms, fit in four times; a fifth would come at 5040 ms.
    EXPECT_EQ(ports.looks, 4);
    // The one that answers is an arrival, within a second.
    ports.createFailure.clear();
    waits.clear();
    const uint32_t back = clock.NowStamp();
    tickFor(2000, [&] { return connection.connected == 1; });
    EXPECT_EQ(connection.connected, 1);
    EXPECT_LE(StampDelta(back, clock.NowStamp()), UnitWatch::kLookForSystemMs);
    EXPECT_STREQ(plug->Status().text, "Korvel HX connected");
    EXPECT_EQ(waits, std::vector<int>{200});
    EXPECT_TRUE(ports.notify) << "the system is watched again";
    // With a system that answers, nothing is looked for.
    ports.looks = 0;
    tickFor(3000, [] { return false; });
    EXPECT_EQ(ports.looks, 0);

    // A system that ends while the unit is away: its objects are made afresh, and no removal is
    // told.
    portsNow(0, 0);
    // The ports going away just before was a real removal and left its text and its wait. Both are
    // cleared so that what follows comes from the system notice alone.
    plug->ShowStatusMessage("");
    waits.clear();
    ports.notify(MidiNotice::kSystemGone);
    watch.TakeNotices();
    EXPECT_TRUE(waits.empty());
    EXPECT_STREQ(plug->Status().text, "Korvel HX is not connected (ports not found)");
    EXPECT_TRUE(ports.notify);
}

TEST_F(KorvelShellTest, ThePortSetUpWithoutPortsReportsTheUnitMissing) {
    OpenEditor();
    EXPECT_FALSE(SetUpMidiPorts(*plug, connection));
    // No port is -1 in the connection but entry 0, "none", in the chooser; the two numberings must
    // not be mixed.
    EXPECT_EQ(connection.chosenInput, -1);
    EXPECT_EQ(connection.chosenOutput, -1);
    EXPECT_STREQ(connection.inputName, "none");
    EXPECT_EQ(view->ports[int(PortBox::MidiIn)], std::vector<std::string>{"none"});
    EXPECT_EQ(view->portEntry[int(PortBox::MidiOut)], 0);
    EXPECT_STREQ(plug->Status().text, "Korvel HX is not connected (ports not found)");
}

TEST_F(KorvelShellTest, APortChooserIsGivenTheSetUpsEntryAsItIs) {
    // The chooser itself shows an entry past the names of its menu by its name, and one past the
    // list as none.
    std::vector<std::string> many(40, "port");
    const struct {
        size_t names;
        int selected;
        int shown;
    } cases[] = {{3, 1, 1}, {3, 3, 3}, {3, -1, -1}, {40, 31, 31}, {40, 32, 32}, {40, 39, 39}};
    for (const auto& c : cases) {
        // The editor is not open here, and the list still reaches the view. Entries outside the
        // list, such as 3 of three names or -1, pass through unclamped.
        plug->SetMidiInPortList(std::vector<std::string>(many.begin(), many.begin() + long(c.names)),
                                c.selected);
        EXPECT_EQ(view->portEntry[int(PortBox::MidiIn)], c.shown) << c.names << " " << c.selected;
    }
}

TEST_F(KorvelShellTest, TheOperationModeChoosesMaskAndLayout) {
    OpenEditor();
    const struct {
        int mode;
        int mask;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {0, 1}, {5, 1}, {-7, 1}, {40, 1}};
    // Modes 1 to 4 give the mask 1 << (mode - 1), so mode 3 gives 4. Other numbers count as mode
    // 1; used as they are, -7 or 40 would be no valid shift for an int.
    for (const auto& c : cases) {
        view->calls.clear();
        plug->ApplyOperationMode(c.mode);
        EXPECT_EQ(plug->GetGraphics()->modeMask, c.mask) << c.mode;
        EXPECT_EQ(view->calls, (Calls{"lanes " + std::to_string(c.mode >= 1 && c.mode <= 4 ? c.mode : 1),
                                      "block 2 redraw"}));
    }
    view->block = 4;
    view->calls.clear();
    plug->ApplyOperationMode(3);
    EXPECT_EQ(view->calls, (Calls{"lanes 3"}));
    EXPECT_EQ(plug->GetGraphics()->BatchCounter(), 0);
}

TEST_F(KorvelShellTest, TheMatrixEditorShowsOneOfTheSixLanes) {
    plug->ShowLaneInMatrix(2); // editor closed
    EXPECT_TRUE(view->calls.empty());
    OpenEditor();
    plug->ShowLaneInMatrix(2);
    // The view notes a title only when it is lit, so this list does not show whether other titles
    // were switched off.
    EXPECT_EQ(view->calls, (Calls{"matrix 320", "title 2", "refresh lanes"}));
    view->calls.clear();
    plug->ShowLaneInMatrix(-1);
    plug->ShowLaneInMatrix(6);
    plug->ShowLaneInMatrix(127);
    EXPECT_TRUE(view->calls.empty());
}

TEST_F(KorvelShellTest, AResizedWindowKeepsTheDesignsShapeAndSavesItsScale) {
    OpenEditor();
    const struct {
        int width;
        int height;
        int index;
        int percent;
        int left;
        int top;
    } cases[] = {
        {1928, 1342, 4, 100, 0, 0},  {1446, 1006, 1, 149, 0, 0},  {1200, 836, 0, 124, 0, 0},
        {1928, 671, 0, 100, 482, 0}, {964, 1000, 0, 100, 0, 164},
    };
    IGraphics& g = *plug->GetGraphics();
    // The smaller ratio to 964 x 671 sets the scale: 1446 x 1006 gives 1.5 and 1.499, so the
    // percent is cut to 149 and the index is that of the 125 % step below. Leftover space is
    // halved: 1928 x 671 stays at 100 % with (1928 - 964) / 2 = 482 at the left. An exact 200 % is
    // saved as step 4 with percent 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        plug->ApplyGuiScaleIndex(0); // from the 100 % size
        plug->OnEditorResize(c.width, c.height);
        EXPECT_EQ(SavedScale(), std::make_pair(c.index, c.percent));
        EXPECT_EQ(g.Width(), c.width);
        EXPECT_EQ(g.Height(), c.height);
        EXPECT_EQ(g.letterboxX, c.left);
        EXPECT_EQ(g.letterboxY, c.top);
        EXPECT_NE(IniText().find("gui_scale_index=" + std::to_string(c.index) + "\n"), std::string::npos);
        EXPECT_NE(IniText().find("gui_scale_percent=" + std::to_string(c.percent) + "\n"), std::string::npos);
        EXPECT_EQ(g.BatchCounter(), 0);
    }
}

TEST_F(KorvelShellTest, AResizeBackToTheDesignSizeIsSavedEvenFromAFixedStep) {
    OpenEditor();
    // Both saved pairs have percent 100 and differ in the index alone, so comparing percents would
    // not be enough to notice this resize.
    plug->ApplyGuiScaleIndex(4);
    EXPECT_EQ(SavedScale(), std::make_pair(4, 100));
    plug->OnEditorResize(964, 671);
    EXPECT_EQ(SavedScale(), std::make_pair(0, 100));
}

TEST_F(KorvelShellTest, ResizesToNothingAreIgnored) {
    OpenEditor();
    IGraphics& g = *plug->GetGraphics();
    // A width of 99 is refused although both sides are positive, so there is a least size and not
    // just a test for zero. The saved index stays at -3, as it was before the calls.
    for (const auto& size : {std::pair{964, 0}, std::pair{0, 0}, std::pair{-50, 700}, std::pair{99, 671}}) {
        plug->OnEditorResize(size.first, size.second);
        EXPECT_EQ(g.Width(), 964);
        EXPECT_EQ(g.Height(), 671);
        EXPECT_EQ(SavedScale(), std::make_pair(-3, 100));
    }
}

TEST_F(KorvelShellTest, ScaleStepsAndPercentsSizeTheWindow) {
    OpenEditor();
    IGraphics& g = *plug->GetGraphics();
    const struct {
        bool byIndex;
        int value;
        int index;
        int percent;
        int width;
        int height;
    } cases[] = {
        {true, 4, 4, 100, 1928, 1342}, {true, 1, 1, 100, 1205, 839},        {true, 7, 6, 100, 2892, 2013},
        {true, 99, 0, 100, 964, 671},  {false, 150, 2, 150, 1446, 1007},    {false, 0, -2, 50, 482, 336},
        {false, -5, -2, 50, 482, 336}, {false, 100000, 8, 400, 3856, 2684},
    };
    // Sizes are the design size times the scale with fractions rounded up: 125 % of 671 is 838.75
    // and gives 839, 50 % is 335.5 and gives 336. Step 7 falls back to step 6, which is 300 %, and
    // step 99 to 100 %, while percents are held between 50 and 400.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.byIndex ? "index " : "percent ") + std::to_string(c.value));
        if (c.byIndex)
            plug->ApplyGuiScaleIndex(c.value);
        else
            plug->ApplyGuiScalePercent(c.value);
        EXPECT_EQ(SavedScale(), std::make_pair(c.index, c.percent));
        EXPECT_EQ(g.Width(), c.width);
        EXPECT_EQ(g.Height(), c.height);
        EXPECT_EQ(GuiScale().windowWidth, c.width);
    }
}

TEST_F(KorvelShellTest, TheEditorOpensAtTheSavedScale) {
    // The old object takes its view and the hooks from SetUp with it, so view must not be used
    // from here on. The saved scale is written before the new editor opens, which is when it is
    // read.
    plug.reset();
    GuiSettingsBlock().guiScaleIndex = 2;
    GuiSettingsBlock().guiScalePercent = 180;
    plug = std::make_unique<Korvel>(link, clock);
    plug->OpenEditor(nullptr);
    EXPECT_FLOAT_EQ(GuiScale().scale, 1.8f);
    // The saved percent decides and not step 2, which stands for 150 %: 964 * 1.8 is 1735.2,
    // rounded up to 1736.
    EXPECT_EQ(plug->GetGraphics()->Width(), 1736);
    EXPECT_EQ(SavedScale(), std::make_pair(2, 180));
}
