#pragma once

// The fuzz input as a file: the loaders take paths, so each input is written into one
// memory-backed file of this process, reached through its /proc path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("korvel-fuzz", 0)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }

    // Replaces the file's contents with the bytes; returns its path.
    const char* Hold(const uint8_t* data, size_t size) {
        if (ftruncate(fd_, 0) != 0 || (size > 0 && pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
        return path_.c_str();
    }

  private:
    int fd_;
    std::string path_;
};

// The one memory file of the target.
inline MemoryFile& InputFile() {
    static MemoryFile file;
    return file;
}
