// The seed inputs of the transfer fuzz target: whole transfers from the unit as sequences of
// {command selector, instance, length (2 bytes), payload}, their chunks made by the program's own
// writers. The test keeps the files in step with the writers; KORVEL_WRITE_SEED_CORPUS=1 writes
// them afresh.

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/ProgramChunk.h"
#include "formats/ProjectChunk.h"
#include "link/LinkTransfers.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "tests/link/SeedFiles.h"
#include "tests/support/TransferModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The target's commands, by selector.
constexpr uint8_t kCommands[] = {kCmdBankData,     kCmdBankEnd,    kCmdProjectData,    kCmdProjectEnd,
                                 kCmdProgramData,  kCmdProgramEnd, kCmdAutomationData, kCmdAutomationEnd,
                                 kCmdStartProject, kCmdStartBank,  kCmdStartProgram,   kCmdStartAutomation,
                                 kCmdAck};

// Builds one seed as a flat byte string: each call appends to bytes_ and returns the same object,
// so the order of the chained calls is the order of the frames in the file. Nothing here checks
// that a start precedes its data.
class Seed {
  public:
    Seed& Frame(uint8_t command, uint8_t instance, const Bytes& payload = {}) {
        // The selector is the command's position in kCommands, so reordering that table changes
        // the stored seeds. A command missing from it would be written as 13, one past the last
        // entry.
        bytes_.push_back(uint8_t(std::find(std::begin(kCommands), std::end(kCommands), command) - kCommands));
        bytes_.push_back(instance);
        // Low byte first: a full packet of 428 bytes is written as 0xAC, 0x01. Two bytes limit a
        // payload to 65535.
        bytes_.push_back(uint8_t(payload.size() & 0xFF));
        bytes_.push_back(uint8_t(payload.size() >> 8));
        bytes_.insert(bytes_.end(), payload.begin(), payload.end());
        return *this;
    }
    // A chunk's data packets of at most 428 bytes, then its end packet.
    Seed& Chunk(uint8_t data, uint8_t end, uint8_t instance, const Bytes& chunk) {
        // A chunk of 595 bytes gives packets at 0 and 428, of 428 and 167 bytes; an empty chunk
        // gives only the end packet.
        for (size_t at = 0; at < chunk.size(); at += kTransferPacketSize)
            Frame(data, instance,
                  Bytes(chunk.begin() + long(at),
                        chunk.begin() + long(std::min(chunk.size(), at + kTransferPacketSize))));
        return Frame(end, instance);
    }
    const Bytes& Data() const { return bytes_; }

  private:
    Bytes bytes_;
};

template <typename Write>
Bytes Written(Write write) {
    // The result is a copy of the first `size` bytes, so it outlives the buffer, which is freed on
    // return.
    const auto buffer = std::make_unique<ChunkBuffer>();
    write(*buffer);
    return Bytes(buffer->data, buffer->data + buffer->size);
}

TEST(TransferSeedCorpus, FilesAreWholeTransfersOfTheWritersChunks) {
    // The writers read shared model state, and the files are compared byte for byte, so that state
    // is fixed before any chunk is made.
    InitInstanceModels();
    SystemSettingsBlock() = SystemSettings{};
    InstanceModel& instance = *GetInstance(0);
    Bank_Initialize(instance, 0, 1);
    instance.bank.bytes[kBankNumPrograms] = 0; // a bank of 8 programs keeps the seed small
    Automation_ResetTables();
    // Without learned items the automation chunk would be empty and its seed would carry no data
    // packet.
    for (int number : {20, 21, 30}) Automation_AddLearnedItem(TransferModel::MidiItem(number));
    const Bytes program = Written([&](ChunkBuffer& b) { Program_GetChunk(instance, b, 0, false); });
    const Bytes bank = Written([&](ChunkBuffer& b) { Bank_GetChunk(instance, b, false); });
    const Bytes automation = Written([](ChunkBuffer& b) { Automation_GetChunk(b); });
    const Bytes common = Written([](ChunkBuffer& b) { Project_GetHeaderChunks(b); });
    Bytes damaged = bank;
    // The tag at the front survives the cut, and 200 bytes fit one packet, so the end packet
    // follows an incomplete bank.
    damaged.resize(200);
    // The chunks are already copied, so clearing the tables only keeps the learned items from
    // later tests.
    Automation_ResetTables();

    const struct {
        const char* name;
        Seed seed;
    } seeds[] = {
        {"program", Seed().Frame(kCmdStartProgram, 1).Chunk(kCmdProgramData, kCmdProgramEnd, 1, program)},
        {"bank", Seed().Frame(kCmdStartBank, 3).Chunk(kCmdBankData, kCmdBankEnd, 3, bank)},
        {"automation",
         Seed().Frame(kCmdStartAutomation, 0).Chunk(kCmdAutomationData, kCmdAutomationEnd, 0, automation)},
        {"project_last_bank", Seed()
                                  .Frame(kCmdStartProject, 0)
                                  .Chunk(kCmdProjectData, kCmdProjectEnd, 0, common)
                                  .Chunk(kCmdBankData, kCmdBankEnd, 7, bank)},
        {"cut_bank", Seed().Frame(kCmdStartBank, 2).Chunk(kCmdBankData, kCmdBankEnd, 2, damaged)},
    };
    const SeedFiles files("transfer_receive");
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // Differing bytes are a non-fatal failure, so the remaining seeds are still checked; a
        // file that can't be opened ends the test.
        ASSERT_NO_FATAL_FAILURE(files.Check(seed.name, seed.seed.Data()));
    }
}

} // namespace
