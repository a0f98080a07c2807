#include "tests/support/SimUnit.h"

#include "link/LinkCommand.h"
#include "model/AutomationEdit.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t NextCounter(uint16_t c) {
    return c >= 4095 ? 1 : uint16_t(c + 1);
}

void PutLe16(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t((value >> 8) & 0xFF));
}

template <typename Record>
void PutRecord(std::vector<uint8_t>& bytes, const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof(Record));
}

} // namespace

bool SimUnit::Send(const std::vector<uint8_t>& message) {
    Received frame;
    frame.payload.resize(message.size());
    DecodedFrame decoded;
    frame.result = SysEx_Decode(message.data(), int32_t(message.size()), frame.payload.data(),
                                frame.payload.size(), decoded);
    frame.payload.resize(decoded.count);
    frame.command = decoded.command;
    frame.instance = decoded.instance;
    frame.counter = decoded.counter;
    log_.push_back(frame);
    if (frame.result == kFrameOk) OnFrame(frame);
    return true;
}

std::vector<uint8_t> SimUnit::TakeOutput() {
    std::vector<uint8_t> frame = std::move(outbox_.front());
    outbox_.pop_front();
    return frame;
}

void SimUnit::SendFrame(uint8_t command, uint8_t instance, std::span<const uint8_t> payload, Fault fault) {
    uint16_t counter = 0;
    if (command >= 1 && command < kFirstUncountedCommand) {
        unitCounter_ = NextCounter(unitCounter_);
        counter = unitCounter_;
    }
    std::vector<uint8_t> frame(LinkFrameLength(payload.size()));
    SysEx_Encode(command, instance, counter, payload.data(), payload.size(), frame.data());
    switch (fault) {
    case Fault::None: break;
    case Fault::BadChecksum: frame[8] ^= 0x01; break;
    case Fault::NoEnd: frame.pop_back(); break;
    case Fault::Short: frame.resize(9); break;
    case Fault::BadId: frame[2] = 0x5B; break;
    }
    outbox_.push_back(std::move(frame));
}

void SimUnit::SendError(uint8_t code) {
    const uint8_t payload[3] = {code, 0, 0};
    SendFrame(kCmdError, 0, payload);
}

void SimUnit::SendEdit(uint8_t command, std::initializer_list<int> numbers) {
    std::vector<uint8_t> payload;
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
    payload.push_back(n.value_or(uint8_t(std::min<size_t>(caption.size(), 255))));
    payload.insert(payload.end(), caption.begin(), caption.end());
    SendFrame(kCmdAutomationEdit, 0, payload);
}

void SimUnit::SendValuesByRecord(std::span<const std::pair<int, uint8_t>> values) {
    std::vector<uint8_t> payload = {51, uint8_t(values.size())};
    for (const auto& [record, value] : values) {
        PutLe16(payload, record);
        payload.push_back(value);
    }
    SendFrame(kCmdAutomationValues, 0, payload);
}

void SimUnit::SendValuesByRow(int firstRow, std::span<const uint8_t> values) {
    std::vector<uint8_t> payload = {52, uint8_t(values.size())};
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
    if (!silent) SendFrame(command, instance, payload);
}

void SimUnit::OnFrame(const Received& frame) {
    if (frame.command >= 1 && frame.command < kFirstUncountedCommand && frame.counter != 0)
        programCount_ = NextCounter(programCount_);

    switch (frame.command) {
    case kCmdHandshake:
        portOffset_ = frame.payload.empty() ? -1 : frame.payload[0];
        programCount_ = 0;
        linkUp_ = false;
        if (answerHandshake && !silent) {
            unitCounter_ = 0;
            Answer(kCmdHandshake, frame.instance);
        }
        break;
    case kCmdLinkOnReply: linkUp_ = true; break;
    case kCmdAutomationEdit: AnswerLearning(frame); break;
    case kCmdKeepAlive:
        if (answerKeepAlive && frame.payload.size() >= 4) {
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
        SendReplacedItem(int16_t(frame.payload[1] | (frame.payload[2] << 8)), *learnedItem);
    } else {
        return;
    }
    SendAutomationEdit(kAutoEditLearnEnd);
}
