#pragma once
// A lock guard for the framework's shared caches: it holds one mutex, or none, and leaves
// it on release or at the end of its scope, whichever comes first.

#include <mutex>

class MutexLock {
  public:
    explicit MutexLock(std::mutex* mutex);
    ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    std::mutex* held = nullptr; // the mutex this guard has locked, or none
};

// Leaves the guard's mutex when it holds one and forgets it, so a second release does nothing.
void MutexLock_Release(MutexLock& guard);
