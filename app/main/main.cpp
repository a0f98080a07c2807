#include "app/AppSettings.h"
#include "app/Startup.h"

#ifdef KORVEL_DESKTOP
#include "platform/Paths.h"
#include "platform/gtk/GtkBackend.h"
#endif

int main() {
    LoadSettingsAtStartup(DefaultConfigFolder());
    ShellHost host;
#ifdef KORVEL_DESKTOP
    GtkBackend* desktop = nullptr; // owned by the window once made
    host.makeBackend = [&desktop]() -> std::unique_ptr<WindowBackend> {
        std::unique_ptr<GtkBackend> made = GtkBackend::Create(ExecutableFolder() + "fonts/");
        desktop = made.get();
        return made;
    };
    host.runLoop = [&desktop](PlatformWindow&) { desktop->RunLoop(); };
    host.quitLoop = [&desktop] { desktop->QuitLoop(); };
#endif
    return RunKorvel(host);
}
