// The main object: construction, the start banks and the editor side it holds.

#include "app/Korvel.h"

#include "app/AppSettings.h"
#include "editor/EditorWindow.h"
#include "formats/BankChunk.h"
#include "formats/ChunkBankStore.h"
#include "formats/FactoryBank.h"
#include "link/UnitLink.h"
#include "model/AutomationState.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ProgramOps.h"

// The back pointers, the link's callbacks and the hooks are all in place before the banks are
// filled at the end, so whatever the loading calls through them finds its target.
Korvel::Korvel(UnitLink& link, LinkClock& clock)
    : IPlugCTRL(link, clock), view_(std::make_unique<EditorView>(*this)) {
    classDataSize_ = int32_t(sizeof(Korvel));
    stateBuffer_.Reset();
    for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->mainObject = this;
    InitInstanceModels();
    Automation_ResetTables();
    tickStamps_ = {0, int32_t(clock.NowStamp()), 0};
    link.SetCalls({.currentInstance = [] { return int(CurrentInstance().instanceNumber); },
                   .setRxIndicator = [this] { SetRxIndicator(true); },
                   .setTxIndicator = [this] { SetTxIndicator(true); },
                   .getSyncIndicator = [this] { return GetSyncIndicator(); },
                   .setSyncIndicator = [this] { SetSyncIndicator(true); }});
    link.Sender().writeSettings = [] { Settings().WriteSettingsIni(); };
    link.Dispatcher().closeStatus = [this] { CloseStatus(); };
    UnitAutomation& automation = link.Dispatcher().automation;
    automation.closeStatus = [this] { CloseStatus(); };
    // Reads view_ at the time of the call, so it reaches the new view after SetEditorView without
    // being set again.
    automation.repaintList = [this] { view_->MarkAutomationListDirty(); };
    automation.listShown = [this] { return StatusTarget() == OverlayTarget::AutomationList; };

    InstallEditorHooks(view_.get());
    InstallLinkHooks(&link);
    InstallChunkBankStore();
    for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, 1);
    // The factory bank goes into instance 0 and from there to the other seven, each on its own
    // MIDI output channel; the system settings take their defaults.
    LoadFactoryBank(*GetInstance(0), kBankLoadAll, true);
}

// The link is held by reference and outlives this object, so the callbacks that captured this must
// be taken out of it here. The hooks are cleared in the body because view_, which they point to,
// is destroyed only after it.
Korvel::~Korvel() {
    UnitLink& link = GetLink();
    link.SetCalls({});
    link.Sender().writeSettings = nullptr;
    link.Dispatcher().closeStatus = nullptr;
    // A fresh UnitAutomation replaces the whole struct, which drops its three callbacks together.
    link.Dispatcher().automation = UnitAutomation{};
    InstallEditorHooks(nullptr);
    InstallLinkHooks(nullptr);
    for (int i = 0; i < kInstanceCount; ++i) GetInstance(i)->mainObject = nullptr;
}

// A null view is ignored, which keeps view_ non-null for the code that uses it unchecked.
void Korvel::SetEditorView(std::unique_ptr<EditorView> view) {
    if (!view) return;
    view_ = std::move(view);
    // The assignment above destroyed the previous view, so the hooks must be moved to the new one
    // before anything calls through them.
    InstallEditorHooks(view_.get());
    // Only an EditorWindow has menu hooks to fill; another kind of view is installed without them.
    if (auto* window = dynamic_cast<EditorWindow*>(view_.get())) {
        ConnectMenus(window->menus);
        ConnectMainMenus(window->menus);
    }
}

InstanceModel& Korvel::Current() const {
    return CurrentInstance();
}
