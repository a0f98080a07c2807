#include "app/SavedSkin.h"
#include "app/AppSettings.h"
#include "app/SkinTable.h"
#include "controls/SkinSlots.h"
#include "model/GlobalState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A program folder with one skin file of one skin, and a settings file of its own.
struct SkinFolders {
    SkinFolders() {
        std::string pattern = (fs::temp_directory_path() / "korvel-saved-skin-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        root = pattern;
        fs::create_directories(root / "program" / "skins");
        std::ofstream(root / "program" / "skins" / "night.ini") << "[Night]\n\ngui_BackColor=0x203040\n";
        Settings().ReadSettingsIni((root / "config").string());
        skins.SetProgramFolder((root / "program").string() + "/");
    }
    ~SkinFolders() {
        Settings() = AppSettings{};
        GuiSettingsBlock() = GuiSettings{};
        SetSkinCount(0);
        SetSkinNameSource(nullptr);
        if (!root.empty()) fs::remove_all(root);
    }
    std::string IniText() const {
        std::ifstream in(root / "config" / "Korvel" / "Korvel.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
    SkinTable skins;
};

} // namespace

TEST(SavedSkinTest, TheSavedSkinIsSelectedAndOneThatIsGoneFallsBackToTheBuiltInSkin) {
    struct Case {
        int saved;
        int selected;    // the skin in force afterwards
        uint32_t colour; // its background, 0xRRGGBB
        int kept;        // the saved index afterwards, in the record and in the file
    };
    const Case cases[] = {{1, 1, 0x203040, 1},
                          {0, 0, 0x010101, 0},
                          {2, 0, 0x010101, 0},
                          {5, 0, 0x010101, 0},
                          {-4, 0, 0x010101, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SkinFolders folders;
        ASSERT_FALSE(folders.root.empty());
        // The saved index as the program reads it from the settings file at its start.
        GuiSettingsBlock().skinIndex = c.saved;
        Settings().WriteSettingsIni();
        Settings().ReadSettingsIni((folders.root / "config").string());
        SelectSavedSkin(folders.skins);
        EXPECT_EQ(folders.skins.GetCurrentSkin(), c.selected);
        EXPECT_EQ(folders.skins.GetColour(kGuiBackColor).Pixel() & 0xFFFFFFu, c.colour);
        EXPECT_EQ(GuiSettingsBlock().skinIndex, c.kept);
        EXPECT_NE(folders.IniText().find("skin_index=" + std::to_string(c.kept) + "\n"), std::string::npos);
        EXPECT_EQ(SkinCount(), 2); // the skin parameter now reaches skin 1
        // The skin parameter's texts are the skins' names.
        EXPECT_STREQ(SkinName(0), "Selvane: DarkVova (default)");
        EXPECT_STREQ(SkinName(1), "Night");
        EXPECT_EQ(SkinName(2), nullptr);

        // Listed once: a later editor open keeps the skin in force.
        GuiSettingsBlock().skinIndex = 1 - c.selected;
        SelectSavedSkin(folders.skins);
        EXPECT_EQ(folders.skins.GetCurrentSkin(), c.selected);
    }
}
