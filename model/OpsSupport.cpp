/*
 * Gives the model operations shared ways to reach the editor and its status line. The refresh
 * functions first ask IsCurrentInstance, then compare the changed programs with the one shown, so
 * that a change out of sight does not repaint the step lanes. ProgramRowContext lends an instance
 * another program number for one scope.
 */
#include "model/OpsSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/EditorHooks.h"
#include "model/GlobalState.h"

bool IsCurrentInstance(const InstanceModel& instance) {
    // Compares addresses, so a copy of the current record does not count.
    return &CurrentInstance() == &instance;
}

void RefreshChangedProgram(const InstanceModel& instance, int program) {
    RefreshChangedPrograms(instance, program, program);
}

void RefreshChangedPrograms(const InstanceModel& instance, int first, int last) {
    const int shown = instance.currentProgram;
    if (IsCurrentInstance(instance)) Editor().RefreshProgramHeader(shown >= first && shown <= last);
}

void RefreshChangedSteps(const InstanceModel& instance, int program, int lane) {
    if (!IsCurrentInstance(instance)) return;
    Editor().RefreshProgramHeader(false);
    if (program != instance.currentProgram || !Editor().IsOpen()) return;
    Editor().RefreshStepLanes();
    for (int shown = 0; shown < kLaneCount; ++shown)
        if (lane < 0 || lane == shown) Editor().RepaintLane(shown);
}

std::string InstancePrefix(const InstanceModel& instance) {
    // Appended: GCC 12 warns (-Wrestrict), wrongly, about the form "i" + std::to_string(n).
    std::string prefix = "i";
    // Instance 0 gives "i1:".
    prefix += std::to_string(instance.instanceNumber + 1);
    prefix += ':';
    return prefix;
}

void ShowTimedStatus(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Editor().ShowStatus(text, kStatusTimeoutMs);
}

ProgramRowContext::ProgramRowContext(InstanceModel& instance, int program)
    : instance_(instance), savedProgram_(instance.currentProgram) {
    // Written straight to the field, so the temporary switch starts no program selection and no
    // editor refresh.
    instance_.currentProgram = static_cast<int8_t>(program);
}

ProgramRowContext::~ProgramRowContext() {
    instance_.currentProgram = savedProgram_;
}

void CopyName(char (&field)[kNameSize], const char* text) {
    // Built in a zeroed copy first, so the unused tail of the field is zero and the text may point
    // into the same field.
    char copy[kNameSize] = {};
    if (text) std::strncpy(copy, text, kNameSize - 1);
    std::memcpy(field, copy, sizeof field);
}
