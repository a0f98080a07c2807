// The right-press router and the chain, chain variation, meta-chain, page and chain name menus:
// the trees the window shows, what each command changes and what the unit receives, with the
// link on and off, and the guards for chain, variation and meta-chain numbers out of range.

#include "MenuFixture.h"

#include "editor/EditorMenuHooks.h"
#include "editor/EditorWindow.h"
#include "model/Chains.h"
#include "model/EditOps.h"
#include "model/ParamNames.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const char* const kNoChain = "Can't change parameter,\r\nsince current Chain is '---'";

// The chain and the meta-chain menus below their "Select" submenus.
const Lines kChainEditItems = {"----",
                               "'Copy ...'",
                               "'Paste'",
                               "'Duplicate'",
                               "'Insert initial'",
                               "'Delete'",
                               "----",
                               "'Initialize'",
                               "'Initialize all chains'",
                               "'Clone till the last'"};

} // namespace

class ParamMenusTest : public MenuTest {
  protected:
    // Chains "A" to "D" of four, chain 1 in effect and selected.
    void FourChains() {
        Set(kParamNumChains, 4);
        for (int i = 0; i < kChainCount; ++i) M().chains[i] = FreshChain(i);
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) std::strcpy(M().chains[i].name, names[i]);
        Set(kParamCurrentChain, 1);
        M().playingChain = 1;
    }
    Lines ChainNames() {
        Lines names;
        for (int i = 0; i < 4; ++i) names.push_back(M().chains[i].name);
        return names;
    }
    // Meta-chains "M1" to "M4" of four, meta-chain 1 current; entry i of instance 0 is chain i.
    void FourMetaChains() {
        MetaChains().count = 4;
        MetaChains().current = 1;
        for (int i = 0; i < kMetaChainCount; ++i) {
            std::snprintf(MetaChainNameTable().names[i], kNameSize, "M%d", i + 1);
            MetaChains().entries[i][0] = int8_t(i);
        }
    }
    Lines MetaChainNames() {
        Lines names;
        for (int i = 0; i < 4; ++i) names.push_back(MetaChainNameTable().names[i]);
        return names;
    }
};

// With no chain in effect (none, a direct program, or a number beyond the chains) the
// parameters of the chain open no menu and say why; 'Current chain' still opens its menu.
TEST_F(ParamMenusTest, ChainParametersWithoutAChainInEffectShowWhyAndOpenNothing) {
    for (int playing : {-1, -3, 16, 100}) {
        M().playingChain = int8_t(playing);
        for (int param : {kParamChainVariation, kParamSendPatchNum, kParamChainProg3, kParamCondInput1,
                          kParamCondValueHi2}) {
            plug->CloseStatus();
            plug->ShowParamPopupMenu(-1, At(), param);
            EXPECT_EQ(StatusText(), kNoChain) << playing << " " << param;
            EXPECT_EQ(plug->Status().timeoutMs, 2000);
        }
        EXPECT_EQ(MenusShown(), 0u);
    }
    plug->ShowParamPopupMenu(-1, At(), kParamCurrentChain);
    ASSERT_EQ(MenusShown(), 1u);
    EXPECT_EQ(Shown()[1], "'Select Chain' >");
}

// Which menu a right press opens: the first entries of each tell them apart.
TEST_F(ParamMenusTest, TheRouterOpensTheMenuOfTheParameter) {
    M().playingChain = 0;
    M().currentProgram = 0;
    const struct Case {
        int mode;
        int param;
        const char* first; // the first entry of the menu
        const char* second;
    } cases[] = {
        {1, kParamPatternPage, "'Copy ...'", "'Paste'"},
        {1, kParamCurrentChain, "'Reset'", "'Select Chain' >"},
        {1, kParamChainVariation, "'Reset'", "'Select chainVar' >"},
        {1, kParamCurMetaChain, "'Reset'", "'Select Meta-chain' >"},
        {1, kParamChainProg1, "*'- no program -'", "'=> Set step to prog. 1'"},
        {3, kParamDrumLaneSelected, "'Reset'", "'Select lane' >"},
        {1, kParamSteps, "'Reset'", "----"},
        {4, GuitarParam(kGuitarPalmMuteNote), "'Reset'", "'press MIDI key...'"},
    };
    for (const Case& c : cases) {
        M().opMode = int8_t(c.mode);
        Choose({});
        plug->ShowParamPopupMenu(-1, At(), c.param);
        const Lines shown = Shown();
        ASSERT_GE(shown.size(), 2u) << c.param;
        EXPECT_EQ(shown[0], c.first) << c.param;
        EXPECT_EQ(shown[1], c.second) << c.param;
    }
    EXPECT_EQ(backend->ShownMenus().back().x, 100);
    EXPECT_EQ(backend->ShownMenus().back().y, 201);
}

// The chain menu lists the chains of the bank with the selected one ticked; the link's state
// does not change it, and without a selected chain nothing is ticked.
TEST_F(ParamMenusTest, ChainMenuTree) {
    FourChains();
    Lines expected = {"'Reset'", "'Select Chain' >", "  '01: A'", "  *'02: B'", "  '03: C'", "  '04: D'"};
    expected.insert(expected.end(), kChainEditItems.begin(), kChainEditItems.end());
    Choose({});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Shown(), expected);
    LinkOn();
    Choose({});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Shown(), expected);
    Set(kParamCurrentChain, -1);
    M().playingChain = -1;
    expected[3] = "  '02: B'";
    Choose({});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Shown(), expected);
}

// Each chain command: the chains it leaves and the frame the unit gets, {chain, instance}
// unless said otherwise; with the link off the same change and no frame.
TEST_F(ParamMenusTest, ChainCommandsChangeTheChainsAndTellTheUnit) {
    const struct Case {
        int item;
        Lines names;       // chains 0 to 3 afterwards
        std::string frame; // what the unit gets
    } cases[] = {
        {4, {"A", "A", "C", "D"}, "35 @2: 1 2"},
        {5, {"A", "B", "B", "C"}, "34 @2: 1 2"},
        {6, {"A", "Chain 02", "B", "C"}, "31 @2: 1 2"},
        {7, {"A", "C", "D", "Chain 05"}, "32 @2: 1 2"},
        {9, {"A", "Chain 02", "C", "D"}, "29 @2: 1 2"},
        {10, {"Chain 01", "Chain 02", "Chain 03", "Chain 04"}, "30 @2: 2"},
        {11, {"A", "B", "B", "B"}, "65 @2: 1 2"},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            FourChains();
            Chain_CopyCmd(0, kCurrent); // what "Paste" pastes
            unit.ClearLog();
            Choose({c.item});
            plug->ShowChainMenu(At());
            EXPECT_EQ(ChainNames(), c.names) << c.item;
            EXPECT_EQ(Frames(), linkOn ? Lines{c.frame} : Lines{}) << c.item;
        }
        if (linkOn) link.Link_Reset();
    }
}

// "Copy ..." records chain 1 of the current instance and sends the clipboard image; "Reset" and
// the submenu set 'Current chain' and send it.
TEST_F(ParamMenusTest, ChainCopyResetAndSelect) {
    FourChains();
    LinkOn();
    Choose({3});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Clipboard().kind, kClipChain);
    EXPECT_EQ(Clipboard().chain, 1);
    // kind 3, valid, source instance 2, meta-chain, chain 1, ...
    ASSERT_EQ(Frames().size(), 1u);
    EXPECT_EQ(Frames()[0].substr(0, 19), "33 @2: 3 1 2 0 1 0 ");

    unit.ClearLog();
    Choose({1, 3});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Value(kParamCurrentChain), 3);
    EXPECT_EQ(M().playingChain, 3); // at once
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 11 3");

    unit.ClearLog();
    Choose({0});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Value(kParamCurrentChain), -1);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 11 255");

    link.Link_Reset();
    unit.ClearLog();
    Choose({1, 2});
    plug->ShowChainMenu(At());
    EXPECT_EQ(Value(kParamCurrentChain), 2);
    EXPECT_EQ(Frames(), Lines{});
}

// A chain in effect beyond the chains (a raw byte from a file or the unit) is no chain: the
// commands change no chain, and the unit gets them as for no chain; closing the menu changes
// nothing and sends nothing.
TEST_F(ParamMenusTest, ChainCommandsWithAChainOutOfRangeChangeNothing) {
    FourChains();
    LinkOn();
    for (int playing : {-1, 40}) {
        M().playingChain = int8_t(playing);
        const ChainRecord before = M().chains[15];
        unit.ClearLog();
        for (int item : {3, 4, 5, 6, 7, 9, 11}) {
            Choose({item});
            plug->ShowChainMenu(At());
        }
        Choose({});
        plug->ShowChainMenu(At());
        EXPECT_EQ(ChainNames(), (Lines{"A", "B", "C", "D"}));
        EXPECT_EQ(std::memcmp(&before, &M().chains[15], sizeof before), 0);
        EXPECT_EQ(Clipboard().kind, kClipNothing);
        EXPECT_EQ(Frames(), (Lines{"33 @2: 0 0 0 0 0 0 0 0 0 0", "35 @2: 255 2", "34 @2: 255 2",
                                   "31 @2: 255 2", "32 @2: 255 2", "29 @2: 255 2", "65 @2: 255 2"}))
            << playing;
    }
}

TEST_F(ParamMenusTest, ChainVariationMenuTree) {
    FourChains();
    Set(kParamChainVariation, 1);
    const Lines expected = {"'Reset'",
                            "'Select chainVar' >",
                            "  'default variation'",
                            "  'chain variation 1'",
                            "  *'chain variation 2'",
                            "  'chain variation 3'",
                            "----",
                            "'Copy ...'",
                            "'Paste'",
                            "'Duplicate'",
                            "'Insert initial'",
                            "'Delete '",
                            "----",
                            "'Initialize'",
                            "'Init all chain variations'",
                            "'Clone till the last'"};
    Choose({});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Shown(), expected);
    Set(kParamChainVariation, -1);
    Lines untick = expected;
    untick[4] = "  'chain variation 2'";
    Choose({});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Shown(), untick);
}

// Each variation command on variation 0 of chain 1: the first programs of the three
// variations afterwards (a fresh variation has -1) and the frame, {chain, variation, instance}.
TEST_F(ParamMenusTest, ChainVariationCommandsChangeTheVariationsAndTellTheUnit) {
    const struct Case {
        int item;
        std::vector<int> firsts;
        std::string frame;
    } cases[] = {
        {4, {22, 21, 22}, "64 @2: 1 0 2"},  {5, {20, 20, 21}, "63 @2: 1 0 2"},
        {6, {-1, 20, 21}, "60 @2: 1 0 2"},  {7, {21, 22, -1}, "61 @2: 1 0 2"},
        {9, {-1, 21, 22}, "58 @2: 1 0 2"},  {10, {-1, -1, -1}, "59 @2: 1 2"},
        {11, {20, 20, 20}, "66 @2: 1 0 2"},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            FourChains();
            M().playingVariation = 0;
            for (int v = 0; v < kVariationCount; ++v)
                M().chains[1].variations[v].programs[0] = int8_t(20 + v);
            ChainVar_CopyCmd(1, 2, kCurrent);
            unit.ClearLog();
            Choose({c.item});
            plug->ShowChainVarMenu(At());
            std::vector<int> firsts;
            for (const ChainVariation& v : M().chains[1].variations) firsts.push_back(v.programs[0]);
            EXPECT_EQ(firsts, c.firsts) << c.item;
            EXPECT_EQ(Frames(), linkOn ? Lines{c.frame} : Lines{}) << c.item;
        }
        if (linkOn) link.Link_Reset();
    }
}

// "Copy ..." sends the image of variation 2 of chain 1; the submenu sets the variation at once,
// "Reset" back to the chain's own settings; a variation number out of range is the chain's own
// settings.
TEST_F(ParamMenusTest, ChainVariationCopyResetSelectAndOutOfRange) {
    FourChains();
    LinkOn();
    M().playingVariation = 2;
    Choose({3});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Clipboard().kind, kClipVariation);
    ASSERT_EQ(Frames().size(), 1u);
    EXPECT_EQ(Frames()[0].substr(0, 19), "62 @2: 4 1 2 0 1 2 ");

    unit.ClearLog();
    Choose({1, 3});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Value(kParamChainVariation), 2);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 13 2");
    unit.ClearLog();
    Choose({0});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Value(kParamChainVariation), -1);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 13 255");

    M().playingVariation = 9;
    unit.ClearLog();
    Choose({7});
    plug->ShowChainVarMenu(At());
    EXPECT_EQ(Frames(), Lines{"61 @2: 1 255 2"}); // refused by the model, sent as listed

    M().playingChain = -1;
    unit.ClearLog();
    for (int item : {7, 10}) {
        Choose({item});
        plug->ShowChainVarMenu(At());
    }
    EXPECT_EQ(Frames(), (Lines{"61 @2: 255 255 2", "59 @2: 255 2"}));
}

TEST_F(ParamMenusTest, MetaChainMenuTree) {
    FourMetaChains();
    const Lines expected = {"'Reset'",
                            "'Select Meta-chain' >",
                            "  '01: M1'",
                            "  *'02: M2'",
                            "  '03: M3'",
                            "  '04: M4'",
                            "----",
                            "'Copy ...'",
                            "'Paste'",
                            "'Duplicate'",
                            "'Insert initial'",
                            "'Delete'",
                            "----",
                            "'Initialize'",
                            "'Initialize all meta-chains'"};
    Choose({});
    plug->ShowMetaChainMenu(At());
    EXPECT_EQ(Shown(), expected);
}

// Each meta-chain command on meta-chain 1: the names of the first four afterwards and the
// frame, {meta-chain} or the clipboard image.
TEST_F(ParamMenusTest, MetaChainCommandsChangeTheMetaChainsAndTellTheUnit) {
    const struct Case {
        int item;
        Lines names;
        std::string frame; // a prefix of the frame
    } cases[] = {
        {3, {"M1", "M2", "M3", "M4"}, "40 @2: 5 1 "},
        {4, {"M1", "M1", "M3", "M4"}, "42 @2: 1"},
        {5, {"M1", "M2", "M2", "M3"}, "41 @2: "},
        {6, {"M1", "Meta-Chain 02", "M2", "M3"}, "38 @2: 1"},
        {7, {"M1", "M3", "M4", "M5"}, "39 @2: 1"},
        {9, {"M1", "Meta-Chain 02", "M3", "M4"}, "36 @2: 1"},
        {10, {"Meta-Chain 01", "Meta-Chain 02", "Meta-Chain 03", "Meta-Chain 04"}, "37 @2:"},
    };
    for (bool linkOn : {true, false}) {
        if (linkOn) LinkOn();
        for (const Case& c : cases) {
            FourMetaChains();
            MetaChain_CopyCmd(0);
            unit.ClearLog();
            Choose({c.item});
            plug->ShowMetaChainMenu(At());
            EXPECT_EQ(MetaChainNames(), c.names) << c.item;
            const Lines frames = Frames();
            if (!linkOn) {
                EXPECT_EQ(frames, Lines{}) << c.item;
                continue;
            }
            ASSERT_EQ(frames.size(), 1u) << c.item;
            EXPECT_EQ(frames[0].substr(0, std::strlen(c.frame.c_str())), c.frame) << c.item;
        }
        if (linkOn) link.Link_Reset();
    }
}

// "Reset" makes the first meta-chain current; the submenu chooses one; a count beyond 16 lists
// 16, and a current meta-chain beyond the count is none: its edits change nothing and go to the
// unit as for none.
TEST_F(ParamMenusTest, MetaChainResetSelectAndOutOfRange) {
    FourMetaChains();
    LinkOn();
    Choose({0});
    plug->ShowMetaChainMenu(At());
    EXPECT_EQ(MetaChains().current, 0);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 185 0");
    unit.ClearLog();
    Choose({1, 3});
    plug->ShowMetaChainMenu(At());
    EXPECT_EQ(MetaChains().current, 3);
    EXPECT_PRED2(Has, Frames(), "4 @2: 0 185 3");

    FourMetaChains();
    MetaChains().count = 100;
    MetaChains().current = 50;
    unit.ClearLog();
    Choose({});
    plug->ShowMetaChainMenu(At());
    const Lines shown = Shown();
    ASSERT_EQ(shown.size(), 2u + 16u + 9u);
    EXPECT_EQ(shown[17], "  '16: M16'");
    for (int item : {3, 4, 5, 6, 7, 9}) {
        Choose({item});
        plug->ShowMetaChainMenu(At());
    }
    EXPECT_EQ(MetaChainNames(), (Lines{"M1", "M2", "M3", "M4"}));
    EXPECT_EQ(Frames(), (Lines{"40 @2: 0 0 0 0 0 0 0 0 0 0", "42 @2: 255", "41 @2: 0 0 0 0 0 0 0 0 0 0",
                               "38 @2: 255", "39 @2: 255", "36 @2: 255"}));
    MetaChains().count = 4;
    MetaChains().current = 7;
    unit.ClearLog();
    Choose({9});
    plug->ShowMetaChainMenu(At());
    EXPECT_STREQ(MetaChainNameTable().names[7], "M8");
    EXPECT_EQ(Frames(), Lines{"36 @2: 255"});
}

// The page commands work on the shown page of the current program: {page, program, instance}.
TEST_F(ParamMenusTest, PageMenuTreeAndCommands) {
    LinkOn();
    M().currentProgram = 5;
    Set(kParamSteps, 64);
    UpdatePageBounds(M());
    M().shownPage = 1;
    int8_t* lane = M().lanes[5].lane[kLaneVelocity];
    for (int step = 0; step < kStepCount; ++step) lane[step] = int8_t(step / 16 + 10);
    Choose({0});
    plug->ShowPageMenu(At());
    EXPECT_EQ(Shown(), (Lines{"'Copy ...'", "'Paste'", "----", "'Initialize'"}));
    EXPECT_EQ(Clipboard().kind, kClipPage);
    EXPECT_EQ(Frames(), Lines{"44 @2: 1 1 2 0 0 0 5 1 0 0"});
    M().shownPage = 3;
    unit.ClearLog();
    Choose({1});
    plug->ShowPageMenu(At());
    EXPECT_EQ(lane[48], 11);
    EXPECT_EQ(Frames(), Lines{"45 @2: 3 5 2"});
    unit.ClearLog();
    Choose({3});
    plug->ShowPageMenu(At());
    EXPECT_EQ(lane[48], GetParamDef(M(), LaneParam(kLaneVelocity, 48)).def);
    EXPECT_EQ(lane[47], 12);
    EXPECT_EQ(Frames(), Lines{"43 @2: 3 5 2"});
    link.Link_Reset();
    unit.ClearLog();
    Choose({1});
    plug->ShowPageMenu(At());
    EXPECT_EQ(lane[48], 11);
    EXPECT_EQ(Frames(), Lines{});
}

// The chain name menu: "Reset" names the chain after its number, the other item after the
// current program; neither goes to the unit; without a chain in effect only the reason shows.
TEST_F(ParamMenusTest, ChainNameMenu) {
    FourChains();
    LinkOn();
    M().currentProgram = 5;
    std::strcpy(M().programNames[5], "Bass line");
    Choose({2});
    plug->ShowChainNameMenu(At());
    EXPECT_EQ(Shown(), (Lines{"'Reset'", "----", "'Copy name from prog. 6'"}));
    EXPECT_STREQ(M().chains[1].name, "Bass line");
    Choose({0});
    plug->ShowChainNameMenu(At());
    EXPECT_STREQ(M().chains[1].name, "Chain 02");
    EXPECT_EQ(Frames(), Lines{});
    M().playingChain = -4;
    plug->ShowChainNameMenu(At());
    EXPECT_EQ(MenusShown(), 2u);
    EXPECT_EQ(StatusText(), kNoChain);
}

// Through the built editor window: the callbacks of its controls open these menus.
class EditorMenusTest : public MenuTest {
  protected:
    std::unique_ptr<EditorView> MakeView(Korvel& owner) override {
        auto made = std::make_unique<EditorWindow>(owner);
        editor = made.get();
        return made;
    }
    // The first entry of the menu the callback opens.
    std::string FirstOf(const std::function<void()>& open) {
        Choose({});
        const size_t before = MenusShown();
        open();
        return MenusShown() == before + 1 ? Shown().at(0) : "(none)";
    }
    EditorWindow* editor = nullptr; // owned by the main object
};

TEST_F(EditorMenusTest, TheControlsCallbacksOpenTheseMenus) {
    const EditorCallbacks& cb = editor->Callbacks();
    M().playingChain = 0;
    M().opMode = kModeArpeggiator;
    EXPECT_EQ(FirstOf([&] { cb.RightClick()(At(), kParamChainVariation); }), "'Reset'");
    EXPECT_EQ(FirstOf([&] { cb.NameMenu()(kEditProgram, At()); }), "'Load from file (*.fxp)'");
    EXPECT_EQ(FirstOf([&] { cb.NameMenu()(kEditChain, At()); }), "'Reset'");
    EXPECT_EQ(FirstOf([&] { cb.LabelRightClick()(At(), kParamCurrentProgram); }), "'Load from file (*.fxp)'");
    EXPECT_EQ(FirstOf([&] { cb.ProgramChooser()(At(), kParamCurrentProgram); }), "----");
    EXPECT_EQ(FirstOf([&] { cb.InstanceMenu()(At(), 3); }), "'solo: On'");
    EXPECT_EQ(FirstOf([&] { cb.Matrix().laneMenu(At(), LaneParam(kLaneVelocity, 0), false, 64); }),
              "'Set all steps to '64''");
    M().opMode = kModeDrumLane;
    EXPECT_EQ(FirstOf([&] { cb.RightClick()(At(), DrumParam(2, kDrumActive)); }), "'Solo'");
}
