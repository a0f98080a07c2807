/*
 * Builds small popup menus and checks their entries, flags and number prefixes, then the platform
 * menu made from them. BuildMenuHandle gives ids to a whole tree of menus, and FindMenuCommand
 * leads an id back to the menu holding the entry, leaving the entry's position in that menu's
 * chosenIndex. The ids follow from the shape of the tree, so it must stay unchanged between
 * building and looking up.
 */
#include "framework/PopupMenu.h"
#include "framework/MenuCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A, separator, B, submenu S (two entries) and D.
struct SampleTree {
    // The submenu is linked while still empty and filled afterwards; the parent refers to it by
    // address, so the later entries still appear. Positions in top are A 0, separator 1, B 2, S 3
    // and D 4.
    SampleTree() {
        PopupMenu_AddTextItem(top, "A");
        PopupMenu_AddSeparator(top);
        PopupMenu_AddTextItem(top, "B");
        PopupMenu_AddSubmenu(top, "S", &sub);
        PopupMenu_AddTextItem(top, "D");
        PopupMenu_AddTextItem(sub, "S1");
        PopupMenu_AddTextItem(sub, "S2");
    }
    PopupMenu sub; // made first, so it outlives the menu that opens it
    PopupMenu top;
};

// Reads one level without entering submenus; a separator gives "-" whatever its text.
std::vector<std::string> ShownTexts(const PlatformMenu& menu) {
    std::vector<std::string> texts;
    for (const PlatformMenuItem& item : menu) texts.push_back(item.separator ? "-" : item.text);
    return texts;
}

TEST(PopupMenu, EntriesFlagsAndCheckingOneAlone) {
    PopupMenu menu;
    // The pointer is used again after more entries are added, so an entry must keep its address
    // while the menu grows.
    PopupMenuItem* a = PopupMenu_AddTextItem(menu, "one");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, 0);
    EXPECT_STREQ(String_Get(a->text), "one");
    PopupMenuItem* separator = PopupMenu_AddSeparator(menu);
    EXPECT_EQ(separator->flags, kMenuItemSeparator);
    EXPECT_STREQ(String_Get(separator->text), "");
    // Made on the heap and handed over to the menu; nothing here deletes it.
    auto* made = new PopupMenuItem;
    PopupMenuItem_Init(*made, "three", kMenuItemGreyed | kMenuItemChecked);
    EXPECT_EQ(PopupMenu_AddItem(menu, made), made);
    EXPECT_EQ(PopupMenu_ItemCount(menu), 3);
    EXPECT_EQ(PopupMenu_Item(menu, 3), nullptr);

    // Entry 2 loses its check bit but keeps the greyed one, so flags are masked, not overwritten.
    PopupMenu_CheckItemAlone(menu, 0);
    EXPECT_EQ(a->flags, kMenuItemChecked);
    EXPECT_EQ(made->flags, kMenuItemGreyed);
    PopupMenu_CheckItemAlone(menu, 3); // past the last entry: every check mark goes
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PopupMenu_Item(menu, i)->flags & kMenuItemChecked, 0);
    EXPECT_EQ(separator->flags, kMenuItemSeparator);
}

TEST(PopupMenu, NumberingCountsEveryPosition) {
    struct Case {
        int mode;
        int index;
        const char* shown;
    };
    // The prefix is the position plus one, and modes 1 to 3 set its least number of digits:
    // position 3 becomes 4, 04 or 004. Mode 7 is unknown and adds no prefix.
    const Case cases[] = {{0, 3, "Paste"},      {1, 3, "4: Paste"},   {2, 3, "04: Paste"},
                          {3, 3, "004: Paste"}, {1, 11, "12: Paste"}, {7, 3, "Paste"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PopupMenu menu;
        menu.numbering = c.mode;
        for (int i = 0; i <= c.index; ++i) PopupMenu_AddTextItem(menu, "Paste");
        EXPECT_EQ(PopupMenu_ShownText(menu, c.index), c.shown);
    }
}

TEST(PopupMenu, DestroyAndInitLeaveSubmenusIntact) {
    PopupMenu sub;
    PopupMenu_AddTextItem(sub, "kept");
    PopupMenu menu;
    PopupMenu_AddSubmenu(menu, "S", &sub);
    menu.chosenIndex = 0;
    // Empties the menu but not the one it opens: submenus are borrowed, so their maker keeps them.
    PopupMenu_Destroy(menu);
    EXPECT_EQ(PopupMenu_ItemCount(menu), 0);
    ASSERT_EQ(PopupMenu_ItemCount(sub), 1);
    EXPECT_STREQ(String_Get(PopupMenu_Item(sub, 0)->text), "kept");

    PopupMenu groups[3];
    for (PopupMenu& g : groups) {
        PopupMenu_AddTextItem(g, "x");
        g.numbering = 2;
        g.chosenIndex = 4;
    }
    // Brings elements already in use back to the starting state, with -1 for nothing chosen.
    PopupMenu_InitElement(groups, 3);
    for (const PopupMenu& g : groups) {
        EXPECT_EQ(PopupMenu_ItemCount(g), 0);
        EXPECT_EQ(g.numbering, 0);
        EXPECT_EQ(g.chosenIndex, -1);
    }
}

TEST(MenuCommand, IdsRunOverTheTreeDepthFirstAndMapBackToTheHoldingMenu) {
    SampleTree t;
    t.top.numbering = kMenuNumbering1;
    PopupMenu_Item(t.top, 2)->flags = kMenuItemGreyed;
    PopupMenu_Item(t.top, 3)->flags = kMenuItemChecked;
    PopupMenu_Item(t.sub, 1)->flags = kMenuItemChecked | kMenuItemDisabled;

    const PlatformMenu built = BuildMenuHandle(t.top);
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(ShownTexts(built), (std::vector<std::string>{"1: A", "-", "3: B", "4: S", "5: D"}));
    // Separators and submenu openers use up ids too, so at the top level an id equals its
    // position.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(built[size_t(k)].id, k);
    EXPECT_TRUE(built[1].separator);
    EXPECT_FALSE(built[2].enabled);
    const PlatformMenuItem& s = built[3];
    EXPECT_TRUE(s.opensSubmenu);
    EXPECT_TRUE(s.checked);
    ASSERT_EQ(s.submenu.size(), 2u);
    // The five top entries take 0 to 4 first, so the submenu starts at 5.
    EXPECT_EQ(s.submenu[0].id, 5);
    EXPECT_EQ(s.submenu[1].id, 6);
    EXPECT_TRUE(s.submenu[1].checked);
    EXPECT_FALSE(s.submenu[1].enabled);

    struct Case {
        int id;
        PopupMenu* menu;
        MenuCommand index;
    };
    const Case cases[] = {{0, &t.top, 0}, {4, &t.top, 4},   {5, &t.sub, 0},
                          {6, &t.sub, 1}, {7, nullptr, -1}, {-1, nullptr, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clears both results, so a value left by an earlier case cannot pass for this one.
        t.top.chosenIndex = t.sub.chosenIndex = kNoMenuCommand;
        EXPECT_EQ(FindMenuCommand(t.top, c.id), c.menu);
        if (c.menu) {
            EXPECT_EQ(c.menu->chosenIndex, c.index);
        }
    }
}

TEST(MenuCommand, NestedSubmenusTakeTheirRangeWhenReached) {
    // top: X, P (opens p: p0, Q (opens q: q0, q1)), R (opens r: r0)
    PopupMenu q, p, r, top;
    PopupMenu_AddTextItem(q, "q0");
    PopupMenu_AddTextItem(q, "q1");
    PopupMenu_AddTextItem(p, "p0");
    PopupMenu_AddSubmenu(p, "Q", &q);
    PopupMenu_AddTextItem(r, "r0");
    PopupMenu_AddTextItem(top, "X");
    PopupMenu_AddSubmenu(top, "P", &p);
    PopupMenu_AddSubmenu(top, "R", &r);
    const PlatformMenu built = BuildMenuHandle(top);
    // top takes 0 to 2, p takes 3 and 4, q takes 5 and 6, then r takes 7: a submenu's own submenus
    // come before its next sibling. Numbered level by level, r0 would get 5.
    EXPECT_EQ(built[1].submenu[0].id, 3);            // p0
    EXPECT_EQ(built[1].submenu[1].submenu[1].id, 6); // q1
    EXPECT_EQ(built[2].submenu[0].id, 7);            // r0
    EXPECT_EQ(FindMenuCommand(top, 6), &q);
    EXPECT_EQ(q.chosenIndex, 1);
    EXPECT_EQ(FindMenuCommand(top, 7), &r);
    EXPECT_EQ(r.chosenIndex, 0);
}

} // namespace
