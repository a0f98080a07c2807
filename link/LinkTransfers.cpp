#include "link/LinkTransfers.h"

// Sections: the kinds and parts of a transfer; texts and percentages; set-up; starting;
// sending; receiving; endings.

#include "formats/AutomationChunk.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBuffer.h"
#include "formats/ProgramChunk.h"
#include "formats/ProjectChunk.h"
#include "link/FrameSender.h"
#include "link/GuiThread.h"
#include "link/LinkDispatcher.h"
#include "model/AutomationColumns.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/ParamChange.h"
#include "model/WholeLoad.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>

// ---- The kinds and parts of a transfer

namespace {

// The numbers a text takes.
enum class TextArgs : uint8_t {
    None,
    Instance,        // instance + 1
    InstanceOfEight, // instance + 1, 8
    ProgramInstance, // program + 1, instance + 1
};

} // namespace

// One chunk of a transfer, by the status that carries it: its packets, its percentage (part
// offset p: p * multiplier / divisor + instance * instanceStep + base, divided last), its
// progress texts, and its writer and reader on TransferBuffer for an instance.
struct TransferPart {
    LinkStatus_t status;                                       // the status while this chunk travels
    uint8_t dataCommand;                                       // command of its data packets
    uint8_t endCommand;                                        // command of its end packet
    const char* tag;                                           // the chunk's first four bytes
    int multiplier;                                            // the percentage's factor of the part offset
    int divisor;                                               // and its divisor
    int instanceStep;                                          // added once per instance number
    int base;                                                  // added to every percentage
    TextArgs textArgs;                                         // the numbers of the progress texts
    const char* sendingText;                                   // progress text while the program sends
    const char* receivingText;                                 // progress text while it receives
    void (*write)(InstanceModel& instance);                    // appends the chunk to TransferBuffer
    void (*read)(InstanceModel& instance, ResultText& result); // reads TransferBuffer at offset 0
};

// What a menu item starts: the commands, the first part and the start and end texts.
struct TransferKind {
    LinkStatus_t firstStatus;   // the status of its first part
    uint8_t startCommand;       // the start command (90 to 93)
    uint8_t requestCommand;     // the request that asks the unit for it (70, 71, 72, 89)
    TextArgs startArgs;         // the numbers of the start texts
    const char* sendingStart;   // start text of a send
    const char* receivingStart; // start text of a request
    const char* sendingEnd;     // end text of a send
    const char* receivingEnd;   // end text of a receive
};

namespace {

constexpr TransferPart kParts[] = {
    {.status = kXferProjectCommon,
     .dataCommand = kCmdProjectData,
     .endCommand = kCmdProjectEnd,
     .tag = "prj1",
     .multiplier = 3,
     .divisor = 2183,
     .instanceStep = 0,
     .base = 0,
     .textArgs = TextArgs::None,
     .sendingText = "Sending All data: Project common ...",
     .receivingText = "Receiving All data: Project common ...",
     .write = [](InstanceModel&) { Project_GetHeaderChunks(TransferBuffer); },
     .read = [](InstanceModel&, ResultText& result) { Project_SetHeaderChunks(TransferBuffer, result); }},
    {.status = kXferProjectBanks,
     .dataCommand = kCmdBankData,
     .endCommand = kCmdBankEnd,
     .tag = "bbnk",
     .multiplier = 12,
     .divisor = 77590,
     .instanceStep = 12,
     .base = 3,
     .textArgs = TextArgs::InstanceOfEight,
     .sendingText = "Sending All data: Instance %d / %d ...",
     .receivingText = "Receiving All data: Instance %d / %d ...",
     .write = [](InstanceModel& instance) { Bank_GetChunk(instance, TransferBuffer, false); },
     .read = [](InstanceModel& instance,
                ResultText& result) { Bank_SetChunk(instance, TransferBuffer, 0, kBankLoadAll, 0, result); }},
    {.status = kXferBank,
     .dataCommand = kCmdBankData,
     .endCommand = kCmdBankEnd,
     .tag = "bbnk",
     .multiplier = 99,
     .divisor = 77590,
     .instanceStep = 0,
     .base = 0,
     .textArgs = TextArgs::Instance,
     .sendingText = "Sending Bank data: Instance %d ...",
     .receivingText = "Receiving Bank data: Instance %d",
     .write = [](InstanceModel& instance) { Bank_GetChunk(instance, TransferBuffer, false); },
     .read = [](InstanceModel& instance,
                ResultText& result) { Bank_SetChunk(instance, TransferBuffer, 0, kBankLoadAll, 1, result); }},
    {.status = kXferProgram,
     .dataCommand = kCmdProgramData,
     .endCommand = kCmdProgramEnd,
     .tag = "prog",
     .multiplier = 99,
     .divisor = 595,
     .instanceStep = 0,
     .base = 0,
     .textArgs = TextArgs::ProgramInstance,
     .sendingText = "Sending Program data: P%03d, Instance %d",
     .receivingText = "Receiving Program data: P%03d, Instance %d",
     .write =
         [](InstanceModel& instance) {
             Program_GetChunk(instance, TransferBuffer, instance.CurrentProgramIndex(), false);
         },
     .read =
         [](InstanceModel& instance, ResultText& result) {
             Program_SetChunk(instance, TransferBuffer, instance.CurrentProgramIndex(), 0, 1, result);
         }},
    {.status = kXferAutomation,
     .dataCommand = kCmdAutomationData,
     .endCommand = kCmdAutomationEnd,
     .tag = "autm",
     .multiplier = 99,
     .divisor = 595,
     .instanceStep = 0,
     .base = 0,
     .textArgs = TextArgs::None,
     .sendingText = "Sending automation data",
     .receivingText = "Receiving automation data",
     .write = [](InstanceModel&) { Automation_GetChunk(TransferBuffer); },
     .read = [](InstanceModel&, ResultText&) { Automation_SetChunk(TransferBuffer, 0); }},
};

constexpr TransferKind kKinds[] = {
    {.firstStatus = kXferProjectCommon,
     .startCommand = kCmdStartProject,
     .requestCommand = kCmdRequestProject,
     .startArgs = TextArgs::None,
     .sendingStart = "Step 1/9. Sending Project data",
     .receivingStart = "Step 1/9. Receiving Project data",
     .sendingEnd = "Sending All data: Done",
     .receivingEnd = "Receiving All data: Done"},
    {.firstStatus = kXferBank,
     .startCommand = kCmdStartBank,
     .requestCommand = kCmdRequestBank,
     .startArgs = TextArgs::Instance,
     .sendingStart = "Step 1/1. Sending Bank data, instance %d",
     .receivingStart = "Step 1/1. Receiving Bank data, instance %d",
     .sendingEnd = "Sending Bank data: Done",
     .receivingEnd = "Receiving Bank data: Done"},
    {.firstStatus = kXferProgram,
     .startCommand = kCmdStartProgram,
     .requestCommand = kCmdRequestProgram,
     .startArgs = TextArgs::ProgramInstance,
     .sendingStart = "Sending Program %02d, instance %d",
     .receivingStart = "Receiving Program %02d, instance %d",
     .sendingEnd = "Sending Program data: Done",
     .receivingEnd = "Receiving Program data: Done"},
    {.firstStatus = kXferAutomation,
     .startCommand = kCmdStartAutomation,
     .requestCommand = kCmdRequestAutomation,
     .startArgs = TextArgs::None,
     .sendingStart = "Sending automation data",
     .receivingStart = "Receiving automation data",
     .sendingEnd = "Sending automation data: Done",
     .receivingEnd = "Receiving automation data: Done"},
};
enum KindIndex { kProject, kBank, kProgram, kAutomation };

const TransferPart* PartOf(LinkStatus_t status) {
    for (const TransferPart& part : kParts)
        if (part.status == status) return &part;
    return nullptr;
}

const TransferKind* KindStartedBy(uint8_t command) {
    for (const TransferKind& kind : kKinds)
        if (kind.startCommand == command) return &kind;
    return nullptr;
}

bool IsPacketCommand(uint8_t command) {
    return command >= kCmdBankData && command <= kCmdAutomationEnd;
}

bool IsTransferStatus(LinkStatus_t status) {
    return status >= kXferAutomation && status <= kXferProgram;
}

bool IsInstanceNumber(uint8_t number) {
    return number < kLinkInstanceCount;
}

bool BeginsWith(std::span<const uint8_t> payload, const char* tag) {
    return payload.size() >= 4 && std::memcmp(payload.data(), tag, 4) == 0;
}

// ---- Texts and percentages

// A progress bar that stays until it is replaced.
constexpr int kStays = -1;
// While a transfer runs its bar stays below 100, whatever size the chunk has.
constexpr int16_t kLastRunningPercent = 99;
constexpr const char* kOverflowText = "USB Link unit-app overflow Error";

std::string TransferText(const char* format, TextArgs args, int instance) {
    const int program = GetInstance(instance) ? GetInstance(instance)->CurrentProgramIndex() : 0;
    char text[96] = {};
    switch (args) {
    case TextArgs::None: return format;
    case TextArgs::Instance: std::snprintf(text, sizeof text, format, instance + 1); break;
    case TextArgs::InstanceOfEight:
        std::snprintf(text, sizeof text, format, instance + 1, kInstanceCount);
        break;
    case TextArgs::ProgramInstance:
        std::snprintf(text, sizeof text, format, program + 1, instance + 1);
        break;
    }
    return text;
}

int16_t PartPercent(const TransferPart& part, int32_t offset, int instance) {
    const int64_t percent =
        int64_t{offset} * part.multiplier / part.divisor + int64_t{instance} * part.instanceStep + part.base;
    return int16_t(std::clamp<int64_t>(percent, 0, kLastRunningPercent));
}

uint8_t CurrentNumber() {
    return uint8_t(CurrentInstance().instanceNumber);
}

} // namespace

// ---- Set-up

void LinkTransfers::ProjectParts::Clear() {
    common.clear();
    for (std::vector<uint8_t>& bank : banks) bank.clear();
    received = {};
}

LinkTransfers::LinkTransfers(FrameSender& link, LinkState& state, LinkDispatcher& dispatcher)
    : link_(link), state_(state), dispatcher_(dispatcher) {
    dispatcher_.transfers = [this](uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload) {
        return HandleCommand(command, frameInstance, payload);
    };
    InstallFileTransfers(this);
}

LinkTransfers::~LinkTransfers() {
    dispatcher_.transfers = nullptr;
    if (&::Transfers() == this) InstallFileTransfers(nullptr);
}

bool LinkTransfers::Busy() const {
    return IsTransferStatus(state_.status);
}

// ---- Starting

void LinkTransfers::Link_SendProject() {
    StartSending(kKinds[kProject]);
}
void LinkTransfers::Link_SendBank() {
    StartSending(kKinds[kBank]);
}
void LinkTransfers::Link_SendProgram() {
    StartSending(kKinds[kProgram]);
}
void LinkTransfers::Link_SendAutomation() {
    StartSending(kKinds[kAutomation]);
}
void LinkTransfers::Link_RequestProject() {
    Request(kKinds[kProject]);
}
void LinkTransfers::Link_RequestBank() {
    Request(kKinds[kBank]);
}
void LinkTransfers::Link_RequestProgram() {
    Request(kKinds[kProgram]);
}
void LinkTransfers::Link_RequestAutomation() {
    Request(kKinds[kAutomation]);
}

// The chunk itself is written at the first acknowledgement.
void LinkTransfers::StartSending(const TransferKind& kind) {
    assert(OnGuiThread());
    const uint8_t current = CurrentNumber();
    link_.SendLinkMessage(kind.startCommand, current);
    TransferBuffer.Reset();
    BeginSession(kind, Direction::Sending, kind.firstStatus == kXferProjectCommon ? 0 : current);
    Editor().ShowProgress(TransferText(kind.sendingStart, kind.startArgs, current).c_str(), 0, kStays);
}

void LinkTransfers::Request(const TransferKind& kind) {
    assert(OnGuiThread());
    const uint8_t current = CurrentNumber();
    link_.SendLinkMessage(kind.requestCommand, current);
    BeginSession(kind, Direction::Receiving, kind.firstStatus == kXferProjectCommon ? 0 : current);
    Editor().ShowProgress(TransferText(kind.receivingStart, kind.startArgs, current).c_str(), 0, kStays);
}

// Status, errors met, offsets, percentages, clocks, counters and the pending parameter start
// afresh.
void LinkTransfers::BeginSession(const TransferKind& kind, Direction direction, uint8_t transferInstance) {
    link_.ResetSession(kind.firstStatus);
    state_.transferInstance = transferInstance;
    kind_ = &kind;
    direction_ = direction;
    project_.Clear();
}

// ---- Sending

void LinkTransfers::Link_SendNextPacket() {
    LinkState& state = state_;
    const TransferPart* part = PartOf(state.status);
    if (direction_ != Direction::Sending || !part) return;
    state.transferClock = 0;
    const uint8_t instance = state.transferInstance;
    // An automation table without items writes nothing, and its end packet follows at once.
    if (TransferBuffer.size == 0) part->write(*GetInstance(instance));
    if (state.partOffset < TransferBuffer.size) {
        const int32_t n = std::min(TransferBuffer.size - state.partOffset, kTransferPacketSize);
        link_.SendLinkMessageUncounted(
            part->dataCommand, instance,
            std::span<const uint8_t>(TransferBuffer.data + state.partOffset, size_t(n)));
        state.partOffset += n;
        ShowPartProgress(*part, instance);
        return;
    }
    link_.SendLinkMessageUncounted(part->endCommand, instance);
    EndOfChunkSent(*part);
}

// After the common part the banks follow, one per acknowledgement of the previous end packet.
void LinkTransfers::EndOfChunkSent(const TransferPart& part) {
    LinkState& state = state_;
    if (part.status == kXferProjectCommon) {
        state.status = kXferProjectBanks;
    } else if (part.status == kXferProjectBanks && state.transferInstance < kLinkInstanceCount - 1) {
        ++state.transferInstance;
    } else {
        Finish();
        return;
    }
    state.partOffset = 0;
    TransferBuffer.Reset();
}

// ---- Receiving

bool LinkTransfers::HandleCommand(uint8_t command, uint8_t frameInstance, std::span<const uint8_t> payload) {
    if (command == kCmdAck) {
        Link_SendNextPacket();
        return true;
    }
    if (const TransferKind* kind = KindStartedBy(command)) {
        UnitStarts(*kind, frameInstance);
        return true;
    }
    if (!IsPacketCommand(command)) return false;
    // A packet of another status, or one that arrives while the program sends, is dropped
    // without acknowledgement.
    const TransferPart* part = PartOf(state_.status);
    if (direction_ != Direction::Receiving || !part) return true;
    if (command == part->dataCommand || command == part->endCommand) state_.transferClock = 0;
    if (command == part->dataCommand) ReceivePacket(*part, frameInstance, payload);
    if (command == part->endCommand) ReceiveEnd(*part, frameInstance);
    return true;
}

// The unit starts, asked for or not; the frame instance of a bank, program or automation start
// is the transfer instance, and must name one of the eight.
void LinkTransfers::UnitStarts(const TransferKind& kind, uint8_t frameInstance) {
    const bool project = kind.firstStatus == kXferProjectCommon;
    if (!project && !IsInstanceNumber(frameInstance)) return;
    TransferBuffer.Reset();
    BeginSession(kind, Direction::Receiving, project ? 0 : frameInstance);
    Ack();
}

void LinkTransfers::ReceivePacket(const TransferPart& part, uint8_t frameInstance,
                                  std::span<const uint8_t> payload) {
    LinkState& state = state_;
    // A project's bank packets name their bank's instance, which sets the percentage.
    const bool projectBank = part.status == kXferProjectBanks;
    if (projectBank && !IsInstanceNumber(frameInstance)) return;
    if (BeginsWith(payload, part.tag)) TransferBuffer.Reset();
    if (payload.size() > size_t(kChunkCapacity - TransferBuffer.size)) {
        FailReceive(kOverflowText);
        return;
    }
    TransferBuffer.AppendBytes(payload.data(), int32_t(payload.size()));
    state.partOffset += int32_t(payload.size());
    // The program text names the current instance and its current program.
    const int instance = projectBank
                             ? frameInstance
                             : (part.status == kXferProgram ? CurrentNumber() : state.transferInstance);
    ShowPartProgress(part, instance);
    Ack();
}

// Bank and program ends load into the frame instance's record.
void LinkTransfers::ReceiveEnd(const TransferPart& part, uint8_t frameInstance) {
    LinkState& state = state_;
    switch (part.status) {
    case kXferProjectCommon:
        project_.common = TransferBuffer.Contents();
        if (!ReadChunk(part, 0, false)) return;
        state.status = kXferProjectBanks;
        state.partOffset = 0;
        Ack();
        return;
    case kXferProjectBanks: ReceiveProjectBank(part, frameInstance); return;
    case kXferAutomation: break;
    default:
        if (!IsInstanceNumber(frameInstance)) return;
        break;
    }
    state.partOffset = 0;
    if (ReadChunk(part, part.status == kXferAutomation ? 0 : frameInstance, true)) Finish();
}

// Banks 0 to 6 are tried and kept aside; the end of bank 7 takes the whole project.
void LinkTransfers::ReceiveProjectBank(const TransferPart& part, uint8_t frameInstance) {
    if (!IsInstanceNumber(frameInstance)) return;
    state_.partOffset = 0;
    project_.banks[frameInstance] = TransferBuffer.Contents();
    project_.received[frameInstance] = true;
    if (frameInstance < kLinkInstanceCount - 1) {
        if (ReadChunk(part, frameInstance, false)) Ack();
        return;
    }
    if (!TakeProject()) return;
    SelectCurrentInstance(CurrentInstance(), kChangeRefresh);
    Finish();
}

// The common part and the banks that arrived, in instance order, as one load.
bool LinkTransfers::TakeProject() {
    const TransferPart& common = *PartOf(kXferProjectCommon);
    const TransferPart& banks = *PartOf(kXferProjectBanks);
    ResultText result;
    const bool taken = LoadWhole([&] {
        TransferBuffer.Fill(project_.common);
        common.read(CurrentInstance(), result);
        for (int i = 0; i < kLinkInstanceCount && result.Empty(); ++i) {
            if (!project_.received[size_t(i)]) continue;
            TransferBuffer.Fill(project_.banks[size_t(i)]);
            banks.read(*GetInstance(i), result);
        }
        return result.Empty();
    });
    if (!taken) {
        FailReceive(result.c_str());
        return false;
    }
    Automation_ShowSelected(nullptr);
    return true;
}

// Reads the chunk in TransferBuffer into the instance, as a whole or not at all; a trial read
// (keep false) leaves the model as it was whatever its outcome.
bool LinkTransfers::ReadChunk(const TransferPart& part, uint8_t instance, bool keep) {
    const std::vector<uint8_t> chunk = TransferBuffer.Contents();
    ResultText result;
    auto read = [&] {
        TransferBuffer.Fill(chunk);
        part.read(*GetInstance(instance), result);
        return result.Empty();
    };
    if (keep ? LoadWhole(read) : TryLoad(read)) return true;
    FailReceive(result.c_str());
    return false;
}

void LinkTransfers::Ack() {
    link_.SendLinkMessage(kCmdAck, CurrentNumber());
}

// ---- Endings

// Shown again when the percent or the text changed: the next part, or a project's next bank, can
// begin at the percent the one before ended with.
void LinkTransfers::ShowPartProgress(const TransferPart& part, int instance) {
    LinkState& state = state_;
    state.percent = PartPercent(part, state.partOffset, instance);
    const char* format = direction_ == Direction::Sending ? part.sendingText : part.receivingText;
    std::string text = TransferText(format, part.textArgs, instance);
    if (state.percent == state.shownPercent && text == shownText_) return;
    state.shownPercent = state.percent;
    shownText_ = std::move(text);
    Editor().ShowProgress(shownText_.c_str(), state.percent, kStays);
}

void LinkTransfers::Finish() {
    LinkState& state = state_;
    state.status = kLinkDone;
    state.percent = 100;
    const char* text = direction_ == Direction::Sending ? kind_->sendingEnd : kind_->receivingEnd;
    direction_ = Direction::None;
    project_.Clear();
    Editor().ShowProgress(text, 100, kTransferDoneMs);
}

// The unit learns of it by the missing acknowledgement; nothing is reported to it.
void LinkTransfers::FailReceive(const char* text) {
    state_.status = kLinkError;
    direction_ = Direction::None;
    project_.Clear();
    Editor().ShowStatus(text, kTimedStatusMs);
}
