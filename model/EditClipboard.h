#pragma once

// The edit clipboard: what an edit command copied and from where. Copying records the item;
// pasting reads the source as it is at that moment. The 10-byte image is sent to the unit, and
// the unit may send one back.

#include <cstdint>

#include "model/InstanceModel.h"

enum ClipboardKind : int8_t {
    kClipNothing = 0,
    kClipPage = 1,
    kClipProgram = 2,
    kClipChain = 3,
    kClipVariation = 4,
    kClipMetaChain = 5,
    kClipBank = 6,
    kClipStep = 7,
    kClipDrumNotes = 8,
};

// Records a copy of `kind` from an instance (kind, valid flag, source number and record); the
// item's numbers are the caller's to fill in.
EditClipboard& Clipboard_Record(ClipboardKind kind, InstanceModel& source);
// Records a copy of `kind` of a global record (a meta-chain): kind and valid flag; the source
// number and record stay as they were.
EditClipboard& Clipboard_RecordGlobal(ClipboardKind kind);
// Empties the clipboard (kind 0).
void Clipboard_Empty();
// The source record of the clipboard, nullptr none.
InstanceModel* Clipboard_Source();

// True when the clipboard holds an item of this instance that names a program (page, program,
// step, drum notes), a chain (chain, variation) or a variation.
bool Clipboard_HoldsProgramOf(const InstanceModel& instance);
bool Clipboard_HoldsChainOf(const InstanceModel& instance);
bool Clipboard_HoldsVariationOf(const InstanceModel& instance);
// True when the clipboard holds a meta-chain.
bool Clipboard_HoldsMetaChain();

// Keep a copied item (`item` of the record; `held`: the clipboard holds one of that list) in step
// with its list. After an insert at `inserted` in a list of `count`, an item at or after it moves
// up, and one that reaches the last place is dropped. After a delete at `deleted`, an item after
// it moves down, and a copy of the deleted item itself is dropped.
void Clipboard_FollowInsert(bool held, int8_t EditClipboard::*item, int inserted, int count);
void Clipboard_FollowDelete(bool held, int8_t EditClipboard::*item, int deleted);

// The 10-byte image.
void Clipboard_GetImage(uint8_t (&image)[10]);
// Stores an image received from the unit and points the source record at its instance. An image
// whose kind, source instance or the item numbers its kind uses are out of range is refused
// (false) and the clipboard stays as it was.
bool Clipboard_SetImage(const uint8_t (&image)[10]);
