#pragma once

// Small helpers shared by the model operations: the current-instance test, the editor refresh
// after a program or its steps changed, the timed status texts with their instance prefix, and
// the program context of the lane rows.

#include <string>

#include "model/InstanceModel.h"

constexpr int kStatusTimeoutMs = 2000;

// True when the instance is the current one.
bool IsCurrentInstance(const InstanceModel& instance);

// After a program of the instance changed as a whole (its parameters, lanes and name): while
// the instance is the current one the program header is refreshed, and while the program is the
// one shown, the step editor with its lanes and program parameters is repainted too.
void RefreshChangedProgram(const InstanceModel& instance, int program);
// The same after programs `first` to `last` changed (inserted, pasted or moved).
void RefreshChangedPrograms(const InstanceModel& instance, int first, int last);
// After steps of a program changed, in one lane (0..5) or in all six (-1): while the instance
// is the current one the program header is refreshed, and while the program is the one shown,
// the matrix editor and the rows of those lanes are repainted.
void RefreshChangedSteps(const InstanceModel& instance, int program, int lane);
constexpr int kAllLanes = -1; // the lane of RefreshChangedSteps for all six

// "i%d:" with the instance number + 1.
std::string InstancePrefix(const InstanceModel& instance);

// Shows a status text for 2000 ms, formatted like printf and cut at 255 characters.
void ShowTimedStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True for a program number 0..127, a page 0..3, a step 0..63, a lane 0..5, a chain 0..15, a
// meta-chain 0..15.
inline bool IsProgramNumber(int program) {
    return program >= 0 && program < kProgramCount;
}
inline bool IsPageNumber(int page) {
    return page >= 0 && page < kStepCount / 16;
}
inline bool IsStepNumber(int step) {
    return step >= 0 && step < kStepCount;
}
inline bool IsLaneNumber(int lane) {
    return lane >= 0 && lane < kLaneCount;
}
inline bool IsChainNumber(int chain) {
    return chain >= 0 && chain < kChainCount;
}
inline bool IsMetaChainNumber(int metaChain) {
    return metaChain >= 0 && metaChain < kMetaChainCount;
}

// The rows of lanes 0 and 4 follow "OneString poly" and "Gate lane mode" of the current program.
// While another program's lanes are written, this makes that program current for the row
// look-ups, and puts the current program back when it ends.
class ProgramRowContext {
  public:
    ProgramRowContext(InstanceModel& instance, int program);
    ~ProgramRowContext();
    ProgramRowContext(const ProgramRowContext&) = delete;
    ProgramRowContext& operator=(const ProgramRowContext&) = delete;

  private:
    InstanceModel& instance_;
    int8_t savedProgram_ = 0; // currentProgram to restore
};

// Copies at most 47 characters of a name (never reading past them) and a NUL into a 48-byte
// name field; nullptr gives "".
void CopyName(char (&field)[kNameSize], const char* text);
