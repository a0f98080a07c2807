/*
 * Checked file reading and writing in which a save reaches its path only through a rename.
 * FileOpenWrite resolves the path, creates a temporary file beside it and records both names;
 * FileWriteChecked fills that file, and FileClose syncs, closes and renames it. Both open calls, a
 * failed write or close, and the destructor go through Abandon, which deletes whatever temp_
 * names. FileClose tells a read from a write by whether target_ is empty.
 */
#include "formats/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a save should replace: the target of a symbolic link rather than the link.
std::string ResolveTarget(const char* path) {
    struct stat st {};
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved)) return resolved;
    }
    return path;
}

// Creates a new file beside target; returns its descriptor, or -1.
int CreateTemporary(const std::string& target, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With target "a.fxb", process 42 and counter 0 the name is "a.fxb.tmp42-0". Staying in
        // the target's folder keeps both on one file system, which rename() needs.
        name = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // end the loop at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

FileAccess::~FileAccess() {
    Abandon();
}

void FileAccess::Abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    target_.clear();
}

int64_t FileAccess::FileOpenRead(const char* path, ResultText& result) {
    Abandon();
    file_ = std::fopen(path, "rb");
    struct stat st {};
    // fopen() can succeed on a directory in read mode, so the file type is checked as well.
    if (!file_ || fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        Abandon();
        result.Set("error: fopen()");
        return 0;
    }
    return st.st_size;
}

int32_t FileAccess::FileReadChecked(int32_t count, void* dest, ResultText& result) {
    if (count <= 0) return 0;
    const size_t read = file_ ? std::fread(dest, 1, static_cast<size_t>(count), file_) : 0;
    if (read < static_cast<size_t>(count)) {
        result.Format("error: fread(), missing bytes %02d", count - static_cast<int32_t>(read));
        return 0;
    }
    return count;
}

void FileAccess::FileOpenWrite(const char* path, ResultText& result) {
    Abandon();
    const std::string target = ResolveTarget(path);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        result.Set("error: fopen()");
        return;
    }
    const int fd = CreateTemporary(target, temp_);
    if (fd < 0) {
        // CreateTemporary leaves the last name it tried in temp_, and that file may belong to
        // someone else; Abandon must not delete it.
        temp_.clear();
        result.Set("error: fopen()");
        return;
    }
    // The new file takes the permissions of the one it replaces.
    if (exists) fchmod(fd, st.st_mode & 07777);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        Abandon();
        result.Set("error: fopen()");
        return;
    }
    target_ = target;
}

int32_t FileAccess::FileWriteChecked(const void* source, int32_t count, ResultText& result) {
    if (count <= 0) return 0;
    const size_t written = file_ ? std::fwrite(source, 1, static_cast<size_t>(count), file_) : 0;
    if (written < static_cast<size_t>(count)) {
        result.Format("error: fwrite: missing bytes %02d", count - static_cast<int32_t>(written));
        Abandon();
        return 0;
    }
    return count;
}

bool FileAccess::FileClose(ResultText& result) {
    // Nothing open counts as success, also after a failed write has abandoned the save; that error
    // is only in the earlier result.
    if (!file_) return true;
    if (target_.empty()) {
        std::fclose(file_);
        file_ = nullptr;
        return true;
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    const bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) {
        result.Set("error: fclose()");
        Abandon();
        return false;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        result.Set("error: rename()");
        Abandon();
        return false;
    }
    temp_.clear();
    target_.clear();
    return true;
}
