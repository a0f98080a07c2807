#include "model/WholeLoad.h"

#include "model/EditorHooks.h"
#include "model/LinkHooks.h"
#include "model/ModelBackup.h"

#include <cassert>

namespace {

// The editor as a trial sees it: open or closed as it is, with the host data it has; nothing
// of the trial reaches it.
class TrialEditor : public EditorHooks {
  public:
    explicit TrialEditor(EditorHooks& editor) : editor_(editor) {}
    bool IsOpen() const override { return editor_.IsOpen(); }
    double SampleRate() const override { return editor_.SampleRate(); }
    bool IsTransportRunning() const override { return editor_.IsTransportRunning(); }

  private:
    EditorHooks& editor_; // the editor in force
};

// The link as a trial sees it: on or off as it is; nothing is sent.
class TrialLink : public LinkHooks {
  public:
    explicit TrialLink(LinkHooks& link) : link_(link) {}
    bool IsOff() const override { return link_.IsOff(); }

  private:
    LinkHooks& link_; // the link in force
};

// The model before the trial under way; made at the first trial and kept.
ModelBackup& Backup() {
    static ModelBackup backup;
    return backup;
}

bool gTrying = false; // a trial is under way

} // namespace

bool TryLoad(const std::function<bool()>& load) {
    assert(!gTrying);
    EditorHooks& editor = Editor();
    LinkHooks& link = Link();
    TrialEditor trialEditor(editor);
    TrialLink trialLink(link);
    Backup().Take();
    gTrying = true;
    InstallEditorHooks(&trialEditor);
    InstallLinkHooks(&trialLink);
    const bool loaded = load();
    InstallLinkHooks(&link);
    InstallEditorHooks(&editor);
    gTrying = false;
    Backup().Restore();
    return loaded;
}

bool LoadWhole(const std::function<bool()>& load) {
    return TryLoad(load) && load();
}
