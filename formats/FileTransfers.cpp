/*
 * Routes Transfers() through a pointer that falls back to gNone and is never null.
 */
#include "formats/FileTransfers.h"

namespace {
FileTransfers gNone;
FileTransfers* gTransfers = &gNone;
} // namespace

FileTransfers& Transfers() {
    return *gTransfers;
}

void InstallFileTransfers(FileTransfers* transfers) {
    gTransfers = transfers ? transfers : &gNone;
}
