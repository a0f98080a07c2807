/*
 * Serves the model's bank stashing with the chunk code: a stash is written into StateBuffer and a
 * restore parses it from offset 0, so whatever else fills that buffer in between replaces the
 * stash.
 */
#include "formats/ChunkBankStore.h"

#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/FactoryBank.h"
#include "model/BankStore.h"
#include "model/GlobalState.h"

namespace {

class ChunkBankStore : public BankStore {
  public:
    bool StashBank(const InstanceModel& instance) override {
        // The writer stamps the version bytes, so it needs the instance itself.
        InstanceModel* const self = GetInstance(instance.instanceNumber);
        // An instance that GetInstance does not return under its own number is refused before the
        // reset, which leaves StateBuffer as it was.
        if (self != &instance) return false;
        StateBuffer.Reset();
        Bank_GetChunk(*self, StateBuffer, false);
        return true;
    }

    bool RestoreBank(InstanceModel& instance) override {
        ResultText result;
        Bank_SetChunk(instance, StateBuffer, 0, kBankLoadAll, 1, result);
        // Success means that no error text was written.
        return result.Empty();
    }

    bool LoadFactoryBank(InstanceModel& instance, int loadType) override {
        ::LoadFactoryBank(instance, loadType, false);
        return true;
    }
};

ChunkBankStore gStore;

} // namespace

void InstallChunkBankStore() {
    InstallBankStore(&gStore);
}
