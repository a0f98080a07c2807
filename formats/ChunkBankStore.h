#pragma once

// The model's bank store served by the bank chunks: the bank stash of an operation-mode change
// lives in StateBuffer as a plain bank chunk, and a mode change without a stash to restore loads
// the factory bank of the new mode. Installed once at start-up.

void InstallChunkBankStore();
