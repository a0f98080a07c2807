#pragma once
// Where the program lives: skins/ and fonts/ lie beside the executable. And the user's folders.

#include <string>

// The folder of the running executable, ending with '/'; empty when it cannot be found.
std::string ExecutableFolder();

// The user's home folder ($HOME when it is absolute, else the account's), ending with '/';
// empty when there is none.
std::string HomeFolder();

// The user's settings folder: $XDG_CONFIG_HOME when it is absolute, else ~/.config; ending with
// '/', empty when there is no home folder.
std::string UserConfigFolder();
