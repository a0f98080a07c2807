#include "app/AlsaPortWatch.h"

#include "app/MidiLibraryLog.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Without the unit's name, so that the client is never taken for one of its ports.
constexpr const char* kClientName = "Korvel-Ctrl port watch";

bool IsPortAnnouncement(snd_seq_event_type_t type) {
    switch (type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE: return true;
    default: return false;
    }
}

} // namespace

AlsaPortWatch::~AlsaPortWatch() {
    if (thread_.joinable()) {
        const uint64_t stop = 1;
        if (::write(stopFd_, &stop, sizeof stop) < 0) {
            // An eventfd only refuses a write at its limit, and then the thread wakes all the same.
        }
        thread_.join();
    }
    Close();
}

bool AlsaPortWatch::Open() {
    const MidiLibraryLog::Quiet quiet;
    if (snd_seq_open(&sequencer_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        sequencer_ = nullptr;
        return false;
    }
    snd_seq_set_client_name(sequencer_, kClientName);
    return true;
}

bool AlsaPortWatch::Start(std::function<void(MidiNotice)> notify) {
    if (!sequencer_) return false;
    // Written to by the announce port alone: the subscription is the client's own, and no other
    // client may subscribe.
    const int port = snd_seq_create_simple_port(sequencer_, "announcements", SND_SEQ_PORT_CAP_WRITE,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (port < 0 || stopFd_ < 0 ||
        snd_seq_connect_from(sequencer_, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
        Close();
        return false;
    }
    notify_ = std::move(notify);
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Waits for announcements and tells each batch as one notice; a sequencer that fails is told
// as gone, and the thread ends.
void AlsaPortWatch::Run() {
    const int count = snd_seq_poll_descriptors_count(sequencer_, POLLIN);
    std::vector<pollfd> waits(size_t(count > 0 ? count : 0) + 1);
    const size_t stop = waits.size() - 1;
    if (count > 0) snd_seq_poll_descriptors(sequencer_, waits.data(), unsigned(count), POLLIN);
    waits[stop] = {stopFd_, POLLIN, 0};
    for (;;) {
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) continue;
            notify_(MidiNotice::kSystemGone);
            return;
        }
        if (waits[stop].revents != 0) return;
        for (size_t k = 0; k < stop; ++k)
            if (waits[k].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                notify_(MidiNotice::kSystemGone);
                return;
            }
        bool changed = false;
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int left = snd_seq_event_input(sequencer_, &event);
            if (left == -EAGAIN) break;
            if (left == -ENOSPC) { // the queue overflowed: announcements were lost
                changed = true;
                continue;
            }
            if (left < 0) {
                notify_(MidiNotice::kSystemGone);
                return;
            }
            if (event && IsPortAnnouncement(snd_seq_event_type_t(event->type))) changed = true;
        }
        if (changed) notify_(MidiNotice::kPortsChanged);
    }
}

void AlsaPortWatch::Close() {
    if (sequencer_) snd_seq_close(sequencer_);
    sequencer_ = nullptr;
    if (stopFd_ >= 0) ::close(stopFd_);
    stopFd_ = -1;
}
