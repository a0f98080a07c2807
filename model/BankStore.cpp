/*
 * Keeps the store pointer non-null, so Banks() can dereference it unconditionally.
 */
#include "model/BankStore.h"

namespace {
BankStore gUnavailable;
BankStore* gStore = &gUnavailable;
} // namespace

BankStore& Banks() {
    return *gStore;
}

void InstallBankStore(BankStore* store) {
    gStore = store ? store : &gUnavailable;
}
