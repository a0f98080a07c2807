#pragma once

#include <string>

// The file commands of the main menu and the program menu. Each acts on the current instance:
// it asks for a path with the file dialog (Dialogs()), runs the load or save, remembers the path,
// reports the outcome in the status text (an error stays until replaced, a success text shows
// for 2000 ms) and, after a load that succeeded while the link is not off, sends what was loaded
// on to the unit (Transfers()). A load that fails changes nothing, sends nothing and leaves its
// error text. A cancelled dialog changes nothing, and while a transfer holds TransferBuffer no
// file is read or written. The dialog starts in the folder of the last path chosen, or, before
// any, in the user's home folder.

void LoadProjectCmd();
void SaveProjectCmd();
void LoadAutomationCmd();
void SaveAutomationCmd();
void LoadBankCmd();
void SaveBankCmd();
void LoadProgramCmd();
void SaveProgramCmd();

// Forgets the bank stash of an operation-mode change and initialises the bank of instance
// `instance` (0..7) with refresh and status message.
void Bank_InitializeCmd(int instance);

// A program name made fit to offer as a file name: '/' and control characters become '_', and
// "." or ".." give an empty name.
std::string SuggestedFileName(const char* name);
