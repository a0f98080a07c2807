/*
 * Builds a known state in the program's global model and turns parts of it into bytes through the
 * program's own chunk writers. FillModel and StartOver both go through UseSystemDefaults, which
 * makes instance 2 current. The chunk functions keep nothing between calls, so each result shows
 * the model as it stands at that moment.
 */
#include "tests/support/TransferModel.h"

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/FactoryBank.h"
#include "formats/ProgramChunk.h"
#include "formats/ProjectChunk.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/ParamAccess.h"
#include "model/ParamTable.h"
#include "model/ProgramOps.h"
#include "tests/support/AutomationItems.h"
#include "tests/support/LinkModelBench.h"

#include <cstdio>
#include <memory>

namespace {

// Each call starts from a new buffer and copies only its first size bytes, so nothing of an
// earlier chunk gets in.
template <typename Write>
TransferModel::Bytes Written(Write write) {
    const auto buffer = std::make_unique<ChunkBuffer>();
    write(*buffer);
    return TransferModel::Bytes(buffer->data, buffer->data + buffer->size);
}

} // namespace

void TransferModel::FillModel() {
    for (int i = 0; i < kInstanceCount; ++i) {
        InstanceModel& instance = *GetInstance(i);
        // Instances 0 to 7 get modes 1, 2, 3, 4, 1, 2, 3, 4, set both in the bank bytes and in
        // opMode.
        const int8_t mode = int8_t(i % 4 + 1);
        instance.bank.bytes[kBankOperationMode] = mode;
        instance.opMode = mode;
        LoadFactoryBank(instance, kBankLoadAll, false);
        for (int p = 0; p < instance.ProgramCount(); ++p) {
            char name[kNameSize];
            // Program 5 of instance 2 becomes "i2 p5", so a program that lands in the wrong
            // instance can be told by its name.
            std::snprintf(name, sizeof name, "i%d p%d", i, p);
            Program_SetName(instance, p, name);
        }
        std::snprintf(InstanceNameTable().names[i], kInstanceNameSize, "Unit %d", i);
    }
    std::snprintf(MetaChainNameTable().names[3], kNameSize, "Verse");
    Automation_ResetTables();
    for (int number : {20, 21, 30}) Automation_AddLearnedItem(MidiItem(number));
    UseSystemDefaults();
    Program_Select(*GetInstance(kCurrent), kCurrentProgram, 0);
}

void TransferModel::StartOver() {
    StartFreshModel();
    Automation_ResetTables();
    UseSystemDefaults();
}

void TransferModel::UseSystemDefaults() {
    for (int index = kFirstSystemParam; index <= kLastSystemParam; ++index) {
        const ParamInfo_t& row = GetParamDefStatic(index);
        if (row.max > 0) SetParamValue(CurrentInstance(), index, 0, row.def, false);
    }
    // Done after the loop, so that no default written there replaces it; the stored word and the
    // pointer must name the same instance.
    SystemSettingsBlock().element[0] = IntAsWord(kCurrent);
    SetCurrentInstancePointer(kCurrent);
}

// Item 20 maps input controller 20 to output controller 21, so swapped sides would show.
AutomationItem TransferModel::MidiItem(int number) {
    return MakeMidiItem(kAutoInCC, number, kAutoOutCC, number + 1);
}

TransferModel::Bytes TransferModel::BankChunk(int instance) {
    return Written([&](ChunkBuffer& b) { Bank_GetChunk(*GetInstance(instance), b, false); });
}

TransferModel::Bytes TransferModel::ProgramChunk(int instance) {
    InstanceModel& record = *GetInstance(instance);
    return Written([&](ChunkBuffer& b) { Program_GetChunk(record, b, record.CurrentProgramIndex(), false); });
}

TransferModel::Bytes TransferModel::CommonChunk() {
    return Written([](ChunkBuffer& b) { Project_GetHeaderChunks(b); });
}

TransferModel::Bytes TransferModel::AutomationChunk() {
    return Written([](ChunkBuffer& b) { Automation_GetChunk(b); });
}
