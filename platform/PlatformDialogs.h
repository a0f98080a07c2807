#pragma once
// Plain records for what a backend shows on the program's behalf: popup menus, the text entry,
// file dialogs and message boxes. Texts are the program's single-byte (Windows-1252) texts; a
// backend whose toolkit wants UTF-8 converts them. Paths are bytes, passed on unchanged.

#include "platform/PlatformTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of a popup menu as a backend shows it.
struct PlatformMenuItem {
    std::string text;                      // shown as it stands: no mnemonics, no markup
    int id = -1;                           // reported when the entry is chosen
    bool separator = false;                // a separator line; its text is not shown
    bool enabled = true;                   // false: shown greyed and cannot be chosen
    bool checked = false;                  // shown with a check mark
    bool opensSubmenu = false;             // opens `submenu` instead of being chosen
    std::vector<PlatformMenuItem> submenu; // entries of that submenu
};
using PlatformMenu = std::vector<PlatformMenuItem>;

// What happened in the open text entry.
enum class TextEntryEvent { FocusIn, FocusOut, Commit, Cancel };

// A one-line text entry laid over the window.
struct TextEntryRequest {
    PixelRect area;                    // where it lies in the window
    std::string text;                  // initial text, all of it selected
    std::string face;                  // font face name, such as "Oxanium Medium"
    int size = 12;                     // font cell height in pixels
    bool bold = false;                 // synthetic styles asked of the face
    bool italic = false;               //
    int align = 1;                     // 0 left, 1 centre, 2 right
    uint32_t background = 0xFFFFFFFFu; // A << 24 | R << 16 | G << 8 | B
    uint32_t foreground = 0xFF000000u; // text colour, same form
    int maxLength = 7;                 // most characters it accepts
};

// An open or save file dialog.
struct FileDialogRequest {
    bool save = false;                 // save (asks before replacing a file) or open (file must exist)
    std::string folder;                // folder shown first; empty for the toolkit's choice
    std::string name;                  // file name offered first (save dialogs)
    std::string filterName;            // description of the file filter
    std::vector<std::string> patterns; // "*.fxb" ...; a file matches one of them in any case
};

// Message box buttons and icons, combined as type = buttons | icon.
enum MessageBoxType : int {
    kMessageBoxOk = 0,
    kMessageBoxOkCancel = 1,
    kMessageBoxYesNoCancel = 3,
    kMessageBoxYesNo = 4,
    kMessageBoxButtons = 0x0F, // mask of the buttons
    kMessageBoxIconError = 0x10,
    kMessageBoxIconQuestion = 0x20,
    kMessageBoxIconWarning = 0x30,
    kMessageBoxIconInformation = 0x40,
    kMessageBoxIcons = 0xF0, // mask of the icon
};

// The button a message box was answered with.
enum MessageBoxAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// The answer of a box closed without pressing a button: Cancel where the box has one, else No
// for a Yes/No box and OK for an OK box.
int MessageBoxCloseAnswer(int type);

// Whether the shell may be asked to open the link: an http or https address without blanks or
// control characters, or an absolute local path. Anything else (other schemes, relative
// names, option-like texts) is refused.
bool IsOpenableLink(const std::string& link);
