/*
 * Keeps one atomic flag per kind of notice; only the push that sets it wakes.
 */
#include "app/MidiNoticeBox.h"

void MidiNoticeBox::Push(MidiNotice notice) {
    std::atomic<bool>& mark = notice == MidiNotice::kSystemGone ? systemGone_ : portsChanged_;
    if (!mark.exchange(true) && wake) wake();
}

MidiNoticeBox::Marks MidiNoticeBox::Take() {
    return {portsChanged_.exchange(false), systemGone_.exchange(false)};
}
