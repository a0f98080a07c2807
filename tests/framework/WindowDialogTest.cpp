/*
 * Exercises what the window asks of the platform: text entry, menus, message boxes, links, file
 * dialogs, device notices, resizing and closing. The tests script the user's replies on the
 * headless backend first, then call the graphics, then check the returned values, the requests the
 * backend recorded and the fixture's log. Dialogs and menus answer within the call, but the end of
 * a text entry reaches its control on the next tick, so those tests call Tick before they read the
 * log. Replies are queued in the order in which they will be used.
 */
#include "WindowFixture.h"

#include "framework/PopupMenu.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using A = MouseAction;
using B = MouseButton;
namespace fs = std::filesystem;

// A fresh empty folder for one test, removed afterwards; its path ends with '/'.
class TempFolder {
  public:
    TempFolder() {
        // The process id keeps test processes running side by side apart, and the test's name
        // separates tests within one process. Two of these objects in one test would share a
        // folder.
        path_ = fs::temp_directory_path() / ("korvel-window-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended early may have left under the same name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string Path() const { return path_.string() + "/"; }
    std::string Touch(const std::string& name) const {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the path is handed out.
        std::ofstream(path_ / name) << "x";
        return Path() + name;
    }

  private:
    fs::path path_;
};

// ---- text entry

TEST_F(WindowTest, TextEntryOpensOverTheRectangleWithTheStyle) {
    // Set before the entry opens, because the limit is passed along in the request.
    a->textEntryLength = 48;
    ITextStyle style;
    style.face = "Oxanium Medium";
    style.size = 14;
    style.style = 1;
    style.align = 2;
    style.entryBackground = {255, 1, 2, 3};
    style.entryText = {255, 4, 5, 6};
    // The area is two larger than the plain difference of the edges: 90 - 10 + 2 = 82 wide and 56
    // - 40 + 2 = 18 high.
    const IRECT rect{10, 40, 90, 56};
    graphics->OpenTextEntry(a, &style, &rect, "old name");
    ASSERT_TRUE(backend->HasTextEntry());
    const TextEntryRequest& r = backend->EntryRequest();
    EXPECT_EQ(r.area.x, 10);
    EXPECT_EQ(r.area.y, 40);
    EXPECT_EQ(r.area.width, 82);
    EXPECT_EQ(r.area.height, 18);
    EXPECT_EQ(r.text, "old name");
    EXPECT_EQ(r.face, "Oxanium Medium");
    EXPECT_EQ(r.size, 14);
    EXPECT_TRUE(r.bold);
    EXPECT_FALSE(r.italic);
    EXPECT_EQ(r.align, 2);
    // Colours are packed with alpha in the top byte, so {255, 1, 2, 3} becomes 0xFF010203.
    EXPECT_EQ(r.background, 0xFF010203u);
    EXPECT_EQ(r.foreground, 0xFF040506u);
    EXPECT_EQ(r.maxLength, 48);
    EXPECT_EQ(graphics->TextEntryControl(), a);

    graphics->OpenTextEntry(b, &style, &rect, "second"); // one entry at a time
    EXPECT_EQ(graphics->TextEntryControl(), a);
    EXPECT_EQ(backend->EntryRequest().text, "old name");
}

TEST_F(WindowTest, TheTickAfterACommitOrACancelClosesTheEntry) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* logged;
    };
    // The first three ways of ending an entry keep the typed text and the last three drop it. The
    // press lands on b, yet b logs neither a press nor a gesture: the entry uses it up.
    const Case cases[] = {
        {"Enter", [&] { backend->SendEntryEvent(TextEntryEvent::Commit); }, "a text 'typed'"},
        {"focus lost", [&] { backend->SendEntryEvent(TextEntryEvent::FocusOut); }, "a text 'typed'"},
        {"press in the window", [&] { Mouse(A::Press, B::Left, 70, 15, {.left = true}); }, "a text 'typed'"},
        {"Escape", [&] { backend->SendEntryEvent(TextEntryEvent::Cancel); }, "a cancelled"},
        {"wheel", [&] { Mouse(A::Wheel, B::None, 20, 20, {}, 120); }, "a cancelled"},
        {"cancel call", [&] { graphics->CancelTextEntry(); }, "a cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither a style nor a rectangle is required; the entry opens without them.
        graphics->OpenTextEntry(a, nullptr, nullptr, "old");
        backend->TypeIntoEntry("typed");
        c.act();
        EXPECT_TRUE(Take().empty()); // nothing reaches the controls yet
        const int ticks = guiTicks;
        Tick();
        EXPECT_EQ(Take(), Log{c.logged});
        EXPECT_EQ(guiTicks, ticks); // the closing tick does nothing else
        EXPECT_FALSE(backend->HasTextEntry());
        EXPECT_EQ(graphics->TextEntryControl(), nullptr);
        // With the entry gone, the next tick runs the main tick again.
        Tick();
        EXPECT_EQ(guiTicks, ticks + 1);
    }
}

TEST_F(WindowTest, TheCommittedTextIsNeverLongerThanTheEntryAccepts) {
    a->textEntryLength = 48;
    // Sixty characters against a limit of 48: the control must receive the first 48, whatever the
    // entry was given.
    backend->QueueTextEntry(std::string(60, 'n'), true);
    graphics->OpenTextEntry(a, nullptr, nullptr, "");
    Tick();
    EXPECT_EQ(Take(), Log{"a text '" + std::string(48, 'n') + "'"});
}

TEST_F(WindowTest, WhileTheEntryHasTheFocusAgainOnlyAPressIsHandledAndItCancels) {
    graphics->OpenTextEntry(a, nullptr, nullptr, "old");
    // Focus coming back moves the entry to a state of its own, in which the tick does no work: the
    // count stays 0 and the dirty control is not painted.
    backend->SendEntryEvent(TextEntryEvent::FocusIn);
    a->MarkDirty();
    Tick();
    EXPECT_EQ(guiTicks, 0);
    // The wheel cancels an entry in its ordinary open state but is ignored in this one, as are the
    // middle button and the keys.
    Mouse(A::Wheel, B::None, 20, 20, {}, 120);
    Mouse(A::Press, B::Middle, 20, 20);
    backend->SetPointer(20, 20);
    backend->InjectKey({PlatformKey::Space, 0, true});
    EXPECT_EQ(graphics->TextEntryStateNow(), kEntryRefocused);
    EXPECT_TRUE(Take().empty());
    // A right press is enough to cancel, but it only changes the state; the control hears of it on
    // the tick that follows.
    Mouse(A::Press, B::Right, 20, 20, {.right = true});
    EXPECT_EQ(graphics->TextEntryStateNow(), kEntryCancel);
    Tick();
    EXPECT_EQ(Take(), Log{"a cancelled"});
}

TEST_F(WindowTest, ATickThatRepaintsAroundTheEntryIsFollowedByOneThatRestsAndThenBack) {
    graphics->OpenTextEntry(a, nullptr, nullptr, "old");
    b->MarkDirty();
    // The three ticks go through work, rest and work. The first paints b and marks the entry as
    // repainted, the second just puts the state back to open, and the third runs the main tick
    // again, so the count reads 1, 1, 2.
    Tick();
    EXPECT_EQ(guiTicks, 1);
    EXPECT_EQ(Take(), Log{"b paint"});
    EXPECT_EQ(graphics->TextEntryStateNow(), kEntryRepainted);
    Tick();
    EXPECT_EQ(guiTicks, 1);
    EXPECT_EQ(graphics->TextEntryStateNow(), kEntryOpen);
    Tick();
    EXPECT_EQ(guiTicks, 2);
    EXPECT_TRUE(backend->HasTextEntry());
}

// ---- popup menus

TEST_F(WindowTest, AScriptedChoiceInASubmenuReturnsThatMenuAndTheIndexInIt) {
    PopupMenu sub, top;
    PopupMenu_AddTextItem(top, "A");
    PopupMenu_AddSeparator(top);
    PopupMenu_AddTextItem(top, "B")->flags = kMenuItemGreyed;
    // Separators count as items, so S has index 3 and D index 4.
    PopupMenu_AddSubmenu(top, "S", &sub);
    PopupMenu_AddTextItem(top, "D");
    PopupMenu_AddTextItem(sub, "S1");
    PopupMenu_AddTextItem(sub, "S2");
    top.numbering = kMenuNumbering1;
    const IRECT button{5, 6, 40, 20};

    // A captured control must be let go when a menu opens; 2 is the index of b.
    graphics->capturedControl = 2;
    // A path holds one index per menu level: item 3 of top, which opens sub, then item 1 of sub.
    backend->QueueMenuChoice({3, 1});
    EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), &sub);
    EXPECT_EQ(sub.chosenIndex, 1);
    // The choice is recorded in the menu that holds the item, so the outer menu has none.
    EXPECT_EQ(top.chosenIndex, -1);
    EXPECT_EQ(graphics->capturedControl, -1);
    ASSERT_EQ(backend->ShownMenus().size(), 1u);
    const HeadlessBackend::ShownMenu& shown = backend->ShownMenus()[0];
    // The menu drops from the button's lower left corner, its left edge 5 and its bottom edge 20.
    EXPECT_EQ(shown.x, 5);
    EXPECT_EQ(shown.y, 20);
    // The numbers start at one and follow the index, separator included: index 3 is shown as 4.
    EXPECT_EQ(shown.menu[3].text, "4: S");
    EXPECT_EQ(shown.menu[3].submenu[1].text, "S2");

    backend->QueueMenuChoice({4});
    EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), &top);
    EXPECT_EQ(top.chosenIndex, 4);

    // Dismissed, or nothing a user could choose: none, and the whole window is repainted.
    for (std::vector<int> path : {std::vector<int>{}, {2}, {1}, {3}}) {
        // Clears the pending area first, so that the full 200 × 100 found below comes from this
        // menu call.
        backend->UpdateNow();
        backend->QueueMenuChoice(path);
        EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), nullptr);
        const PixelRect pending = backend->PendingArea();
        EXPECT_EQ(pending.width, 200);
        EXPECT_EQ(pending.height, 100);
    }

    graphics->CloseGraphicsWindow();
    EXPECT_EQ(graphics->ShowPopupMenu(&top, &button), nullptr);
    // Two choices and four refusals make six; the call on the closed window shows no menu.
    EXPECT_EQ(backend->ShownMenus().size(), 6u);
}

// ---- message boxes and links

TEST_F(WindowTest, WebLinksAskFirstNeedTheNetworkAndReportFailure) {
    struct Case {
        const char* question;
        int answer;
        bool network;
        bool opens;
        const char* link;
        bool result;
        size_t opened;   // links handed to the shell
        size_t messages; // message boxes shown
    };
    // A link the shell fails to open still counts as handed over. Without a network, or with text
    // that is neither a web address nor a file path, nothing reaches the shell and one message
    // reports it.
    const Case cases[] = {
        {nullptr, 0, true, true, "https://example.org/manual", true, 1, 0},
        {"Open it?", kAnswerYes, true, true, "/opt/korvel/Korvel_Manual_v287_EN.pdf", true, 1, 1},
        {"Open it?", kAnswerNo, true, true, "https://example.org/", false, 0, 1},
        {nullptr, 0, false, true, "https://example.org/", false, 0, 1},
        {nullptr, 0, true, false, "https://example.org/", false, 1, 1},
        {nullptr, 0, true, true, "javascript:alert(1)", false, 0, 1},
        {nullptr, 0, true, true, "-rf", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Each case has its own backend, so its counts start at zero. The raw pointer is taken
        // before ownership moves to the window and stays good while that window lives.
        auto owned = std::make_unique<HeadlessBackend>();
        HeadlessBackend* shell = owned.get();
        PlatformWindow w(std::move(owned));
        IGraphicsWin g(nullptr, 10, 10, &w);
        shell->networkAvailable = c.network;
        shell->linksOpen = c.opens;
        // An answer of 0 in the table means that none is queued.
        if (c.answer) shell->QueueMessageAnswer(c.answer);
        EXPECT_EQ(
            g.OpenWebLink(c.link, "OpenURL", c.question, "Can't open URL: no internet connection detected"),
            c.result);
        EXPECT_EQ(shell->OpenedLinks().size(), c.opened);
        // Must stop the test on a mismatch, because back() on an empty list is undefined.
        ASSERT_EQ(shell->Messages().size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(shell->Messages().back().caption, "OpenURL");
        }
        // After a No the last message is the question itself, as in the third case, and no failure
        // is reported, so its text is not compared.
        if (!c.result && (c.question == nullptr || c.answer == kAnswerYes)) {
            EXPECT_EQ(shell->Messages().back().text, "Can't open URL: no internet connection detected");
        }
    }
}

TEST_F(WindowTest, MessageBoxesReturnTheScriptedOrTheClosingAnswer) {
    backend->QueueMessageAnswer(kAnswerYes);
    EXPECT_EQ(graphics->ShowMessageBox("Sure?", "Question", kMessageBoxYesNo), kAnswerYes);
    // Nothing is queued from here on, so each box gives the answer for closing it: No for yes and
    // no, OK for a lone OK, Cancel where there is one.
    EXPECT_EQ(graphics->ShowMessageBox("Sure?", "Question", kMessageBoxYesNo), kAnswerNo);
    EXPECT_EQ(graphics->ShowMessageBox("Done", "Info", kMessageBoxOk | kMessageBoxIconInformation),
              kAnswerOk);
    EXPECT_EQ(graphics->ShowMessageBox("Go on?", "Info", kMessageBoxYesNoCancel), kAnswerCancel);
    ASSERT_EQ(backend->Messages().size(), 4u);
    EXPECT_EQ(backend->Messages()[2].text, "Done");
    EXPECT_EQ(backend->Messages()[2].type, kMessageBoxOk | kMessageBoxIconInformation);
}

// ---- file dialogs

TEST_F(WindowTest, FileDialogsFilterByExtensionAndGiveThePathAndItsFolder) {
    TempFolder temp;
    backend->desktopFolder = temp.Path();
    std::string path = "Korvel_Project", folder;
    backend->QueueFileChoice(temp.Path() + "song");
    // The 1 asks for a save dialog, 0 for an open one. Both strings go in as suggestions and come
    // back as the result.
    graphics->PromptForFilePath(path, 1, folder, "bap");
    ASSERT_EQ(backend->FileRequests().size(), 1u);
    const FileDialogRequest& save = backend->FileRequests()[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.folder, temp.Path()); // an empty folder starts on the desktop
    EXPECT_EQ(save.name, "Korvel_Project");
    EXPECT_EQ(save.filterName, "*.bap");
    EXPECT_EQ(save.patterns, std::vector<std::string>{"*.bap"});
    EXPECT_EQ(path, temp.Path() + "song.bap"); // the default extension is added to a bare name
    EXPECT_EQ(folder, temp.Path());

    // The folder may be the last file chosen; a typed extension is kept; cancel empties the path.
    const std::string bank = temp.Touch("old.fxb");
    path.clear();
    folder = bank;
    // The extension is compared without regard to case, so .FXB counts as fxb and nothing is
    // appended.
    backend->QueueFileChoice(temp.Path() + "new.FXB");
    graphics->PromptForFilePath(path, 1, folder, "fxb fxp");
    EXPECT_EQ(backend->FileRequests()[1].folder, temp.Path());
    EXPECT_EQ(backend->FileRequests()[1].filterName, "*.fxb;*.fxp");
    EXPECT_EQ(path, temp.Path() + "new.FXB");
    // No choice is queued, which acts as a cancel and clears the path left by the call before.
    graphics->PromptForFilePath(path, 0, folder, "fxb");
    EXPECT_EQ(path, "");
    EXPECT_FALSE(backend->FileRequests()[2].save);
}

TEST_F(WindowTest, AFileNotThereOrAFileToBeReplacedIsAskedAbout) {
    TempFolder temp;
    const std::string existing = temp.Touch("song.bap");
    std::string path, folder = temp.Path();
    // Two choices for one call: the missing file brings up a message and the dialog again, and the
    // second choice ends it. The message has no scripted answer and closes with its default.
    backend->QueueFileChoice(temp.Path() + "missing.bap");
    backend->QueueFileChoice(existing);
    graphics->PromptForFilePath(path, 0, folder, "bap");
    EXPECT_EQ(path, existing);
    ASSERT_EQ(backend->Messages().size(), 1u);
    EXPECT_NE(backend->Messages()[0].text.find("File not found."), std::string::npos);

    // "song" becomes "song.bap", which is there: No asks again, with that name offered.
    backend->QueueFileChoice(temp.Path() + "song");
    backend->QueueMessageAnswer(kAnswerNo);
    backend->QueueFileChoice(temp.Path() + "song");
    backend->QueueMessageAnswer(kAnswerYes);
    graphics->PromptForFilePath(path, 1, folder, "bap");
    EXPECT_EQ(path, existing);
    // One message from the open dialog and two questions about replacing the file, since the list
    // is never emptied in between.
    ASSERT_EQ(backend->Messages().size(), 3u);
    EXPECT_EQ(backend->Messages()[1].text, "song.bap already exists.\nDo you want to replace it?");
    EXPECT_EQ(backend->FileRequests().back().name, "song.bap");
}

TEST_F(WindowTest, WithoutAWindowNoFileDialogIsShownAndThePathIsEmpty) {
    graphics->CloseGraphicsWindow();
    std::string path = "Korvel_Bank", folder;
    backend->QueueFileChoice("/tmp/x.fxb");
    graphics->PromptForFilePath(path, 1, folder, "fxb");
    // The suggested name must not survive as if it had been chosen; the queued choice is left
    // unused.
    EXPECT_EQ(path, "");
    EXPECT_TRUE(backend->FileRequests().empty());
}

// ---- the unit's USB notices, files, sizes and closing

TEST_F(WindowTest, OnlyNoticesOfTheUnitsIdsReachTheConnectHandler) {
    // The fixture's vendor id is "1A86", so letter case must not matter. The third notice differs
    // in the product and the fourth has just the start of the vendor id; both are ignored.
    backend->InjectDeviceNotice({true, "1a86", "7523"});
    backend->InjectDeviceNotice({false, "1A86", "7523"});
    backend->InjectDeviceNotice({true, "1a86", "7524"});
    backend->InjectDeviceNotice({true, "1a8", "7523"});
    EXPECT_EQ(Take(), (Log{"unit in", "unit out"}));
}

TEST_F(WindowTest, FileListingFillsTheCallersSlotsUpToItsCapacity) {
    TempFolder temp;
    temp.Touch("b.ini");
    temp.Touch("A.INI");
    temp.Touch("c.ini");
    // 64 letters and the extension make 68 characters, while a slot holds 63 and the closing zero.
    temp.Touch(std::string(64, 'x') + ".ini"); // does not fit a slot
    char names[2][64];
    std::memset(names, 0, sizeof names);
    // Three of the files would fit a slot, but the capacity of 2 ends the list before c.ini. The
    // pattern matches upper case too, and the names come back sorted.
    EXPECT_EQ(graphics->ListFilesMatching((temp.Path() + "*.ini").c_str(), names, 2), 2);
    EXPECT_STREQ(names[0], "A.INI");
    EXPECT_STREQ(names[1], "b.ini");
}

TEST_F(WindowTest, ResizingGivesTheWindowAndTheBufferTheSizeAndRepaintsAll) {
    graphics->ResizeGraphicsWindow(300, 150);
    EXPECT_EQ(backend->Width(), 300);
    EXPECT_EQ(graphics->BackBuffer().Width(), 300);
    EXPECT_EQ(backend->PendingArea().width, 300);
    EXPECT_EQ(backend->PendingArea().height, 150);
    backend->UpdateNow();
    // The same size again must ask for no repaint, which the emptied pending area shows.
    graphics->ResizeGraphicsWindow(300, 150);
    EXPECT_TRUE(backend->PendingArea().IsEmpty());

    // The user has already changed the window here, so the call after it brings the graphics to
    // that size.
    backend->UserResize(250, 120);
    graphics->ResizeWindowOnly(250, 120);
    EXPECT_EQ(graphics->Width(), 250);
    EXPECT_EQ(backend->Width(), 250);
}

TEST_F(WindowTest, ACloseRequestGoesToTheMainObjectOrClosesTheWindow) {
    graphics->onCloseRequest = [this] { log.push_back("close asked"); };
    backend->RequestClose();
    EXPECT_EQ(Take(), Log{"close asked"});
    EXPECT_TRUE(window->IsOpen());
    // Without a handler the request closes the window itself, and its timer stops with it.
    graphics->onCloseRequest = nullptr;
    backend->RequestClose();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(backend->TimerInterval(), 0);
}

} // namespace
