#pragma once

#include <cstdint>
#include <span>

// The three factory bank images, FXB files as SaveBankFile writes them, compiled into the
// program from resources/factory/ by the build (each definition is a generated source).

// Operation modes 1 and 2 (arpeggiator): resources/factory/arpeggiator.fxb.
std::span<const uint8_t> ArpeggiatorBankImage();
// Operation mode 3 (drum sequencer): resources/factory/drum_sequencer.fxb.
std::span<const uint8_t> DrumSequencerBankImage();
// Operation mode 4 (guitar strum): resources/factory/guitar_strum.fxb.
std::span<const uint8_t> GuitarStrumBankImage();
