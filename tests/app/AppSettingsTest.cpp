/*
 * Checks how settings survive the trip through an ini file: what is read, clamped, refused and
 * written back. Each test works in its own temporary folder, made and removed by the
 * SettingsFolder fixture. Most write raw file text, read it through AppSettings, then compare both
 * the object's getters and the GUI settings block, which lies outside the object and has to be
 * reset before each read. An empty ini path after a read means that the file may not be written.
 */
#include "app/AppSettings.h"

#include "model/GlobalState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Compared byte for byte with the written file, so it also fixes the order of sections and keys
// and the line ends.
constexpr const char* kStartFile = "[SETTINGS]\n"
                                   "skin_index=0\n"
                                   "gui_scale_index=-3\n"
                                   "gui_scale_percent=100\n"
                                   "octave_numbering=0\n"
                                   "fixed_key_always_play=0\n"
                                   "[CTRL_APP]\n"
                                   "midi_in=\n"
                                   "midi_out=\n"
                                   "usb_vendor_id=1209\n"
                                   "usb_product_id=4b48\n"
                                   "[PATH]\n"
                                   "last_path=\n";

// A configuration folder in a fresh temporary directory; the settings start from their start
// values, as at program start.
class SettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-settings-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Only named here, not created, so a test can start without the folder.
        config_ = (root_ / "config").string();
        ini_ = root_ / "config" / "Korvel" / "Korvel.ini";
        // gui_ refers to a block outside the fixture, which could still hold values of an earlier
        // test.
        settings_.SetStartValues();
    }
    // remove_all deletes a link itself without following it, so the link that points to itself is
    // no obstacle.
    void TearDown() override { fs::remove_all(root_); }

    void WriteIni(const std::string& content) {
        fs::create_directories(ini_.parent_path());
        // Binary mode keeps CR LF and zero bytes as given. The unnamed stream closes at the end of
        // the statement, so the content is on disk before it is read.
        std::ofstream(ini_, std::ios::binary) << content;
    }
    std::string ReadIni() {
        std::ifstream in(ini_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Start values, then the given file read.
    void ReadFile(const std::string& content) {
        // Without this, a key missing from the file would show the value of the previous case.
        settings_.SetStartValues();
        WriteIni(content);
        settings_.ReadSettingsIni(config_);
    }

    fs::path root_;
    std::string config_;
    fs::path ini_;
    AppSettings settings_;
    GuiSettings& gui_ = GuiSettingsBlock();
};

TEST_F(SettingsFolder, MissingFileIsCreatedWithTheStartValues) {
    // The configuration folder itself does not exist yet either.
    settings_.ReadSettingsIni(config_);
    EXPECT_EQ(settings_.GetSettingsFolder(), config_ + "/Korvel");
    EXPECT_EQ(settings_.GetIniPath(), ini_.string());
    EXPECT_EQ(ReadIni(), kStartFile);
    EXPECT_EQ(gui_.skinIndex, 0);
    EXPECT_EQ(gui_.guiScaleIndex, -3);
    EXPECT_EQ(gui_.guiScalePercent, 100);
    EXPECT_EQ(gui_.dummyAudioOutsVst2, 0); // start at 0 although the parameters' defaults are 1
    EXPECT_EQ(gui_.dummyAudioOutsVst3, 0);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(ini_.string() + ".tmp"));
}

TEST_F(SettingsFolder, RoundTripKeepsEveryWrittenValue) {
    settings_.ReadSettingsIni(config_);
    gui_.skinIndex = 3;
    gui_.guiScaleIndex = 4;
    gui_.guiScalePercent = 149;
    gui_.octaveNumbering = 2;
    gui_.fixedKeyAlwaysPlay = 1;
    settings_.SetMidiIn("Korvel HX MIDI 4");
    settings_.SetMidiOut("Korvel HX MIDI 2");
    // The path holds a blank and a second '=', so the value must run from the first '=' to the end
    // of the line.
    ASSERT_TRUE(settings_.SetLastPath("/home/user/banks/My bank=1.fxb"));
    ASSERT_TRUE(settings_.WriteSettingsIni());
    EXPECT_EQ(ReadIni(),
              "[SETTINGS]\nskin_index=3\ngui_scale_index=4\ngui_scale_percent=149\noctave_numbering=2\n"
              "fixed_key_always_play=1\n[CTRL_APP]\nmidi_in=Korvel HX MIDI 4\nmidi_out=Korvel HX MIDI 2\n"
              "usb_vendor_id=1209\nusb_product_id=4b48\n[PATH]\nlast_path=/home/user/banks/My bank=1.fxb\n");

    AppSettings again;
    // Puts the shared GUI values back to their start, so the values expected below can only come
    // from the file.
    again.SetStartValues();
    again.ReadSettingsIni(config_);
    EXPECT_EQ(gui_.skinIndex, 3);
    EXPECT_EQ(gui_.guiScaleIndex, 4);
    EXPECT_EQ(gui_.guiScalePercent, 149);
    EXPECT_EQ(gui_.octaveNumbering, 2);
    EXPECT_EQ(gui_.fixedKeyAlwaysPlay, 1);
    EXPECT_EQ(again.GetMidiIn(), "Korvel HX MIDI 4");
    EXPECT_EQ(again.GetMidiOut(), "Korvel HX MIDI 2");
    EXPECT_EQ(again.GetLastPath(), "/home/user/banks/My bank=1.fxb");
}

TEST_F(SettingsFolder, TheUnitsUsbIdsAreReadAndWrittenBack) {
    // Short ids are filled with zeros to four digits ("1a" gives "001a") and letters keep their
    // case. An id with five digits or an "0x" prefix is passed over, which leaves the start value
    // standing, and a later good line still counts.
    const struct {
        const char* name;
        std::string file;
        const char* vendor;
        const char* product;
    } cases[] = {
        {"none given: the placeholders", "skin_index=1\n", "1209", "4b48"},
        {"other ids", "[CTRL_APP]\nusb_vendor_id=16c0\nusb_product_id=05DC\n", "16c0", "05DC"},
        {"zeros in front, blanks around =", "usb_vendor_id = 1a\nusb_product_id=\t7\n", "001a", "0007"},
        {"not four hexadecimal digits", "usb_vendor_id=12345\nusb_product_id=0x12\n", "1209", "4b48"},
        {"a good id after a bad one", "usb_vendor_id=zz\nusb_vendor_id=abcd\n", "abcd", "4b48"},
    };
    for (const auto& c : cases) {
        ReadFile(c.file);
        EXPECT_EQ(settings_.GetUsbVendorId(), c.vendor) << c.name;
        EXPECT_EQ(settings_.GetUsbProductId(), c.product) << c.name;
    }

    // Any write keeps the ids the file gave.
    ReadFile("usb_vendor_id=16c0\nusb_product_id=05dc\nskin_index=1\n");
    // Changes something other than the ids, so the ids found in the output must be those that were
    // read.
    gui_.skinIndex = 2;
    ASSERT_TRUE(settings_.WriteSettingsIni());
    const std::string written = ReadIni();
    EXPECT_NE(
        written.find("[CTRL_APP]\nmidi_in=\nmidi_out=\nusb_vendor_id=16c0\nusb_product_id=05dc\n[PATH]"),
        std::string::npos)
        << written;
    EXPECT_NE(written.find("skin_index=2\n"), std::string::npos);
}

TEST_F(SettingsFolder, DummyOutputSwitchesAreReadButNeverWritten) {
    ReadFile("dummy_audio_outs_vst2=1\ndummy_audio_outs_vst3=1\n");
    EXPECT_EQ(gui_.dummyAudioOutsVst2, 1);
    EXPECT_EQ(gui_.dummyAudioOutsVst3, 1);
    ASSERT_TRUE(settings_.WriteSettingsIni());
    // The two switches were 1 in the file and are gone after the write; the other keys were
    // missing there and so come out with their start values.
    EXPECT_EQ(ReadIni(), kStartFile);
}

TEST_F(SettingsFolder, PortNamesCannotCarryLinesIntoTheFile) {
    settings_.ReadSettingsIni(config_);
    // A port name loses its CR and LF and keeps the rest, so the would-be second line becomes part
    // of the name. A path with a line feed is refused instead, and the earlier path stays.
    settings_.SetMidiIn("Port\r\ngui_scale_percent=100000");
    EXPECT_FALSE(settings_.SetLastPath("/tmp/a\nskin_index=9"));
    ASSERT_TRUE(settings_.WriteSettingsIni());
    ReadFile(ReadIni());
    EXPECT_EQ(settings_.GetMidiIn(), "Portgui_scale_percent=100000");
    // Had the text become a line of its own, 100000 would have been clamped to 400.
    EXPECT_EQ(gui_.guiScalePercent, 100);
    EXPECT_EQ(gui_.skinIndex, 0);
    EXPECT_EQ(settings_.GetLastPath(), "");
}

// One file and the values expected after reading it. The content is a std::string because it may
// hold zero bytes.
struct MalformedCase {
    const char* name;
    std::string file;
    int skin, scaleIndex, percent, octave, fixedKey, vst2;
    std::string midiIn, midiOut, lastPath;
};

TEST_F(SettingsFolder, MalformedFilesGiveUsableClampedValues) {
    // Longer than the 127 characters kept of a port name. A path that is too long is dropped
    // whole, not cut.
    const std::string longName(200, 'p');
    // Numbers are read as far as their digits go and then clamped: "2abc" gives 2, while "abc"
    // gives 0, which as a percentage becomes 50. The percentage stays within 50 to 400, so 100000
    // gives 400; scale index 99 gives 8, octave numbering 7 gives 2 and a switch of 5 gives 1.
    // Skin index -1 is kept, but one past the int range gives 127. The s suffix on the first
    // content keeps its zero bytes, where a plain literal would end at the first.
    const MalformedCase cases[] = {
        {"garbage without sections", "\x01\xFF garbage\n\0\0\0=\n==========\n"s, 0, -3, 100, 0, 0, 0, "", "",
         ""},
        {"keys in any section, blanks around =", "[PATH]\nskin_index = 3\n[OTHER]\ngui_scale_index\t=\t2  \n",
         3, 2, 100, 0, 0, 0, "", "", ""},
        {"keys are case-sensitive and taken as written", "SKIN_INDEX=3\n skin_index=3\nskin_index_x=3\n", 0,
         -3, 100, 0, 0, 0, "", "", ""},
        {"comment and section lines", "/skin_index=3\n[skin_index=3\n", 0, -3, 100, 0, 0, 0, "", "", ""},
        {"lines of 8 characters or fewer", "midi_in=\nmidi_out=x\n", 0, -3, 100, 0, 0, 0, "", "x", ""},
        {"later lines win", "skin_index=2\nskin_index=4\n", 4, -3, 100, 0, 0, 0, "", "", ""},
        // A skin index that names no skin is reset, and written back, when the editor is built.
        {"huge and negative", "gui_scale_percent=100000\nskin_index=-1\ngui_scale_index=99\n", -1, 8, 400, 0,
         0, 0, "", "", ""},
        {"past the int range", "gui_scale_percent=-99999999999999999999\nskin_index=99999999999999999999\n",
         127, -3, 50, 0, 0, 0, "", "", ""},
        {"not numbers", "gui_scale_percent=abc\ngui_scale_index=-x\noctave_numbering=2abc\n", 0, 0, 50, 2, 0,
         0, "", "", ""},
        {"switches past their range",
         "fixed_key_always_play=5\ndummy_audio_outs_vst2=-3\noctave_numbering=7\n", 0, -3, 100, 2, 1, 0, "",
         "", ""},
        {"CR LF line ends", "[SETTINGS]\r\nskin_index=2\r\nmidi_in=Korvel HX \r\nlast_path=/tmp/x\r\n", 2, -3,
         100, 0, 0, 0, "Korvel HX", "", "/tmp/x"},
        {"overlong values", "midi_in=" + longName + "\nlast_path=/" + std::string(5000, 'd') + "\n", 0, -3,
         100, 0, 0, 0, longName.substr(0, 127), "", ""},
        {"overlong line, then a good one", std::string(20000, 'x') + "skin_index=5\nskin_index=6\n", 6, -3,
         100, 0, 0, 0, "", "", ""},
        {"no line feed at the end", "gui_scale_percent=250", 0, -3, 250, 0, 0, 0, "", "", ""},
    };
    for (const MalformedCase& c : cases) {
        ReadFile(c.file);
        // The case name goes with each check, as a failed EXPECT lets the loop run on.
        EXPECT_EQ(gui_.skinIndex, c.skin) << c.name;
        EXPECT_EQ(gui_.guiScaleIndex, c.scaleIndex) << c.name;
        EXPECT_EQ(gui_.guiScalePercent, c.percent) << c.name;
        EXPECT_EQ(gui_.octaveNumbering, c.octave) << c.name;
        EXPECT_EQ(gui_.fixedKeyAlwaysPlay, c.fixedKey) << c.name;
        EXPECT_EQ(gui_.dummyAudioOutsVst2, c.vst2) << c.name;
        EXPECT_EQ(settings_.GetMidiIn(), c.midiIn) << c.name;
        EXPECT_EQ(settings_.GetMidiOut(), c.midiOut) << c.name;
        EXPECT_EQ(settings_.GetLastPath(), c.lastPath) << c.name;
        // A file that could be read may be written back.
        EXPECT_EQ(settings_.GetIniPath(), ini_.string()) << c.name;
    }
}

TEST_F(SettingsFolder, FileThatCannotBeReadIsNeverWrittenOver) {
    // A settings "file" that is a folder, a pipe, and a link to itself.
    fs::create_directories(ini_);
    settings_.ReadSettingsIni(config_);
    EXPECT_EQ(settings_.GetSettingsFolder(), config_ + "/Korvel");
    EXPECT_EQ(settings_.GetIniPath(), "");
    // The empty ini path makes the write fail, so the folder standing there is left alone.
    EXPECT_FALSE(settings_.WriteSettingsIni());
    EXPECT_TRUE(fs::is_directory(ini_));

    fs::remove(ini_);
    // A plain blocking open for reading waits until a pipe has a writer. None comes here, so a
    // read that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(ini_.c_str(), 0600), 0);
    settings_.ReadSettingsIni(config_);
    EXPECT_EQ(settings_.GetIniPath(), "");
    EXPECT_EQ(fs::status(ini_).type(), fs::file_type::fifo);

    fs::remove(ini_);
    // The target is the link's own name, relative to its folder, so following it never reaches a
    // file.
    fs::create_symlink(ini_.filename(), ini_);
    settings_.ReadSettingsIni(config_);
    EXPECT_EQ(settings_.GetIniPath(), "");
    // is_symlink looks at the link itself, which shows that no regular file has replaced it.
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(gui_.guiScalePercent, 100);
}

TEST_F(SettingsFolder, FailedWriteIsReportedAndDestroysNothing) {
    WriteIni("skin_index=2\n");
    // A good read comes first so that writing is allowed; the failures below then come from the
    // write itself.
    settings_.ReadSettingsIni(config_);
    gui_.skinIndex = 5;

    // What stands at the file's place now is not a file: it stays as it is.
    fs::remove(ini_);
    // The folder is given content because an empty one could be removed by a plain remove.
    fs::create_directories(ini_ / "inside");
    EXPECT_FALSE(settings_.WriteSettingsIni());
    EXPECT_TRUE(fs::is_directory(ini_ / "inside"));

    // The folder has gone: nothing is made.
    fs::remove_all(ini_.parent_path());
    // Only reading creates the folder; a write does not bring it back.
    EXPECT_FALSE(settings_.WriteSettingsIni());
    EXPECT_FALSE(fs::exists(ini_.parent_path()));
}

TEST_F(SettingsFolder, FolderThatCannotBeMadeLeavesStartValues) {
    // A regular file stands where the configuration folder should be, so no folder can be made
    // below it, whatever rights the test runs with.
    std::ofstream(root_ / "file") << "not a folder";
    settings_.ReadSettingsIni((root_ / "file").string());
    // Here the settings folder is empty as well, unlike the case of an unreadable file in a folder
    // that exists.
    EXPECT_EQ(settings_.GetSettingsFolder(), "");
    EXPECT_EQ(settings_.GetIniPath(), "");
    EXPECT_FALSE(settings_.WriteSettingsIni());
    EXPECT_EQ(gui_.guiScaleIndex, -3);

    settings_.ReadSettingsIni("");
    EXPECT_EQ(settings_.GetSettingsFolder(), "");
}

} // namespace
