#pragma once
// Editor hooks for tests: the editor counts as open, every status text and progress bar is
// recorded in order, and so are the refresh calls the link's receive side makes.

#include "model/EditorHooks.h"

#include <string>
#include <vector>

class StatusRecorder : public EditorHooks {
  public:
    struct Entry {
        std::string text;   // the text as shown
        int percent = -1;   // progress percent, -1 for a plain message
        int timeoutMs = -1; // time-out, -1 until replaced
    };

    bool IsOpen() const override { return true; }
    void ShowStatus(const char* text, int timeoutMs) override;
    void ShowProgress(const char* text, int percent, int timeoutMs) override;

    void RefreshParamControls(int index) override { Call("RefreshParamControls", index); }
    void RefreshProgramName() override { Call("RefreshProgramName"); }
    void RefreshChainName() override { Call("RefreshChainName"); }
    void RefreshMetaChainName() override { Call("RefreshMetaChainName"); }
    void RefreshInstanceName() override { Call("RefreshInstanceName"); }
    void RefreshStepLanes() override { Call("RefreshStepLanes"); }
    void RefreshProgramSequencePanel() override { Call("RefreshProgramSequencePanel"); }
    void SetProgSeqPosition(int instance, int position) override {
        Call("SetProgSeqPosition", instance, position);
    }
    void ShowPlayState(int instance, bool playing) override { Call("ShowPlayState", instance, playing); }
    void SetCurrentInstance(int instance) override { Call("SetCurrentInstance", instance); }

    const std::vector<Entry>& Entries() const { return entries_; }
    // How often the text was shown.
    int Count(const std::string& text) const;
    // The refresh calls in order, as "Name" or "Name(a,b)".
    const std::vector<std::string>& Calls() const { return calls_; }
    bool Called(const std::string& call) const;
    void Clear() {
        entries_.clear();
        calls_.clear();
    }

  private:
    static constexpr int kNoArgument = -1000; // an argument not given
    void Call(const char* name, int a = kNoArgument, int b = kNoArgument);

    std::vector<Entry> entries_;
    std::vector<std::string> calls_;
};
