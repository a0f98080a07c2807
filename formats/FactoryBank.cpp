#include "formats/FactoryBank.h"

#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/FactoryImages.h"
#include "formats/PresetFile.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSystemSoloMode = 3; // SystemSettings element of "SoloMode"

// What each of instances 1 to 7 stores, without applying, after taking instance 0's bank; the
// MIDI Out Channel (the instance's number) is stored and applied apart.
struct StoredValue {
    int index; // parameter
    int value;
};
// Page scroll, Page lock, ARP State.
constexpr StoredValue kBeforeChannel[] = {{kParamPageScroll, 0}, {kParamPageLock, 0}, {kParamArpState, 0}};
// The pitch-bend, mod-wheel, aftertouch and sustain filters, Semitone range.
constexpr StoredValue kAfterChannel[] = {{kParamFltPitchBend, 0},
                                         {kParamFltModWheel, 0},
                                         {kParamFltAftertouch, 0},
                                         {kParamFltSustain, 0},
                                         {kParamSemitoneRange, 0}};

void Store(InstanceModel& instance, std::span<const StoredValue> values) {
    for (const StoredValue& v : values)
        SetParamValue(instance, v.index, instance.CurrentProgramIndex(), v.value, false);
}

} // namespace

std::span<const uint8_t> FactoryBankImage(int mode) {
    if (mode == kModeGuitarStrum) return GuitarStrumBankImage();
    if (mode == kModeDrumLane) return DrumSequencerBankImage();
    return ArpeggiatorBankImage();
}

void LoadFactoryBank(InstanceModel& instance, int loadType, bool copyToAll) {
    const std::span<const uint8_t> image = FactoryBankImage(instance.opMode);
    ScratchBuffer.Reset();
    const auto size = static_cast<int32_t>(std::min<size_t>(image.size(), kChunkCapacity));
    std::memcpy(ScratchBuffer.data, image.data(), static_cast<size_t>(size));
    ScratchBuffer.size = size;
    // The images are part of the program and load without error.
    ResultText ignored;
    Bank_SetChunk(instance, ScratchBuffer, kFxbHeaderSize, loadType, 1, ignored);
    if (!copyToAll) return;

    for (int number = 1; number < kInstanceCount; ++number) {
        InstanceModel& each = *GetInstance(number);
        Bank_CopyFrom(each, instance);
        Store(each, kBeforeChannel);
        SetParamValue(each, kParamMidiOutChannel, each.CurrentProgramIndex(), number, false);
        ApplyParamChange(each, kParamMidiOutChannel, 0);
        Store(each, kAfterChannel);
        SystemSettingsBlock().element[kSystemSoloMode] = IntAsWord(0);
    }
    for (int index = kFirstSystemParam; index <= kLastSystemParam; ++index) {
        const ParamInfo_t& row = GetParamDefStatic(index);
        if (row.max > 0) SetParamValue(instance, index, instance.CurrentProgramIndex(), row.def, false);
    }
}
