// The GUI settings (the parameters 951 to 957) and the settings file: every change of one is
// written to the file, whatever the link's state and whoever made the change, and the unit hears
// only what the change itself sends.

#include "MenuFixture.h"

#include "app/AppSettings.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"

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
        while (unit.HasOutput()) {
            std::vector<uint8_t> frame = unit.TakeOutput();
            link.Link_HandleMessage(frame.data(), frame.size());
        }
    }

    // The host's parameter interface.
    void Host(int param, int value) { plug->SetParam(param, value); }

  private:
    fs::path root_; // holds the settings folder
};

// One change: the way it is made, with the link on or off, of a setting to a value; the line of
// the file that then holds it, and what the unit receives of it.
struct Change {
    std::string name;
    void (*make)(GuiSettingsFileTest& test, int param, int value);
    bool linkOn;
    int param;
    int value;
    const char* line;
    Lines frames;
};

void ValueMenu(GuiSettingsFileTest& t, int param, int value) {
    t.FromTheValueMenu(param, value);
}
void Host(GuiSettingsFileTest& t, int param, int value) {
    t.Host(param, value);
}
void Unit(GuiSettingsFileTest& t, int param, int value) {
    t.FromTheUnit(param, value);
}

const Change kChanges[] = {
    {"ValueMenuSkin", ValueMenu, false, kParamGuiSkin, 1, "skin_index=1\n", {}},
    {"ValueMenuScale", ValueMenu, false, kParamGuiScale, 1, "gui_scale_index=1\n", {}},
    {"ValueMenuOctaveNumbering", ValueMenu, false, kParamOctNumbering, 2, "octave_numbering=2\n", {}},
    {"ValueMenuFixedKeyPlay", ValueMenu, false, kParamFixedKeyAlwaysPlay, 1, "fixed_key_always_play=1\n", {}},
    {"ValueMenuSkinLinkOn", ValueMenu, true, kParamGuiSkin, 1, "skin_index=1\n", {"4 @2: 3 183 1"}},
    {"ValueMenuOctaveNumberingLinkOn",
     ValueMenu,
     true,
     kParamOctNumbering,
     1,
     "octave_numbering=1\n",
     {"4 @2: 3 185 1"}},
    {"HostOctaveNumbering", Host, false, kParamOctNumbering, 1, "octave_numbering=1\n", {}},
    {"HostFixedKeyPlayLinkOn", Host, true, kParamFixedKeyAlwaysPlay, 1, "fixed_key_always_play=1\n", {}},
    {"UnitOctaveNumbering", Unit, true, kParamOctNumbering, 2, "octave_numbering=2\n", {}},
    {"UnitSkin", Unit, true, kParamGuiSkin, 1, "skin_index=1\n", {}},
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
    c.make(*this, c.param, c.value);
    EXPECT_EQ(GetParamValue(M(), c.param, M().currentProgram, true), c.value);
    EXPECT_NE(Ini().find(c.line), std::string::npos) << Ini();
    EXPECT_EQ(Frames(), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Changes, GuiSettingWritten, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& change) { return change.param.name; });

} // namespace
