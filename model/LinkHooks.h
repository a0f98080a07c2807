#pragma once

// The calls the model makes into the unit link. The default hooks answer "link off" and send
// nothing; the link installs its own.

class LinkHooks {
public:
    virtual ~LinkHooks() = default;

    // True while the link to the unit is off (status 0).
    virtual bool IsOff() const { return true; }
    // Sends the current value of one parameter of one instance (link command 4).
    virtual void SendParamToUnit(int /*instance*/, int /*index*/) {}
};

// The hooks in force; the default ones until InstallLinkHooks is given others.
LinkHooks& Link();
// Installs hooks (not owned); nullptr restores the default "link off" hooks.
void InstallLinkHooks(LinkHooks* hooks);
