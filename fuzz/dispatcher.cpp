// Frames from the unit with arbitrary payloads, each one well framed and with a good checksum,
// so that every one reaches the receive dispatcher: the input is cut into frames of
// {length, command, instance, payload of that length}. Each run starts from the same fresh
// model with the link up, and runs a heartbeat after every frame. Every frame the link sends in
// answer must itself decode cleanly, and the model must stay inside its records.

#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelChecks.h"
#include "link/LinkFrame.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkHooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void StartFreshModel() {
    RestoreModelSnapshot(FreshModelSnapshot());
    UnitSettingsBlock() = UnitSettings{};
    GuiSettingsBlock() = GuiSettings{};
    Automation_ResetTables();
}

// What the dispatcher writes into an instance stays inside the record.
void CheckPlayState() {
    for (int i = 0; i < kInstanceCount; ++i) {
        const InstanceModel& instance = *GetInstance(i);
        if (instance.currentProgram < 0 || instance.currentProgram >= instance.ProgramCount()) std::abort();
        if (instance.playingChain >= kChainCount) std::abort();
        if (instance.playingVariation < -1 || instance.playingVariation >= kVariationCount) std::abort();
        if (instance.selectedStep < -1 || instance.selectedStep >= kStepCount) std::abort();
        if (instance.playingStep < -1 || instance.playingStep >= kStepCount) std::abort();
        if (instance.shownPage < 0 || instance.shownPage >= kStepCount / 16) std::abort();
        if (instance.seqPosition < -1 || instance.seqPosition >= 8) std::abort();
        for (const auto& text : instance.infoTexts)
            if (text[sizeof text - 1] != '\0') std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFreshModel();
    OpenEditor editor;
    InstallEditorHooks(&editor);
    TickingClock clock;
    CheckingPort port;
    UnitLink link(clock);
    link.SetPort(&port);
    InstallLinkHooks(&link);
    link.Link_SendHandshake();

    size_t at = 0;
    while (at + 3 <= size) {
        const size_t length = std::min<size_t>(data[at], size - at - 3);
        const uint8_t command = data[at + 1] & 0x7F;
        const uint8_t instance = data[at + 2] & 0x7F;
        std::vector<uint8_t> frame(LinkFrameLength(length));
        SysEx_Encode(command, instance, 1, data + at + 3, length, frame.data());
        link.Link_HandleMessage(frame.data(), frame.size());
        link.Link_Heartbeat();
        at += 3 + length;
    }

    CheckModelAfterLoad();
    CheckPlayState();
    InstallLinkHooks(nullptr);
    InstallEditorHooks(nullptr);
    return 0;
}
