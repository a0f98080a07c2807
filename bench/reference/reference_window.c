// A plain GTK 3 window, the yardstick for the editor's idle cost, start-up and memory: bare, or
// with --timer an empty 16 ms timer like the editor's own, of the editor's size at scale 1 or of
// the size --size gives. --jack-clients N opens N idle JACK clients as the editor's MIDI input and
// output do, before the window shows: each has one MIDI port (the odd ones an input, the even ones
// an output) and a process callback that only takes its port's buffer (reads the input's event
// count, clears the output). No JACK server is started: without one it says so and ends with 1.
// With KORVEL_FIRST_FRAME_STAMP set it prints "first-frame <ns>" (CLOCK_MONOTONIC) once on
// stderr after its first frame is drawn, as the editor does.
//   bench_reference_window [--timer] [--size WxH] [--jack-clients N]

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 964, kHeight = 671, kTimerMs = 16, kMaxSide = 16384, kMaxClients = 16 };

// One idle JACK client and its port.
typedef struct {
    jack_client_t* client; // open from before the window shows until the main loop ends
    jack_port_t* port;     // its one MIDI port
} IdleClient;

static gboolean Tick(gpointer data) {
    (void)data;
    return G_SOURCE_CONTINUE;
}

static gboolean Quit(gpointer data) {
    (void)data;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

// Runs after the toolkit has drawn the window.
static gboolean Drawn(GtkWidget* widget, cairo_t* cr, gpointer data) {
    static gboolean stamped = FALSE;
    (void)widget;
    (void)cr;
    (void)data;
    if (stamped) return FALSE;
    stamped = TRUE;
    if (getenv("KORVEL_FIRST_FRAME_STAMP") == NULL) return FALSE;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "first-frame %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    return FALSE;
}

static int ProcessInput(jack_nframes_t frames, void* data) {
    const IdleClient* idle = data;
    jack_midi_get_event_count(jack_port_get_buffer(idle->port, frames));
    return 0;
}

static int ProcessOutput(jack_nframes_t frames, void* data) {
    const IdleClient* idle = data;
    jack_midi_clear_buffer(jack_port_get_buffer(idle->port, frames));
    return 0;
}

// Opens, sets up and activates client number (from 1); false, with a message, when the server
// does not answer or refuses.
static gboolean OpenIdleClient(IdleClient* idle, int number) {
    char name[32];
    snprintf(name, sizeof name, "reference window %d", number);
    jack_status_t status = 0;
    idle->client = jack_client_open(name, JackNoStartServer, &status);
    if (idle->client == NULL) {
        fprintf(stderr, "bench_reference_window: no JACK server answers (status 0x%x)\n", (unsigned)status);
        return FALSE;
    }
    const gboolean input = number % 2 == 1;
    idle->port = jack_port_register(idle->client, input ? "in" : "out", JACK_DEFAULT_MIDI_TYPE,
                                    input ? JackPortIsInput : JackPortIsOutput, 0);
    if (idle->port == NULL ||
        jack_set_process_callback(idle->client, input ? ProcessInput : ProcessOutput, idle) != 0 ||
        jack_activate(idle->client) != 0) {
        fprintf(stderr, "bench_reference_window: the JACK server refused the client \"%s\"\n", name);
        return FALSE;
    }
    return TRUE;
}

static int Usage(void) {
    fputs("usage: bench_reference_window [--timer] [--size WxH] [--jack-clients N]\n", stderr);
    return 2;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    gboolean timer = FALSE;
    int width = kWidth;
    int height = kHeight;
    int clients = 0;
    for (int i = 1; i < argc; ++i) {
        char end = 0;
        if (strcmp(argv[i], "--timer") == 0) {
            timer = TRUE;
        } else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%dx%d%c", &width, &height, &end) != 2 || width < 1 || height < 1 ||
                width > kMaxSide || height > kMaxSide)
                return Usage();
        } else if (strcmp(argv[i], "--jack-clients") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d%c", &clients, &end) != 1 || clients < 0 || clients > kMaxClients)
                return Usage();
        } else {
            return Usage();
        }
    }

    IdleClient idle[kMaxClients] = {0};
    for (int i = 0; i < clients; ++i)
        if (!OpenIdleClient(&idle[i], i + 1)) return 1;
    // Stopped with SIGTERM, it leaves the server as a client that closes.
    if (clients > 0) g_unix_signal_add(SIGTERM, Quit, NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), timer ? "16 ms timer window" : "bare window");
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect_after(window, "draw", G_CALLBACK(Drawn), NULL);
    if (timer) g_timeout_add(kTimerMs, Tick, NULL);
    gtk_widget_show_all(window);
    gtk_main();
    for (int i = 0; i < clients; ++i) jack_client_close(idle[i].client);
    return 0;
}
