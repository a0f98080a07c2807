/*
 * Locks on construction and unlocks at most once, as the destructor uses the same release that
 * clears the pointer.
 */
#include "framework/MutexLock.h"

MutexLock::MutexLock(std::mutex* mutex) : held(mutex) {
    if (held != nullptr) held->lock();
}

MutexLock::~MutexLock() {
    MutexLock_Release(*this);
}

void MutexLock_Release(MutexLock& guard) {
    if (guard.held == nullptr) return;
    guard.held->unlock();
    guard.held = nullptr;
}
