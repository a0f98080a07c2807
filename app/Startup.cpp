#include "app/Startup.h"

#include "app/AppSettings.h"
#include "app/FileDialogsPlatform.h"
#include "app/Korvel.h"
#include "app/MidiConnection.h"
#include "app/MidiLibraryLog.h"
#include "app/MidiPorts.h"
#include "app/MidiSystemRt.h"
#include "app/ProgramRandom.h"
#include "app/UnitWatch.h"
#include "editor/EditorWindow.h"
#include "framework/IGraphicsWin.h"
#include "link/GuiThread.h"
#include "link/SteadyLinkClock.h"
#include "link/UnitLink.h"
#include "model/LinkCommand.h"
#include "platform/PlatformWindow.h"
#include "platform/SingleCopyGuard.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// Held while the main object is built.
std::mutex gConstructionLock;

// Before the program's own lines on the terminal.
constexpr const char* kProgramName = "Korvel HX Control Interface";

} // namespace

void LoadSettingsAtStartup(const std::string& configFolder) {
    Settings().SetStartValues();
    TheProgramRandom().Seed(uint32_t(std::time(nullptr)));
    Settings().ReadSettingsIni(configFolder);
}

int RunKorvel(ShellHost& host) {
    // The guard: a second copy raises the first and ends. A guard that cannot be made at all
    // (no folder for it) lets the program run unguarded.
    SingleCopyGuard guard(SingleCopyFolder(Settings().GetSettingsFolder()));
    if (!guard.Acquire() && guard.IsUsable()) {
        guard.AskFirstToRaise();
        return 0;
    }

    MarkGuiThread();
    MidiLibraryLog::Install(kProgramName);
    MidiSystemRt rtMidi;
    rtMidi.noSystem = [](const std::string& finding) {
        std::printf("%s: %s\n", kProgramName, finding.c_str());
    };
    auto connection =
        std::make_unique<MidiConnection>(host.midiSystem ? *host.midiSystem : rtMidi, Settings());
    LinkClock& clock = host.clock ? *host.clock : DefaultLinkClock();
    UnitLink link(clock);
    link.SetPort(connection.get());
    // The unit's messages reach the link on the GUI thread: at once where the loop can be woken
    // from the input thread, and at every timer tick in any case. Messages the queue refused are
    // frames lost.
    auto drainMidiInput = std::make_shared<std::function<void()>>([&connection, &link] {
        connection->InputQueue().Drain(
            [&link](std::vector<uint8_t>& message) {
                link.Link_HandleMessage(message.data(), message.size());
            },
            [&link](size_t) { link.Link_FramesLost(); });
    });
    if (host.postToGuiLoop)
        connection->InputQueue().wake = [&host, weak = std::weak_ptr(drainMidiInput)] {
            host.postToGuiLoop([weak] {
                if (const auto drain = weak.lock()) (*drain)();
            });
        };
    std::unique_ptr<Korvel> plug;
    {
        const std::lock_guard<std::mutex> lock(gConstructionLock);
        plug = std::make_unique<Korvel>(link, clock);
    }
    plug->SetEditorView(std::make_unique<EditorWindow>(*plug));
    plug->midiConnection = connection.get();
    plug->waitMs = host.waitMs;
    plug->setUpMidiPorts = [&plug, &connection] { return SetUpMidiPorts(*plug, *connection); };
    // The MIDI system's notices of its ports reach the connect handler on the GUI thread as the
    // unit's messages reach the link: at once where the loop can be woken, and at every tick.
    UnitWatch unitWatch(*plug, *connection, clock);
    auto takeMidiNotices = std::make_shared<std::function<void()>>([&unitWatch] { unitWatch.TakeNotices(); });
    if (host.postToGuiLoop)
        connection->Notices().wake = [&host, weak = std::weak_ptr(takeMidiNotices)] {
            host.postToGuiLoop([weak] {
                if (const auto take = weak.lock()) (*take)();
            });
        };

    std::unique_ptr<PlatformWindow> window;
    IGraphicsWin* editorWindow = nullptr;
    std::unique_ptr<WindowBackend> backend = host.makeBackend ? host.makeBackend() : nullptr;
    if (backend) {
        window = std::make_unique<PlatformWindow>(std::move(backend));
        plug->makeGraphics = [&window, &editorWindow](Korvel& owner, int width, int height) {
            auto graphics = std::make_unique<IGraphicsWin>(&owner, width, height, window.get());
            editorWindow = graphics.get();
            return std::unique_ptr<IGraphics>(std::move(graphics));
        };
    }
    plug->OpenEditor(nullptr);
    FileDialogsPlatform fileDialogs(*plug);
    InstallFileDialogs(&fileDialogs);

    connection->inputName[0] = '\0';
    connection->outputName[0] = '\0';
    connection->connected = SetUpMidiPorts(*plug, *connection) ? 1 : 0;

    // A second copy's request is taken when it arrives, where the loop can watch the socket.
    std::function<void()> stopGuardWatch;
    if (editorWindow && host.watchReadable && guard.ListenDescriptor() >= 0)
        stopGuardWatch = host.watchReadable(guard.ListenDescriptor(), [&guard] { guard.HandleRequests(); });
    bool windowOpen = false;
    if (editorWindow) {
        editorWindow->usbVendorId = Settings().GetUsbVendorId();
        editorWindow->usbProductId = Settings().GetUsbProductId();
        editorWindow->onGuiTimer = [&plug, &guard, &drainMidiInput, &unitWatch,
                                    watched = bool(stopGuardWatch)] {
            (*drainMidiInput)();
            unitWatch.OnTimerTick();
            plug->OnGuiTimer();
            if (!watched) guard.HandleRequests();
        };
        editorWindow->onUnitConnectionChange = [&plug](bool arrived) {
            plug->OnUnitConnectionChange(arrived ? 1 : 0);
        };
        editorWindow->onWindowResize = [&plug](int width, int height) {
            plug->OnEditorResize(width, height);
        };
        editorWindow->onCloseRequest = [&plug, &editorWindow, &host] {
            plug->SendLinkMessage(kCmdAppClosing, 0, {});
            plug->OnEditorClosing();
            editorWindow->CloseGraphicsWindow();
            if (host.quitLoop) host.quitLoop();
        };
        guard.onRaise = [&window, &host] {
            if (host.raiseWindow) host.raiseWindow();
            window->TakeFocus();
        };
        windowOpen = editorWindow->OpenGraphicsWindow();
        if (!windowOpen) std::fputs("couldn't attach gui\n", stdout);
    } else {
        std::puts(host.makeBackend ? "Korvel HX Control Interface: no display to show the editor window on."
                                   : "Korvel HX Control Interface: this build has no desktop window.");
    }
    if (host.started) host.started(*plug);
    // Without a window nothing could end the loop.
    if (windowOpen && host.runLoop) host.runLoop(*window);

    if (editorWindow) editorWindow->CloseGraphicsWindow();
    InstallFileDialogs(nullptr);
    CloseMidiPorts(*connection);
    drainMidiInput.reset();
    takeMidiNotices.reset();
    link.SetPort(nullptr);
    plug->CloseEditor();
    connection.reset();
    plug.reset();
    window.reset();
    if (stopGuardWatch) stopGuardWatch();
    guard.Release();
    return 0;
}
