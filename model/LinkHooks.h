#pragma once

// The calls the model makes into the unit link. The default hooks answer "link off" and send
// nothing; the link installs its own.

#include <cstdint>

class LinkHooks {
  public:
    virtual ~LinkHooks() = default;

    // True while the link to the unit is off (status 0).
    virtual bool IsOff() const { return true; }
    // Sends the current value of one parameter of one instance (link command 4).
    virtual void SendParamToUnit(int /*instance*/, int /*index*/) {}
    // Sends the current instance's current program number (link command 2).
    virtual void SendProgramSelect() {}
    // Sends one link command with its payload, addressed to an instance.
    virtual void SendLinkMessage(int /*command*/, int /*instance*/, const uint8_t* /*payload*/,
                                 int /*length*/) {}
};

// The hooks in force; the default ones until InstallLinkHooks is given others.
LinkHooks& Link();
// Installs hooks (not owned); nullptr restores the default "link off" hooks.
void InstallLinkHooks(LinkHooks* hooks);
