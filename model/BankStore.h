#pragma once

// The model's calls into the bank chunks and the factory banks, which live in the formats
// library. The default store answers "not available" and leaves every bank as it is; the formats
// library installs the real one.

#include "model/InstanceModel.h"

class BankStore {
  public:
    virtual ~BankStore() = default;

    // Empties the state buffer and writes the instance's bank into it as a bank chunk. False when
    // nothing was stashed.
    virtual bool StashBank(const InstanceModel& /*instance*/) { return false; }
    // Reads the stashed bank chunk back into the instance (load type 1, refresh). False when
    // nothing was read.
    virtual bool RestoreBank(InstanceModel& /*instance*/) { return false; }
    // Loads the factory bank of the instance's operation mode with the given load type (1 or 2).
    virtual bool LoadFactoryBank(InstanceModel& /*instance*/, int /*loadType*/) { return false; }
};

// The store in force; the default one until InstallBankStore is given another.
BankStore& Banks();
// Installs a store (not owned); nullptr restores the default "not available" store.
void InstallBankStore(BankStore* store);
