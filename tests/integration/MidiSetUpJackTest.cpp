// The MIDI set-up beside a JACK server as the server sees it: the clients the program brings up,
// seen by a client of the test's own, and the watch's notices of a port that comes.

#include "app/AppSettings.h"
#include "app/MidiConnection.h"
#include "app/MidiLibraryLog.h"
#include "app/MidiSystemRt.h"
#include "tests/integration/JackProbe.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine and the sanitizer build.
constexpr auto kDeadline = 20s;

// A client of the test's own that keeps the names of the clients that register on the server.
// The server tells its notices in order, so once it has told of a port the log registers itself,
// every client registered before is in the log.
class ClientLog {
  public:
    ~ClientLog() {
        if (client_) jack_client_close(client_);
    }

    bool Open() {
        client_ = jack_client_open("korvel-test client log", JackNoStartServer, nullptr);
        return client_ && jack_set_client_registration_callback(client_, &OnClient, this) == 0 &&
               jack_set_port_registration_callback(client_, &OnPort, this) == 0 &&
               jack_activate(client_) == 0;
    }
    // Registers a port of the log's own, waits until the server has told of it and unregisters
    // it; false when it was not told in time.
    bool Flush() {
        jack_port_t* port = jack_port_register(client_, "flush", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!port) return false;
        std::unique_lock<std::mutex> lock(mutex_);
        const bool told = changed_.wait_for(lock, kDeadline, [&] {
            return std::find(ownPorts_.begin(), ownPorts_.end(), port) != ownPorts_.end();
        });
        lock.unlock();
        jack_port_unregister(client_, port);
        return told;
    }
    // The names of the clients registered since Open, in order.
    std::vector<std::string> Registered() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return registered_;
    }

  private:
    static void OnClient(const char* name, int registered, void* self) {
        auto* log = static_cast<ClientLog*>(self);
        const std::lock_guard<std::mutex> lock(log->mutex_);
        if (registered) log->registered_.push_back(name);
    }
    static void OnPort(jack_port_id_t id, int registered, void* self) {
        auto* log = static_cast<ClientLog*>(self);
        jack_port_t* port = jack_port_by_id(log->client_, id);
        if (!registered || !port || !jack_port_is_mine(log->client_, port)) return;
        const std::lock_guard<std::mutex> lock(log->mutex_);
        log->ownPorts_.push_back(port);
        log->changed_.notify_all();
    }

    jack_client_t* client_ = nullptr;     // the log's own client
    std::mutex mutex_;                    // guards what JACK's thread writes
    std::condition_variable changed_;     // an own port was told of
    std::vector<std::string> registered_; // clients that registered, in order
    std::vector<jack_port_t*> ownPorts_;  // own ports the server told of
};

TEST(MidiSetUpJackTest, TheSetUpBringsUpTheInputTheOutputAndTheWatchAndNoOtherClient) {
    if (!JackServerAnswers()) GTEST_SKIP() << "no JACK server answers: start jackd -d dummy first";
    MidiLibraryLog::Install("integration_tests");
    ClientLog log;
    ASSERT_TRUE(log.Open());
    AppSettings settings; // no settings file: nothing is written
    MidiSystemRt system({MidiSystemRt::Api::kJack});
    MidiConnection connection(system, settings);
    std::mutex mutex;
    std::condition_variable woken;
    bool marked = false; // the notice box woke the GUI loop
    connection.Notices().wake = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        marked = true;
        woken.notify_all();
    };

    connection.SetUpMidiPorts();
    ASSERT_TRUE(connection.HasSystem());
    connection.Notices().Take();
    ASSERT_TRUE(log.Flush()) << "the server did not tell of the log's own port";
    std::vector<std::string> clients = log.Registered();
    std::sort(clients.begin(), clients.end());
    EXPECT_EQ(clients, (std::vector<std::string>{"Korvel HX MIDI Input", "Korvel HX MIDI Output",
                                                 "Korvel-Ctrl port watch"}));

    // The log's port came and went under the watch.
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(woken.wait_for(lock, kDeadline, [&] { return marked; })) << "the watch told of no port";
    EXPECT_TRUE(connection.Notices().Take().portsChanged);
}

} // namespace
