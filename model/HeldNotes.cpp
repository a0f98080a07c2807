/*
 * Maintains the held notes of an instance as a packed array, with the entries in use at indices 0
 * to heldCount - 1 and new ones added at the end. Inserting may overwrite, append or push out the
 * oldest entry. The release functions and PlayHeldInputKeys only change state or mark in place, so
 * a released entry keeps its slot and still counts.
 */
#include "model/HeldNotes.h"

#include <algorithm>

#include "model/EditorHooks.h"

namespace {
int HeldCount(const InstanceModel& instance) {
    // Limits the count before it is used as an index: -1 reads as 0 and 30 as 24.
    return std::clamp<int>(instance.heldCount, 0, kHeldNoteCount);
}
} // namespace

NoteEvent MakePreviewNote(int key, int velocity, int channel) {
    NoteEvent note;
    note.inputKey = -1;
    note.key = static_cast<int8_t>(key);
    note.velocity = static_cast<int8_t>(velocity);
    note.channel = static_cast<int8_t>(channel);
    // At a sample rate of 48000 this gives 4800.
    note.duration = static_cast<float>(Editor().SampleRate() / 10.0);
    note.state = 1;
    return note;
}

void HeldNotes_Insert(InstanceModel& instance, const NoteEvent& note) {
    const int count = HeldCount(instance);
    for (int i = count - 1; i >= 0; --i) {
        NoteEvent& entry = instance.heldNotes[i];
        // State is not compared, so a released entry with the same key and channel is reused as
        // well.
        if (entry.key == note.key && entry.channel == note.channel) {
            entry = note;
            // State and mark are set after the whole note is copied, or the copy would overwrite
            // them.
            entry.state = 2;
            entry.mark = 0;
            return;
        }
    }
    if (count < kHeldNoteCount) {
        instance.heldNotes[count] = note;
        instance.heldCount = static_cast<int8_t>(count + 1);
        return;
    }
    // Moves entries 1..23 down to 0..22. The forward move suits this overlap because the target
    // starts before the source; heldCount stays as it is.
    std::move(instance.heldNotes + 1, instance.heldNotes + kHeldNoteCount, instance.heldNotes);
    instance.heldNotes[kHeldNoteCount - 1] = note;
}

void HeldNotes_ReleaseMarked(InstanceModel& instance) {
    const int count = HeldCount(instance);
    for (int i = 0; i < count; ++i)
        if (instance.heldNotes[i].mark != 0) instance.heldNotes[i].state = 0;
}

void HeldNotes_ReleaseOutside(InstanceModel& instance, int low, int high) {
    const int count = HeldCount(instance);
    for (int i = 0; i < count; ++i) {
        NoteEvent& entry = instance.heldNotes[i];
        // Both limits are inclusive: with 36..60, key 35 is released and key 36 is not.
        if (entry.key < low || entry.key > high) entry.state = 0;
    }
}

void PlayHeldInputKeys(InstanceModel& instance) {
    const KeyList& keys = instance.keyProcessor.lists[1];
    const int held = HeldCount(instance);
    for (int k = 0; k < KeyListCount(keys); ++k) {
        if (keys.notes[k].state == 0) continue;
        for (int i = 0; i < held; ++i) {
            NoteEvent& entry = instance.heldNotes[i];
            // The channel is ignored, and the break leaves later entries with the same key
            // unmarked. A mark of 2 also makes HeldNotes_ReleaseMarked release the entry.
            if (entry.key == keys.notes[k].key && entry.state != 0) {
                entry.mark = 2;
                break;
            }
        }
    }
}

int KeyListCount(const KeyList& list) {
    return std::clamp<int>(list.count, 0, kHeldNoteCount);
}
