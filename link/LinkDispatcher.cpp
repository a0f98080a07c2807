#include "link/LinkDispatcher.h"

// Sections: reading payloads; the handler table; dispatch; program, parameters and names;
// play state; texts; the state snapshot.

#include "link/GuiThread.h"
#include "link/UnitEdits.h"
#include "model/Chains.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kSystemInstance = 0; // SystemSettings element of "Instance"
constexpr int kSystemSoloMode = 3; // SystemSettings element of "SoloMode"
constexpr int kSequenceLength = 8;
constexpr const char* kWaitingForNote = "waiting for MIDI note...";

// ---- Reading payloads

int8_t Signed(uint8_t byte) {
    return static_cast<int8_t>(byte);
}

// Parameter index of commands 4, 5 and 18: high byte first.
int IndexAt(std::span<const uint8_t> payload) {
    return payload[0] * 256 + payload[1];
}

float FloatAt(std::span<const uint8_t> payload, size_t at) {
    const uint32_t bits = uint32_t(payload[at]) | uint32_t(payload[at + 1]) << 8 |
                          uint32_t(payload[at + 2]) << 16 | uint32_t(payload[at + 3]) << 24;
    return std::bit_cast<float>(bits);
}

// The text of a frame as it fits a slot of slotSize bytes: up to the first NUL or the end of the
// payload, at most slotSize - 1 characters.
std::string TextOf(std::span<const uint8_t> payload, size_t slotSize) {
    const auto end = std::find(payload.begin(), payload.end(), uint8_t{0});
    const size_t length = std::min(size_t(end - payload.begin()), slotSize - 1);
    return std::string(payload.begin(), payload.begin() + long(length));
}

// Copies a frame's text into a fixed slot, always terminated.
template <size_t N>
void CopyText(char (&slot)[N], std::span<const uint8_t> payload) {
    const std::string text = TextOf(payload, N);
    std::memcpy(slot, text.c_str(), text.size() + 1);
}

// A step or sequence position the unit reports: any negative value is none (-1); a value
// beyond the record's `count` places fails (nothing returned).
bool PositionOrNone(int value, int count, int& position) {
    if (value >= count) return false;
    position = value < 0 ? -1 : value;
    return true;
}

// A playing chain as the instance record holds it: none, one of its chains, or -2 - p for a
// program p it has.
bool IsPlayingChainValue(const InstanceModel& instance, int chain) {
    if (chain == -1) return true;
    if (chain >= 0) return chain < instance.ChainCount();
    return -2 - chain < instance.ProgramCount();
}

bool IsVariationValue(int variation) {
    return variation >= -1 && variation < kVariationCount;
}

bool IsArpState(int state) {
    return state >= 0 && state <= GetParamDefStatic(kParamArpState).max;
}

int32_t SystemSetting(int element) {
    return WordAsInt(SystemSettingsBlock().element[element]);
}

void SetSystemInstance(int instance) {
    SystemSettingsBlock().element[kSystemInstance] = IntAsWord(instance);
}

} // namespace

// ---- The handler table

const LinkDispatcher::Handler LinkDispatcher::kHandlers[] = {
    {kCmdProgramSelect, 1, true, &LinkDispatcher::ProgramSelect},
    {kCmdProgramName, 1, true, &LinkDispatcher::ProgramName},
    {kCmdParamValue, 3, true, &LinkDispatcher::ParamValue},
    {kCmdSettingFloat, 6, true, &LinkDispatcher::SettingFloat},
    {kCmdPlayPosition, 9, true, &LinkDispatcher::PlayPosition},
    {kCmdInstanceState, 11, true, &LinkDispatcher::InstanceState},
    {kCmdStepSelect, 1, true, &LinkDispatcher::StepSelect},
    {kCmdPlayingChain, 2, true, &LinkDispatcher::PlayingChain},
    {kCmdChainName, 1, true, &LinkDispatcher::ChainName},
    {kCmdProgSeqPosition, 1, true, &LinkDispatcher::ProgSeqPosition},
    {kCmdMetaChainName, 1, false, &LinkDispatcher::MetaChainName},
    {kCmdInstanceName, 1, true, &LinkDispatcher::InstanceName},
    {kCmdPlayState, 1, false, &LinkDispatcher::PlayState},
    {kCmdSwapSteps, 4, true, &LinkDispatcher::SwapSteps},
    {kCmdKeyWait, 4, true, &LinkDispatcher::KeyWait},
    {kCmdStepVelocity, 3, true, &LinkDispatcher::StepVelocity},
    {kCmdInstanceText54, 1, true, &LinkDispatcher::InfoText},
    {kCmdInstanceText55, 1, true, &LinkDispatcher::InfoText},
    {kCmdInstanceText56, 1, false, &LinkDispatcher::ChordText},
    {kCmdInstanceText57, 1, true, &LinkDispatcher::InfoText},
    {kCmdStateSnapshot, 23, false, &LinkDispatcher::StateSnapshot},
};

// ---- Dispatch

void LinkDispatcher::Dispatch(uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload) {
    assert(OnGuiThread());
    if (transfers && transfers(command, frameInstance, payload)) return;
    if (UnitEdit_Handle(command, payload) || automation.Handle(command, payload)) return;
    const Handler* handler =
        std::find_if(std::begin(kHandlers), std::end(kHandlers),
                     [command](const Handler& entry) { return entry.command == command; });
    if (handler == std::end(kHandlers) || payload.size() < handler->layoutSize) return;
    InstanceModel* instance = handler->usesFrameInstance ? GetInstance(frameInstance) : &CurrentInstance();
    if (!instance) return;
    (this->*handler->apply)(*instance, Frame{command, frameInstance, payload});
}

// ---- Program, parameters and names

void LinkDispatcher::ProgramSelect(InstanceModel& instance, const Frame& frame) {
    const int program = frame.payload[0];
    if (program >= instance.ProgramCount()) return;
    Program_Select(instance, program, kChangeRefresh);
}

void LinkDispatcher::ProgramName(InstanceModel& instance, const Frame& frame) {
    Program_SetName(instance, instance.currentProgram, TextOf(frame.payload, kNameSize).c_str());
}

// The value byte is signed for rows whose range goes below 0.
void LinkDispatcher::ParamValue(InstanceModel& instance, const Frame& frame) {
    const int index = IndexAt(frame.payload);
    if (index >= kParamCount) return;
    const ParamInfo_t& row = GetParamDefStatic(index);
    if (IsEmptyRow(row)) return;
    const uint8_t byte = frame.payload[2];
    const int value = row.min < 0 ? Signed(byte) : byte;
    SetParamValue(instance, index, instance.currentProgram, value, false);
    ApplyParamChange(instance, index, kChangeRefresh);
    if (IsLaneParam(index) && IsCurrentInstance(instance)) Editor().RefreshStepLanes();
}

// Only float settings take a float, and only a finite one.
void LinkDispatcher::SettingFloat(InstanceModel& instance, const Frame& frame) {
    const int index = IndexAt(frame.payload);
    if (!SetSettingFloat(index, FloatAt(frame.payload, 2))) return;
    ApplyParamChange(instance, index, kChangeRefresh);
}

void LinkDispatcher::ChainName(InstanceModel& instance, const Frame& frame) {
    Chain_SetName(instance, instance.playingChain, TextOf(frame.payload, kNameSize).c_str());
}

void LinkDispatcher::MetaChainName(InstanceModel& /*instance*/, const Frame& frame) {
    MetaChain_SetName(MetaChains().current, TextOf(frame.payload, kNameSize).c_str());
}

void LinkDispatcher::InstanceName(InstanceModel& /*instance*/, const Frame& frame) {
    CopyText(InstanceNameTable().names[frame.instance], frame.payload);
    Editor().RefreshInstanceName();
}

// Only the step lanes' drum steps carry a velocity; it takes the top five bits.
void LinkDispatcher::StepVelocity(InstanceModel& instance, const Frame& frame) {
    const int index = IndexAt(frame.payload);
    if (!IsLaneParam(index) || GetParamDef(instance, index).kind != kKindStepByte) return;
    const int velocity = std::min<int>(frame.payload[2], 127);
    int8_t& step =
        instance.lanes[instance.CurrentProgramIndex()].lane[LaneOfParam(index)][StepOfParam(index)];
    step = static_cast<int8_t>((static_cast<uint8_t>(step) & 0x07) | ((2 * velocity) & 0xF8));
    if (IsCurrentInstance(instance)) Editor().RefreshStepLanes();
}

void LinkDispatcher::SwapSteps(InstanceModel& instance, const Frame& frame) {
    const std::span<const uint8_t> p = frame.payload;
    if (p[0] != kSwapStepsCode || p[1] != instance.currentProgram) return;
    if (!IsStepNumber(p[2]) || !IsStepNumber(p[3])) return;
    Program_SwapSteps(instance, p[2], p[3], kChangeRefresh);
}

// A parameter waits for a note played on the unit; parameter 0 ends the wait.
void LinkDispatcher::KeyWait(InstanceModel& instance, const Frame& frame) {
    const std::span<const uint8_t> p = frame.payload;
    const int param = p[0] | p[1] << 8;
    if (param >= kParamCount) return;
    instance.keyWaitParam = static_cast<int16_t>(param);
    instance.keyWaitList = static_cast<int16_t>(p[2] | p[3] << 8);
    if (param != 0)
        Editor().ShowStatus(kWaitingForNote, -1);
    else if (closeStatus)
        closeStatus();
}

// ---- Play state

void LinkDispatcher::PlayPosition(InstanceModel& instance, const Frame& frame) {
    int step = -1;
    if (!PositionOrNone(Signed(frame.payload[0]), kStepCount, step)) return;
    const float internal = FloatAt(frame.payload, 1);
    const float external = FloatAt(frame.payload, 5);
    if (!std::isfinite(internal) || !std::isfinite(external)) return;
    SetPlayingStep(instance, step, kChangeRefresh);
    instance.playingStep = static_cast<int8_t>(step);
    instance.stepPosition = static_cast<float>(step);
    instance.position.chainPosition = internal;
    instance.position.songPosition = external;
    CurrentInstance().textsChanged = 1;
}

// The unit switched the current instance to the frame's instance; b0 names the instance whose
// operation mode the editor shows now.
void LinkDispatcher::InstanceState(InstanceModel& instance, const Frame& frame) {
    const std::span<const uint8_t> p = frame.payload;
    InstanceModel* shown = GetInstance(p[0]);
    const int chain = Signed(p[1]);
    const int variation = Signed(p[2]);
    const int program = p[3];
    const int page = p[7];
    int sequence = -1, playing = -1, selected = -1;
    if (!shown || !IsPlayingChainValue(instance, chain) || !IsVariationValue(variation) ||
        program >= instance.ProgramCount() || !PositionOrNone(Signed(p[4]), kSequenceLength, sequence) ||
        !PositionOrNone(Signed(p[5]), kStepCount, playing) ||
        !PositionOrNone(Signed(p[6]), kStepCount, selected) || !IsPageNumber(page) || !IsArpState(p[9]) ||
        !IsArpState(p[10]))
        return;

    SetSystemInstance(frame.instance);
    Program_Select(instance, program, 0);
    instance.playingChain = static_cast<int8_t>(chain);
    instance.playingVariation = static_cast<int8_t>(variation);
    instance.seqPosition = static_cast<int8_t>(sequence);
    instance.playingStep = static_cast<int8_t>(playing);
    instance.selectedStep = static_cast<int8_t>(selected);
    instance.shownPage = static_cast<int8_t>(page);
    instance.bank.bytes[kBankArpState] = static_cast<int8_t>(p[10]);
    if (SystemSetting(kSystemSoloMode) == 1) shown->bank.bytes[kBankArpState] = static_cast<int8_t>(p[9]);
    SelectCurrentInstance(*shown, kChangeRefresh);
}

// The unit selects a step; 128 and above select none and show page 0.
void LinkDispatcher::StepSelect(InstanceModel& instance, const Frame& frame) {
    const uint8_t step = frame.payload[0];
    if (step < 128) {
        if (step >= kStepCount) return;
        SelectStep(instance, step);
        return;
    }
    const int none = Signed(step);
    SelectStep(instance, none);
    SetParamValue(instance, kParamPatternPage, instance.currentProgram, none, false);
    Page_Select(instance, none, 0);
}

void LinkDispatcher::PlayingChain(InstanceModel& instance, const Frame& frame) {
    const int chain = Signed(frame.payload[0]);
    const int variation = Signed(frame.payload[1]);
    if (!IsPlayingChainValue(instance, chain) || !IsVariationValue(variation)) return;
    if (instance.playingChain != chain) SetPlayingChain(instance, chain);
    if (instance.playingVariation != variation) {
        instance.playingVariation = static_cast<int8_t>(variation);
        if (variation == -1) instance.showConditions = 0;
    }
    if (Editor().IsOpen()) {
        Editor().RefreshParamControls(kParamCurrentChain);
        Editor().RefreshParamControls(kParamChainVariation);
    }
    if (IsCurrentInstance(instance)) Editor().RefreshProgramSequencePanel();
}

void LinkDispatcher::ProgSeqPosition(InstanceModel& instance, const Frame& frame) {
    int sequence = -1;
    if (!PositionOrNone(Signed(frame.payload[0]), kSequenceLength, sequence)) return;
    instance.seqPosition = static_cast<int8_t>(sequence);
    Editor().SetProgSeqPosition(instance.instanceNumber, sequence);
}

// The unit's transport is one for all instances: the PLAY button shows it whichever is current.
void LinkDispatcher::PlayState(InstanceModel& /*instance*/, const Frame& frame) {
    state_.unitPlaying = frame.payload[0] != 0 ? 1 : 0;
    Editor().ShowPlayState(CurrentInstance().instanceNumber, state_.unitPlaying != 0);
}

// ---- Texts

// Commands 54, 55 and 57 fill the info slots 4, 5 and 2 of the frame's instance.
void LinkDispatcher::InfoText(InstanceModel& instance, const Frame& frame) {
    const int slot = frame.command == kCmdInstanceText54 ? 4 : frame.command == kCmdInstanceText55 ? 5 : 2;
    CopyText(instance.infoTexts[slot], frame.payload);
    instance.textsChanged = 1;
}

// The chord texts: instance byte n from 32 on fills both chord slots of instance n - 32, from 16
// on the second slot of instance n - 16, below 16 the first slot of instance n.
void LinkDispatcher::ChordText(InstanceModel& /*instance*/, const Frame& frame) {
    const int n = frame.instance;
    const int number = n >= 32 ? n - 32 : n >= 16 ? n - 16 : n;
    InstanceModel* target = GetInstance(number);
    if (!target) return;
    if (n >= 32 || n < 16) CopyText(target->infoTexts[6], frame.payload);
    if (n >= 16) CopyText(target->infoTexts[7], frame.payload);
    target->textsChanged = 1;
}

// ---- The state snapshot

// b0 current instance, b1 current meta-chain, b2..b9 the playing chains, b10..b17 the programs
// of the instances without a chain, b18 selected lane (-1 keeps it), b20 selected step, b21
// octave numbering, b22 playing. The per-instance values of the current instance go to the
// instance b0 names; the instance that was current before decides the mode comparison.
void LinkDispatcher::StateSnapshot(InstanceModel& /*instance*/, const Frame& frame) {
    const std::span<const uint8_t> p = frame.payload;
    InstanceModel* next = GetInstance(Signed(p[0]));
    const int lane = Signed(p[18]);
    int selected = -1;
    if (!next || lane >= kLaneCount || !PositionOrNone(Signed(p[20]), kStepCount, selected)) return;
    for (int k = 0; k < kInstanceCount; ++k)
        if (Signed(p[2 + k]) < 0 && p[10 + k] >= GetInstance(k)->ProgramCount()) return;

    InstanceModel& previous = CurrentInstance();
    SetSystemInstance(Signed(p[0]));
    for (int k = 0; k < kInstanceCount; ++k) {
        InstanceModel& instance = *GetInstance(k);
        const int reported = Signed(p[2 + k]);
        const int chain = reported < 0 ? -1 : std::min(reported, instance.ChainCount() - 1);
        instance.bank.bytes[kBankChainVariation] = -1;
        instance.bank.bytes[kBankCurrentChain] = static_cast<int8_t>(chain);
        Chain_Select(instance, false, 0);
        SetPlayingChain(instance, chain);
        if (chain >= 0)
            Chain_FollowProgram(instance, kChangeRefresh);
        else
            Program_Select(instance, p[10 + k], 0);
    }
    SetParamValue(*next, kParamCurMetaChain, next->currentProgram, Signed(p[1]), false);
    MetaChain_Apply(*next, 0);
    // The octave numbering is a GUI setting, which the settings file keeps.
    if (SetParamValue(*next, kParamOctNumbering, next->currentProgram, p[21], false))
        Editor().WriteSettingsFile();
    if (lane >= 0) next->bank.bytes[kBankSelectedLane] = static_cast<int8_t>(lane);
    next->selectedStep = static_cast<int8_t>(selected);
    SelectCurrentInstance(previous, kChangeRefresh);
    SetPlayingStep(CurrentInstance(), 0, 0);
    state_.unitPlaying = p[22] != 0 ? 1 : 0;
    Editor().ShowPlayState(CurrentInstance().instanceNumber, state_.unitPlaying != 0);
}
