#pragma once
// The single-thread rule: the model, the link state and the editor are touched by the GUI thread
// only. The MIDI input thread only queues the messages it receives, and the GUI loop hands them
// to the link. Start-up records the GUI thread; the link's entry points assert the rule in debug
// builds.

// Records the calling thread as the GUI thread.
void MarkGuiThread();
// True on the GUI thread, and on any thread while none has been recorded.
bool OnGuiThread();
