/*
 * Keeps one global record of what was copied, plus a pointer to the instance it came from.
 * Recording sets the kind and hands the record back for the caller to fill in; later inserts and
 * deletes call the follow functions, so that the stored number keeps naming the same item.
 * Clipboard_Empty resets the kind alone, so the kind has to be checked before the numbers or the
 * source are used.
 */
#include "model/EditClipboard.h"

#include <cstring>

#include "model/GlobalState.h"

namespace {
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

bool FromInstance(const InstanceModel& instance) {
    // Instances are compared by address; the kind is tested too, because an emptied clipboard
    // keeps its old source.
    return Clipboard().kind != kClipNothing && ClipboardSource() == &instance;
}

// The item numbers a kind uses must be in range; the others are not looked at.
bool ItemNumbersValid(const EditClipboard& clip) {
    switch (clip.kind) {
    case kClipNothing: return true;
    case kClipPage: return InRange(clip.program, 0, kProgramCount - 1) && InRange(clip.page, 0, 3);
    case kClipProgram: return InRange(clip.program, 0, kProgramCount - 1);
    case kClipChain: return InRange(clip.chain, 0, kChainCount - 1);
    case kClipVariation: return InRange(clip.chain, 0, kChainCount - 1) && InRange(clip.variation, -1, 2);
    case kClipMetaChain: return InRange(clip.metaChain, 0, kMetaChainCount - 1);
    case kClipBank: return true;
    case kClipStep:
        return InRange(clip.program, 0, kProgramCount - 1) && InRange(clip.step, 0, kStepCount - 1);
    case kClipDrumNotes: return InRange(clip.program, 0, kProgramCount - 1) && InRange(clip.drumLane, -1, 5);
    default: return false;
    }
}
} // namespace

void Clipboard_FollowInsert(bool held, int8_t EditClipboard::*item, int inserted, int count) {
    if (!held) return;
    int8_t& copied = Clipboard().*item;
    // An insert at 3 turns a copied 5 into 6, an insert at 8 leaves it. A copied -1, the chain's
    // own settings, lies before any insert place and stays.
    const int moved = copied >= inserted ? copied + 1 : copied;
    copied = static_cast<int8_t>(moved >= count - 1 ? -1 : moved);
    if (moved >= count - 1) Clipboard_Empty();
}

void Clipboard_FollowDelete(bool held, int8_t EditClipboard::*item, int deleted) {
    if (!held) return;
    int8_t& copied = Clipboard().*item;
    // After a delete at 3, a copied 5 becomes 4 and a copied 2 stays.
    if (copied > deleted) {
        --copied;
    } else if (copied == deleted) {
        Clipboard_Empty();
        copied = -1;
    }
}

EditClipboard& Clipboard_Record(ClipboardKind kind, InstanceModel& source) {
    EditClipboard& clip = Clipboard_RecordGlobal(kind);
    clip.sourceInstance = source.instanceNumber;
    ClipboardSource() = &source;
    return clip;
}

EditClipboard& Clipboard_RecordGlobal(ClipboardKind kind) {
    EditClipboard& clip = Clipboard();
    clip.kind = kind;
    clip.valid = 1;
    return clip;
}

void Clipboard_Empty() {
    Clipboard().kind = kClipNothing;
}

InstanceModel* Clipboard_Source() {
    return ClipboardSource();
}

bool Clipboard_HoldsProgramOf(const InstanceModel& instance) {
    const int kind = Clipboard().kind;
    return FromInstance(instance) &&
           (kind == kClipPage || kind == kClipProgram || kind == kClipStep || kind == kClipDrumNotes);
}

bool Clipboard_HoldsChainOf(const InstanceModel& instance) {
    const int kind = Clipboard().kind;
    return FromInstance(instance) && (kind == kClipChain || kind == kClipVariation);
}

bool Clipboard_HoldsVariationOf(const InstanceModel& instance) {
    return FromInstance(instance) && Clipboard().kind == kClipVariation;
}

bool Clipboard_HoldsMetaChain() {
    return Clipboard().kind == kClipMetaChain;
}

void Clipboard_GetImage(uint8_t (&image)[10]) {
    // The image is the record's raw memory, so field order matters to the unit as well; this check
    // notices a change of size only.
    static_assert(sizeof(EditClipboard) == sizeof image);
    std::memcpy(image, &Clipboard(), sizeof image);
}

bool Clipboard_SetImage(const uint8_t (&image)[10]) {
    // Decoded into a local record first, so a refused image has changed nothing.
    EditClipboard clip;
    std::memcpy(&clip, image, sizeof clip);
    InstanceModel* source = GetInstance(clip.sourceInstance);
    // A meta-chain belongs to no instance, so its image is accepted even when the source number
    // names none; the source then becomes nullptr.
    const bool needsSource = clip.kind != kClipNothing && clip.kind != kClipMetaChain;
    if ((needsSource && !source) || !ItemNumbersValid(clip)) return false;
    Clipboard() = clip;
    ClipboardSource() = source;
    return true;
}
