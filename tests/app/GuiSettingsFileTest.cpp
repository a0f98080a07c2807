// The GUI settings (the parameters 951 to 957) and the settings file: every change of one is
// written to the file, whatever the link's state and whoever made the change, and the unit hears
// only what the change itself sends.

#include "MenuFixture.h"

#include "app/AppSettings.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class GuiSettingsFileTest : public MenuTest {
  public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-gui-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Settings().SetStartValues();
        Settings().ReadSettingsIni(root_.string());
        MenuTest::SetUp();
    }
    void TearDown() override {
        MenuTest::TearDown();
        Settings() = AppSettings{};
        fs::remove_all(root_);
    }

    // The settings file as it is on disk now.
    std::string Ini() const {
        std::ifstream in(Settings().GetIniPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The value menu of the parameter answered with its value item of `value` (the items follow
    // "Reset" and a separator, from the minimum up).
    void FromTheValueMenu(int param, int value) {
        Choose({2 + value - GetParamDef(M(), param).min});
        plug->ShowParamPopupMenu(-1, At(), param);
    }
    // The unit's parameter command for the current instance.
    void FromTheUnit(int param, int value) {
        unit.SendFrame(kCmdParamValue, kCurrent,
                       std::vector<uint8_t>{uint8_t(param >> 8), uint8_t(param & 0xFF), uint8_t(value)});
        Deliver();
    }

    // The unit's state snapshot with the octave numbering of `value` (the parameter is the one
    // the snapshot carries): instance 1 current, no meta-chain, no chains, program 1 everywhere,
    // the lane and step kept, not playing.
    void FromTheSnapshot(int /*param*/, int value) {
        std::vector<uint8_t> payload(23, 0);
        payload[1] = 0xFF;
        std::fill(payload.begin() + 2, payload.begin() + 10, 0xFF);
        payload[18] = payload[20] = 0xFF;
        payload[21] = uint8_t(value);
        unit.SendFrame(kCmdStateSnapshot, kCurrent, payload);
        Deliver();
    }

    // The host's parameter interface.
    void Host(int param, int value) { plug->SetParam(param, value); }

  private:
    // The unit's frames handed to the link.
    void Deliver() {
        while (unit.HasOutput()) {
            std::vector<uint8_t> frame = unit.TakeOutput();
            link.Link_HandleMessage(frame.data(), frame.size());
        }
    }

    fs::path root_; // holds the settings folder
};

// One change: the way it is made, with the link on or off, of a setting to a value; the line of
// the file that then holds it, and whether the change goes to the unit.
struct Change {
    std::string name;
    void (GuiSettingsFileTest::*make)(int param, int value);
    bool linkOn;
    int param;
    int value;
    const char* line;
    bool sent;
};

constexpr auto kValueMenu = &GuiSettingsFileTest::FromTheValueMenu;
constexpr auto kHost = &GuiSettingsFileTest::Host;
constexpr auto kUnit = &GuiSettingsFileTest::FromTheUnit;
constexpr auto kSnapshot = &GuiSettingsFileTest::FromTheSnapshot;

const Change kChanges[] = {
    {"ValueMenuSkin", kValueMenu, false, kParamGuiSkin, 1, "skin_index=1\n", false},
    {"ValueMenuScale", kValueMenu, false, kParamGuiScale, 1, "gui_scale_index=1\n", false},
    {"ValueMenuOctaves", kValueMenu, false, kParamOctNumbering, 2, "octave_numbering=2\n", false},
    {"ValueMenuFixedKeyPlay", kValueMenu, false, kParamFixedKeyAlwaysPlay, 1, "fixed_key_always_play=1\n",
     false},
    {"ValueMenuSkinLinkOn", kValueMenu, true, kParamGuiSkin, 1, "skin_index=1\n", true},
    {"ValueMenuOctavesLinkOn", kValueMenu, true, kParamOctNumbering, 1, "octave_numbering=1\n", true},
    {"HostOctaves", kHost, false, kParamOctNumbering, 1, "octave_numbering=1\n", false},
    {"HostFixedKeyPlayLinkOn", kHost, true, kParamFixedKeyAlwaysPlay, 1, "fixed_key_always_play=1\n", false},
    {"UnitOctaves", kUnit, true, kParamOctNumbering, 2, "octave_numbering=2\n", false},
    {"UnitSkin", kUnit, true, kParamGuiSkin, 1, "skin_index=1\n", false},
    {"UnitSnapshotOctaves", kSnapshot, true, kParamOctNumbering, 2, "octave_numbering=2\n", false},
};

void PrintTo(const Change& change, std::ostream* os) {
    *os << change.name;
}

class GuiSettingWritten : public GuiSettingsFileTest, public ::testing::WithParamInterface<Change> {};

TEST_P(GuiSettingWritten, TheFileHoldsTheNewValueAndTheUnitHearsOnlyWhatWasSent) {
    const Change& c = GetParam();
    if (c.linkOn) LinkOn();
    unit.ClearLog();
    ASSERT_EQ(Ini().find(c.line), std::string::npos) << "the file holds the value already";
    (this->*c.make)(c.param, c.value);
    EXPECT_EQ(GetParamValue(M(), c.param, M().currentProgram, true), c.value);
    EXPECT_NE(Ini().find(c.line), std::string::npos) << Ini();
    // A parameter command: the index high byte first, then the value.
    const std::string sent = std::to_string(kCmdParamValue) + " @" + std::to_string(kCurrent) + ": " +
                             std::to_string(c.param >> 8) + " " + std::to_string(c.param & 0xFF) + " " +
                             std::to_string(c.value);
    EXPECT_EQ(Frames(), c.sent ? Lines{sent} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Changes, GuiSettingWritten, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& change) { return change.param.name; });

} // namespace
