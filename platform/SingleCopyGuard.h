#pragma once
// One running copy of the program per user. The first copy holds an exclusive lock on a lock
// file for the whole run and listens on a Unix socket beside it; a later copy finds the lock
// taken, asks the first copy over the socket to raise its window, and ends. The first copy
// takes only that one request, and only from a peer of its own user.

#include <functional>
#include <string>

class SingleCopyGuard {
  public:
    // The request a later copy sends.
    static constexpr const char* kRaiseRequest = "raise";

    // folder: where the lock file and the socket live; it must exist.
    explicit SingleCopyGuard(std::string folder);
    // Releases the guard.
    ~SingleCopyGuard();
    SingleCopyGuard(const SingleCopyGuard&) = delete;
    SingleCopyGuard& operator=(const SingleCopyGuard&) = delete;

    // Takes the lock at once or not at all: true when this is the first copy, which then holds
    // the guard and listens for requests. False when another copy holds it, and also when the
    // folder is unusable (then IsUsable is false and the program may run unguarded).
    bool Acquire();
    bool IsUsable() const { return usable_; }
    bool IsHeld() const { return lockFd_ >= 0; }

    // A later copy: asks the copy holding the guard to raise its window. True when the request
    // was delivered.
    bool AskFirstToRaise() const;

    // The first copy: takes every waiting connection without blocking; a raise request from
    // the same user calls onRaise, anything else is dropped. Called from the GUI loop when the
    // listening socket has a connection waiting.
    void HandleRequests();
    // The listening socket for the GUI loop to watch, -1 when there is none.
    int ListenDescriptor() const { return listenFd_; }
    std::function<void()> onRaise;

    // Stops listening and releases the lock; the lock file stays for the next copy.
    void Release();

    const std::string& LockPath() const { return lockPath_; }
    const std::string& SocketPath() const { return socketPath_; }

  private:
    void Listen();
    void Answer(int connection);

    std::string lockPath_;   // folder/Korvel-Ctrl.lock
    std::string socketPath_; // folder/Korvel-Ctrl.sock
    int lockFd_ = -1;        // the locked lock file, -1 when not held
    int listenFd_ = -1;      // the listening socket, -1 none
    bool usable_ = true;     // the folder gave a lock file
};

// The folder of the guard: $XDG_RUNTIME_DIR when it is an absolute path to a folder of the
// user's own, else the fallback (the settings folder); empty when neither is usable.
std::string SingleCopyFolder(const std::string& fallback);
