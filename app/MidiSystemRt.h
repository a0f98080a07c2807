#pragma once
// The system's MIDI ports through RtMidi: the ALSA sequencer on a desktop, or a JACK server where
// ALSA has no sequencer device. RtMidi tells nothing of ports that come and go, so the notices
// come from the system's own library (the sequencer's announcements, the JACK server's
// callbacks), through a client of the watch's own. That client is opened quietly before RtMidi
// is given the system: it answers whether the system is there, so that a missing one leaves no
// library messages behind, and it is kept as the watch of the objects made then. RtMidi's errors
// are caught here and handed on as MidiFailure; its warnings go to the MIDI library log.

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

    // The objects are made on the first of these APIs that RtMidi was built with, whose system
    // answers and on which RtMidi makes them; when none does, the last error is the failure.
    explicit MidiSystemRt(std::vector<Api> apis = {Api::kAlsa, Api::kJack});

    // Told in one line when no system answers, such as "no MIDI system: neither the ALSA sequencer
    // nor a JACK server is running"; told again only after a system has answered in between.
    std::function<void(const std::string& finding)> noSystem;

    // Whether the system answers: the ALSA sequencer opens, or a JACK server takes a client. Its
    // messages are dropped. The client is closed again.
    static bool Answers(Api api);
    // The finding when none of the APIs answers.
    static std::string NoSystemText(const std::vector<Api>& apis);

    MidiPortObjects CreatePorts(const std::string& inputClientName, unsigned queueLimit,
                                const std::string& outputClientName, MidiFailure& failure) override;

    bool SystemAnswers() override;
    bool WatchNotices(std::function<void(MidiNotice)> notify) override;
    void StopNotices() override;

  private:
    // Opens the client of a watch on the API in place of the watch before; false, and no watch,
    // when the system does not take it.
    bool OpenWatch(Api api);

    std::vector<Api> apis_;                    // in the order they are tried
    bool saidNoSystem_ = false;                // noSystem was told, and no system answered since
    std::optional<Api> madeOn_;                // the API of the last objects made, none after a failure
    unsigned looksWithoutJackSocket_ = 0;      // SystemAnswers calls that saw no JACK server's socket
    bool watchOpened_ = false;                 // the watch's client is open, its notices not yet asked for
    std::unique_ptr<AlsaPortWatch> alsaWatch_; // the watch while the objects are the sequencer's
    std::unique_ptr<JackPortWatch> jackWatch_; // the watch while they are a JACK server's
};
