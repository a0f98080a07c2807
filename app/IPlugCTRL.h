#pragma once
// The controller layer between the framework base and the main object: where a plug-in would
// talk to its host, this layer talks to the unit over the link.

#include "framework/IPlugBase.h"

class LinkClock;
class UnitLink;

class IPlugCTRL : public IPlugBase {
  public:
    // The link is the program's one link with the unit; its state starts cleared, its clock at
    // now.
    IPlugCTRL(UnitLink& link, LinkClock& clock);

    void SendLinkMessage(int command, int instance, std::span<const uint8_t> payload) override;
    void SendLinkMessageUncounted(int command, int instance, std::span<const uint8_t> payload) override;
    double TempoBpm() const override { return 120.0; }
    void SendStepValue(int index) override;
    void SendProgramSelect() override;
    void OnWindowResized(int width, int height) override;
    // Short MIDI messages are not sent: the program makes no notes.
    bool SendShortMidi(int /*status*/, int /*data1*/, int /*data2*/) override { return true; }
    void SetMidiOutPortList(const std::vector<std::string>& /*names*/, int /*selected*/) override {}
    void SetMidiInPortList(const std::vector<std::string>& /*names*/, int /*selected*/) override {}

    // Sends the current meta-chain's name (command 12) for the current instance.
    void Link_SendMetaChainName();

    UnitLink& GetLink() { return link_; }
    LinkClock& GetClock() { return clock_; }

    // The host code of "standalone".
    static constexpr int32_t kHostStandalone = 24;

  private:
    UnitLink& link_;   // the link with the unit
    LinkClock& clock_; // the millisecond stamps of the link and the timer
};
