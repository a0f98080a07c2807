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
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kCommands[] = {kCmdBankData,     kCmdBankEnd,    kCmdProjectData,    kCmdProjectEnd,
                                 kCmdProgramData,  kCmdProgramEnd, kCmdAutomationData, kCmdAutomationEnd,
                                 kCmdStartProject, kCmdStartBank,  kCmdStartProgram,   kCmdStartAutomation,
                                 kCmdAck};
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

// The records a run may change, as a fresh model has them; taken once, and the model set so.
struct FreshRecords {
    ModelSnapshot model;
    SystemSettings system;
    UnitSettings unit;
    AutomationState automation;
};

const FreshRecords& Fresh() {
    static const FreshRecords fresh = [] {
        const ModelSnapshot& model = FreshModelSnapshot();
        RestoreModelSnapshot(model);
        UnitSettingsBlock() = UnitSettings{};
        Automation_ResetTables();
        return FreshRecords{model, SystemSettingsBlock(), UnitSettingsBlock(), Automation()};
    }();
    return fresh;
}

// Puts the fresh record back when the run changed it; true when it did.
template <typename Record>
bool PutBack(Record& record, const Record& fresh) {
    if (std::memcmp(static_cast<const void*>(&record), &fresh, sizeof(Record)) == 0) return false;
    std::memcpy(static_cast<void*>(&record), &fresh, sizeof(Record));
    return true;
}

// Compared in place rather than copied: the model is large, and most runs leave it alone.
bool PutBackFreshModel() {
    const FreshRecords& fresh = Fresh();
    bool changed = &CurrentInstance() != GetInstance(0);
    for (int i = 0; i < kInstanceCount; ++i)
        changed = PutBack(*GetInstance(i), fresh.model.instances[size_t(i)]) || changed;
    changed = PutBack(SystemSettingsBlock(), fresh.system) || changed;
    changed = PutBack(InstanceNameTable(), fresh.model.instanceNames) || changed;
    changed = PutBack(MetaChains(), fresh.model.metaChains) || changed;
    changed = PutBack(MetaChainNameTable(), fresh.model.metaChainNames) || changed;
    changed = PutBack(Automation(), fresh.automation) || changed;
    PutBack(UnitSettingsBlock(), fresh.unit);
    SetCurrentInstancePointer(0);
    ClearBankStash();
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fresh(); // every run puts the model back as it found it
    TransferEditor editor;
    InstallEditorHooks(&editor);
    ConstantClock clock;
    CheckingPort port;
    UnitLink link(clock);
    link.SetPort(&port);
    InstallLinkHooks(&link);
    link.Link_SendHandshake();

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

    if (editor.ended) CheckModelAfterLoad();
    if (PutBackFreshModel() && !editor.ended) std::abort();
    InstallLinkHooks(nullptr);
    InstallEditorHooks(nullptr);
    return 0;
}
