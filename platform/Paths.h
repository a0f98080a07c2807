#pragma once
// Where the program lives: skins/ and fonts/ lie beside the executable.

#include <string>

// The folder of the running executable, ending with '/'; empty when it cannot be found.
std::string ExecutableFolder();
