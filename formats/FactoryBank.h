#pragma once

#include "model/InstanceModel.h"

#include <cstdint>
#include <span>

// The built-in factory banks: one FXB image for the arpeggiator modes (1 and 2), one for the drum
// sequencer (3) and one for guitar strum (4).

// The image for an operation mode: 4 guitar strum, 3 drum sequencer, any other the arpeggiator.
std::span<const uint8_t> FactoryBankImage(int mode);

// Loads the factory bank of the instance's operation mode into it with the given load type (1 or
// 2, as Bank_SetChunk takes them). With copyToAll, as at start-up, the instance is instance 0: its
// bank then goes to instances 1 to 7, each with its own MIDI Out Channel (its number), ARP State,
// page scroll, page lock, the four input filters and the semitone range at 0, SoloMode is switched
// off and the system settings take their defaults.
void LoadFactoryBank(InstanceModel& instance, int loadType, bool copyToAll);
