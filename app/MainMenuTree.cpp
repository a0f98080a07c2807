/*
 * Fills the nine submenus, from the text tables here or through the edit-entry helpers, and then
 * hangs them under the top menu. The header's enums name entries by index, so the order of the
 * tables and of the calls must agree with them. A text can be reworded freely, but an entry or
 * separator added, removed or moved shifts the index of each one after it.
 */
#include "app/MainMenuTree.h"

#include "app/EditMenus.h"
#include "app/MenuItems.h"

namespace {

// nullptr stands for a separator.
constexpr const char* kProjectItems[] = {"Load from file (*.bap)", "Save to file (*.bap)", nullptr,
                                         "Load automation data (*.baa)", "Save automation data (*.baa)"};
// The separator takes an index too: "Initialize" is entry 3, as in kBankInitialize, not 2.
constexpr const char* kBankItems[] = {"Load from file (*.fxb)", "Save to file (*.fxb)", nullptr,
                                      "Initialize"};
constexpr EditEntryTexts kChainEdits{"Copy ...", "Delete ", "Clear chain", "Clear all chains"};
constexpr EditEntryTexts kVariationEdits{"Copy ...", "Delete ", "Clear variation", "Clear all variations"};
constexpr EditEntryTexts kMetaChainEdits{"Copy ...", "Delete ", "Initialize", "Initialize all meta-chains"};
constexpr const char* kPageItems[] = {"Copy ...", "Paste", nullptr, "Initialize"};
constexpr const char* kDebugItems[] = {"Open Korvel.ini location",   "pGraphics->GetGUIAPI()",
                                       "pGraphics->PluginPath()",    "pGraphics->HostPath()",
                                       "ArpEngine->PatchVer_loaded", "Korvel class data size"};
constexpr const char* kManualItems[] = {"PDF, English (EN)", "PDF, Pycckuu (RU)", "PDF, Deutsch (DE)",
                                        "Video manual (YouTube)"};

} // namespace

MainMenuTree::MainMenuTree() {
    AddMenuItems(project, kProjectItems);
    AddMenuItems(bank, kBankItems);
    AddProgramEntries(program, false);
    AddEditEntries(chain, kChainEdits);
    AddEditEntries(chainVariation, kVariationEdits);
    AddEditEntries(metaChain, kMetaChainEdits);
    AddMenuItems(page, kPageItems);
    AddMenuItems(debugInfo, kDebugItems);
    AddMenuItems(openManual, kManualItems);

    // The top menu is handed pointers to members of this same object, so the tree must stay alive
    // and in place while the menu is in use.
    PopupMenu_AddSubmenu(top, "Project", &project);
    PopupMenu_AddSubmenu(top, "Bank", &bank);
    PopupMenu_AddSubmenu(top, "Program", &program);
    PopupMenu_AddSubmenu(top, "Chain", &chain);
    PopupMenu_AddSubmenu(top, "Chain variation", &chainVariation);
    PopupMenu_AddSubmenu(top, "Meta-chain", &metaChain);
    PopupMenu_AddSubmenu(top, "Page", &page);
    // Takes index 7, which puts "Debug info" at 8, the value of kMainDebugInfo.
    PopupMenu_AddSeparator(top);
    PopupMenu_AddSubmenu(top, "Debug info", &debugInfo);
    PopupMenu_AddSeparator(top);
    PopupMenu_AddSubmenu(top, "Open Manual", &openManual);
    PopupMenu_AddSeparator(top);
    PopupMenu_AddTextItem(top, "Make a Donation");
    PopupMenu_AddTextItem(top, "Developer's website");
}
