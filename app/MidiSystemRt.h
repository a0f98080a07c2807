#pragma once
// The system's MIDI ports through RtMidi: the ALSA sequencer on a desktop, or a JACK server where
// ALSA has no sequencer device. Each system is asked quietly whether it answers before RtMidi is
// given it, so that a missing one leaves no library messages behind. RtMidi's errors are caught
// here and handed on as MidiFailure; its warnings go to the MIDI library log. RtMidi tells
// nothing of ports that come and go, so the notices come from the system's own library (the
// sequencer's announcements, the JACK server's callbacks).

#include "app/AlsaPortWatch.h"
#include "app/JackPortWatch.h"
#include "app/MidiSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MidiSystemRt : public MidiSystem {
  public:
    enum class Api {
        kAlsa, // the ALSA sequencer
        kJack, // a running JACK server
    };

    // Each new object takes the first of these APIs that RtMidi was built with and that can be
    // opened; when none can, the last error is the failure.
    explicit MidiSystemRt(std::vector<Api> apis = {Api::kAlsa, Api::kJack});

    // Told in one line when no system answers, such as "no MIDI system: neither the ALSA sequencer
    // nor a JACK server is running"; told again only after a system has answered in between.
    std::function<void(const std::string& finding)> noSystem;

    // Whether the system answers: the ALSA sequencer opens, or a JACK server takes a client. Its
    // messages are dropped.
    static bool Answers(Api api);
    // The finding when none of the APIs answers.
    static std::string NoSystemText(const std::vector<Api>& apis);

    std::unique_ptr<MidiInputObject> CreateInput(const std::string& clientName, unsigned queueLimit,
                                                 MidiFailure& failure) override;
    std::unique_ptr<MidiOutputObject> CreateOutput(const std::string& clientName,
                                                   MidiFailure& failure) override;

    bool SystemAnswers() override;
    bool WatchNotices(std::function<void(MidiNotice)> notify) override;
    void StopNotices() override;

  private:
    // The first API that answers, nullptr and the failure when none does.
    template <typename Made, typename Make>
    std::unique_ptr<Made> Create(MidiFailure& failure, const Make& make);

    std::vector<Api> apis_;                    // in the order they are tried
    bool saidNoSystem_ = false;                // noSystem was told, and no system answered since
    std::optional<Api> madeOn_;                // the API of the last object made
    unsigned looksWithoutJackSocket_ = 0;      // SystemAnswers calls that saw no JACK server's socket
    std::unique_ptr<AlsaPortWatch> alsaWatch_; // the watch while the objects are the sequencer's
    std::unique_ptr<JackPortWatch> jackWatch_; // the watch while they are a JACK server's
};
