// A bank initialisation resets programs 1 to 127 in one pass: the model afterwards is byte for
// byte what Program_Initialize of each program, one after the other, leaves, from the defaults,
// the factory banks and programs of random bytes, in every operation mode, after each kind of
// reset of program 0 and in the first instance and another.

#include "formats/BankChunk.h"
#include "formats/FactoryBank.h"
#include "model/GlobalState.h"
#include "model/ModelBackup.h"
#include "model/ProgramOps.h"
#include "tests/support/ModelRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// What the instance's programs hold before the initialisation.
enum class Start { Defaults, FactoryBank, RandomBytes };

void Prepare(InstanceModel& instance, int mode, Start start) {
    InitInstanceModels();
    instance.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
    instance.opMode = static_cast<int8_t>(mode);
    if (start == Start::FactoryBank) LoadFactoryBank(instance, kBankLoadAll, false);
    if (start == Start::RandomBytes) {
        std::mt19937 random(static_cast<unsigned>(mode));
        auto fill = [&random](void* record, size_t size) {
            auto* bytes = static_cast<uint8_t*>(record);
            for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(random());
        };
        fill(instance.programs, sizeof instance.programs);
        fill(instance.lanes, sizeof instance.lanes);
    }
}

} // namespace

TEST(BankInitialize, TheProgramsAreResetAsOneByOne) {
    ModelBackup before;
    for (const int number : {0, 5})
        for (int mode = 1; mode <= 4; ++mode)
            for (const Start start : {Start::Defaults, Start::FactoryBank, Start::RandomBytes})
                for (const int type : {0, 1, 2}) {
                    SCOPED_TRACE("instance " + std::to_string(number) + ", mode " + std::to_string(mode) +
                                 ", start " + std::to_string(int(start)) + ", type " + std::to_string(type));
                    InstanceModel& instance = *GetInstance(number);
                    Prepare(instance, mode, start);
                    // As the bank initialisation does: program 0 with the type, then the others.
                    Program_Initialize(instance, 0, type, 0);
                    before.Take();
                    for (int program = 1; program < kProgramCount; ++program)
                        Program_Initialize(instance, program, 0, 0);
                    const ModelParts oneByOne = ModelRecords();
                    before.Restore();
                    Programs_InitializeFrom(instance, 1);
                    EXPECT_EQ(ModelDifferences(ModelRecords(), oneByOne), "");
                }
}
