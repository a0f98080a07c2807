/*
 * Loads the settings, then hands RunKorvel a ShellHost: in a desktop build its callbacks drive GTK
 * and the GLib main loop, otherwise it stays empty and the run ends after start-up without a
 * window.
 */
#include "app/Startup.h"
#include "platform/Paths.h"

#ifdef KORVEL_DESKTOP
#include "platform/gtk/GtkBackend.h"

#include <glib-unix.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <functional>
#endif

int main() {
    // Must come first, since RunKorvel takes the single-copy guard's folder from the settings.
    LoadSettingsAtStartup(UserConfigFolder());
    ShellHost host;
#ifdef KORVEL_DESKTOP
    GtkBackend* desktop = nullptr; // owned by the window once made
    host.makeBackend = [&desktop]() -> std::unique_ptr<WindowBackend> {
        std::unique_ptr<GtkBackend> made = GtkBackend::Create(ExecutableFolder() + "fonts/");
        desktop = made.get();
        return made;
    };
    // desktop is set by now: RunKorvel starts the loop only after a window opened, which needs a
    // backend from makeBackend.
    host.runLoop = [&desktop](PlatformWindow&) { desktop->RunLoop(); };
    host.quitLoop = [&desktop] { desktop->QuitLoop(); };
    // Without a window manager this raises the window and gives it the input focus itself.
    host.raiseWindow = [&desktop] {
        if (desktop && desktop->TopLevel()) gtk_window_present(GTK_WINDOW(desktop->TopLevel()));
    };
    host.postToGuiLoop = [](std::function<void()> task) {
        using Task = std::function<void()>;
        // The heap copy outlives this call; G_SOURCE_REMOVE makes it run once, then the destroy
        // notify deletes it.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<Task*>(data))();
                return G_SOURCE_REMOVE;
            },
            new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
    };
    host.watchReadable = [](int fd, std::function<void()> onReadable) -> std::function<void()> {
        using Task = std::function<void()>;
        const guint source = g_unix_fd_add_full(
            G_PRIORITY_DEFAULT, fd, G_IO_IN,
            [](gint, GIOCondition, gpointer data) -> gboolean {
                (*static_cast<Task*>(data))();
                // Keeps the watch for later requests; removing the source also frees the task.
                return G_SOURCE_CONTINUE;
            },
            new Task(std::move(onReadable)), [](gpointer data) { delete static_cast<Task*>(data); });
        return [source] { g_source_remove(source); };
    };
#endif
    return RunKorvel(host);
}
