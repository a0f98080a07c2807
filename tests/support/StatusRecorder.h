#pragma once
// Editor hooks for tests: the editor counts as open, and every status text and progress bar
// is recorded in order.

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

    const std::vector<Entry>& Entries() const { return entries_; }
    // How often the text was shown.
    int Count(const std::string& text) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};
