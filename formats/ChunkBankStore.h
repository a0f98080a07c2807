#pragma once

// The model's bank store served by the bank chunks: the bank stash of an operation-mode change
// lives in StateBuffer as a plain bank chunk. Installed once at start-up.

void InstallChunkBankStore();
