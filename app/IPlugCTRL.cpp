/*
 * Sets up the base as a standalone host with its channels connected, and passes the outgoing calls
 * on to the unit's link. Numbered messages go to the link directly, step values and program
 * selections through its sender.
 */
#include "app/IPlugCTRL.h"

#include "framework/IGraphics.h"
#include "link/UnitLink.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"

IPlugCTRL::IPlugCTRL(UnitLink& link, LinkClock& clock) : link_(link), clock_(clock) {
    for (ChannelRecord& channel : inputs_) channel.connected = true;
    for (ChannelRecord& channel : outputs_) channel.connected = true;
    SetBlockSamples(1024);
    hostCode_ = kHostStandalone;
    hostVersion_ = kVersion;
    // The reset comes before the stamp, since it would otherwise wipe the stamp out.
    link_.State() = LinkState{};
    link_.State().currentStamp = clock_.NowStamp();
}

void IPlugCTRL::SendLinkMessage(int command, int instance, std::span<const uint8_t> payload) {
    // Command and instance are narrowed to one byte each, so values must lie in 0 to 255; 256
    // would go out as 0.
    link_.SendLinkMessage(uint8_t(command), uint8_t(instance), payload);
}

void IPlugCTRL::SendLinkMessageUncounted(int command, int instance, std::span<const uint8_t> payload) {
    link_.SendLinkMessageUncounted(uint8_t(command), uint8_t(instance), payload);
}

void IPlugCTRL::SendStepValue(int index) {
    link_.Sender().SendStepValue(index);
}

void IPlugCTRL::SendProgramSelect() {
    link_.Sender().SendProgramSelect();
}

void IPlugCTRL::OnWindowResized(int width, int height) {
    if (GetGraphics()) HostWindowResizeHook(width, height);
}

void IPlugCTRL::Link_SendMetaChainName() {
    const int current = MetaChains().current;
    // The bound is the size of the name table, which keeps the index inside it; a negative current
    // sends the fixed text instead.
    const char* name =
        current >= 0 && current < kMetaChainCount ? MetaChainNameTable().names[current] : "- no meta-chain -";
    link_.SendLinkText(kCmdMetaChainName, uint8_t(CurrentInstance().instanceNumber), name, kNameSize);
}
