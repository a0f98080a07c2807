/*
 * Drives IKorvButton and its menu variants with simulated mouse input and checks the pixels
 * painted, the model state changed and the messages sent. The fixture sets up the model and
 * installs recording hooks for the unit link and the editor, so a click travels from the button
 * through the model into logs that the tests compare with exact lists. Buttons made by the fixture
 * share one rectangle, so a test hides the earlier button before it uses the next one. Actions
 * that don't end in the model are checked through callbacks that the test assigns to the button.
 */
#include "controls/IKorvButton.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "controls/SkinSlots.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "tests/controls/PixelScan.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr int kPanel = kGuiMainPanelColor;
// Hovering swaps the main colours: the lit fill equals the normal ink, and the lit ink equals the
// normal fill. The lit border also equals the lit fill, so in the hovered state a pixel check
// can't tell the frame from the inside.
constexpr uint32_t kFill = 0xFF20325Du, kFillLit = 0xFFA0B1D9u;     // slots 60, 61
constexpr uint32_t kBorder = 0xFF748AA9u, kBorderLit = 0xFFA0B1D9u; // slots 62, 63
constexpr uint32_t kInk = 0xFFA0B1D9u, kInkLit = 0xFF20325Du;       // slots 64, 65

// What the model sends to the unit, in order.
class RecordingLink : public LinkHooks {
  public:
    // Only the instance and the index are logged, not the value, so a test that depends on the
    // value reads it back with GetParamValue.
    void SendParamToUnit(int instance, int index) override {
        sent.push_back("param " + std::to_string(instance) + ":" + std::to_string(index));
    }
    void SendProgramSelect() override { sent.push_back("program"); }
    // The payload is copied, so a message can still be compared after the call has returned.
    // Messages have their own log, which means their order relative to param and program entries
    // isn't recorded.
    void SendLinkMessage(int command, int instance, const uint8_t* payload, int length) override {
        messages.push_back({command, instance, std::vector<int>(payload, payload + length)});
    }
    struct Message {
        int command, instance;
        std::vector<int> payload;
        // Lets EXPECT_EQ compare whole vectors of messages, payload bytes included.
        bool operator==(const Message&) const = default;
    };
    std::vector<std::string> sent;
    std::vector<Message> messages;
};

// Counts the refresh requests, so a test can tell one refresh per click from none or several.
class RecordingEditor : public EditorHooks {
  public:
    void RefreshProgramSequencePanel() override { ++sequenceRefreshes; }
    int sequenceRefreshes = 0;
};

class ButtonTest : public PixelScanTest {
  protected:
    // The model is set up before the hooks go in, so anything it sends during set-up stays out of
    // the logs.
    ButtonTest() {
        InitInstanceModels();
        InstallLinkHooks(&link);
        InstallEditorHooks(&editor);
    }
    // The hooks point at members of this fixture. A destructor's body runs before the members are
    // destroyed, so clearing the hooks here means the model is never left with pointers to dead
    // objects.
    ~ButtonTest() override {
        InstallLinkHooks(nullptr);
        InstallEditorHooks(nullptr);
    }
    // The button is placed with the scale in force at the time of the call, so a test has to call
    // SetScale before this.
    IKorvButton* Make(int action, int sub, const char* caption = "") {
        auto* button = Add(new IKorvButton(nullptr, graphics.get(), caption, 1, kPanel, action, sub));
        Place(button, Rect());
        return button;
    }
    // The edges are inclusive: at scale 1 this covers columns 100 to 139 and rows 100 to 119, a
    // button of 40 by 20 pixels.
    IRECT Rect() const { return {S(100), S(100), S(139), S(119)}; }
    void Click() {
        Press(Rect().left + 2, Rect().top + 2);
        Release(Rect().left + 2, Rect().top + 2);
    }

    RecordingLink link;
    RecordingEditor editor;
};

TEST_F(ButtonTest, FrameFillAndCaptionNormalAndHoveredAtScales1And2) {
    graphics->Graphics_EnableMouseOver();
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        for (bool hovered : {false, true}) {
            SCOPED_TRACE(hovered);
            Clear(kClear);
            auto* button =
                Add(new IKorvButton(nullptr, graphics.get(), "MENU", 1, kPanel, kActionMainMenu, 0));
            const IRECT r{S(100), S(100), S(169), S(119)};
            Place(button, r);
            if (hovered) MoveTo(r.left + 3, r.top + 3);
            PaintDirty();
            ASSERT_EQ(button->Hovered(), hovered);
            const int n = Gui().outlineWidth, mid = (r.top + r.bottom) / 2;
            // The frame is checked on the middle row, away from the rounded corners: n columns of
            // border, then the fill starts at column n.
            for (int k = 0; k < n; ++k) EXPECT_EQ(Pixel(r.left + k, mid), hovered ? kBorderLit : kBorder);
            EXPECT_EQ(Pixel(r.left + n, mid), hovered ? kFillLit : kFill);
            // The corners of radius 2 s: at scale 2 the outermost pixel is the panel's.
            if (scale == 2.0f) {
                EXPECT_EQ(Pixel(r.left, r.top), Slot(kPanel));
            }
            // At scale 1 the corner pixel's exact colour isn't pinned down; the check is only that
            // the fill doesn't reach it.
            EXPECT_NE(Pixel(r.left, r.top), hovered ? kFillLit : kFill);
            // "MENU" is the sample of the button ink box: its ink rows are the centred ones.
            // Clear of the rounded corners' blended pixels.
            const IRECT inner{r.left + S(4), r.top + n, r.right - S(4), r.bottom - n};
            const IRECT ink = InkBounds(inner, {hovered ? kFillLit : kFill});
            // The division drops a half row, so an odd remainder leaves the spare row below the
            // ink. With 20 rows and an ink height of 9, the offset is 11 / 2 = 5 and 6 rows remain
            // below.
            const int inkTop = r.top + (r.bottom - r.top + 1 - Gui().buttonInk.height) / 2;
            EXPECT_EQ(ink.top, inkTop);
            EXPECT_EQ(ink.bottom, inkTop + Gui().buttonInk.height - 1);
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right) / 2.0, 2.0 * scale);
            // The match has a tolerance because smoothed glyph edges blend ink with fill; some
            // pixels close to the ink colour are enough.
            EXPECT_GT(CountNear(ink, hovered ? kInkLit : kInk, 24), 0);
            if (hovered) SaveRender(scale == 1.0f ? "button-hovered-1" : "button-hovered-2");
            // The pointer moves away before the next round puts a button on the same spot, so that
            // an unhovered round doesn't begin under the pointer.
            MoveTo(S(600), S(600));
            HideAll();
        }
    }
}

TEST_F(ButtonTest, HoverMarksTheButtonDirtyOnlyWhenItChanges) {
    IKorvButton* button = Make(kActionSend, 0, "SEND");
    // Painting clears the dirty flag, so each later check sees only the effect of the mouse call
    // just before it.
    PaintDirty();
    button->MouseEnter(0, 0, nullptr);
    EXPECT_TRUE(button->NeedsRedraw());
    PaintDirty();
    button->MouseEnter(0, 0, nullptr);
    EXPECT_FALSE(button->NeedsRedraw());
    button->MouseLeave();
    EXPECT_TRUE(button->NeedsRedraw());
}

// Glyph triangles at scale 1 in a 40 × 20 button: f = 3, centre row 109, k = 19 + 4.5 + 0.5.
TEST_F(ButtonTest, GlyphTrianglesAtScale1) {
    struct Case {
        int sub;
        std::vector<std::pair<int, int>> ink, fill;
    };
    // For the right glyph the first tip is at 100 + 24 = 124 and the second 2f = 6 columns before
    // it, at 118. Each base lies f = 3 columns behind its tip and reaches rows 109 - 3 = 106 and
    // 109 + 3 = 112. The left glyph mirrors this about the button's middle: 239 - 124 = 115 and
    // 239 - 118 = 121.
    const Case cases[] = {
        // Tips at 115 and 121, bases three columns right of them.
        {kGlyphLeft,
         {{115, 109}, {118, 106}, {118, 112}, {121, 109}, {124, 106}, {124, 112}},
         {{114, 109}, {119, 109}, {120, 109}, {125, 109}, {118, 105}, {118, 113}}},
        // Tips at 124 and 118, bases three columns left of them.
        {kGlyphRight,
         {{124, 109}, {121, 106}, {121, 112}, {118, 109}, {115, 106}, {115, 112}},
         {{125, 109}, {119, 109}, {120, 109}, {114, 109}}},
        // u = 119: (116, 108), (119, 111), (122, 108).
        {kGlyphDown,
         {{116, 108}, {119, 111}, {122, 108}, {119, 109}},
         {{119, 112}, {119, 107}, {115, 108}, {123, 108}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        Clear(kClear);
        // A caption is never drawn beside a glyph.
        IKorvButton* button = Make(kActionProgramStep, c.sub, "PROGRAM");
        PaintDirty();
        for (auto [x, y] : c.ink) EXPECT_EQ(Pixel(x, y), kInk) << x << "," << y;
        for (auto [x, y] : c.fill) EXPECT_EQ(Pixel(x, y), kFill) << x << "," << y;
        if (c.sub == kGlyphDown) {
            // The scanned area stops short of the frame, so the bounds belong to the glyph alone:
            // 7 columns by 4 rows. Ink left over from the caption would widen them.
            EXPECT_EQ(InkBounds({104, 104, 135, 115}, {kFill}), (IRECT{116, 108, 122, 111}));
        }
        button->SetShown(false, false);
    }
}

// At scale 2 in an 80 × 40 button: f = 6, centre row 219, k = 39 + 9 + 0.5, [6] = 12.
TEST_F(ButtonTest, GlyphTrianglesAtScale2) {
    SetScale(2.0f);
    Clear(kClear);
    Make(kActionPatternShift, kGlyphRight);
    PaintDirty();
    // The first tip is at 200 + 48 = 248 and the second 12 columns before it, at 236; the bases
    // are 6 columns behind the tips and reach rows 213 and 225.
    for (auto [x, y] : {std::pair{248, 219}, {242, 213}, {242, 225}, {236, 219}, {230, 213}, {230, 225}})
        EXPECT_EQ(Pixel(x, y), kInk) << x << "," << y;
    for (auto [x, y] : {std::pair{249, 219}, {241, 212}, {237, 219}, {229, 219}})
        EXPECT_EQ(Pixel(x, y), kFill) << x << "," << y;
    SaveRender("button-glyph-2");
}

TEST_F(ButtonTest, PatternShiftRotatesBackOrOnAndSendsTheShift) {
    InstanceModel& instance = CurrentInstance();
    Make(kActionPatternShift, kGlyphLeft);
    Click();
    EXPECT_EQ(instance.appliedShift, -1);
    HideAll();
    Make(kActionPatternShift, kGlyphRight);
    Click();
    Click();
    // The shift accumulates across buttons: -1 from the left click, then two right clicks give -1
    // + 2 = 1. Each of the three clicks sends the parameter once.
    EXPECT_EQ(instance.appliedShift, 1);
    EXPECT_EQ(link.sent, (std::vector<std::string>{"param 0:62", "param 0:62", "param 0:62"}));
}

TEST_F(ButtonTest, ProgramStepsStopAtTheBanksEnds) {
    InstanceModel& instance = CurrentInstance();
    instance.bank.bytes[kBankNumPrograms] = 8; // 16 programs
    struct Case {
        int sub, from, to;
    };
    // With the bank byte at 8 the last program is 15. A step from 14 reaches it, while a step from
    // 15, or down from 0, changes nothing and must send nothing.
    const Case cases[] = {
        {kGlyphLeft, 0, 0}, {kGlyphLeft, 5, 4}, {kGlyphRight, 14, 15}, {kGlyphRight, 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub << " from " << c.from);
        instance.currentProgram = int8_t(c.from);
        link.sent.clear();
        IKorvButton* button = Make(kActionProgramStep, c.sub);
        Click();
        EXPECT_EQ(instance.currentProgram, c.to);
        EXPECT_EQ(link.sent,
                  c.to == c.from ? std::vector<std::string>{} : std::vector<std::string>{"program"});
        button->SetShown(false, false);
    }
}

// With a chain playing, a step clears the chain selection and sends it first; a step refused at
// the bank's last program leaves the chain playing.
TEST_F(ButtonTest, AProgramStepClearsAPlayingChainFirst) {
    InstanceModel& instance = CurrentInstance();
    instance.bank.bytes[kBankNumPrograms] = 8;
    instance.bank.bytes[kBankNumChains] = 4;
    instance.bank.bytes[kBankCurrentChain] = 2;
    instance.playingChain = 2;
    // Starts on the last program, so the step to the right is refused and the chain has to survive
    // it.
    instance.currentProgram = 15;
    Make(kActionProgramStep, kGlyphRight);
    Click();
    EXPECT_EQ(instance.playingChain, 2);
    EXPECT_TRUE(link.sent.empty());
    HideAll();

    instance.currentProgram = 5;
    Make(kActionProgramStep, kGlyphLeft);
    Click();
    EXPECT_EQ(instance.currentProgram, 4);
    EXPECT_EQ(instance.playingChain, -1);
    EXPECT_EQ(GetParamValue(instance, 11, 4, false), -1);
    EXPECT_EQ(GetParamValue(instance, 13, 4, false), -1);
    // Guards the next line, which would form an iterator before the start of a shorter log. Only
    // the last three entries are compared, so earlier ones may exist.
    ASSERT_GE(link.sent.size(), 3u);
    const std::vector<std::string> last(link.sent.end() - 3, link.sent.end());
    EXPECT_EQ(last, (std::vector<std::string>{"param 0:11", "param 0:13", "program"}));
}

TEST_F(ButtonTest, NotesOffIsOnWhileHeld) {
    InstanceModel& instance = CurrentInstance();
    Make(kActionNotesOff, 0, "PANIC");
    Press(Rect().left + 2, Rect().top + 2);
    // The value is read between press and release because the log shows the same entry for both: 1
    // while held, 0 afterwards.
    EXPECT_EQ(GetParamValue(instance, 82, instance.currentProgram, false), 1);
    Release(Rect().left + 2, Rect().top + 2);
    EXPECT_EQ(GetParamValue(instance, 82, instance.currentProgram, false), 0);
    EXPECT_EQ(link.sent, (std::vector<std::string>{"param 0:82", "param 0:82"}));
}

TEST_F(ButtonTest, TheConditionsButtonActsOnlyWhileAVariationIsInEffect) {
    InstanceModel& instance = CurrentInstance();
    IKorvButton* button = Make(kActionConditions, 0, "cond >>");
    Click();
    EXPECT_EQ(std::string(button->Caption()), "cond >>");
    EXPECT_EQ(instance.showConditions, 0);
    EXPECT_EQ(editor.sequenceRefreshes, 0);
    // The first click had no variation to act on and left everything alone. From here each click
    // flips the caption and the flag and asks for one refresh, hence two in total.
    instance.playingVariation = 1;
    Click();
    EXPECT_EQ(std::string(button->Caption()), "cond <<");
    EXPECT_EQ(instance.showConditions, 1);
    Click();
    EXPECT_EQ(std::string(button->Caption()), "cond >>");
    EXPECT_EQ(editor.sequenceRefreshes, 2);
}

TEST_F(ButtonTest, TheAutomationViewOpensAndClosesWithItsRows) {
    graphics->pageMask = 307;
    Automation().firstVisibleRow = 3;
    auto* stepPanel = Add(new IKorvButton(nullptr, graphics.get(), "", 1, kPanel, 0, 0));
    Place(stepPanel, {S(50), S(50), S(400), S(300)});
    // This control lies inside the step panel's rectangle. It is painted before the click, so its
    // dirty flag afterwards shows that opening the view also redraws what sits on the panel.
    auto* onPanel = Add(new IKorvButton(nullptr, graphics.get(), "", 1, kPanel, 0, 0));
    Place(onPanel, {S(300), S(200), S(350), S(220)});
    IKorvButton* edit = Make(kActionEditAutomation, 0, "edit automation >>");
    edit->stepPanel = stepPanel;
    PaintDirty();
    Click();
    // The page bit 256 is exchanged for 512 and the other bits stay: 307 - 256 + 512 = 563.
    EXPECT_EQ(graphics->pageMask, 307 - 256 + 512);
    EXPECT_EQ(std::string(edit->Caption()), "edit automation <<");
    EXPECT_TRUE(onPanel->NeedsRedraw());
    Click();
    EXPECT_EQ(graphics->pageMask, 307);
    EXPECT_EQ(std::string(edit->Caption()), "edit automation >>");
    const std::vector<RecordingLink::Message> expected{{86, 0, {50, 3, 0, 13, 0}},
                                                       {86, 0, {50, 255, 255, 255, 255}}};
    EXPECT_EQ(link.messages, expected);

    // CLOSE returns to the step editor, re-captions the edit button and sends nothing.
    edit->SetShown(false, false);
    // The open state is set by hand, without a click on the edit button, so the message log still
    // holds just the two entries from above.
    graphics->pageMask = 307 - 256 + 512;
    edit->SetCaption("edit automation <<");
    IKorvButton* close = Make(kActionCloseAutomation, 0, "CLOSE");
    close->pageMask = 512;
    close->editAutomationButton = edit;
    close->stepPanel = stepPanel;
    Click();
    EXPECT_EQ(graphics->pageMask, 307);
    EXPECT_EQ(std::string(edit->Caption()), "edit automation >>");
    EXPECT_EQ(link.messages.size(), 2u);
}

TEST_F(ButtonTest, ActionsBeyondTheModelGoThroughTheirCallbacks) {
    std::vector<std::string> calls;
    IKorvButton* chooser = Make(kActionProgramChooser, kGlyphDown);
    chooser->showProgramChooser = [&](IRECT* rect, int param) {
        calls.push_back("chooser " + std::to_string(param) + (*rect == Rect() ? " here" : " elsewhere"));
    };
    RightPress(Rect().left + 2, Rect().top + 2); // any button presses
    RightRelease(Rect().left + 2, Rect().top + 2);
    chooser->SetShown(false, false);
    IKorvButton* play = Make(kActionPlay, 0, "PLAY");
    // The play action asks this callback for the unit's state. With true as the answer, the click
    // sends the single message 14 with payload 1 that is expected below.
    play->unitPlaying = [] { return true; };
    Click();
    play->SetShown(false, false);
    // The plain send and receive actions, then the menu buttons that replace them.
    IKorvButton* send = Make(kActionSend, 0, "SEND");
    send->sendProject = [&] { calls.push_back("send project"); };
    Click();
    send->SetShown(false, false);
    IKorvButton* receive = Make(kActionReceive, 0, "RECEIVE");
    receive->requestProject = [&] { calls.push_back("request project"); };
    Click();
    receive->SetShown(false, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"chooser 8 here", "send project", "request project"}));
    EXPECT_EQ(link.messages, (std::vector<RecordingLink::Message>{{14, 0, {1}}}));
}

// The menu buttons open their menus in place of the action: nothing until the menu is given.
TEST_F(ButtonTest, MenuButtonsOpenTheirMenusThroughTheirCallbacks) {
    auto* menu = Add(new IKorvMainMenuButton(nullptr, graphics.get(), kPanel));
    auto* send = Add(new IKorvSyncMenuSendBtn(nullptr, graphics.get(), kPanel));
    auto* receive = Add(new IKorvSyncMenuReceiveBtn(nullptr, graphics.get(), kPanel));
    std::vector<std::string> calls;
    // These are set only to catch a click that falls through to the plain action; the log has to
    // stay empty until a menu callback is given.
    send->sendProject = [&] { calls.push_back("send project"); };
    receive->requestProject = [&] { calls.push_back("request project"); };
    struct Case {
        IKorvButton* button;
        std::function<void(IRECT*)>* showMenu;
        const char* caption;
    };
    const Case cases[] = {{menu, &menu->showMenu, "MENU"},
                          {send, &send->showMenu, "SEND"},
                          {receive, &receive->showMenu, "RECEIVE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(std::string(c.button->Caption()), c.caption);
        Place(c.button, Rect());
        Click();
        EXPECT_TRUE(calls.empty());
        *c.showMenu = [&, caption = std::string(c.caption)](IRECT* rect) {
            calls.push_back(caption + (*rect == Rect() ? " here" : " elsewhere"));
        };
        Click();
        EXPECT_EQ(calls, std::vector<std::string>{std::string(c.caption) + " here"});
        c.button->SetShown(false, false);
        calls.clear();
    }
}

} // namespace
