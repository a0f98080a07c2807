// Transfers from the unit with arbitrary packets: the input is cut into frames of
// {command selector, instance, length (2 bytes, little-endian, up to 1023), payload of that
// length}, each well framed, whose command is one of the transfer commands (75 to 82, 90 to 93,
// 100). Each run starts from the same fresh model with the link up. Whatever arrives,
// TransferBuffer is never overrun, the percentage stays within 0 to 100, every frame the link
// sends decodes, a model that took a chunk stays inside its records, and a run in which no
// transfer from the unit ended well leaves the model as it was.

#include "formats/ChunkBuffer.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelChecks.h"
#include "link/LinkFrame.h"
#include "link/LinkPort.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kCommands[] = {75, 76, 77, 78, 79, 80, 81, 82, 90, 91, 92, 93, 100};
constexpr size_t kLengthMask = 1023;

class ConstantClock : public LinkClock {
  public:
    uint32_t NowStamp() override { return 0; }
};

// The open editor also checks the percentage and remembers whether a transfer ended well.
class TransferEditor : public OpenEditor {
  public:
    void ShowProgress(const char* /*text*/, int percent, int /*timeoutMs*/) override {
        if (percent < 0 || percent > 100) std::abort();
        if (percent == 100) ended = true;
    }
    bool ended = false; // a transfer showed its end
};

void StartFreshModel() {
    const ModelSnapshot& fresh = FreshModelSnapshot();
    for (int i = 0; i < kInstanceCount; ++i)
        std::memcpy(static_cast<void*>(GetInstance(i)), &fresh.instances[size_t(i)], sizeof(InstanceModel));
    MetaChains() = fresh.metaChains;
    MetaChainNameTable() = fresh.metaChainNames;
    InstanceNameTable() = fresh.instanceNames;
    SystemSettingsBlock() = SystemSettings{};
    UnitSettingsBlock() = UnitSettings{};
    Automation_ResetTables();
    SetCurrentInstancePointer(0);
    ClearBankStash();
}

template <typename Record>
void AppendBytes(std::vector<uint8_t>& bytes, const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof(Record));
}

std::vector<uint8_t> ModelBytes() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kInstanceCount; ++i) AppendBytes(bytes, *GetInstance(i));
    AppendBytes(bytes, SystemSettingsBlock());
    AppendBytes(bytes, InstanceNameTable());
    AppendBytes(bytes, MetaChains());
    AppendBytes(bytes, MetaChainNameTable());
    AppendBytes(bytes, Automation());
    AppendBytes(bytes, CurrentInstance().instanceNumber);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFreshModel();
    TransferEditor editor;
    InstallEditorHooks(&editor);
    ConstantClock clock;
    CheckingPort port;
    UnitLink link(clock);
    link.SetPort(&port);
    InstallLinkHooks(&link);
    link.Link_SendHandshake();
    const std::vector<uint8_t> before = ModelBytes();

    size_t at = 0;
    while (at + 4 <= size) {
        const uint8_t command = kCommands[data[at] % sizeof kCommands];
        const uint8_t instance = data[at + 1] & 0x7F;
        const size_t length =
            std::min<size_t>((data[at + 2] | data[at + 3] << 8) & kLengthMask, size - at - 4);
        std::vector<uint8_t> frame(LinkFrameLength(length));
        SysEx_Encode(command, instance, 0, data + at + 4, length, frame.data());
        link.Link_HandleMessage(frame.data(), frame.size());
        if (TransferBuffer.size < 0 || TransferBuffer.size > kChunkCapacity) std::abort();
        const LinkState& state = link.State();
        if (state.percent < 0 || state.percent > 100 || state.shownPercent < -1 || state.shownPercent > 100)
            std::abort();
        at += 4 + length;
    }

    if (editor.ended)
        CheckModelAfterLoad();
    else if (ModelBytes() != before)
        std::abort();
    InstallLinkHooks(nullptr);
    InstallEditorHooks(nullptr);
    return 0;
}
