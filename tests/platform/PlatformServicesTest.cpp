/*
 * Checks small platform services: text conversion, matching of USB ids, file listing, dialog
 * answers, openable links and the settings folder. Most of them are plain functions run over
 * tables of inputs and expected answers. Two tests reach outside the process's own data or change
 * it for others: the listing works in a temporary folder that it removes, and the settings test
 * changes environment variables and puts them back.
 */
#include "platform/FileListing.h"
#include "platform/Paths.h"
#include "platform/PlatformDialogs.h"
#include "platform/TextCodec.h"
#include "platform/UsbDeviceNotice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(TextCodec, ProgramTextsCrossToUtf8AndBack) {
    const struct {
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        {"Arp 1", "Arp 1"},
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"}, // the euro sign of byte 0x80
        {"\x9F", "\xC5\xB8"},         // Y with diaeresis
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD"); // unassigned byte
    // Characters the code page lacks and broken sequences become '?'; the limit counts bytes.
    EXPECT_EQ(Utf8ToCp1252("\xD0\x96x"), "?x");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(Utf8ToCp1252("\xC0\x80z"), "??z"); // an over-long NUL does not end the text
    // The limit applies to the result: six input bytes are three letters, of which two fit.
    EXPECT_EQ(Utf8ToCp1252("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xE9\xE9");
}

TEST(UsbDeviceNotice, BothIdsMustBeFourHexDigitsEqualInAnyCase) {
    const struct {
        const char* vendor;
        const char* product;
        bool matches;
    } cases[] = {
        {"1a86", "7523", true}, {"1A86", "7523", true},   {"1a86", "7524", false}, {"1a87", "7523", false},
        {"1a8", "7523", false}, {"1a860", "7523", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vendor) + ":" + c.product);
        EXPECT_EQ(UsbNoticeMatches({true, c.vendor, c.product}, "1A86", "7523"), c.matches);
    }
    // Equal texts are not enough, since z is not a hex digit.
    EXPECT_FALSE(UsbNoticeMatches({true, "zzzz", "7523"}, "zzzz", "7523"));
    EXPECT_EQ(FourDigitUsbId("1a86"), "1a86");
    // Short ids are filled up with leading zeros. Ids that are too long or not hex give an empty
    // text, which matches no device.
    EXPECT_EQ(FourDigitUsbId("8e"), "008e");
    EXPECT_EQ(FourDigitUsbId("12345"), "");
    EXPECT_EQ(FourDigitUsbId("g1"), "");
}

TEST(FileListing, PlainMatchingFilesSortedWithLongNamesLeftOutWhole) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("korvel-listing-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // A folder whose name matches the pattern, to show that only plain files are listed.
    fs::create_directories(folder / "d.ini");
    const std::vector<std::string> files{"b.ini", "A.INI",       "c.txt",
                                         "e.ini", ".hidden.ini", std::string(70, 'x') + ".ini"};
    for (const std::string& name : files) std::ofstream(folder / name) << "x";
    const std::string pattern = folder.string() + "/*.ini";
    // The pattern ignores case, so A.INI is found. The hidden file is left out, and so is the name
    // of 70 + 4 = 74 characters, because a name cut to 63 would not lead to a file.
    EXPECT_EQ(ListFilesMatching(pattern, 16, 63), (std::vector<std::string>{"A.INI", "b.ini", "e.ini"}));
    // Sorting comes before the limit, so the first two names in order remain.
    EXPECT_EQ(ListFilesMatching(pattern, 2, 63), (std::vector<std::string>{"A.INI", "b.ini"}));
    EXPECT_TRUE(ListFilesMatching(folder.string() + "/none/*.ini", 16, 63).empty());
    fs::remove_all(folder);
}

TEST(PlatformDialogs, ClosingAnswersAndTheLinksTheShellMayOpen) {
    // Closing a box gives Cancel where there is such a button, No for a yes/no box, and OK where
    // that is the only choice. The icon bits do not change the answer.
    EXPECT_EQ(MessageBoxCloseAnswer(kMessageBoxOk | kMessageBoxIconError), kAnswerOk);
    EXPECT_EQ(MessageBoxCloseAnswer(kMessageBoxYesNo), kAnswerNo);
    EXPECT_EQ(MessageBoxCloseAnswer(kMessageBoxOkCancel), kAnswerCancel);
    EXPECT_EQ(MessageBoxCloseAnswer(kMessageBoxYesNoCancel | kMessageBoxIconQuestion), kAnswerCancel);
    // Web links in any letter case and absolute paths are accepted. Other schemes, relative names,
    // anything that begins like an option, and text with a space or line break are refused.
    const struct {
        const char* link;
        bool openable;
    } cases[] = {
        {"https://www.example.org/manual_ru.pdf", true},
        {"HTTP://example.org", true},
        {"/opt/korvel/Korvel_Manual_v287_EN.pdf", true},
        {"/home/user/.config/Korvel/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"Korvel_Manual_v287_EN.pdf", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableLink(c.link), c.openable) << c.link;
}

TEST(UserConfigFolder, FollowsTheEnvironmentAndEndsWithASlash) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // A null entry stands for an unset variable. An unset, empty or relative value falls back to
    // .config in the home folder, and a slash at the end of the home path is not doubled.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/"},
        {nullptr, "/home/u", "/home/u/.config/"},
        {"", "/home/u/", "/home/u/.config/"},
        {"relative/cfg", "/home/u", "/home/u/.config/"}, // only absolute paths count
    };
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because setenv may invalidate the text that getenv returned. Later the
    // pointers only tell whether the variable was set.
    const std::string xdgBefore = savedXdg ? savedXdg : "";
    const std::string homeBefore = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        // EXPECT lets the test go on after a mismatch, so the variables are still put back below.
        EXPECT_EQ(UserConfigFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was not set has to be removed again, since an empty one is not the same for
    // other code.
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (savedHome)
        setenv("HOME", homeBefore.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
