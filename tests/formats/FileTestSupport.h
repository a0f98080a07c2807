#pragma once

// Support for the tests of the files: a fresh model, a folder of files removed afterwards, and
// stand-ins for the status text, the file dialog, the link and its transfers.

#include "formats/FileDialogs.h"
#include "formats/FileTransfers.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using FileBytes = std::vector<uint8_t>;

// The model as the program starts it: eight fresh banks, no automation, no stash.
inline void StartFreshModel() {
    InitInstanceModels();
    for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, 1);
    Automation_ResetTables();
    ClearBankStash();
}

inline FileBytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const FileBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own, removed with what is in it.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/korvel-files-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Limits the size of files this process writes, as a full disk would (root writes anywhere, so
// permissions cannot make a save fail).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Every status text in order, with its time-out.
struct StatusLog : EditorHooks {
    struct Entry {
        std::string text;
        int timeoutMs;
    };
    std::vector<Entry> entries;

    bool IsOpen() const override { return true; }
    void ShowStatus(const char* text, int timeoutMs) override { entries.push_back({text, timeoutMs}); }
    const Entry& Last() const { return entries.back(); }
    bool Shown(const std::string& text) const {
        for (const Entry& e : entries)
            if (e.text == text) return true;
        return false;
    }

    StatusLog() { InstallEditorHooks(this); }
    ~StatusLog() override { InstallEditorHooks(nullptr); }
};

// A file dialog answered from a script; it records what it was asked.
struct ScriptedDialogs : FileDialogs {
    struct Prompt {
        bool save;
        std::string folder;
        std::string name;
        std::string extension;
    };
    std::deque<std::optional<std::string>> answers; // next answers; none left: cancelled
    std::vector<Prompt> prompts;
    std::string homeFolder = "/home/player/";
    std::string lastPath;
    int settingsWrites = 0;

    std::optional<std::string> PromptOpen(const std::string& folder, const char* extension) override {
        return Answer({false, folder, "", extension});
    }
    std::optional<std::string> PromptSave(const std::string& folder, const std::string& name,
                                          const char* extension) override {
        return Answer({true, folder, name, extension});
    }
    std::string HomeFolder() const override { return homeFolder; }
    std::string LastPath() const override { return lastPath; }
    void SetLastPath(const std::string& path) override { lastPath = path; }
    void WriteSettings() override { ++settingsWrites; }

    ScriptedDialogs() { InstallFileDialogs(this); }
    ~ScriptedDialogs() override { InstallFileDialogs(nullptr); }

  private:
    std::optional<std::string> Answer(const Prompt& prompt) {
        prompts.push_back(prompt);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The link's side: on or off, and the transfers the commands start.
struct FakeLink : LinkHooks, FileTransfers {
    bool on = false;
    bool busy = false;
    std::vector<std::string> sent; // "project", "bank", "program", "automation"

    bool IsOff() const override { return !on; }
    bool Busy() const override { return busy; }
    void SendProject() override { sent.push_back("project"); }
    void SendBank() override { sent.push_back("bank"); }
    void SendProgram() override { sent.push_back("program"); }
    void SendAutomation() override { sent.push_back("automation"); }

    FakeLink() {
        InstallLinkHooks(this);
        InstallFileTransfers(this);
    }
    ~FakeLink() override {
        InstallLinkHooks(nullptr);
        InstallFileTransfers(nullptr);
    }
};
