#include "app/MidiLibraryLog.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex gMutex;          // one line at a time, and the name
std::string gProgramName;   // before every line; empty until installed
bool gInstalled = false;    // the libraries' messages come here
std::atomic<int> gQuiet{0}; // living Quiet objects

// The ALSA library's error handler: its own text, with the error's where it gives one.
void OnAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int error, const char* format,
                   ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = "ALSA: ";
    if (function) {
        message += function;
        message += ": ";
    }
    message += text;
    if (error != 0) {
        message += ": ";
        message += snd_strerror(error);
    }
    MidiLibraryLog::Write(message);
}

void OnJackMessage(const char* text) {
    std::string message = "JACK: ";
    message += text ? text : "";
    MidiLibraryLog::Write(message);
}

} // namespace

void MidiLibraryLog::Install(std::string programName) {
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (gInstalled) return;
        gInstalled = true;
        gProgramName = std::move(programName);
    }
    snd_lib_error_set_handler(&OnAlsaMessage);
    jack_set_error_function(&OnJackMessage);
    jack_set_info_function(&OnJackMessage);
}

// The libraries end their texts with new lines, and some hold several: one line is written.
void MidiLibraryLog::Write(std::string_view text) {
    if (gQuiet.load() > 0) return;
    std::string line;
    for (const char c : text) {
        const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) return;
    const std::lock_guard<std::mutex> lock(gMutex);
    if (!gProgramName.empty()) std::fprintf(stderr, "%s: ", gProgramName.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

MidiLibraryLog::Quiet::Quiet() {
    ++gQuiet;
}

MidiLibraryLog::Quiet::~Quiet() {
    --gQuiet;
}
