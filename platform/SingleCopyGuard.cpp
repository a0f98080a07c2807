/*
 * Settles which copy is first by a lock on a file and lets later copies reach that one through a
 * Unix socket in the same folder. Acquire decides, and Listen opens the socket only with the lock
 * held; a copy that was turned away calls AskFirstToRaise, which needs neither. On the first copy
 * the GUI loop calls HandleRequests, which hands each accepted connection to Answer and closes it
 * afterwards. Release, also run by the destructor, takes the socket down before it gives up the
 * lock.
 */
#include "platform/SingleCopyGuard.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kRequestWaitMs = 200; // how long a connected peer may take to send its request
constexpr size_t kMaxRequest = 16;  // longer requests are not ours

std::string Joined(const std::string& folder, const char* name) {
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The socket address of a path; false when the path does not fit.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with the 108 bytes Linux gives sun_path, 107
    // characters is the longest path accepted.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when the peer of a connected socket runs as this user.
bool PeerIsSameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == geteuid();
}

// Reads what the peer sends until it closes its side, the buffer is full or the wait is over.
std::string ReadRequest(int connection) {
    std::string request;
    // One deadline for the whole request, so a peer that sends byte by byte does not win new time
    // with each one. HandleRequests waits here on the GUI loop, which is why the wait is short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
    char buffer[kMaxRequest + 1];
    while (request.size() <= kMaxRequest) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without end, so a passed deadline has to leave
        // the loop here.
        if (left.count() <= 0) break;
        pollfd waiting{connection, POLLIN, 0};
        const int ready = poll(&waiting, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = read(connection, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        request.append(buffer, size_t(n));
    }
    // May be cut short by the deadline or run past kMaxRequest; Answer compares the whole text, so
    // neither equals the request.
    return request;
}

} // namespace

SingleCopyGuard::SingleCopyGuard(std::string folder)
    : lockPath_(Joined(folder, "Korvel-Ctrl.lock")), socketPath_(Joined(folder, "Korvel-Ctrl.sock")) {}

SingleCopyGuard::~SingleCopyGuard() {
    Release();
}

bool SingleCopyGuard::Acquire() {
    // A second open of the file would conflict with this copy's own lock, so a held guard answers
    // at once.
    if (lockFd_ >= 0) return true;
    usable_ = false;
    if (lockPath_.empty()) return false;
    // Never through a link, never truncated: the file only carries the lock.
    const int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return false;
    }
    int locked = -1;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // errno is read before close can change it. Only EWOULDBLOCK means that another copy holds
        // the lock; any other failure leaves usable_ false.
        usable_ = errno == EWOULDBLOCK;
        close(fd);
        return false;
    }
    usable_ = true;
    lockFd_ = fd;
    Listen();
    return true;
}

void SingleCopyGuard::Listen() {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return;
    // Whoever holds the lock owns the socket path, so one left by a copy that died goes.
    unlink(socketPath_.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath_.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    listenFd_ = fd;
}

bool SingleCopyGuard::AskFirstToRaise() const {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const size_t length = std::strlen(kRaiseRequest);
        // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that ends the
        // program. The close below tells ReadRequest that the request is complete.
        sent = send(fd, kRaiseRequest, length, MSG_NOSIGNAL) == ssize_t(length);
    }
    close(fd);
    return sent;
}

void SingleCopyGuard::HandleRequests() {
    if (listenFd_ < 0) return;
    for (;;) {
        const int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR) continue;
            return;
        }
        Answer(connection);
        close(connection);
    }
}

void SingleCopyGuard::Answer(int connection) {
    if (!PeerIsSameUser(connection)) return;
    if (ReadRequest(connection) == kRaiseRequest && onRaise) onRaise();
}

void SingleCopyGuard::Release() {
    // The socket path goes while the lock is still held. In the other order a new copy could take
    // the lock and bind its socket in between, and the unlink would remove that one.
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

std::string SingleCopyFolder(const std::string& fallback) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        struct stat info {};
        if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) return runtime;
    }
    return fallback;
}
