/*
 * Tests the name field in its two states: painted as text over an underline, and handed over to a
 * text entry of the backend. The fixture logs committed names and menu requests and decides
 * through a flag whether editing is allowed. A test presses on the field, plays the user's part by
 * sending or queueing entry events, and lets ticks pass before it reads the result. Name lengths
 * depend on the field's type, both for typed names and for names set by code.
 */
#include "controls/IKorvEdit.h"
#include "controls/SkinSlots.h"
#include "tests/controls/PixelScan.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF000000u;
constexpr int kPanel = kGuiMainPanelColor; // #081131 in the built-in skin
constexpr uint32_t kName = 0xFFB5C3E0u;    // slot 50
constexpr uint32_t kLine = 0xFF7D92B0u;    // slot 51

class EditTest : public PixelScanTest {
  protected:
    IKorvEdit* MakeField(int type) {
        auto* field = Add(new IKorvEdit(
            nullptr, graphics.get(), 1, kPanel,
            [this](int t, const char* text) {
                commits.push_back({t, text});
            },
            [this](int) { return mayEdit; },
            [this](int t, IRECT* rect) {
                menus.push_back({t, *rect});
            }));
        // The type is set before the text because the length at which Edit_SetText cuts a name
        // depends on it. The default name has 14 characters and fits even the shortest limit
        // tested here, 15.
        field->editType = type;
        Place(field, FieldRect());
        Edit_SetText(field, "Typing Program");
        return field;
    }
    IRECT FieldRect() const { return {S(100), S(100), S(329), S(119)}; }

    std::vector<std::pair<int, std::string>> commits;
    std::vector<std::pair<int, IRECT>> menus;
    bool mayEdit = true; // what the may-edit callback answers
};

TEST_F(EditTest, TheNameSitsOnTheUnderlineAtScales1And2) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Clear(kClear);
        IKorvEdit* field = MakeField(kEditProgram);
        Edit_SetText(field, "TIyg"); // the sample text of the ink box
        PaintDirty();
        const IRECT r = FieldRect();
        EXPECT_EQ(Pixel(r.left, r.top), Slot(kPanel));
        EXPECT_EQ(Pixel(r.right, r.bottom - 1), Slot(kPanel));
        EXPECT_TRUE(AllColour({r.left, r.bottom, r.right, r.bottom}, kLine));
        // A second underline row from outline width 2 (scale 2) on.
        EXPECT_EQ(AllColour({r.left, r.bottom + 1, r.right, r.bottom + 1}, kLine), scale >= 2.0f);
        // The ink ends on the row above the underline.
        const IRECT ink = InkBounds({r.left, r.top, r.right, r.bottom - 1}, {Slot(kPanel)});
        // At scale 1 the ink ends on row 117, row 118 keeps the panel colour and the underline is
        // on row 119.
        EXPECT_EQ(ink.bottom, r.bottom - 2);
        EXPECT_EQ(ink.top, r.bottom - 1 - Gui().baseInk.height);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right) / 2.0, 2.0 * scale);
        EXPECT_GT(CountNear(ink, kName, 16), 0);
        SaveRender(scale == 1.0f ? "name-field-1" : "name-field-2");
        field->SetShown(false, false);
    }
}

TEST_F(EditTest, APressOpensTheEntryOverTheNameAndAClosedEntryShowsItAgain) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        IKorvEdit* field = MakeField(kEditChain);
        PaintDirty();
        const IRECT r = FieldRect();
        Press(r.left + 10, r.top + 5);
        Release(r.left + 10, r.top + 5);
        ASSERT_TRUE(field->Editing());
        const TextEntryRequest& entry = backend->EntryRequest();
        // The font's blank rows above the ink are subtracted too, so text typed in the entry has
        // its ink on the same rows as the painted name.
        const int top = r.bottom - 1 - Gui().baseInk.height - Gui().baseInk.top;
        // The cast drops the fraction: the entry starts 2 pixels left of the field at scale 1 and
        // 5 at scale 2.
        EXPECT_EQ(entry.area.x, r.left - int(2.5 * scale));
        EXPECT_EQ(entry.area.y, top);
        EXPECT_EQ(entry.text, "Typing Program");
        EXPECT_EQ(entry.face, "Oxanium Medium");
        EXPECT_EQ(entry.size, Gui().baseSize);
        EXPECT_EQ(entry.align, 1);
        EXPECT_EQ(entry.background, 0xFFFFFFFFu);
        EXPECT_EQ(entry.foreground, 0xFF000000u);
        EXPECT_EQ(entry.maxLength, 48);
        // While the entry is open the field paints nothing under it.
        Clear(kClear);
        field->MarkDirty();
        PaintDirty();
        EXPECT_EQ(Pixel(r.left, r.top), kClear);
        // Escape closes the entry: the field shows its name again, nothing is committed.
        backend->SendEntryEvent(TextEntryEvent::Cancel);
        // The event takes effect through the ticks, which also repaint the field; there is no
        // PaintDirty call before the pixel is read.
        Tick();
        Tick();
        EXPECT_FALSE(field->Editing());
        EXPECT_EQ(Pixel(r.left, r.top), Slot(kPanel));
        EXPECT_TRUE(commits.empty());
        field->SetShown(false, false);
    }
}

TEST_F(EditTest, CommittedNamesAreCutToTheirTypesLength) {
    struct Case {
        int type;
        size_t typed;
        size_t kept;
    };
    // One name is over the limit, one exactly at it and one over the shorter limit for instance
    // names.
    const Case cases[] = {{kEditProgram, 60, 47}, {kEditMetaChain, 47, 47}, {kEditInstance, 20, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        commits.clear();
        IKorvEdit* field = MakeField(c.type);
        // The final Z shows whether the end was kept: 60 typed characters leave 47 times n without
        // it, while 47 typed characters keep it.
        const std::string typed = std::string(c.typed - 1, 'n') + "Z";
        // The answer has to be queued before the press, since the press is what opens the entry.
        backend->QueueTextEntry(typed, true);
        Press(S(110), S(105));
        Release(S(110), S(105));
        Tick();
        Tick();
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(commits[0].first, c.type);
        EXPECT_EQ(commits[0].second, typed.substr(0, c.kept));
        EXPECT_EQ(std::string(field->Text()), typed.substr(0, c.kept));
        EXPECT_FALSE(field->Editing());
        field->SetShown(false, false);
    }
}

TEST_F(EditTest, ARefusedEditOpensNothingAndARightPressAsksForTheMenu) {
    mayEdit = false;
    IKorvEdit* field = MakeField(kEditInstance);
    const IRECT r = FieldRect();
    Press(r.left + 10, r.top + 5);
    Release(r.left + 10, r.top + 5);
    EXPECT_FALSE(field->Editing());
    EXPECT_FALSE(backend->HasTextEntry());
    // The may-edit answer is still false here, so the refusal covers editing but not the menu.
    RightPress(r.left + 10, r.top + 5);
    RightRelease(r.left + 10, r.top + 5);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].first, kEditInstance);
    EXPECT_EQ(menus[0].second, r);
}

TEST_F(EditTest, SetTextReadsAnUnterminatedNameOnlyUpToTheTypesLength) {
    IKorvEdit* field = MakeField(kEditProgram);
    // The second row keeps a read past the first name inside the array, where it would show up as
    // a text longer than 47 characters.
    char names[2][48];
    std::memset(names, 'a', sizeof names); // no terminator anywhere
    Edit_SetText(field, names[0]);
    EXPECT_EQ(std::string(field->Text()), std::string(47, 'a'));
    PaintDirty();
    // The same 47 characters, this time with a terminator, count as unchanged text, so the painted
    // field must not become dirty again.
    Edit_SetText(field, std::string(47, 'a').c_str());
    EXPECT_FALSE(field->NeedsRedraw());
}

} // namespace
