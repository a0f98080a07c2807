#include "app/SkinTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t Argb(IArgb c) {
    return c.Pixel();
}

constexpr uint32_t kUnset = 0;

// A program folder with a skins/ folder in a fresh temporary directory.
class SkinFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-skins-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "skins");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& name, const std::string& content) {
        std::ofstream(root_ / "skins" / name, std::ios::binary) << content;
    }
    SkinTable Listed() {
        SkinTable table;
        table.SetProgramFolder(root_.string());
        table.ListSkins();
        return table;
    }
    // Skin 1 made of the given key lines; a blank line after the header takes the character that
    // reading skips.
    SkinTable Loaded(const std::string& lines) {
        Write("test.ini", "[Test]\n\n" + lines);
        SkinTable table = Listed();
        table.SelectSkin(1);
        return table;
    }
    std::vector<std::string> Names(const SkinTable& table) {
        std::vector<std::string> names;
        for (int i = 0; i < table.GetSkinCount(); ++i) names.emplace_back(table.GetSkinName(i));
        return names;
    }

    fs::path root_;
};

TEST(SkinTableBuiltIn, HoldsTheDefaultSkinBeforeAnyListing) {
    SkinTable table;
    EXPECT_EQ(table.GetSkinCount(), 1);
    EXPECT_EQ(table.GetSkinFileCount(), -1);
    EXPECT_FALSE(table.IsListed());
    EXPECT_EQ(table.GetSkinName(0), "Selvane: DarkVova (default)");
    EXPECT_EQ(table.GetCurrentSkin(), 0);

    // Exactly the 54 slots that skin files can name are set, all opaque.
    const std::vector<int> keySlots = {1,  2,   3,   4,   5,   6,   7,   8,   9,   10,  20,  21, 22, 23,
                                       24, 25,  30,  31,  40,  41,  42,  43,  50,  51,  60,  61, 62, 63,
                                       64, 65,  70,  71,  72,  73,  74,  80,  81,  82,  83,  84, 85, 86,
                                       87, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    for (int slot = 0; slot < SkinTable::kColourSlots; ++slot) {
        const bool isKeySlot = std::find(keySlots.begin(), keySlots.end(), slot) != keySlots.end();
        EXPECT_EQ(table.GetColour(slot).a, isKeySlot ? 0xFF : 0) << "slot " << slot;
    }
    EXPECT_EQ(Argb(table.GetColour(1)), 0xFF3C5279u);
    EXPECT_EQ(Argb(table.GetColour(70)), 0xFF000000u);
    EXPECT_EQ(Argb(table.GetColour(110)), 0xFF081131u);

    const std::vector<int> flags = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.GetFlag(i), flags[i]) << "flag " << i;
    const std::vector<float> radii = {0.0f, 2.0f, 0.0f, 2.0f, 3.0f, 2.0f, 3.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table.GetRadius(i), radii[i]) << "radius " << i;
}

TEST(SkinTableBuiltIn, OutOfTableSlotsReadAsUnset) {
    SkinTable table;
    EXPECT_EQ(Argb(table.GetColour(-1)), kUnset);
    EXPECT_EQ(Argb(table.GetColour(SkinTable::kColourSlots)), kUnset);
    EXPECT_EQ(table.GetFlag(SkinTable::kFlagSlots), 0);
    EXPECT_EQ(table.GetRadius(-5), 0.0f);
    EXPECT_EQ(table.GetSkinName(1), "");
}

struct ColourCase {
    const char* line;
    int slot;
    uint32_t expected;
};

TEST_F(SkinFolder, ColourValuesAndKeys) {
    const ColourCase cases[] = {
        {"box_LineColorNrm=$0000FF", 1, 0xFFFF0000},  // "$": lowest byte is red
        {"box_LineColorNrm=0xFF0000", 1, 0xFFFF0000}, // "0x": highest byte is red
        {"box_LineColorNrm=$563412", 1, 0xFF123456},
        {"box_LineColorNrm=0x00ff80", 1, 0xFF00FF80},
        {"box_LineColorNrm=$AB563412", 1, 0xFF123456},      // bytes above the third are dropped
        {"box_LineColorNrm = 0x123456  \r", 1, 0xFF123456}, // blanks around "=" and a CR end
        {"box_LineColor=0x123456", 1, 0xFF123456},          // older key name
        {"panels_SettingsPanelColor=0x123456", 104, 0xFF123456},
        {"BOX_LINECOLORNRM=0x123456", 1, kUnset}, // keys are case-sensitive
        {"box_LineColorNrm=$", 1, kUnset},        // no number after "$"
        {"box_LineColorNrm=0xZZ", 1, kUnset},
        {"box_LineColorNrm=#123456", 1, kUnset},   // neither "$", "0x" nor a digit
        {"box_LineColorNrm=123456", 1, kUnset},    // an integer is for flag keys only
        {"/box_LineColorNrm=0x123456", 1, kUnset}, // comment
        {"no_such_key=0x123456", 1, kUnset},
        {"box_FlagNewStyle=0x123456", 1, kUnset}, // a colour for a flag key is ignored
    };
    for (const ColourCase& c : cases) {
        const SkinTable table = Loaded(std::string(c.line) + "\n");
        EXPECT_EQ(Argb(table.GetColour(c.slot)), c.expected) << c.line;
    }
}

struct NumberCase {
    const char* line;
    bool isFlag;
    int slot;
    float expected;
};

TEST_F(SkinFolder, FlagAndRadiusValues) {
    const NumberCase cases[] = {
        {"box_FlagNewStyle=010", true, SkinTable::kNewStyle, 8}, // a leading 0 reads octal
        {"box_FlagNewStyle=08", true, SkinTable::kNewStyle, 0},  // octal stops at the 8
        {"box_FlagNewStyle=0X1F", true, SkinTable::kNewStyle, 31},
        {"box_SelFrameStyle=2", true, SkinTable::kSelFrameStyle, 2},
        {"box_SelFrameStyle=99999999999", true, SkinTable::kSelFrameStyle, 32767},
        {"box_FlagNoOutline=1.5", true, SkinTable::kNoOutline, 0},  // a float for a flag key
        {"box_FlagNoOutline=-1", true, SkinTable::kNoOutline, 0},   // does not begin with a digit
        {"gui_OutlineRoundR=4", false, SkinTable::kGuiRound, 3.0f}, // an integer for a radius key
        {"gui_OutlineRoundR=4.0", false, SkinTable::kGuiRound, 4.0f},
        {"gui_OutlineRoundR=0.25", false, SkinTable::kGuiRound, 0.25f},
        {"gui_OutlineRoundR=100000.0", false, SkinTable::kGuiRound, SkinTable::kMaxRadius},
        {"gui_OutlineRoundR=1e999.", false, SkinTable::kGuiRound, 3.0f}, // unreadable number
        {"boxStp_OutlineRoundR=7.5", false, SkinTable::kStepBoxRound, 7.5f},
        {"chkBox_RoundR=1.", false, SkinTable::kCheckBoxRound, 1.0f},
    };
    for (const NumberCase& c : cases) {
        const SkinTable table = Loaded(std::string(c.line) + "\n");
        const float value = c.isFlag ? table.GetFlag(c.slot) : table.GetRadius(c.slot);
        EXPECT_EQ(value, c.expected) << c.line;
    }
}

TEST_F(SkinFolder, FileSkinStartsFromItsOwnDefaults) {
    const SkinTable table = Loaded("");
    EXPECT_EQ(table.GetCurrentSkin(), 1);
    const std::vector<float> radii = {0.0f, 2.0f, 2.0f, 2.0f, 3.0f, 2.0f, 3.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table.GetRadius(i), radii[i]) << "radius " << i;
    for (int i = 0; i < SkinTable::kFlagSlots; ++i) EXPECT_EQ(table.GetFlag(i), 0);
    for (int i = 0; i < SkinTable::kColourSlots; ++i) EXPECT_EQ(Argb(table.GetColour(i)), kUnset);
}

TEST_F(SkinFolder, FallbacksFillOnlyUnsetSlotsInOrder) {
    // Only slot 1: slots 2, 20 and 21 follow it; 22 and 23 copy the unset 3 and 4, and the later
    // rules from 60 and 61 find those unset too.
    SkinTable table = Loaded("box_LineColorNrm=0x112233\n");
    for (int slot : {1, 2, 20, 21}) EXPECT_EQ(Argb(table.GetColour(slot)), 0xFF112233u) << slot;
    for (int slot : {22, 23, 3, 4}) EXPECT_EQ(Argb(table.GetColour(slot)), kUnset) << slot;

    // Black is a colour: no fallback replaces it. Panels follow the left panel and the window.
    table = Loaded("box_LineColorNrm=0x112233\nbox_LineColorSel=0x000000\n"
                   "gui_LeftPanelColor=$030201\ngui_BackColor=0x0A0B0C\ngui_MChainPanelColor=0x445566\n");
    EXPECT_EQ(Argb(table.GetColour(2)), 0xFF000000u);
    EXPECT_EQ(Argb(table.GetColour(21)), 0xFF000000u); // rule 5 copies slot 2 before rule 10 could
    for (int slot : {105, 106}) EXPECT_EQ(Argb(table.GetColour(slot)), 0xFF010203u) << slot;
    EXPECT_EQ(Argb(table.GetColour(109)), 0xFF0A0B0Cu);
    EXPECT_EQ(Argb(table.GetColour(110)), 0xFF445566u);
}

TEST_F(SkinFolder, SectionsReadFromOneCharacterAfterTheirHeader) {
    Write("a.ini", "[First]\nbox_LineColorNrm=0x111111\nbox_FillColorNrm=0x222222\n"
                   "[Second]\nXbox_LineColorNrm=0x333333\n");
    SkinTable table = Listed();
    table.SelectSkin(1);
    EXPECT_EQ(Argb(table.GetColour(1)), kUnset); // read as "ox_LineColorNrm"
    EXPECT_EQ(Argb(table.GetColour(3)), 0xFF222222u);
    table.SelectSkin(2);
    EXPECT_EQ(Argb(table.GetColour(1)), 0xFF333333u);
    EXPECT_EQ(Argb(table.GetColour(3)), kUnset); // nothing leaks from the first section
}

TEST_F(SkinFolder, ListsFilesSortedAndSkinsInFileOrder) {
    Write("b.ini", "[B one]\n\n[B two]\r\n\n");
    Write("a.ini", "// comment\n[A]\n\n");
    Write("C.INI", "[Upper]\n");
    Write("notes.txt", "[Not a skin]\n");
    Write("ini", "[Not a skin either]\n");
    Write(std::string(60, 'x') + ".ini", "[Name too long for the table]\n");
    fs::create_directory(root_ / "skins" / "folder.ini");

    SkinTable table = Listed();
    EXPECT_TRUE(table.IsListed());
    EXPECT_EQ(table.GetSkinFileCount(), 3);
    EXPECT_EQ(Names(table),
              (std::vector<std::string>{"Selvane: DarkVova (default)", "Upper", "A", "B one", "B two"}));

    // A second listing changes nothing.
    table.ListSkins();
    EXPECT_EQ(table.GetSkinCount(), 5);
}

TEST_F(SkinFolder, HeaderNames) {
    Write("a.ini", "[Plain]\n[Blanks]  \t\n[CRLF]\r\n[No bracket\n[]\n[\n[Nested]]\n[" +
                       std::string(70, 'n') + "]\n[" + std::string(62, 'm') +
                       "\xC3\xA9]\n[Tr\x01\x7F"
                       "imm\xC3\xA9"
                       "d]\n[Last]");
    const SkinTable table = Listed();
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Selvane: DarkVova (default)", "Plain", "Blanks",
                                                      "CRLF", "No bracket", "", "", "Nested]",
                                                      std::string(63, 'n'), std::string(62, 'm'),
                                                      "Trimm\xC3\xA9"
                                                      "d",
                                                      "Last"}));
}

TEST_F(SkinFolder, LimitsOfTheTable) {
    // 20 files of 10 sections: the first 16 files by name, and 127 sections from them.
    for (int f = 0; f < 20; ++f) {
        std::string content;
        for (int s = 0; s < 10; ++s) content += "[f" + std::to_string(f) + "s" + std::to_string(s) + "]\n\n";
        char name[16];
        std::snprintf(name, sizeof name, "%02d.ini", f);
        Write(name, content);
    }
    const SkinTable table = Listed();
    EXPECT_EQ(table.GetSkinFileCount(), SkinTable::kMaxSkinFiles);
    EXPECT_EQ(table.GetSkinCount(), SkinTable::kMaxSkins);
    EXPECT_EQ(table.GetSkinName(1), "f0s0");
    EXPECT_EQ(table.GetSkinName(127), "f12s6");

    // One file of 300 sections stops at the table's end as well.
    fs::remove_all(root_ / "skins");
    fs::create_directories(root_ / "skins");
    std::string many;
    for (int s = 0; s < 300; ++s) many += "[s" + std::to_string(s) + "]\n";
    Write("many.ini", many);
    EXPECT_EQ(Listed().GetSkinCount(), SkinTable::kMaxSkins);
}

TEST_F(SkinFolder, MissingFolderOrFileLeavesUsableSkins) {
    // No program folder given, and a program folder without skins/.
    SkinTable noFolder;
    noFolder.ListSkins();
    EXPECT_EQ(noFolder.GetSkinCount(), 1);
    fs::remove_all(root_ / "skins");
    EXPECT_EQ(Listed().GetSkinCount(), 1);
    EXPECT_EQ(Listed().GetSkinFileCount(), 0);

    // A file gone after listing: no colours, the file skin's radii, no fallbacks.
    fs::create_directories(root_ / "skins");
    Write("a.ini", "[A]\n\nbox_LineColorNrm=0x123456\n");
    SkinTable table = Listed();
    fs::remove(root_ / "skins" / "a.ini");
    table.SelectSkin(1);
    EXPECT_EQ(table.GetCurrentSkin(), 1);
    EXPECT_EQ(Argb(table.GetColour(1)), kUnset);
    EXPECT_EQ(table.GetRadius(SkinTable::kStepBoxRound), 2.0f);
}

TEST_F(SkinFolder, IndexesThatAreNotSkins) {
    Write("a.ini", "[A]\n\nbox_LineColorNrm=0x123456\n");
    SkinTable table = Listed();
    table.SelectSkin(1);
    table.LoadSkin(-1);
    table.LoadSkin(2);
    EXPECT_EQ(table.GetCurrentSkin(), 1); // refused, skin 1 still loaded
    EXPECT_EQ(Argb(table.GetColour(1)), 0xFF123456u);
    for (int index : {-1, 2, 1000}) {
        table.SelectSkin(index);
        EXPECT_EQ(table.GetCurrentSkin(), 0) << index;
        EXPECT_EQ(Argb(table.GetColour(1)), 0xFF3C5279u) << index;
    }
}

TEST_F(SkinFolder, MalformedFileReadsWhatItCan) {
    std::string content = "[Broken]\n\n";
    content += std::string("\0\xFF\x01garbage\n", 12);
    content += "=0x123456\n";                        // empty key
    content += "box_FillColorNrm=\n";                // empty value
    content += "box_LineColorNrm 0x123456\n";        // no "="
    content += "a=1\n";                              // too short
    content += std::string(20000, 'x') + "[Tail]\n"; // the rest of an overlong line is no line
    content += "box_FontColorNrm=0x654321\n";
    content += "gui_OutlineRoundR=5.5"; // last line without a line feed
    Write("a.ini", content);
    SkinTable table = Listed();
    ASSERT_EQ(table.GetSkinCount(), 2);
    table.SelectSkin(1);
    EXPECT_EQ(Argb(table.GetColour(1)), kUnset);
    EXPECT_EQ(Argb(table.GetColour(3)), kUnset);
    EXPECT_EQ(Argb(table.GetColour(5)), kUnset);
    EXPECT_EQ(Argb(table.GetColour(6)), 0xFF654321u);
    EXPECT_EQ(table.GetRadius(SkinTable::kGuiRound), 5.5f);
}

} // namespace
