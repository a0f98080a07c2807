// The program menu, its step shuffle and file commands, and the program chooser of the program
// sequence slots and of the chooser button.

#include "MenuFixture.h"

#include "formats/FileDialogs.h"
#include "model/EditOps.h"
#include "model/ParamNames.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// File dialogs that answer with one path.
class PathDialogs : public FileDialogs {
  public:
    explicit PathDialogs(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> PromptOpen(const std::string&, const char*) override {
        ++asked;
        return path_;
    }
    std::optional<std::string> PromptSave(const std::string&, const std::string&, const char*) override {
        ++asked;
        return path_;
    }
    int asked = 0;

  private:
    std::string path_;
};

} // namespace

class ProgramMenusTest : public MenuTest {
  protected:
    // Program 5 current, programs named "Name a", "Name b", ...
    void NamedPrograms() {
        for (int i = 0; i < kProgramCount; ++i)
            std::snprintf(M().programNames[i], kNameSize, "Name %c", char('a' + i % 26));
        Program_Select(M(), 5, 0);
    }
    Lines Names(int from, int to) {
        Lines names;
        for (int i = from; i <= to; ++i) names.push_back(M().programNames[i]);
        return names;
    }
};

TEST_F(ProgramMenusTest, ProgramMenuTree) {
    Choose({});
    plug->ShowProgramMenu(At());
    EXPECT_EQ(Shown(), (Lines{"'Load from file (*.fxp)'", "'Save to file (*.fxp)'", "----", "'Copy ... '",
                              "'Paste'", "'Duplicate'", "'Insert initial'", "'Delete'", "----",
                              "'Initialize'", "'Shuffle steps'", "'Clone till the last'"}));
}

// Each program command on program 5: the names of programs 4 to 7 afterwards and the frame,
// {program, instance} or the clipboard image; with the link off the same change and no frame.
TEST_F(ProgramMenusTest, ProgramCommandsChangeTheProgramsAndTellTheUnit) {
    const struct Case {
        int item;
        Lines names;
        std::string frame;
    } cases[] = {
        {3, {"Name e", "Name f", "Name g", "Name h"}, "25 @2: 2 1 2 0 0 0 5 0 0 0"},
        {4, {"Name e", "Name a", "Name g", "Name h"}, "27 @2: 5 2"},
        {5, {"Name e", "Name f", "Name f 2", "Name g"}, "28 @2: 5 2"},
        {6, {"Name e", "Program 06", "Name f", "Name g"}, "24 @2: 5 2"},
        {7, {"Name e", "Name g", "Name h", "Name i"}, "26 @2: 5 2"},
        {9, {"Name e", "Program 06", "Name g", "Name h"}, "23 @2: 5 2"},
        {11, {"Name e", "Name f", "Name f", "Name f"}, "74 @2: 5 2"},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            NamedPrograms();
            Program_CopyCmd(0, kCurrent);
            if (c.item == 3) Clipboard() = EditClipboard{};
            unit.ClearLog();
            Choose({c.item});
            plug->ShowProgramMenu(At());
            EXPECT_EQ(Names(4, 7), c.names) << c.item;
            EXPECT_EQ(Frames(), linkOn ? Lines{c.frame} : Lines{}) << c.item;
        }
        if (linkOn) link.Link_Reset();
    }
}

// "Shuffle steps" swaps a quarter of the steps with steps drawn by the program's generator (two
// draws a swap, each taken modulo the steps), then sends the whole program while the link is on.
TEST_F(ProgramMenusTest, ShuffleStepsSwapsAQuarterOfTheStepsWithDrawnOnes) {
    NamedPrograms();
    Set(kParamSteps, 8);
    std::deque<uint32_t> draws;
    plug->drawRandom = [&draws] {
        const uint32_t next = draws.front();
        draws.pop_front();
        return next;
    };
    int8_t* lane = M().lanes[5].lane[kLaneVelocity];
    auto numbered = [lane] {
        for (int step = 0; step < kStepCount; ++step) lane[step] = int8_t(step);
    };
    auto first8 = [lane] { return std::vector<int>(lane, lane + 8); };

    LinkOn();
    numbered();
    draws = {9, 2, 3, 12}; // swaps 1 with 2, then 3 with 4
    Choose({10});
    plug->ShowProgramMenu(At());
    EXPECT_EQ(first8(), (std::vector<int>{0, 2, 1, 4, 3, 5, 6, 7}));
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(Frames(), Lines{"92 @2:"});

    link.Link_Reset();
    unit.ClearLog();
    numbered();
    draws = {7, 0, 5, 5};
    Choose({10});
    plug->ShowProgramMenu(At());
    EXPECT_EQ(first8(), (std::vector<int>{7, 1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(Frames(), Lines{});

    Set(kParamSteps, 3); // no swap at all, and no draw
    numbered();
    Choose({10});
    plug->ShowProgramMenu(At());
    EXPECT_EQ(first8(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// "Save to file" and "Load from file" run the program file commands: a program saved and loaded
// back is the program saved, and goes to the unit while the link is on. While a transfer runs
// the load is refused: the program stays and nothing more is sent.
TEST_F(ProgramMenusTest, ProgramFileCommandsAndTheRefusalWhileATransferRuns) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("korvel-menu-" + std::to_string(::getpid()) + ".fxp"))
            .string();
    PathDialogs dialogs(path);
    InstallFileDialogs(&dialogs);
    NamedPrograms();
    Choose({1});
    plug->ShowProgramMenu(At());
    ASSERT_TRUE(std::filesystem::exists(path));

    std::strcpy(M().programNames[5], "Changed");
    LinkOn();
    Choose({0});
    plug->ShowProgramMenu(At());
    EXPECT_STREQ(M().programNames[5], "Name f");
    EXPECT_PRED2(Has, Frames(), "92 @2:");

    std::strcpy(M().programNames[5], "Changed");
    link.Transfers().Link_SendBank();
    ASSERT_TRUE(link.Transfers().Busy());
    unit.ClearLog();
    Choose({0});
    plug->ShowProgramMenu(At());
    EXPECT_EQ(dialogs.asked, 3);
    EXPECT_STREQ(M().programNames[5], "Changed");
    EXPECT_EQ(StatusText(), "error: USB Link transfer running");
    EXPECT_EQ(Frames(), Lines{});

    InstallFileDialogs(nullptr);
    std::filesystem::remove(path);
}

// A bank of 24 programs: the slot's chooser offers "no program", "set to the current one" and
// two groups, the second of eight; the program in the slot is ticked with its group. The
// chooser button offers only the groups, with the current program ticked.
TEST_F(ProgramMenusTest, ProgramChooserTrees) {
    NamedPrograms();
    Program_Select(M(), 4, 0);
    Set(kParamNumPrograms, 16);
    M().playingChain = 0;
    Set(kParamChainProg3, 18);
    Lines group1, group2;
    for (int p = 0; p < 16; ++p) {
        char line[32];
        std::snprintf(line, sizeof line, "  %s'P%03d: Name %c'", p == 4 ? "*" : "", p + 1, char('a' + p));
        group1.push_back(line);
    }
    for (int p = 16; p < 24; ++p) {
        char line[32];
        std::snprintf(line, sizeof line, "  %s'P%03d: Name %c'", p == 18 ? "*" : "", p + 1, char('a' + p));
        group2.push_back(line);
    }
    auto tree = [](Lines top, const char* first, const Lines& g1, const char* second, const Lines& g2) {
        top.push_back(first);
        top.insert(top.end(), g1.begin(), g1.end());
        top.push_back(second);
        top.insert(top.end(), g2.begin(), g2.end());
        return top;
    };
    Lines slotGroup1 = group1;
    slotGroup1[4] = "  'P005: Name e'";
    Choose({});
    EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamChainProg3, false), Korvel::kChoseNothing);
    EXPECT_EQ(Shown(), tree({"'- no program -'", "'=> Set step to prog. 5'", "----"},
                            "'Program 001 .. 016' >", slotGroup1, "*'Program 017 .. 032' >", group2));

    Lines buttonGroup2 = group2;
    buttonGroup2[2] = "  'P019: Name s'";
    Choose({});
    EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamCurrentProgram, true), Korvel::kChoseNothing);
    EXPECT_EQ(Shown(),
              tree({"----"}, "*'Program 001 .. 016' >", group1, "'Program 017 .. 032' >", buttonGroup2));
}

// What the slot's chooser gives and stores: a program of the second group, none, the current
// program, or nothing for a closed menu.
TEST_F(ProgramMenusTest, ProgramChooserOnASlot) {
    NamedPrograms();
    Program_Select(M(), 4, 0);
    Set(kParamNumPrograms, 16);
    M().playingChain = 0;
    Set(kParamChainProg3, 7);
    LinkOn();
    const struct Case {
        std::vector<int> path;
        int slot;          // the slot afterwards
        std::string frame; // "" none
    } cases[] = {
        {{4, 3}, 19, "4 @2: 0 33 19"},
        {{0}, -1, "4 @2: 0 33 255"},
        {{1}, 4, "4 @2: 0 33 4"},
        {{}, 4, ""},
        {{2}, 4, ""},
    };
    for (const Case& c : cases) {
        unit.ClearLog();
        Choose(c.path);
        plug->ShowParamPopupMenu(-1, At(), kParamChainProg3);
        EXPECT_EQ(Value(kParamChainProg3), c.slot);
        EXPECT_EQ(Frames(), c.frame.empty() ? Lines{} : Lines{c.frame});
    }
    Choose({4, 3});
    EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamChainProg3, false), 19);
    Choose({0});
    EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamChainProg3, false), Korvel::kChoseNoProgram);
    Choose({1});
    EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamChainProg3, false), Korvel::kChoseNothing);
}

// The chooser button selects the chosen program and stops the chain that plays; with the link
// off nothing is sent.
TEST_F(ProgramMenusTest, ProgramChooserButtonSelectsAndStopsTheChain) {
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        NamedPrograms();
        Set(kParamCurrentChain, 1);
        Set(kParamChainVariation, 0);
        M().playingChain = 1;
        unit.ClearLog();
        Choose({1, 2});
        EXPECT_EQ(plug->ShowProgramChooserMenu(At(), kParamCurrentProgram, true), 2);
        EXPECT_EQ(M().currentProgram, 2);
        EXPECT_EQ(M().playingChain, -1);
        EXPECT_EQ(Value(kParamCurrentChain), -1);
        EXPECT_EQ(Value(kParamChainVariation), -1);
        const Lines frames = Frames();
        if (linkOn) {
            EXPECT_PRED2(Has, frames, "4 @2: 0 11 255");
            EXPECT_PRED2(Has, frames, "4 @2: 0 13 255");
            EXPECT_PRED2(Has, frames, "2 @2: 2");
            link.Link_Reset();
        } else {
            EXPECT_EQ(frames, Lines{});
        }
    }
}
