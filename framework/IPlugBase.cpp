/*
 * Sizes the channel records from the configuration text and supplies base behaviour for audio,
 * MIDI and graphics. The constructor fixes the channel counts, and both block entry points run one
 * template over them, so "0-0" leaves the caller's buffers untouched.
 */
#include "framework/IPlugBase.h"

#include "framework/IGraphics.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The channel configuration of the program: no inputs, no outputs.
constexpr const char* kChannelConfig = "0-0";

} // namespace

IPlugBase::IPlugBase() {
    // Pairs "in-out" separated by blanks; the largest counts size the channel records.
    std::istringstream pairs(kChannelConfig);
    std::string pair;
    int inputs = 0;
    int outputs = 0;
    while (pairs >> pair) {
        ChannelPair parsed;
        if (std::sscanf(pair.c_str(), "%d-%d", &parsed.inputs, &parsed.outputs) != 2) continue;
        channelConfig_.push_back(parsed);
        // Each side keeps its own maximum: "1-2 2-1" would give two inputs and two outputs.
        inputs = std::max(inputs, parsed.inputs);
        outputs = std::max(outputs, parsed.outputs);
    }
    inputs_.resize(size_t(inputs));
    outputs_.resize(size_t(outputs));
}

IPlugBase::~IPlugBase() {
    graphics_.reset();
    inputs_.clear();
    outputs_.clear();
}

template <typename Sample>
void IPlugBase::PassThrough(const Sample* const* inputs, Sample* const* outputs, int frames) const {
    if (frames <= 0 || outputs == nullptr) return;
    // The record count bounds the loop, so a non-null pointer array must hold at least that many
    // entries.
    for (size_t c = 0; c < outputs_.size(); ++c) {
        if (outputs[c] == nullptr) continue;
        if (c < inputs_.size() && inputs != nullptr && inputs[c] != nullptr)
            std::copy(inputs[c], inputs[c] + frames, outputs[c]);
        else
            std::fill(outputs[c], outputs[c] + frames, Sample(0));
    }
}

void IPlugBase::ProcessBlockDouble(const double* const* inputs, double* const* outputs, int frames) {
    PassThrough(inputs, outputs, frames);
}

void IPlugBase::ProcessBlockFloat(const float* const* inputs, float* const* outputs, int frames) {
    PassThrough(inputs, outputs, frames);
}

void IPlugBase::OnUnitMidiMessage(int status, int data1, int data2) {
    SendShortMidi(status, data1, data2);
}

void IPlugBase::AttachGui(std::unique_ptr<IGraphics> graphics) {
    if (!graphics) return;
    // Until this returns, GetGraphics() still gives the previous object, which the move then
    // deletes.
    graphics->CreateBackBuffer();
    graphics_ = std::move(graphics);
}

void IPlugBase::SetBlockSamples(int samples) {
    if (samples == blockSize_) return;
    // A negative size gives empty buffers.
    const size_t n = size_t(std::max(samples, 0));
    for (ChannelRecord& channel : inputs_) channel.samples.assign(n, 0.0);
    for (ChannelRecord& channel : outputs_) channel.samples.assign(n, 0.0);
    // Stored last, so if an allocation throws, a repeated call with the same size isn't skipped.
    blockSize_ = samples;
}
