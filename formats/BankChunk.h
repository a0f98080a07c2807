#pragma once

#include "formats/ChunkBuffer.h"
#include "formats/ResultText.h"
#include "model/InstanceModel.h"

#include <cstdint>

// One instance's whole bank as a "bbnk" chunk: "bnkp" (the 62 BankParams bytes), the 16
// chains ("chnp", "chns", "chnn" and per variation "chvp", "chvs", "chvc"), then one program
// chunk per program of the bank. In the compressed form the bank part sits compressed inside
// "bnkc" and the programs are "prgc" chunks.

// Size of the bank part: "bnkp" and the 16 chains.
constexpr int32_t kBankPartSize = 3622;

// How Bank_SetChunk takes the BankParams bytes.
enum BankLoadType : int {
    kBankLoadAll = 1,      // every byte from the chunk
    kBankLoadKeepSetup = 2 // bytes 0-9 and 21-23 (version, channels, ports, mode, ...) kept
};

// Appends the instance's bank chunk to the buffer; compress selects the compressed form. Sets
// the bank's and every written program's version byte to 22 first.
void Bank_GetChunk(InstanceModel& instance, ChunkBuffer& buffer, bool compress);

// Reads the bank chunk at offset into the instance, then brings its playing and page state in
// line with the loaded bank. Refresh bit 0 refreshes the editor's program view at the end. On
// failure the error text is in result; what was copied before it stays.
void Bank_SetChunk(InstanceModel& instance, ChunkBuffer& buffer, int32_t offset, int loadType, int refresh,
                   ResultText& result);

// True once a bank chunk has been read into the instance (successfully or not) in this run.
bool IsBankLoaded(const InstanceModel& instance);
