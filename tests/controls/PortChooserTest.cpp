#include "controls/ControlDrawing.h"
#include "controls/IKorvBGPanel.h"
#include "controls/IKorvDragBoxBtPort.h"
#include "controls/IKorvDragBoxMark.h"
#include "controls/IKorvLabel.h"
#include "controls/MidiPortAccess.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <map>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Calls = std::vector<std::string>;

constexpr int kPanel = kGuiTopPanelColor;    // the top panel, #16254D
constexpr uint32_t kLine = 0xFF3C5279;       // slot 1
constexpr uint32_t kLineHover = 0xFF5060A0;  // slot 2
constexpr uint32_t kFill = 0xFF30396D;       // slot 3
constexpr uint32_t kFillHover = 0xFF384580;  // slot 4
constexpr uint32_t kTextNone = 0xFFA0B1D2;   // slot 5
constexpr uint32_t kTextName = 0xFFE8EDF2;   // slot 6
constexpr uint32_t kZoneLine = 0xFF2D4275;   // slot 20
constexpr uint32_t kZoneFill = 0xFF20325D;   // slot 22
constexpr uint32_t kArrow = 0xFF5B76B0;      // slot 24
constexpr uint32_t kArrowHover = 0xFFC0C0E8; // slot 25

// The program's side as the chooser sees it: a port list per direction, openings that succeed
// or fail as told, and every call recorded.
class FakePorts : public MidiPortAccess {
  public:
    const Names& PortList(PortKind kind) override { return lists[kind]; }
    bool OpenPort(PortKind kind, int index) override {
        calls.push_back("open " + std::to_string(kind) + " " + std::to_string(index));
        const bool ok = index >= 0 && index != failing;
        if (index >= 0 && !ok) error = true;
        return ok;
    }
    bool TakePortError() override {
        const bool was = error;
        error = false;
        return was;
    }
    void SetUpPorts() override {
        calls.push_back("set up");
        if (onSetUp) onSetUp();
    }
    void SavePortName(PortKind kind, const std::string& name) override {
        calls.push_back("save " + std::to_string(kind) + " " + name);
    }
    void ShowTimedStatus(const char* text) override { calls.push_back(std::string("status ") + text); }

    std::map<int, Names> lists;    // the port lists of the last set-up
    int failing = -1;              // the port whose opening fails
    bool error = false;            // the port-error flag
    std::function<void()> onSetUp; // what a set-up changes
    Calls calls;
};

} // namespace

class PortChooserTest : public PixelScanTest {
  protected:
    PortChooserTest() { graphics->Graphics_EnableMouseOver(); }

    IKorvDragBoxBtPort* Make(int kind = kPortMidiIn) {
        auto* chooser =
            Add(new IKorvDragBoxBtPort(nullptr, graphics.get(), "midi in (from korvel hx)", kPanel));
        chooser->kind = kind;
        chooser->ports = &ports;
        Place(chooser, Rect());
        return chooser;
    }
    // Its place in the top strip: 11, 7, 160 × 28 design pixels.
    IRECT Rect() const { return {S(11), S(7), S(11) + S(160) - 1, S(7) + S(28) - 1}; }
    // A press on the name box, as the user does it.
    void Choose(IKorvDragBoxBtPort* chooser, std::vector<int> answer) {
        backend->QueueMenuChoice(std::move(answer));
        const IRECT r = chooser->drawRect;
        Press(r.left + S(80), r.bottom - 3);
        Release(r.left + S(80), r.bottom - 3);
    }
    const PlatformMenu& LastMenu() const { return backend->ShownMenus().back().menu; }

    FakePorts ports;
};

TEST_F(PortChooserTest, DrawsTheNameBoxTheArrowAndTheNameAtEachScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvDragBoxBtPort* chooser = Make();
        const IRECT r = Rect();
        const int h = Gui().boxHeight, z = Gui().zoneWidth, g = scale >= 1.5f ? 2 : 1;
        EXPECT_EQ(chooser->NameBox(), (IRECT{r.left, r.bottom + 1 - h, r.right, r.bottom}));
        EXPECT_EQ(chooser->ArrowZone(), (IRECT{r.left, r.bottom + 1 - h, r.left + z - g, r.bottom}));
        Clear(Slot(kPanel));
        PaintAll();
        const IRECT box = chooser->NameBox(), zone = chooser->ArrowZone();
        const int w = Gui().outlineWidth;
        EXPECT_EQ(Pixel(box.left + S(10), box.top), kLine);
        EXPECT_EQ(Pixel(box.left + S(10), box.top + w), kFill);
        // The arrow points down from the zone's middle row: (xc - t, cy - 1), (xc, cy + t - 1), (xc + t, cy -
        // 1).
        const int t = S(3), xc = zone.left + (zone.right - zone.left) / 2, cy = (zone.top + zone.bottom) / 2;
        EXPECT_EQ(Pixel(xc, cy), kArrow);
        EXPECT_EQ(Pixel(xc, cy + t - 1), kArrow);
        EXPECT_EQ(Pixel(xc - t + 1, cy - 1), kArrow);
        EXPECT_EQ(Pixel(xc, cy + t), kFill);
        EXPECT_EQ(Pixel(xc, cy - 2), kFill);
        // Nothing chosen: "none" in the default text colour, centred right of the arrow's middle.
        const IRECT ink = InkBounds({zone.right + 1, box.top + w, box.right - S(4), box.bottom - w}, {kFill});
        EXPECT_GT(CountNear(ink, kTextNone, 12), 0);
        const int textLeft = box.left + (zone.right - zone.left) / 2;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (textLeft + box.right + 1) / 2.0, 2.0 * scale);
        // The mark draws nothing; the caption sits above the box.
        EXPECT_TRUE(AllColour(chooser->Mark().drawRect, Slot(kPanel)));
        EXPECT_GT(CountNear(chooser->Caption().drawRect, 0xFFB5C3E0u, 24), 0);
        SaveRender(scale == 1.0f ? "port-chooser-1" : "port-chooser-2");
        chooser->SetShown(false, false);
        chooser->Caption().SetShown(false, false);
    }
}

TEST_F(PortChooserTest, HoverAndTheOldStyle) {
    Place(Add(new IKorvBGPanel(nullptr, graphics.get())),
          {0, 0, graphics->Width() - 1, graphics->Height() - 1});
    IKorvDragBoxBtPort* chooser = Make();
    PaintAll();
    const IRECT box = chooser->NameBox(), zone = chooser->ArrowZone();
    const int xc = zone.left + (zone.right - zone.left) / 2, cy = (zone.top + zone.bottom) / 2;
    MoveTo(box.left + 40, box.top + 3);
    EXPECT_TRUE(chooser->Caption().highlight);
    EXPECT_TRUE(chooser->Mark().highlight);
    PaintDirty();
    EXPECT_EQ(Pixel(box.left + 10, box.top), kLineHover);
    EXPECT_EQ(Pixel(box.left + 10, box.top + 1), kFillHover);
    EXPECT_EQ(Pixel(xc, cy), kArrowHover);
    MoveTo(600, 600);
    EXPECT_FALSE(chooser->Caption().highlight);

    InstallSkin({.colour = [this](int slot) { return skins.GetColour(slot); },
                 .flag = [this](int slot) { return slot == kNewStyle ? int16_t(0) : skins.GetFlag(slot); },
                 .radius = [this](int slot) { return skins.GetRadius(slot); }});
    Place(chooser, Rect());
    PaintAll();
    const IRECT oldBox = chooser->NameBox();
    EXPECT_EQ(oldBox.left, Rect().left + 1 + Gui().zoneWidth);
    EXPECT_EQ(Pixel(oldBox.left + 10, oldBox.top), kLine);
    EXPECT_EQ(Pixel(zone.left + 6, zone.top), kZoneLine);
    EXPECT_EQ(Pixel(zone.left + 2, cy), kZoneFill);
    EXPECT_EQ(Pixel(xc, cy), kArrow);
    SaveRender("port-chooser-old-1");
}

TEST_F(PortChooserTest, TheMenuOffersTheFirst32NamesWithTheChosenOneChecked) {
    IKorvDragBoxBtPort* chooser = Make();
    Names names{"none"};
    for (int i = 0; i < 39; ++i) names.push_back("Port " + std::to_string(i));
    chooser->PortBox_SetNames(names, 3);
    EXPECT_EQ(chooser->NameCount(), 32);
    Choose(chooser, {});
    ASSERT_EQ(LastMenu().size(), 32u);
    EXPECT_EQ(LastMenu()[0].text, "none");
    EXPECT_EQ(LastMenu()[31].text, "Port 30");
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(LastMenu()[i].checked, i == 3) << i;
    // Shown at the arrow zone's bottom left.
    EXPECT_EQ(backend->ShownMenus().back().x, chooser->ArrowZone().left);
    EXPECT_EQ(backend->ShownMenus().back().y, chooser->ArrowZone().bottom);
    // Dismissed: nothing opens, nothing is saved.
    EXPECT_EQ(ports.calls, Calls{});
    EXPECT_EQ(chooser->Chosen(), 3);

    // An entry beyond the menu's names is shown by its name and checked nowhere.
    chooser->PortBox_SetNames(names, 36);
    EXPECT_EQ(chooser->Chosen(), 36);
    PaintAll();
    Choose(chooser, {});
    for (const PlatformMenuItem& item : LastMenu()) EXPECT_FALSE(item.checked);
    // An entry outside the list is nothing chosen.
    chooser->PortBox_SetNames(names, 40);
    EXPECT_EQ(chooser->Chosen(), -1);
    PaintAll();
}

TEST_F(PortChooserTest, AChoiceOpensSavesAndReportsOnlyARealFailure) {
    for (int kind : {kPortMidiIn, kPortMidiOut}) {
        SCOPED_TRACE(kind);
        IKorvDragBoxBtPort* chooser = Make(kind);
        const std::string k = std::to_string(kind);
        const std::string occupied = kind == kPortMidiIn ? "status Error: MIDI In port seems to be occupied"
                                                         : "status Error: MIDI Out port seems to be occupied";
        ports.lists[kind] = {"none", "Twin", "Twin", "Other"};
        ports.failing = 2;
        chooser->PortBox_SetNames(ports.lists[kind], 0);
        const struct {
            int item;
            Calls calls;
            int chosen;
        } cases[] = {
            {2, {"open " + k + " 1", "save " + k + " Twin"}, 2},  // the second of two equal names
            {0, {"open " + k + " -1", "save " + k + " none"}, 0}, // closing is no failure
            {3, {"open " + k + " 2", occupied, "save " + k + " Other"}, 3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            ports.calls.clear();
            Choose(chooser, {c.item});
            EXPECT_EQ(ports.calls, c.calls);
            EXPECT_EQ(chooser->Chosen(), c.chosen);
        }
        // The failure leaves the error flag: the next choice lists the ports afresh first and finds
        // its name there (the list has changed under it).
        ports.onSetUp = [&] {
            ports.lists[kind] = {"none", "Other", "Twin"};
            chooser->PortBox_SetNames(ports.lists[kind], 0);
        };
        ports.calls.clear();
        Choose(chooser, {1}); // "Twin" of the old list: entry 2 of the new one
        EXPECT_EQ(ports.calls, (Calls{"set up", "open " + k + " 1", "save " + k + " Twin"}));
        EXPECT_EQ(chooser->Chosen(), 2);
        // A name that is gone after a set-up opens no port and shows "none".
        ports.error = true;
        ports.onSetUp = [&] {
            ports.lists[kind] = {"none", "Other"};
            chooser->PortBox_SetNames(ports.lists[kind], 0);
        };
        chooser->PortBox_SetNames({"none", "Gone", "Other"}, 0);
        ports.calls.clear();
        Choose(chooser, {1});
        EXPECT_EQ(ports.calls, (Calls{"set up", "open " + k + " -1", "save " + k + " Gone"}));
        EXPECT_EQ(chooser->Chosen(), 0);
        ports.onSetUp = nullptr;
        chooser->SetShown(false, false);
        chooser->Caption().SetShown(false, false);
    }
}

TEST_F(PortChooserTest, OnlyALeftPressOnTheBoxOpensTheMenu) {
    IKorvDragBoxBtPort* chooser = Make();
    chooser->PortBox_SetNames({"none", "A"}, 0);
    const IRECT r = chooser->drawRect;
    RightPress(r.left + 40, r.bottom - 3);
    RightRelease(r.left + 40, r.bottom - 3);
    Press(r.left + 40, r.bottom - Gui().boxHeight); // the caption line
    Release(r.left + 40, r.bottom - Gui().boxHeight);
    EXPECT_TRUE(backend->ShownMenus().empty());
    Press(r.left + 2, r.bottom - Gui().boxHeight + 1);
    Release(r.left + 2, r.bottom - Gui().boxHeight + 1);
    EXPECT_EQ(backend->ShownMenus().size(), 1u);
    // A chooser of no direction opens and saves nothing, but shows the choice.
    chooser->kind = 0;
    Choose(chooser, {1});
    EXPECT_EQ(ports.calls, Calls{});
    EXPECT_EQ(chooser->Chosen(), 1);
}

TEST_F(PortChooserTest, NamesLoseControlCharactersAndLongNamesAreCut) {
    IKorvDragBoxBtPort* chooser = Make();
    const std::string longName(200, 'x');
    chooser->PortBox_SetNames({"none", "Bad\r\nskin_index=3", longName, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, 0);
    Choose(chooser, {1});
    Choose(chooser, {2});
    EXPECT_EQ(ports.calls,
              (Calls{"open 1 0", "save 1 Badskin_index=3", "open 1 1", "save 1 " + longName.substr(0, 127)}));
    // A name longer than 20 characters shows its first 20 and "...": right of the arrow zone
    // the box holds the pixels of that text drawn by hand into the text rectangle.
    Choose(chooser, {3});
    Clear(Slot(kPanel));
    PaintAll();
    SaveRender("port-chooser-long-name-1");
    const IRECT box = chooser->NameBox(), zone = chooser->ArrowZone();
    const IRECT compared{zone.right + 1, box.top + 1, box.right - 3, box.bottom - 1};
    auto pixels = [&] {
        std::vector<uint32_t> out;
        for (int y = compared.top; y <= compared.bottom; ++y)
            for (int x = compared.left; x <= compared.right; ++x) out.push_back(Pixel(x, y));
        return out;
    };
    const std::vector<uint32_t> shown = pixels();
    const IArgb fill = IArgb::FromPixel(kFill);
    graphics->FillBoxWithPixelFrame(fill, fill, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                                    0);
    ITextStyle style = ControlTextStyle(kFaceSemiBold, Gui().valueSize, IArgb::FromPixel(kTextName), 1);
    IRECT textRect{box.left + (zone.right - zone.left) / 2,
                   box.top + (box.bottom - box.top - Gui().valueInk.height + 1) / 2 - Gui().valueInk.top,
                   box.right, box.bottom - 1};
    graphics->DrawTextInRect(&style, "ABCDEFGHIJKLMNOPQRST...", &textRect, false);
    EXPECT_EQ(shown, pixels());
}
