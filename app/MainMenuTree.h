#pragma once
// The main menu as one tree of ten menus: the top menu and its nine submenus, each filled from
// its table of texts; the program, chain, variation and meta-chain submenus have the edit
// entries of their popup menus (app/EditMenus.h). A tree is built for one showing and dropped
// after its command has run.

#include "framework/PopupMenu.h"

// Entries of the top menu by index; separators stand at 7, 9 and 11.
enum MainMenuEntry : int {
    kMainProject = 0,
    kMainBank = 1,
    kMainProgram = 2,
    kMainChain = 3,
    kMainChainVariation = 4,
    kMainMetaChain = 5,
    kMainPage = 6,
    kMainDebugInfo = 8,
    kMainOpenManual = 10,
    kMainDonation = 12,
    kMainWebsite = 13,
};

// Entries of the submenus by index, where the dispatch names them.
enum ProjectMenuEntry : int { kProjectLoad = 0, kProjectSave = 1, kAutomationLoad = 3, kAutomationSave = 4 };
enum BankMenuEntry : int { kBankLoad = 0, kBankSave = 1, kBankInitialize = 3 };
enum DebugMenuEntry : int {
    kDebugSettingsFolder = 0,
    kDebugDrawingApi = 1,
    kDebugProgramPath = 2,
    kDebugHostPath = 3,
    kDebugBankVersion = 4,
    kDebugClassDataSize = 5,
};
enum ManualMenuEntry : int { kManualEnglish = 0, kManualRussian = 1, kManualGerman = 2, kManualVideo = 3 };

struct MainMenuTree {
    MainMenuTree();
    MainMenuTree(const MainMenuTree&) = delete;
    MainMenuTree& operator=(const MainMenuTree&) = delete;

    PopupMenu top;
    PopupMenu project;
    PopupMenu bank;
    PopupMenu program;
    PopupMenu chain;
    PopupMenu chainVariation;
    PopupMenu metaChain;
    PopupMenu page;
    PopupMenu debugInfo;
    PopupMenu openManual;
};
