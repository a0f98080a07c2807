/*
 * Keeps one pointer that is never null, so Dialogs() can dereference it unchecked.
 */
#include "formats/FileDialogs.h"

namespace {
FileDialogs gCancelled;
FileDialogs* gDialogs = &gCancelled;
} // namespace

FileDialogs& Dialogs() {
    return *gDialogs;
}

void InstallFileDialogs(FileDialogs* dialogs) {
    gDialogs = dialogs ? dialogs : &gCancelled;
}
