// The main object: the main menu under the "MENU" button, and the "SEND" and "RECEIVE" menus of
// the unit link.
//
// Sections: showing the menus and running the choice; the debug read-outs; the manual and the
// web links; the hooks of the editor window.

#include "app/Korvel.h"

#include "app/AppSettings.h"
#include "app/MainMenuTree.h"
#include "editor/EditorMenuHooks.h"
#include "formats/FileCommands.h"
#include "framework/IGraphics.h"
#include "framework/MenuCommand.h"
#include "link/TransferCommands.h"
#include "link/UnitLink.h"
#include "model/LinkCommand.h"
#include "platform/PlatformDialogs.h"

#include <string>

namespace {

// The resource folder entry of the manual file beside the program.
constexpr int kResourceManual = 2;

constexpr const char* kLinkCaption = "OpenURL";
constexpr const char* kNoInternet = "Can't open URL: no internet connection detected";
constexpr const char* kNoInternetDonation = "Can't open URL: no internet connection";

} // namespace

// ---- showing the menus and running the choice

void Korvel::MainMenu_Run(IRECT* rect) {
    // The tree owns the top menu and its submenus, and the choice is read back from their
    // chosenIndex fields, so it has to live until the command has run.
    MainMenuTree tree;
    if (!PopUp(tree.top, rect)) return;

    const int top = tree.top.chosenIndex;
    if (top == kMainDonation) OpenHelpLink(helpLinks.donation, kNoInternetDonation);
    if (top == kMainWebsite) OpenHelpLink(helpLinks.website, kNoInternet);
    // An index of 0 or more means the choice was made in the top menu itself. A negative one means
    // it lies in a submenu, looked for below.
    if (top >= 0) return;

    // The first submenu with an index of 0 or more is taken as the chosen one, so menus without a
    // choice must hold a negative index. i and b stay in scope for the later branches of the
    // chain.
    if (const int i = tree.project.chosenIndex; i >= 0) {
        if (i == kProjectLoad) LoadProjectCmd();
        if (i == kProjectSave) SaveProjectCmd();
        if (i == kAutomationLoad) LoadAutomationCmd();
        if (i == kAutomationSave) SaveAutomationCmd();
    } else if (const int b = tree.bank.chosenIndex; b >= 0) {
        if (b == kBankLoad) LoadBankCmd();
        if (b == kBankSave) SaveBankCmd();
        if (b == kBankInitialize) InitializeBankAndTell();
    } else if (tree.program.chosenIndex >= 0) {
        DoProgramMenuCommand(tree.program.chosenIndex);
    } else if (tree.chain.chosenIndex >= 0) {
        // The three list menus share one path: SubmenuEdit turns the position into an edit, and
        // RunMenuEdit ignores an empty result. The edit works on the list's current slot.
        RunMenuEdit(kChainSlots, SubmenuEdit(tree.chain.chosenIndex));
    } else if (tree.chainVariation.chosenIndex >= 0) {
        RunMenuEdit(kVariationSlots, SubmenuEdit(tree.chainVariation.chosenIndex));
    } else if (tree.metaChain.chosenIndex >= 0) {
        RunMenuEdit(kMetaChainSlots, SubmenuEdit(tree.metaChain.chosenIndex));
    } else if (tree.page.chosenIndex >= 0) {
        DoPageMenuCommand(tree.page.chosenIndex);
    } else if (tree.debugInfo.chosenIndex >= 0) {
        ShowDebugReadOut(tree.debugInfo.chosenIndex);
    } else if (tree.openManual.chosenIndex >= 0) {
        OpenManualEntry(tree.openManual.chosenIndex);
    }
}

// The bank is initialized here first, then the unit is told with the instance number as a single
// byte. With the link off, SendMenuMessage drops the message and the local change stands.
void Korvel::InitializeBankAndTell() {
    const uint8_t instance = uint8_t(Current().instanceNumber);
    Bank_InitializeCmd(instance);
    SendMenuMessage(kCmdBankInitialize, std::span(&instance, 1));
}

void Korvel::ShowTransferMenu(IRECT* rect, bool send) {
    const std::span<const TransferMenuItem> items = send ? SendMenuItems() : ReceiveMenuItems();
    PopupMenu menu;
    // An entry without text still takes a place in the menu as a separator. Menu index and table
    // index therefore stay equal, which RunTransferMenuItem relies on when it gets both.
    for (const TransferMenuItem& item : items) {
        if (item.text)
            PopupMenu_AddTextItem(menu, item.text);
        else
            PopupMenu_AddSeparator(menu);
    }
    if (PopUp(menu, rect)) RunTransferMenuItem(items, menu.chosenIndex, GetLink());
}

// ---- the debug read-outs

void Korvel::ShowDebugReadOut(int entry) {
    // Needs an existing graphics object. From the main menu that holds, since PopUp reports no
    // choice without one.
    IGraphics& graphics = *GetGraphics();
    std::string text;
    const char* caption = "";
    switch (entry) {
    case kDebugSettingsFolder: {
        std::string folder = Settings().GetSettingsFolder();
        if (!folder.empty()) {
            // Adds the slash just when it is missing, so "data/conf" and "data/conf/" both open as
            // "data/conf/". The emptiness test above must come first, as back() needs at least one
            // character.
            if (folder.back() != '/') folder += '/';
            graphics.OpenWebLink(folder.c_str(), "Korvel.ini location", nullptr,
                                 ("Can't open folder " + folder).c_str());
            // Opening the folder replaces the message box. With no folder set, the case goes on to
            // the box with the text below.
            return;
        }
        text = "Korvel.ini path not defined";
        caption = "settings.ini location";
        break;
    }
    case kDebugDrawingApi:
        text = graphics.DrawingApiName();
        caption = "GUI API request";
        break;
    case kDebugProgramPath:
        graphics.GetProgramPath(text);
        caption = "Plugin path request";
        break;
    case kDebugHostPath:
        graphics.GetHostPath(text);
        caption = "Host path request";
        break;
    case kDebugBankVersion:
        text = std::to_string(Current().loadedBankVersion);
        caption = "Loaded bank/patch version";
        break;
    case kDebugClassDataSize:
        text = std::to_string(ClassDataSize());
        caption = "Korvel Class data size";
        break;
    default: return;
    }
    graphics.ShowMessageBox(text.c_str(), caption, kMessageBoxOk);
}

// ---- the manual and the web links

void Korvel::OpenManualEntry(int entry) {
    if (entry == kManualEnglish) {
        std::string path;
        // The path is filled in by this call and then serves twice, as the link to open and in the
        // error text.
        GetGraphics()->AppendResourceFolder(kResourceManual, path);
        OpenHelpLink(path, "Can't open file " + path);
    }
    if (entry == kManualRussian) OpenHelpLink(helpLinks.manualRussian, kNoInternet);
    if (entry == kManualGerman) OpenHelpLink(helpLinks.manualGerman, kNoInternet);
    if (entry == kManualVideo) OpenHelpLink(helpLinks.videoManual, kNoInternet);
}

// Shared by the web pages and the local manual file; the caller picks the error text to suit. Like
// the read-outs, it needs the graphics object to exist.
void Korvel::OpenHelpLink(const std::string& link, const std::string& errorText) {
    GetGraphics()->OpenWebLink(link.c_str(), kLinkCaption, nullptr, errorText.c_str());
}

// ---- the hooks of the editor window

void Korvel::ConnectMainMenus(EditorMenuHooks& menus) {
    menus.showMainMenu = [this](IRECT* rect) { MainMenu_Run(rect); };
    menus.showSendMenu = [this](IRECT* rect) { ShowTransferMenu(rect, true); };
    menus.showReceiveMenu = [this](IRECT* rect) { ShowTransferMenu(rect, false); };
}
