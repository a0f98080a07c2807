#pragma once

// What the file commands ask of the unit link: whether a transfer is using TransferBuffer, and,
// after a load while the link is not off, sending what was loaded on to the unit. The default
// has no transfer running and sends nothing; the link installs its own.

class FileTransfers {
  public:
    virtual ~FileTransfers() = default;

    // True while a transfer to or from the unit holds TransferBuffer.
    virtual bool Busy() const { return false; }
    // Start a transfer of the project, the current instance's bank or current program, or the
    // automation data to the unit.
    virtual void SendProject() {}
    virtual void SendBank() {}
    virtual void SendProgram() {}
    virtual void SendAutomation() {}
};

// The transfers in force; the default ones until InstallFileTransfers is given others.
FileTransfers& Transfers();
// Installs transfers (not owned); nullptr restores the default ones.
void InstallFileTransfers(FileTransfers* transfers);
