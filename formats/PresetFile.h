#pragma once

#include "formats/ChunkBuffer.h"
#include "formats/ResultText.h"
#include "model/InstanceModel.h"

#include <string>

// Bank files (".fxb") and program files (".fxp"): the preset container's opaque-chunk forms
// ("FBCh" with a 160-byte header, "FPCh" with a 60-byte one) around the program's own compressed
// bank or program chunk. The header numbers are big-endian; byteSize is written as the file
// length + 160 (or + 60) and chunkSize as the whole file length, and the loaders read neither.
// Plug-in id "Krvl"; files with the id "7dWx" load too.
//
// Every operation takes the instance, a path and a ResultText that the caller has cleared; an
// empty text afterwards means success. A file that is not a regular file, larger than
// TransferBuffer, shorter than the chunk it holds or of another kind is refused with its text
// before anything is copied, and a chunk that fails to read changes nothing either (the loads
// are whole, model/WholeLoad.h); a failed save leaves the file that was there as it was.

// Size of the two headers.
constexpr int32_t kFxbHeaderSize = 160;
constexpr int32_t kFxpHeaderSize = 60;

// Appends the FXB header with byteSize 160 and chunkSize 0, which the caller patches.
void WriteFXBHeader(const InstanceModel& instance, ChunkBuffer& buffer);

// Writes the instance's bank as an FXB file.
void SaveBankFile(InstanceModel& instance, const char* path, ResultText& result);
// Reads an FXB file into the instance.
void LoadBankFile(InstanceModel& instance, const char* path, ResultText& result);
// The same; with fromProgramZero the instance's program 0 is made current first (no refresh,
// nothing sent) as part of the load, so that a load that fails leaves the current program too.
void LoadBankFile(InstanceModel& instance, const char* path, ResultText& result, bool fromProgramZero);

// Writes the instance's current program as an FXP file.
void SaveProgramFile(InstanceModel& instance, const char* path, ResultText& result);
// Reads an FXP file into the instance's current program. The header texts are appended to
// result. Returns true when a program chunk was read; an FXP file of another form ("FxCk", a
// parameter list) passes the checks, adds no text, loads nothing and gives false.
bool LoadProgramFile(InstanceModel& instance, const char* path, ResultText& result);

// The developer bank path: a bank saved to or loaded from exactly this path is run-length coded.
// Empty (the default) turns the coding off.
void SetDeveloperBankPath(std::string path);
