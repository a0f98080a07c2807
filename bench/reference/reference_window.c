// A plain GTK 3 window of the editor's size, the yardstick for the editor's idle cost, start-up
// and memory: bare, or with --timer an empty 16 ms timer like the editor's own.
// With KORVEL_FIRST_FRAME_STAMP set it prints "first-frame <ns>" (CLOCK_MONOTONIC) once on
// stderr after its first frame is drawn, as the editor does.
//   bench_reference_window [--timer]

#include <gtk/gtk.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 964, kHeight = 671, kTimerMs = 16 };

static gboolean Tick(gpointer data) {
    (void)data;
    return G_SOURCE_CONTINUE;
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

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const gboolean timer = argc > 1 && strcmp(argv[1], "--timer") == 0;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), timer ? "16 ms timer window" : "bare window");
    gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect_after(window, "draw", G_CALLBACK(Drawn), NULL);
    if (timer) g_timeout_add(kTimerMs, Tick, NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
