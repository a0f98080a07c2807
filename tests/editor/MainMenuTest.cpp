// The main menu behind the "MENU" button and the "SEND" and "RECEIVE" menus, on the headless
// window: the tree the user is shown, and what every entry runs. File dialogs, message boxes and
// the link opener are answered and recorded by the headless backend; link messages reach the
// simulated unit.

#include "EditorFixture.h"
#include "app/AppSettings.h"
#include "app/FileDialogsPlatform.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "formats/FileDialogs.h"
#include "framework/IGraphicsWin.h"
#include "model/EditClipboard.h"
#include "platform/PlatformWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

using Path = std::vector<int>;

// An entry as the user sees it: its text ("-" for a separator) and the entries of its submenu.
struct Shown {
    std::string text;
    std::vector<std::string> submenu;
    bool operator==(const Shown&) const = default;
};

// The main menu, written out from the menu reference. Trailing blanks matter: "Copy ... " and
// "Delete" in Program, "Copy ..." and "Delete " in Chain, Chain variation and Meta-chain.
const std::vector<Shown> kMainMenu = {
    {"Project",
     {"Load from file (*.bap)", "Save to file (*.bap)", "-", "Load automation data (*.baa)",
      "Save automation data (*.baa)"}},
    {"Bank", {"Load from file (*.fxb)", "Save to file (*.fxb)", "-", "Initialize"}},
    {"Program",
     {"Load from file (*.fxp)", "Save to file (*.fxp)", "-", "Copy ... ", "Paste", "Duplicate",
      "Insert initial", "Delete", "-", "Initialize", "Shuffle steps"}},
    {"Chain",
     {"Copy ...", "Paste", "Duplicate", "Insert initial", "Delete ", "-", "Clear chain", "Clear all chains"}},
    {"Chain variation",
     {"Copy ...", "Paste", "Duplicate", "Insert initial", "Delete ", "-", "Clear variation",
      "Clear all variations"}},
    {"Meta-chain",
     {"Copy ...", "Paste", "Duplicate", "Insert initial", "Delete ", "-", "Initialize",
      "Initialize all meta-chains"}},
    {"Page", {"Copy ...", "Paste", "-", "Initialize"}},
    {"-", {}},
    {"Debug info",
     {"Open Korvel.ini location", "pGraphics->GetGUIAPI()", "pGraphics->PluginPath()",
      "pGraphics->HostPath()", "ArpEngine->PatchVer_loaded", "Korvel class data size"}},
    {"-", {}},
    {"Open Manual",
     {"PDF, English (EN)", "PDF, Pycckuu (RU)", "PDF, Deutsch (DE)", "Video manual (YouTube)"}},
    {"-", {}},
    {"Make a Donation", {}},
    {"Developer's website", {}},
};

std::string TextOf(const PlatformMenuItem& item) {
    return item.separator ? "-" : item.text;
}

std::vector<Shown> Flatten(const PlatformMenu& menu) {
    std::vector<Shown> shown;
    for (const PlatformMenuItem& item : menu) {
        Shown entry{TextOf(item), {}};
        for (const PlatformMenuItem& sub : item.submenu) entry.submenu.push_back(TextOf(sub));
        shown.push_back(entry);
    }
    return shown;
}

class MainMenuTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "korvel-menu-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Settings().SetStartValues();
        Settings().ReadSettingsIni(root.string());
        // The fixture's recording hooks stand in for the parameter menus; the main menus are real.
        plug->ConnectMainMenus(window->menus);
        auto owned = std::make_unique<HeadlessBackend>(KORVEL_FONTS_DIR);
        backend = owned.get();
        screen = std::make_unique<PlatformWindow>(std::move(owned));
        plug->makeGraphics = [this](Korvel& owner, int width, int height) {
            auto made = std::make_unique<IGraphicsWin>(&owner, width, height, screen.get());
            win = made.get();
            return std::unique_ptr<IGraphics>(std::move(made));
        };
        GuiSettingsBlock().guiScaleIndex = 0;
        Open();
        ASSERT_TRUE(win->OpenGraphicsWindow());
        dialogs.emplace(*plug);
        InstallFileDialogs(&*dialogs);
    }
    void TearDown() override {
        InstallFileDialogs(nullptr);
        if (win) win->CloseGraphicsWindow();
        EditorTest::TearDown();
        Settings() = AppSettings{};
        fs::remove_all(root);
    }

    // A left press and release on a control's middle, as the window delivers them.
    void Press(const IControl* control) {
        const IRECT& r = control->drawRect;
        MouseEvent event;
        event.x = (r.left + r.right) / 2;
        event.y = (r.top + r.bottom) / 2;
        event.action = MouseAction::Press;
        event.button = MouseButton::Left;
        event.leftHeld = true;
        backend->InjectMouse(event);
        event.action = MouseAction::Release;
        event.leftHeld = false;
        backend->InjectMouse(event);
    }
    // The "MENU" button pressed, the menu answered with the path ({} dismisses it).
    void Choose(Path path) {
        backend->QueueMenuChoice(std::move(path));
        Press(C().mMenuButton);
    }
    const HeadlessBackend::ShownMessage* LastMessage() const {
        return backend->Messages().empty() ? nullptr : &backend->Messages().back();
    }
    std::string StatusText() const { return plug->Status().text; }

    fs::path root;
    HeadlessBackend* backend = nullptr; // owned by the screen
    std::unique_ptr<PlatformWindow> screen;
    IGraphicsWin* win = nullptr; // owned by the main object
    std::optional<FileDialogsPlatform> dialogs;
};

} // namespace

TEST_F(MainMenuTest, TheMenuButtonShowsTheWholeTreeUnderItself) {
    Choose({});
    ASSERT_EQ(backend->ShownMenus().size(), 1u);
    const HeadlessBackend::ShownMenu& shown = backend->ShownMenus()[0];
    EXPECT_EQ(Flatten(shown.menu), kMainMenu);
    // Under the button's place at scale 1: 362, 204, 67 x 16.
    EXPECT_EQ(shown.x, 362);
    EXPECT_EQ(shown.y, 219);
}

TEST_F(MainMenuTest, AMenuClosedWithoutAChoiceRunsNothing) {
    LinkOn();
    const std::string status = StatusText();
    Choose({});
    Choose({0}); // a submenu entry chooses nothing
    Choose({7}); // nor does a separator
    EXPECT_EQ(backend->ShownMenus().size(), 3u);
    EXPECT_TRUE(backend->FileRequests().empty());
    EXPECT_TRUE(backend->Messages().empty());
    EXPECT_TRUE(backend->OpenedLinks().empty());
    EXPECT_TRUE(unit.FramesOf(kCmdBankInitialize).empty());
    EXPECT_EQ(StatusText(), status);
}

// Each file entry asks for its kind of file, and a cancelled dialog changes nothing.
TEST_F(MainMenuTest, TheFileEntriesAskForTheirFilesAndACancelChangesNothing) {
    const struct {
        Path path;
        bool save;
        const char* pattern;
    } cases[] = {
        {{0, 0}, false, "*.bap"}, {{0, 1}, true, "*.bap"}, {{0, 3}, false, "*.baa"}, {{0, 4}, true, "*.baa"},
        {{1, 0}, false, "*.fxb"}, {{1, 1}, true, "*.fxb"}, {{2, 0}, false, "*.fxp"}, {{2, 1}, true, "*.fxp"},
    };
    const std::string status = StatusText();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.path));
        const size_t before = backend->FileRequests().size();
        Choose(c.path);
        ASSERT_EQ(backend->FileRequests().size(), before + 1);
        const FileDialogRequest& request = backend->FileRequests().back();
        EXPECT_EQ(request.save, c.save);
        EXPECT_EQ(request.patterns, std::vector<std::string>{c.pattern});
    }
    EXPECT_EQ(StatusText(), status);
}

// A bank saved through the menu comes back through it, and goes on to the unit while the link is on.
TEST_F(MainMenuTest, ABankSavedAndLoadedThroughTheMenuComesBack) {
    LinkOn();
    const std::string file = (root / "take.fxb").string();
    std::strcpy(Inst(0).programNames[0], "Saved take");
    backend->QueueFileChoice(file);
    Choose({1, 1});
    ASSERT_TRUE(fs::exists(file));

    std::strcpy(Inst(0).programNames[0], "Changed");
    backend->QueueFileChoice(file);
    Choose({1, 0});
    EXPECT_STREQ(Inst(0).programNames[0], "Saved take");
    EXPECT_EQ(unit.FramesOf(kCmdStartBank).size(), 1u);
}

TEST_F(MainMenuTest, BankInitializeInitialisesTheCurrentBankAndTellsTheUnit) {
    LinkOn();
    std::strcpy(Inst(0).programNames[0], "Changed");
    Choose({1, 3});
    EXPECT_STRNE(Inst(0).programNames[0], "Changed");
    EXPECT_EQ(StatusText(), "Bank at Instance i1 was initialized");
    EXPECT_EQ(Sent(kCmdBankInitialize), (std::vector<std::vector<uint8_t>>{{0}}));
}

// The program, chain, variation, meta-chain and page entries run the parameter menus' commands:
// the program and page entries with their own index, the others three further on. Each
// command's link message tells which one ran.
TEST_F(MainMenuTest, TheEditEntriesRunTheParameterMenusCommands) {
    const struct {
        Path path;
        uint8_t command;
        std::vector<uint8_t> payload; // empty: the clipboard image
    } cases[] = {
        {{2, 3}, kCmdProgramCopy, {}},
        {{2, 4}, kCmdProgramPaste, {5, 0}},
        {{2, 5}, kCmdProgramDuplicate, {5, 0}},
        {{2, 6}, kCmdProgramInsert, {5, 0}},
        {{2, 7}, kCmdProgramDelete, {5, 0}},
        {{2, 9}, kCmdProgramInitialize, {5, 0}},
        {{3, 0}, kCmdChainCopy, {}},
        {{3, 1}, kCmdChainPaste, {2, 0}},
        {{3, 2}, kCmdChainDuplicate, {2, 0}},
        {{3, 3}, kCmdChainInsert, {2, 0}},
        {{3, 4}, kCmdChainDelete, {2, 0}},
        {{3, 6}, kCmdChainInitialize, {2, 0}},
        {{3, 7}, kCmdChainInitializeAll, {0}},
        {{4, 0}, kCmdVariationCopy, {}},
        {{4, 1}, kCmdVariationPaste, {2, 1, 0}},
        {{4, 2}, kCmdVariationDuplicate, {2, 1, 0}},
        {{4, 3}, kCmdVariationInsert, {2, 1, 0}},
        {{4, 4}, kCmdVariationDelete, {2, 1, 0}},
        {{4, 6}, kCmdVariationInitialize, {2, 1, 0}},
        {{4, 7}, kCmdVariationInitializeAll, {2, 0}},
        {{5, 0}, kCmdMetaChainCopy, {}},
        {{5, 1}, kCmdMetaChainPaste, {3}},
        {{5, 2}, kCmdMetaChainDuplicate, {}},
        {{5, 3}, kCmdMetaChainInsert, {3}},
        {{5, 4}, kCmdMetaChainDelete, {3}},
        {{5, 6}, kCmdMetaChainInitialize, {3}},
        {{6, 0}, kCmdPageCopy, {}},
        {{6, 1}, kCmdPagePaste, {1, 5, 0}},
        {{6, 3}, kCmdPageInitialize, {1, 5, 0}},
    };
    LinkOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.path));
        InstanceModel& current = plug->Current();
        current.currentProgram = 5;
        current.playingChain = 2;
        current.playingVariation = 1;
        current.shownPage = 1;
        current.pageCount = 4;
        MetaChains().count = 8;
        MetaChains().current = 3;
        unit.ClearLog();
        Choose(c.path);
        const std::vector<std::vector<uint8_t>> sent = Sent(c.command);
        ASSERT_EQ(sent.size(), 1u) << "command " << int(c.command);
        if (c.payload.empty())
            EXPECT_EQ(sent[0].size(), sizeof(EditClipboard));
        else
            EXPECT_EQ(sent[0], c.payload);
    }
    unit.ClearLog();
    Choose({5, 7});
    EXPECT_EQ(Sent(kCmdMetaChainInitializeAll), (std::vector<std::vector<uint8_t>>{{}}));
    MetaChains() = MetaChainTable{};
}

TEST_F(MainMenuTest, TheDebugEntriesShowTheirReadOuts) {
    plug->Current().loadedBankVersion = 21;
    std::string programPath, hostPath;
    win->GetProgramPath(programPath);
    win->GetHostPath(hostPath);
    const struct {
        int entry;
        std::string text, caption;
    } cases[] = {
        {1, win->DrawingApiName(), "GUI API request"},
        {2, programPath, "Plugin path request"},
        {3, hostPath, "Host path request"},
        {4, "21", "Loaded bank/patch version"},
        {5, std::to_string(plug->ClassDataSize()), "Korvel Class data size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Choose({8, c.entry});
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->text, c.text);
        EXPECT_EQ(LastMessage()->caption, c.caption);
        EXPECT_EQ(LastMessage()->type, kMessageBoxOk);
    }
    EXPECT_GT(plug->ClassDataSize(), 0);
    EXPECT_TRUE(backend->OpenedLinks().empty());
}

// The settings folder opens as a folder, without a box; without a known folder a box says so.
TEST_F(MainMenuTest, TheSettingsFolderOpensAsAFolder) {
    Choose({8, 0});
    EXPECT_EQ(backend->OpenedLinks(), std::vector<std::string>{(root / "Korvel").string() + "/"});
    EXPECT_TRUE(backend->Messages().empty());

    backend->linksOpen = false;
    Choose({8, 0});
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->text, "Can't open folder " + (root / "Korvel").string() + "/");
    EXPECT_EQ(LastMessage()->caption, "Korvel.ini location");

    Settings() = AppSettings{};
    Choose({8, 0});
    EXPECT_EQ(LastMessage()->text, "Korvel.ini path not defined");
    EXPECT_EQ(LastMessage()->caption, "settings.ini location");
    EXPECT_EQ(backend->OpenedLinks().size(), 2u);
}

// The manual and the web links open through the link opener, only while the system reports a
// network; otherwise, and when opening fails, each shows its own text.
TEST_F(MainMenuTest, TheManualAndTheWebLinksOpenOnlyWithANetwork) {
    std::string manual;
    win->GetProgramPath(manual);
    manual += "Korvel_Manual_v287_EN.pdf";
    const HelpLinks& links = plug->helpLinks;
    const struct {
        Path path;
        std::string target, error;
    } cases[] = {
        {{10, 0}, manual, "Can't open file " + manual},
        {{10, 1}, links.manualRussian, "Can't open URL: no internet connection detected"},
        {{10, 2}, links.manualGerman, "Can't open URL: no internet connection detected"},
        {{10, 3}, links.videoManual, "Can't open URL: no internet connection detected"},
        {{12}, links.donation, "Can't open URL: no internet connection"},
        {{13}, links.website, "Can't open URL: no internet connection detected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.path));
        backend->networkAvailable = true;
        backend->linksOpen = true;
        const size_t messages = backend->Messages().size();
        Choose(c.path);
        ASSERT_FALSE(backend->OpenedLinks().empty());
        EXPECT_EQ(backend->OpenedLinks().back(), c.target);
        EXPECT_EQ(backend->Messages().size(), messages);

        // The opener fails (a missing manual, a link that does not open).
        backend->linksOpen = false;
        Choose(c.path);
        ASSERT_NE(LastMessage(), nullptr);
        EXPECT_EQ(LastMessage()->text, c.error);
        EXPECT_EQ(LastMessage()->caption, "OpenURL");

        // No network: not even the local manual is asked for.
        backend->networkAvailable = false;
        const size_t opened = backend->OpenedLinks().size();
        Choose(c.path);
        EXPECT_EQ(backend->OpenedLinks().size(), opened);
        EXPECT_EQ(LastMessage()->text, c.error);
    }
}

TEST_F(MainMenuTest, TheSendAndReceiveMenusStartTheirTransfers) {
    LinkOn();
    const std::vector<std::string> send = {"Send: All Data",
                                           "Send: Bank (current instance)",
                                           "Send: Program (current instance)",
                                           "Send: Automation data",
                                           "-",
                                           "Reset connection"};
    const std::vector<std::string> receive = {"Get: All Data",
                                              "Get: Bank (current instance)",
                                              "Get: Program (current instance)",
                                              "Get: Automation data",
                                              "-",
                                              "Reset connection"};
    backend->QueueMenuChoice({2});
    Press(C().mSendButton);
    backend->QueueMenuChoice({1});
    Press(C().mReceiveButton);
    ASSERT_EQ(backend->ShownMenus().size(), 2u);
    std::vector<std::string> shown[2];
    for (int m = 0; m < 2; ++m)
        for (const PlatformMenuItem& item : backend->ShownMenus()[size_t(m)].menu)
            shown[m].push_back(TextOf(item));
    EXPECT_EQ(shown[0], send);
    EXPECT_EQ(shown[1], receive);
    EXPECT_EQ(unit.FramesOf(kCmdStartProgram).size(), 1u);
    EXPECT_EQ(unit.FramesOf(kCmdRequestBank).size(), 1u);
}
