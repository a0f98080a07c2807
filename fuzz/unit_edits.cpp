// Edit and automation commands from the unit with arbitrary numbers, one after another on the
// same model: the input is cut into commands of {code, length, payload of that length}; a code
// byte that is no edit or automation command chooses one of them. Each run starts from the same
// model, whose banks differ by instance and whose automation list holds a few items. Nothing may
// be sent to the unit, and the model and the automation tables must stay inside their records
// and consistent.

#include "fuzz/FuzzSupport.h"
#include "fuzz/ModelChecks.h"
#include "link/UnitAutomation.h"
#include "link/UnitEdits.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <vector>

namespace {

// The codes a byte that names no command maps to, in the order of their numbers (the seeds rely
// on it). The bank initialise, slow as it resets 128 programs, is reached only by its own code,
// so that it does not dominate the runs.
constexpr uint8_t kCodes[] = {
    // 21 to 53
    kCmdBankCopy, kCmdBankPaste, kCmdProgramInitialize, kCmdProgramInsert, kCmdProgramCopy, kCmdProgramDelete,
    kCmdProgramPaste, kCmdProgramDuplicate, kCmdChainInitialize, kCmdChainInitializeAll, kCmdChainInsert,
    kCmdChainDelete, kCmdChainCopy, kCmdChainDuplicate, kCmdChainPaste, kCmdMetaChainInitialize,
    kCmdMetaChainInitializeAll, kCmdMetaChainInsert, kCmdMetaChainDelete, kCmdMetaChainCopy,
    kCmdMetaChainDuplicate, kCmdMetaChainPaste, kCmdPageInitialize, kCmdPageCopy, kCmdPagePaste, kCmdStepCopy,
    kCmdStepPaste, kCmdStepDelete, kCmdStepInsert, kCmdLaneQuantize, kCmdLaneSetAll, kCmdLaneFlipKeys,
    kCmdLaneShift,
    // 58 to 69, 74
    kCmdVariationInitialize, kCmdVariationInitializeAll, kCmdVariationInsert, kCmdVariationDelete,
    kCmdVariationCopy, kCmdVariationDuplicate, kCmdVariationPaste, kCmdChainClone, kCmdVariationClone,
    kCmdLaneQuantizeVelocity, kCmdLaneSetVelocity, kCmdLaneAddVelocity, kCmdProgramClone,
    // 85 to 88
    kCmdAutomationEdit, kCmdAutomationValues, kCmdAutomationInsert, kCmdAutomationReplace};

// Commands taken from one input: a dozen edits in a row already mix copies, pastes, deletes and
// inserts.
constexpr int kMaxCommands = 12;

uint8_t CodeOf(uint8_t byte) {
    const bool names = byte == kCmdBankInitialize ||
                       std::find(std::begin(kCodes), std::end(kCodes), byte) != std::end(kCodes);
    return names ? byte : kCodes[byte % sizeof kCodes];
}

// Any send is an echo of the unit's own edit.
class NoSendLink : public LinkHooks {
  public:
    bool IsOff() const override { return false; }
    void SendParamToUnit(int, int) override { std::abort(); }
    void SendProgramSelect() override { std::abort(); }
    void SendLinkMessage(int, int, const uint8_t*, int) override { std::abort(); }
};

AutomationItem Item(int inType, int inNumber, int outType, int outNumber) {
    AutomationItem item;
    item.used = 1;
    item.inType = int8_t(inType);
    item.inNumber = int8_t(inNumber);
    item.inLsb = 255;
    item.inMax = 127;
    item.outType = int8_t(outType);
    item.outNumber = int8_t(outNumber);
    item.outLsb = 255;
    item.outMax = 127;
    item.outChannel = 14;
    return item;
}

struct FreshModel {
    ModelSnapshot records;
    AutomationState automation;
};

const FreshModel& Fresh() {
    static const FreshModel fresh = [] {
        InitInstanceModels();
        FreshModel made;
        for (int i = 0; i < kInstanceCount; ++i) {
            InstanceModel& instance = *GetInstance(i);
            const int mode = i % 4 + 1;
            instance.bank.bytes[kBankOperationMode] = int8_t(mode);
            instance.opMode = int8_t(mode);
            Bank_Initialize(instance, 0, 1);
            for (int p = 0; p < 4; ++p)
                for (auto& lane : instance.lanes[p].lane)
                    for (int s = 0; s < kStepCount; ++s) lane[s] = int8_t((i + p + s) % 8);
        }
        made.records = TakeModelSnapshot();
        Automation() = AutomationState{};
        Automation_AddLearnedItem(Item(kAutoInCC, 7, kAutoOutCC, 20));
        Automation_AddLearnedItem(Item(kAutoInCC, 7, kAutoOutCC, 20));
        Automation_AddLearnedItem(Item(kAutoInMChain, 3, kAutoOutBankProgram, 1));
        AutomationItem par = Item(kAutoInNRPN, 9, kAutoOutPar, 0);
        SetItemParameter(par, kParamFixedKey);
        par.outMax = 20;
        Automation_AddLearnedItem(par);
        AutomationItem sysEx = Item(kAutoInCC, 1, kAutoOutSysEx, 0);
        sysEx.outChannel = 8;
        Automation_AddLearnedItem(sysEx);
        made.automation = Automation();
        return made;
    }();
    return fresh;
}

void Start() {
    const FreshModel& fresh = Fresh();
    RestoreModelSnapshot(fresh.records);
    Automation() = fresh.automation;
}

// The clipboard names a record of the eight; every listed item sits once in its own input list,
// and every output record counts exactly the listed items that use it.
void CheckEditState() {
    const EditClipboard& clip = Clipboard();
    if (ClipboardSource() && ClipboardSource() != GetInstance(ClipboardSource()->instanceNumber))
        std::abort();
    if (clip.kind < 0 || clip.kind > 8) std::abort();

    const AutomationState& s = Automation();
    const int rows = Automation_RowCount();
    if (rows > kAutomationItemLimit) std::abort();
    int listed = 0;
    for (const int16_t head : s.inputHeads)
        for (int r = head, steps = 0; r >= 0; r = s.items[r].next, ++steps) {
            if (steps > kAutomationItemMax || Automation_RecordRow(r) < 0) std::abort();
            ++listed;
        }
    for (const int16_t head : s.metaChainHeads)
        for (int r = head, steps = 0; r >= 0; r = s.items[r].next, ++steps) {
            if (steps > kAutomationItemMax || Automation_RecordRow(r) < 0) std::abort();
            ++listed;
        }
    if (listed != rows) std::abort();
    for (int o = 0; o < kAutomationOutputMax; ++o) {
        if (s.outputs[o].users <= 0) continue;
        int users = 0;
        for (int row = 0; row < rows; ++row) {
            const AutomationItem& item = s.items[Automation_RowRecord(row)];
            if (IsMidiOutputType(item.outType) && AutomationOutput_Find(item) == o) ++users;
        }
        if (users != s.outputs[o].users) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    OpenEditor editor;
    NoSendLink link;
    InstallEditorHooks(&editor);
    InstallLinkHooks(&link);
    UnitAutomation automation;

    size_t at = 0;
    for (int n = 0; n < kMaxCommands && at + 2 <= size; ++n) {
        const uint8_t code = CodeOf(data[at]);
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::span<const uint8_t> payload(data + at + 2, length);
        if (!UnitEdit_Handle(code, payload) && !automation.Handle(code, payload)) std::abort();
        at += 2 + length;
    }

    CheckModelAfterLoad();
    CheckEditState();
    InstallLinkHooks(nullptr);
    InstallEditorHooks(nullptr);
    return 0;
}
