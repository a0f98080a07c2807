#pragma once

#include "formats/ResultText.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The one open file of the file commands. At most one file is open at a time; the command
// that opened it closes it with FileClose.
//
// A save never destroys the file that was there: FileOpenWrite writes into a new temporary
// file in the same folder, and only a successful FileClose puts it in the place of the
// target. A failed write, a failure at close, or an object destroyed before FileClose leaves
// the old file as it was.

class FileAccess {
  public:
    FileAccess() = default;
    ~FileAccess();
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    // Opens a regular file for reading; returns its length in bytes, or 0 with
    // "error: fopen()".
    int64_t FileOpenRead(const char* path, ResultText& result);
    // Reads count bytes; returns count, or 0 with "error: fread(), missing bytes NN". The
    // file stays open either way.
    int32_t FileReadChecked(int32_t count, void* dest, ResultText& result);

    // Starts writing the file at path (created, or replaced at FileClose); "error: fopen()".
    void FileOpenWrite(const char* path, ResultText& result);
    // Writes count bytes; returns count, or 0 with "error: fwrite: missing bytes NN", in
    // which case the write is abandoned and the old file kept.
    int32_t FileWriteChecked(const void* source, int32_t count, ResultText& result);

    // Closes the open file. After FileOpenWrite this is where the save takes effect: the data
    // is flushed to the disk and the new file replaces the old one. Any failure there is a
    // failed save ("error: fclose()" or "error: rename()"), and the old file stays.
    bool FileClose(ResultText& result);

    bool IsOpen() const { return file_ != nullptr; }

  private:
    void Abandon();

    FILE* file_ = nullptr; // the open file; nullptr when none
    std::string target_;   // the file a write replaces at close; empty while reading
    std::string temp_;     // the temporary file being written
};
