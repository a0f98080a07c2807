#pragma once
// What the frames from the unit do to the model and the editor: program choice, parameters,
// names and texts, and the play state the unit reports. The link runs its own checks first
// (framing, checksum, counters, indicators) and handles the link-control commands itself.
//
// The unit's edits are applied with the same model operations the editor uses, without the send
// flag, so nothing is echoed. Every number a frame carries is checked against the record it
// addresses before anything is changed; a frame that fails a check, or whose payload is shorter
// than its command's layout, is dropped whole. Commands not handled here change nothing.

#include "link/LinkState.h"
#include "link/UnitAutomation.h"
#include "model/InstanceModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class LinkDispatcher {
  public:
    explicit LinkDispatcher(LinkState& state) : state_(state) {}

    // Closes the status message at once: its time-out ends and its overlay goes away.
    std::function<void()> closeStatus;
    // The unit's automation commands (85 to 88), with their own calls into the editor.
    UnitAutomation automation;
    // The transfer commands (75 to 82, 90 to 93 and the acknowledgement 100); answers true when
    // the command was one of them.
    std::function<bool(uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload)> transfers;

    // One accepted frame: its command, its instance byte and its decoded payload.
    void Dispatch(uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload);

  private:
    // The frame being applied.
    struct Frame {
        uint8_t command;                  // byte 3
        uint8_t instance;                 // byte 4, the frame's instance byte
        std::span<const uint8_t> payload; // the decoded payload
    };
    // How one command is read and applied.
    struct Handler {
        uint8_t command;
        uint8_t layoutSize;     // payload bytes the command needs at least
        bool usesFrameInstance; // the frame's instance byte must name one of the eight instances
        void (LinkDispatcher::*apply)(InstanceModel& instance, const Frame& frame);
    };
    static const Handler kHandlers[];

    void ProgramSelect(InstanceModel& instance, const Frame& frame);
    void ProgramName(InstanceModel& instance, const Frame& frame);
    void ParamValue(InstanceModel& instance, const Frame& frame);
    void SettingFloat(InstanceModel& instance, const Frame& frame);
    void PlayPosition(InstanceModel& instance, const Frame& frame);
    void InstanceState(InstanceModel& instance, const Frame& frame);
    void StepSelect(InstanceModel& instance, const Frame& frame);
    void PlayingChain(InstanceModel& instance, const Frame& frame);
    void ChainName(InstanceModel& instance, const Frame& frame);
    void ProgSeqPosition(InstanceModel& instance, const Frame& frame);
    void MetaChainName(InstanceModel& instance, const Frame& frame);
    void InstanceName(InstanceModel& instance, const Frame& frame);
    void PlayState(InstanceModel& instance, const Frame& frame);
    void SwapSteps(InstanceModel& instance, const Frame& frame);
    void KeyWait(InstanceModel& instance, const Frame& frame);
    void StepVelocity(InstanceModel& instance, const Frame& frame);
    void InfoText(InstanceModel& instance, const Frame& frame);
    void ChordText(InstanceModel& instance, const Frame& frame);
    void StateSnapshot(InstanceModel& instance, const Frame& frame);

    LinkState& state_; // the link's record, for the unit-playing flag
};
