/*
 * Turns changes of the model into link frames, using one pending record per instance to decide
 * whether a byte parameter goes out now or waits. SendParamToUnit fills the records and
 * FlushDeferred empties them; float settings, step velocities and program selects bypass them.
 * Each frame takes its value from the model at the moment it is built, so a delayed frame carries
 * the newest value.
 */
#include "link/ParamSender.h"

#include "link/FrameSender.h"
#include "link/GuiThread.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"

#include <bit>
#include <cassert>

// The range check below uses the model's count, so it also covers the link's per-instance records
// only while the two counts agree.
static_assert(kLinkInstanceCount == kInstanceCount);

namespace {

// The value command 4 carries: the stored value of the current program, as a byte.
uint8_t ByteValue(const InstanceModel& instance, int index) {
    // The cast keeps the low eight bits, so a stored -1 travels as 255.
    return static_cast<uint8_t>(GetParamValue(instance, index, instance.currentProgram, false));
}

bool IsInstanceNumber(int instance) {
    return instance >= 0 && instance < kInstanceCount;
}

} // namespace

void ParamSender::SendParamToUnit(int instance, int index) {
    assert(OnGuiThread());
    if (!IsInstanceNumber(instance) || index < 0 || index >= kParamCount) return;
    if (IsFloatKind(GetParamDefStatic(index).kind)) {
        SendFloat(instance, index);
    } else {
        const uint8_t value = ByteValue(*GetInstance(instance), index);
        PendingParam& pending = state_.pending[instance];
        // Example: parameter 200 goes to 10, 11 and 12 within one tick. 10 is sent here, 11 and 12
        // are only recorded, and the tick sends 12.
        if (index != pending.param) {
            SendWaiting(instance);
            SendByte(instance, index);
            pending = {static_cast<int16_t>(index), value, 0};
        } else if (value != pending.value) {
            // Going back to the value already sent still counts as a change: after 10, 11, 10 the
            // mark is set and the tick sends 10 again.
            pending.value = value;
            pending.waiting = 1;
        }
    }
    // The rows above "reserved" are the GUI settings the settings file keeps.
    if (index > kParamReserved && writeSettings) writeSettings();
}

void ParamSender::FlushDeferred() {
    for (int instance = 0; instance < kInstanceCount; ++instance) {
        SendWaiting(instance);
        state_.pending[instance] = {};
    }
}

void ParamSender::SendStepValue(int index) {
    if (!IsLaneParam(index)) return;
    const InstanceModel& current = CurrentInstance();
    const uint8_t payload[3] = {
        static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index & 0xFF),
        static_cast<uint8_t>(GetStepVelocity(current, index, current.currentProgram))};
    link_.SendLinkMessage(kCmdStepVelocity, static_cast<uint8_t>(current.instanceNumber), payload);
}

void ParamSender::SendProgramSelect() {
    const InstanceModel& current = CurrentInstance();
    const uint8_t payload[1] = {static_cast<uint8_t>(current.currentProgram)};
    link_.SendLinkMessage(kCmdProgramSelect, static_cast<uint8_t>(current.instanceNumber), payload);
}

// Command 5: the setting's float, little-endian.
void ParamSender::SendFloat(int instance, int index) {
    // The parameter number goes high byte first but the float low byte first: 1.0 is 0x3F800000
    // and travels as 00, 00, 80, 3F.
    const uint32_t bits = std::bit_cast<uint32_t>(GetSettingFloat(index));
    const uint8_t payload[6] = {static_cast<uint8_t>(index >> 8),  static_cast<uint8_t>(index & 0xFF),
                                static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8),
                                static_cast<uint8_t>(bits >> 16),  static_cast<uint8_t>(bits >> 24)};
    link_.SendLinkMessage(kCmdSettingFloat, static_cast<uint8_t>(instance), payload);
}

// Command 4 with the value the instance holds now.
void ParamSender::SendByte(int instance, int index) {
    const uint8_t payload[3] = {static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index & 0xFF),
                                ByteValue(*GetInstance(instance), index)};
    link_.SendLinkMessage(kCmdParamValue, static_cast<uint8_t>(instance), payload);
}

// Sends the merged value an instance's record holds, if one waits.
void ParamSender::SendWaiting(int instance) {
    PendingParam& pending = state_.pending[instance];
    if (!pending.waiting) return;
    // The recorded value serves only to detect changes; SendByte reads the instance again.
    pending.waiting = 0;
    SendByte(instance, pending.param);
}
