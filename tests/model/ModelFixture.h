/*
 * Gives the model tests short ways to put raw bytes into instance 0 and read them back, past the
 * clamping of the parameter functions. The model is global, so SetUp rebuilds it before a test,
 * and tests may call SetUp again between the rows of a table.
 */
#pragma once

#include <gtest/gtest.h>

#include "model/GlobalState.h"
#include "model/InstanceModel.h"
#include "model/ParamTable.h"

// A freshly started model: eight initialised records, instance 0 current, settings cleared.
class ModelTest : public ::testing::Test {
  public:
    void SetUp() override {
        InitInstanceModels();
        SystemSettingsBlock() = SystemSettings{};
        GuiSettingsBlock() = GuiSettings{};
        SetSkinCount(0);
        SetSkinNameSource(nullptr);
    }
    // Resetting afterwards too keeps one test's values from reaching a test with another fixture.
    void TearDown() override { SetUp(); }

    InstanceModel& Inst() { return *GetInstance(0); }
    void Bank(int offset, int value) { Inst().bank.bytes[offset] = static_cast<int8_t>(value); }
    void Prog(int offset, int value) { Inst().CurProgramParams().bytes[offset] = static_cast<int8_t>(value); }
    void Step(int index, int byte) {
        Inst().CurLanes().lane[LaneOfParam(index)][StepOfParam(index)] = static_cast<int8_t>(byte);
    }
    int StepByte(int index) {
        // The unsigned cast makes a step of 0xFF read as 255 instead of -1.
        return static_cast<uint8_t>(Inst().CurLanes().lane[LaneOfParam(index)][StepOfParam(index)]);
    }
    // Chain `chain` in effect with variation `variation` (-1 the chain's own settings).
    void InEffect(int chain, int variation) {
        // Stored without a check, so tests can also set numbers that name no record.
        Inst().playingChain = static_cast<int8_t>(chain);
        Inst().playingVariation = static_cast<int8_t>(variation);
    }
};
