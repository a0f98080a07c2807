/*
 * Plays the unit's side of the link. Each message from the link is decoded, logged and, when
 * valid, acted on before Send returns; answers are queued as encoded frames until the bench takes
 * them. An incoming transfer gathers packets until an end command stores the chunk, and a stored
 * chunk can be requested back. An outgoing transfer is cut into packets up front, and each
 * acknowledgement releases the next one. Silence, limited acknowledgements and damaged frames let
 * a test break this exchange at a chosen point.
 */
#include "tests/support/SimUnit.h"

#include "model/AutomationEdit.h"
#include "model/LinkCommand.h"

#include <algorithm>
#include <cstring>

namespace {

// The most chunk bytes one outgoing packet carries.
constexpr size_t kPacketSize = 428;

// The data and end packets that belong to a transfer begun with a start command.
bool BelongsTo(uint8_t start, uint8_t command) {
    // With no transfer open the start is 0, which reaches the default, so stray packets belong to
    // nothing. The project case relies on the command numbers from kCmdBankData to kCmdProjectEnd
    // being contiguous.
    switch (start) {
    case kCmdStartProject: return command >= kCmdBankData && command <= kCmdProjectEnd;
    case kCmdStartBank: return command == kCmdBankData || command == kCmdBankEnd;
    case kCmdStartProgram: return command == kCmdProgramData || command == kCmdProgramEnd;
    case kCmdStartAutomation: return command == kCmdAutomationData || command == kCmdAutomationEnd;
    default: return false;
    }
}

// The start command that answers a request, 0 for any other command.
uint8_t StartFor(uint8_t request) {
    switch (request) {
    case kCmdRequestProject: return kCmdStartProject;
    case kCmdRequestBank: return kCmdStartBank;
    case kCmdRequestProgram: return kCmdStartProgram;
    case kCmdRequestAutomation: return kCmdStartAutomation;
    default: return 0;
    }
}

// The tag that begins the chunk of a data packet.
const char* TagOf(uint8_t dataCommand) {
    switch (dataCommand) {
    case kCmdProjectData: return "prj1";
    case kCmdBankData: return "bbnk";
    case kCmdProgramData: return "prog";
    default: return "autm";
    }
}

uint16_t NextCounter(uint16_t c) {
    // Counters run from 1 to 4095 and go from 4095 back to 1. They pass over 0, which marks a
    // frame without a count and a counter just reset.
    return c >= 4095 ? 1 : uint16_t(c + 1);
}

void PutLe16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t((value >> 8) & 0xFF));
}

template <typename Record>
void PutRecord(std::vector<uint8_t>& bytes, const Record& record) {
    // Copies the record as it lies in memory, so the receiver must use the same layout.
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof(Record));
}

} // namespace

bool SimUnit::Send(const std::vector<uint8_t>& message) {
    Received frame;
    // The buffer starts as long as the whole message and is cut to the decoded length afterwards.
    frame.payload.resize(message.size());
    DecodedFrame decoded;
    frame.result = SysEx_Decode(message.data(), int32_t(message.size()), frame.payload.data(),
                                frame.payload.size(), decoded);
    frame.payload.resize(decoded.count);
    frame.command = decoded.command;
    frame.instance = decoded.instance;
    frame.counter = decoded.counter;
    // Logged before the result is checked, so a test can also find frames that failed to decode;
    // those get no answer and aren't counted.
    log_.push_back(frame);
    if (frame.result == kFrameOk) OnFrame(frame);
    return true;
}

std::vector<uint8_t> SimUnit::TakeOutput() {
    // The queue must not be empty here; callers ask HasOutput first.
    std::vector<uint8_t> frame = std::move(outbox_.front());
    outbox_.pop_front();
    return frame;
}

void SimUnit::SendFrame(uint8_t command, uint8_t instance, std::span<const uint8_t> payload, Fault fault) {
    uint16_t counter = 0;
    if (command >= 1 && command < kFirstUncountedCommand) {
        // The counter steps before use, so the first counted frame after a reset carries 1. A
        // frame sent with a fault uses up its number too.
        unitCounter_ = NextCounter(unitCounter_);
        counter = unitCounter_;
    }
    Emit(command, instance, counter, payload, fault);
}

void SimUnit::SendPacket(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    Emit(command, instance, 0, payload, Fault::None);
}

void SimUnit::Emit(uint8_t command, uint8_t instance, uint16_t counter, std::span<const uint8_t> payload,
                   Fault fault) {
    std::vector<uint8_t> frame(LinkFrameLength(payload.size()));
    SysEx_Encode(command, instance, counter, payload.data(), payload.size(), frame.data());
    // Faults are applied to the finished frame, after encoding.
    switch (fault) {
    case Fault::None: break;
    case Fault::BadChecksum: frame[8] ^= 0x01; break;
    case Fault::NoEnd: frame.pop_back(); break;
    case Fault::Short: frame.resize(9); break;
    case Fault::BadId: frame[2] = 0x5B; break;
    }
    // Kept with its fault and its counter, so RepeatLastFrame sends an exact duplicate and
    // unitCounter_ doesn't move.
    lastFrame_ = frame;
    outbox_.push_back(std::move(frame));
}

void SimUnit::RepeatLastFrame() {
    if (!lastFrame_.empty()) outbox_.push_back(lastFrame_);
}

void SimUnit::SendError(uint8_t code) {
    const uint8_t payload[3] = {code, 0, 0};
    SendFrame(kCmdError, 0, payload);
}

void SimUnit::SendEdit(uint8_t command, std::initializer_list<int> numbers) {
    std::vector<uint8_t> payload;
    // Only the low byte of each number is sent: -1 becomes 255 and 300 becomes 44.
    for (int n : numbers) payload.push_back(uint8_t(n & 0xFF));
    SendFrame(command, 0, payload);
}

void SimUnit::SendClipboardEdit(uint8_t command, const EditClipboard& image) {
    std::vector<uint8_t> payload;
    PutRecord(payload, image);
    SendFrame(command, 0, payload);
}

void SimUnit::SendAutomationEdit(uint8_t subCode) {
    SendFrame(kCmdAutomationEdit, 0, std::span(&subCode, 1));
}

void SimUnit::SendAutomationEdit(uint8_t subCode, int row) {
    std::vector<uint8_t> payload = {subCode};
    PutLe16(payload, row);
    SendFrame(kCmdAutomationEdit, 0, payload);
}

void SimUnit::SendCellEdit(const AutomationCursor& cursor, int value) {
    std::vector<uint8_t> payload = {kAutoEditCell, 0};
    PutRecord(payload, cursor);
    PutLe16(payload, value);
    SendFrame(kCmdAutomationEdit, 0, payload);
}

void SimUnit::SendCaption(int row, std::string_view caption, std::optional<uint8_t> n) {
    std::vector<uint8_t> payload = {kAutoEditCaption};
    PutLe16(payload, row);
    // Passing n states a length that needn't match the text that follows. Without it the stated
    // length stops at 255, though a longer caption is still appended whole.
    payload.push_back(n.value_or(uint8_t(std::min<size_t>(caption.size(), 255))));
    payload.insert(payload.end(), caption.begin(), caption.end());
    SendFrame(kCmdAutomationEdit, 0, payload);
}

void SimUnit::SendValuesByRecord(std::span<const std::pair<int, uint8_t>> values) {
    // The count is a single byte, so it holds for up to 255 values. Each value takes three bytes
    // after it: two for the record, low byte first, and one for the value.
    std::vector<uint8_t> payload = {kValuesByRecord, uint8_t(values.size())};
    for (const auto& [record, value] : values) {
        PutLe16(payload, record);
        payload.push_back(value);
    }
    SendFrame(kCmdAutomationValues, 0, payload);
}

void SimUnit::SendValuesByRow(int firstRow, std::span<const uint8_t> values) {
    // One row number serves the whole list, so two values make 6 bytes here against 8 by record.
    std::vector<uint8_t> payload = {kValuesByRow, uint8_t(values.size())};
    PutLe16(payload, firstRow);
    payload.insert(payload.end(), values.begin(), values.end());
    SendFrame(kCmdAutomationValues, 0, payload);
}

void SimUnit::SendLearnedItem(const AutomationItem& item) {
    std::vector<uint8_t> payload;
    PutRecord(payload, item);
    SendFrame(kCmdAutomationInsert, 0, payload);
}

void SimUnit::SendReplacedItem(int row, const AutomationItem& item) {
    std::vector<uint8_t> payload;
    PutLe16(payload, row);
    PutRecord(payload, item);
    SendFrame(kCmdAutomationReplace, 0, payload);
}

std::vector<SimUnit::Received> SimUnit::FramesOf(uint8_t command) const {
    std::vector<Received> frames;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(frames),
                 [&](const Received& frame) { return frame.command == command; });
    return frames;
}

void SimUnit::Answer(uint8_t command, uint8_t instance, std::span<const uint8_t> payload) {
    // Silence holds back answers only; frames a test sends itself through SendFrame still go out.
    if (!silent) SendFrame(command, instance, payload);
}

void SimUnit::OnFrame(const Received& frame) {
    // Counts the frames that arrived rather than copying the frame's own counter, so after a lost
    // frame this count lags behind the sender's.
    if (frame.command >= 1 && frame.command < kFirstUncountedCommand && frame.counter != 0)
        programCount_ = NextCounter(programCount_);
    if (OnTransferFrame(frame)) return;

    switch (frame.command) {
    case kCmdHandshake:
        portOffset_ = frame.payload.empty() ? -1 : frame.payload[0];
        // Cleared after the count above, so the handshake itself is never included.
        programCount_ = 0;
        linkUp_ = false;
        if (answerHandshake && !silent) {
            // Reset before answering, so that if the answer is a counted command it carries 1. An
            // unanswered handshake leaves this counter as it was.
            unitCounter_ = 0;
            Answer(kCmdHandshake, frame.instance);
        }
        break;
    case kCmdLinkOnReply: linkUp_ = true; break;
    case kCmdAutomationEdit: AnswerLearning(frame); break;
    case kCmdKeepAlive:
        if (answerKeepAlive && frame.payload.size() >= 4) {
            // Both counts go low byte first: 300 is sent as 44, 1. They are read before the answer
            // goes out, so they don't include it.
            const uint8_t payload[4] = {uint8_t(programCount_ & 0xFF), uint8_t(programCount_ >> 8),
                                        uint8_t(unitCounter_ & 0xFF), uint8_t(unitCounter_ >> 8)};
            Answer(kCmdKeepAlive, frame.instance, payload);
        }
        break;
    default: break;
    }
}

// The user plays the learned input on the unit, which sends the item and ends the learning.
void SimUnit::AnswerLearning(const Received& frame) {
    if (!learnedItem || silent || frame.payload.empty()) return;
    const uint8_t code = frame.payload[0];
    if (code == kAutoEditLearnNew) {
        SendLearnedItem(*learnedItem);
    } else if (code == kAutoEditLearnInput && frame.payload.size() >= 3) {
        // The row is read as a signed 16-bit number, so the bytes 255, 255 mean row -1.
        SendReplacedItem(int16_t(frame.payload[1] | (frame.payload[2] << 8)), *learnedItem);
    } else {
        return;
    }
    // Sent after the item, so the link receives the item while the learning is still on.
    SendAutomationEdit(kAutoEditLearnEnd);
}

// ---- Transfers

std::vector<uint8_t>& SimUnit::Chunks::At(Slot slot, int instance) {
    // An instance number past the last one lands in the last slot instead of outside the arrays.
    const size_t i = size_t(std::clamp(instance, 0, kLinkInstanceCount - 1));
    switch (slot) {
    case Slot::Common: return common;
    case Slot::Bank: return banks[i];
    case Slot::Program: return programs[i];
    case Slot::Automation: break;
    }
    return automation;
}

// True when the frame belongs to a transfer (starts, requests, acknowledgements, packets).
bool SimUnit::OnTransferFrame(const Received& frame) {
    const uint8_t command = frame.command;
    if (command >= kCmdStartProject && command <= kCmdStartAutomation) {
        // A new start drops whatever transfer was under way in either direction. The count returns
        // to 0 after OnFrame has counted the start, so the next counted frame is number 1.
        incomingStart_ = command;
        incoming_.clear();
        outgoing_.clear();
        programCount_ = 0;
        AckTransfer();
        return true;
    }
    if (const uint8_t start = StartFor(command)) {
        // A request that gets no answer is still consumed here and goes no further.
        if (answerRequests && !silent) StartTransfer(start, frame.instance);
        return true;
    }
    if (command == kCmdAck) {
        SendNextOutgoing();
        return true;
    }
    if (command < kCmdBankData || command > kCmdAutomationEnd) return false;
    // A packet that doesn't fit the open transfer is swallowed: it is neither stored nor
    // acknowledged.
    if (!BelongsTo(incomingStart_, command)) return true;
    const bool project = incomingStart_ == kCmdStartProject;
    switch (command) {
    case kCmdProjectEnd: Store(Slot::Common, frame.instance, true); break;
    case kCmdBankEnd:
        // Within a project each bank but the last instance's is acknowledged, because more chunks
        // follow. The last bank closes the transfer without an acknowledgement, as does a bank
        // sent alone.
        Store(Slot::Bank, frame.instance, project && frame.instance < kLinkInstanceCount - 1);
        break;
    case kCmdProgramEnd: Store(Slot::Program, frame.instance, false); break;
    case kCmdAutomationEnd: Store(Slot::Automation, frame.instance, false); break;
    default: ReceivePacket(frame); break;
    }
    return true;
}

void SimUnit::ReceivePacket(const Received& frame) {
    const std::vector<uint8_t>& payload = frame.payload;
    // A packet that begins with the chunk's tag starts the chunk afresh, so a first packet sent
    // twice isn't gathered twice.
    if (payload.size() >= 4 && std::equal(payload.begin(), payload.begin() + 4, TagOf(frame.command)))
        incoming_.clear();
    incoming_.insert(incoming_.end(), payload.begin(), payload.end());
    // Acknowledged before it is counted: the packet that brings on the silence still gets its
    // answer, and the next one doesn't.
    AckTransfer();
    CountPacket();
}

// The chunk is kept; ack: more chunks of the transfer follow.
void SimUnit::Store(Slot slot, uint8_t instance, bool ack) {
    // Replaces the slot's earlier chunk, which is what a later request will send. The list below
    // keeps each chunk received, with the instance number as it came.
    chunks.At(slot, instance) = incoming_;
    receivedChunks_.push_back({slot, instance, incoming_});
    incoming_.clear();
    if (ack)
        AckTransfer();
    else
        incomingStart_ = 0;
}

void SimUnit::StartTransfer(uint8_t startCommand, uint8_t instance) {
    const bool single = startCommand == kCmdStartBank || startCommand == kCmdStartProgram;
    // A bank or program request for an instance that doesn't exist gets no answer, and an open
    // transfer stays as it is.
    if (single && instance >= kLinkInstanceCount) return;
    outgoing_.clear();
    incomingStart_ = 0;
    switch (startCommand) {
    case kCmdStartProject:
        instance = 0;
        QueueChunk(kCmdProjectData, kCmdProjectEnd, 0, chunks.common);
        for (uint8_t i = 0; i < kLinkInstanceCount; ++i)
            QueueChunk(kCmdBankData, kCmdBankEnd, i, chunks.banks[i]);
        break;
    case kCmdStartBank: QueueChunk(kCmdBankData, kCmdBankEnd, instance, chunks.banks[instance]); break;
    case kCmdStartProgram:
        QueueChunk(kCmdProgramData, kCmdProgramEnd, instance, chunks.programs[instance]);
        break;
    case kCmdStartAutomation:
        QueueChunk(kCmdAutomationData, kCmdAutomationEnd, instance, chunks.automation);
        break;
    default: return;
    }
    // Only the start goes out now; the queued packets wait for acknowledgements. It is sent before
    // the counters are cleared, so it still belongs to the old count.
    SendFrame(startCommand, instance);
    // Both sides count afresh from a transfer start.
    unitCounter_ = 0;
    programCount_ = 0;
}

void SimUnit::QueueChunk(uint8_t dataCommand, uint8_t endCommand, uint8_t instance,
                         const std::vector<uint8_t>& chunk) {
    // The override changes the data packets alone; the end command stays right.
    const uint8_t command = wrongDataCommand.value_or(dataCommand);
    // A chunk of 1000 bytes gives packets of 428, 428 and 144 bytes, then the end command. An
    // empty chunk gives just the end command.
    for (size_t at = 0; at < chunk.size(); at += kPacketSize) {
        const size_t n = std::min(kPacketSize, chunk.size() - at);
        outgoing_.push_back(
            {command, instance, {chunk.begin() + long(at), chunk.begin() + long(at + n)}, true});
    }
    outgoing_.push_back({endCommand, instance, {}, false});
}

void SimUnit::SendNextOutgoing() {
    // While silent the queue stays intact, so an acknowledgement that comes after the silence is
    // lifted carries on where it stopped.
    if (outgoing_.empty() || silent) return;
    const Outgoing next = std::move(outgoing_.front());
    outgoing_.pop_front();
    SendPacket(next.command, next.instance, next.payload);
    // End commands are left out of the packet count.
    if (next.data) CountPacket();
}

void SimUnit::AckTransfer() {
    // Zero means no acknowledgements, a negative number means no limit, and a positive one is used
    // up one by one, even when silence then holds the answer back.
    if (acksLeft == 0) return;
    if (acksLeft > 0) --acksLeft;
    Answer(kCmdAck, 0);
}

void SimUnit::CountPacket() {
    // Data packets count in both directions. With 3 set, the third one turns the unit silent; the
    // count then rests at 0, so clearing silent doesn't set it off again.
    if (packetsBeforeSilence > 0 && --packetsBeforeSilence == 0) silent = true;
}
