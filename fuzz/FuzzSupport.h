#pragma once

// Set-up shared by the fuzz targets: a scratch folder, a link clock and port, an open editor, and
// the model records each run starts from.

#include "link/LinkFrame.h"
#include "link/LinkPort.h"
#include "link/UnitLink.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamChange.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// A folder of this process holding an empty subfolder, on a memory file system where there is
// one; removed when the object goes.
class TempFolder {
  public:
    TempFolder(const std::string& prefix, const std::string& subfolder) {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        path_ = base / (prefix + std::to_string(getpid()));
        std::filesystem::create_directories(path_ / subfolder);
        text_ = path_.string() + "/";
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a closing slash.
    const std::string& Text() const { return text_; }

  private:
    std::filesystem::path path_;
    std::string text_;
};

// Moves on one timer tick at every look.
class TickingClock : public LinkClock {
  public:
    uint32_t NowStamp() override {
        stamp_ = (stamp_ + 16) % kStampWrap;
        return stamp_;
    }

  private:
    uint32_t stamp_ = 0;
};

// Every frame the link sends must itself decode cleanly.
class CheckingPort : public LinkPort {
  public:
    bool Send(const std::vector<uint8_t>& message) override {
        std::vector<uint8_t> copy = message;
        DecodedFrame decoded;
        if (SysEx_Decode(copy.data(), int32_t(copy.size()), decoded) != kFrameOk) std::abort();
        return true;
    }
};

// An open editor, so that the refresh paths run.
class OpenEditor : public EditorHooks {
  public:
    bool IsOpen() const override { return true; }
};

// The model records a run starts from, taken once from a started model.
struct ModelSnapshot {
    std::vector<InstanceModel> instances;
    MetaChainTable metaChains;
    MetaChainNames metaChainNames;
    InstanceNames instanceNames;
};

inline ModelSnapshot TakeModelSnapshot() {
    ModelSnapshot snapshot;
    for (int i = 0; i < kInstanceCount; ++i) snapshot.instances.push_back(*GetInstance(i));
    snapshot.metaChains = MetaChains();
    snapshot.metaChainNames = MetaChainNameTable();
    snapshot.instanceNames = InstanceNameTable();
    return snapshot;
}

// Puts the records back and clears what a run leaves elsewhere: the system settings, the
// clipboard and the bank stash; instance 0 is current again.
// The records of a started model in the arpeggiator mode, made once.
inline const ModelSnapshot& FreshModelSnapshot() {
    static const ModelSnapshot fresh = [] {
        InitInstanceModels();
        for (int i = 0; i < kInstanceCount; ++i) {
            InstanceModel& instance = *GetInstance(i);
            instance.bank.bytes[kBankOperationMode] = 1;
            instance.opMode = 1;
            Bank_Initialize(instance, 0, 1);
        }
        return TakeModelSnapshot();
    }();
    return fresh;
}

inline void RestoreModelSnapshot(const ModelSnapshot& snapshot) {
    for (int i = 0; i < kInstanceCount; ++i) *GetInstance(i) = snapshot.instances[size_t(i)];
    MetaChains() = snapshot.metaChains;
    MetaChainNameTable() = snapshot.metaChainNames;
    InstanceNameTable() = snapshot.instanceNames;
    SystemSettingsBlock() = SystemSettings{};
    Clipboard() = EditClipboard{};
    ClipboardSource() = nullptr;
    SetCurrentInstancePointer(0);
    ClearBankStash();
}
