#include "app/MainMenuTree.h"

#include <span>

namespace {

// nullptr stands for a separator.
constexpr const char* kProjectItems[] = {"Load from file (*.bap)", "Save to file (*.bap)", nullptr,
                                         "Load automation data (*.baa)", "Save automation data (*.baa)"};
constexpr const char* kBankItems[] = {"Load from file (*.fxb)", "Save to file (*.fxb)", nullptr,
                                      "Initialize"};
constexpr const char* kProgramItems[] = {"Load from file (*.fxp)",
                                         "Save to file (*.fxp)",
                                         nullptr,
                                         "Copy ... ",
                                         "Paste",
                                         "Duplicate",
                                         "Insert initial",
                                         "Delete",
                                         nullptr,
                                         "Initialize",
                                         "Shuffle steps"};
constexpr const char* kChainItems[] = {"Copy ...", "Paste", "Duplicate",   "Insert initial",
                                       "Delete ",  nullptr, "Clear chain", "Clear all chains"};
constexpr const char* kChainVariationItems[] = {
    "Copy ...", "Paste", "Duplicate",       "Insert initial",
    "Delete ",  nullptr, "Clear variation", "Clear all variations"};
constexpr const char* kMetaChainItems[] = {"Copy ...", "Paste", "Duplicate",  "Insert initial",
                                           "Delete ",  nullptr, "Initialize", "Initialize all meta-chains"};
constexpr const char* kPageItems[] = {"Copy ...", "Paste", nullptr, "Initialize"};
constexpr const char* kDebugItems[] = {"Open Korvel.ini location",   "pGraphics->GetGUIAPI()",
                                       "pGraphics->PluginPath()",    "pGraphics->HostPath()",
                                       "ArpEngine->PatchVer_loaded", "Korvel class data size"};
constexpr const char* kManualItems[] = {"PDF, English (EN)", "PDF, Pycckuu (RU)", "PDF, Deutsch (DE)",
                                        "Video manual (YouTube)"};

void Fill(PopupMenu& menu, std::span<const char* const> texts) {
    for (const char* text : texts) {
        if (text)
            PopupMenu_AddTextItem(menu, text);
        else
            PopupMenu_AddSeparator(menu);
    }
}

} // namespace

MainMenuTree::MainMenuTree() {
    Fill(project, kProjectItems);
    Fill(bank, kBankItems);
    Fill(program, kProgramItems);
    Fill(chain, kChainItems);
    Fill(chainVariation, kChainVariationItems);
    Fill(metaChain, kMetaChainItems);
    Fill(page, kPageItems);
    Fill(debugInfo, kDebugItems);
    Fill(openManual, kManualItems);

    PopupMenu_AddSubmenu(top, "Project", &project);
    PopupMenu_AddSubmenu(top, "Bank", &bank);
    PopupMenu_AddSubmenu(top, "Program", &program);
    PopupMenu_AddSubmenu(top, "Chain", &chain);
    PopupMenu_AddSubmenu(top, "Chain variation", &chainVariation);
    PopupMenu_AddSubmenu(top, "Meta-chain", &metaChain);
    PopupMenu_AddSubmenu(top, "Page", &page);
    PopupMenu_AddSeparator(top);
    PopupMenu_AddSubmenu(top, "Debug info", &debugInfo);
    PopupMenu_AddSeparator(top);
    PopupMenu_AddSubmenu(top, "Open Manual", &openManual);
    PopupMenu_AddSeparator(top);
    PopupMenu_AddTextItem(top, "Make a Donation");
    PopupMenu_AddTextItem(top, "Developer's website");
}
