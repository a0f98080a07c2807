/*
 * Checks the list of sounding notes an instance keeps: how an inserted note replaces, joins or
 * pushes out another, and which notes a release or a replay of held keys changes. The tests fill
 * the list with HeldNotes_Insert and then read heldNotes and heldCount directly, so the asserted
 * positions also pin down the order.
 */
#include "model/HeldNotes.h"

#include "ModelOpsFixture.h"

namespace {
using HeldNotesTest = ModelOpsTest;

TEST_F(HeldNotesTest, SameKeyAndChannelOverwritesTheLastMatchWithStateTwo) {
    HeldNotes_Insert(Inst(), MakePreviewNote(60, 64, 2));
    HeldNotes_Insert(Inst(), MakePreviewNote(62, 64, 2));
    // Key 60 on channel 2 already sits in slot 0, so that slot takes velocity 100 and state 2 and
    // the count stays 2.
    HeldNotes_Insert(Inst(), MakePreviewNote(60, 100, 2));
    ASSERT_EQ(Inst().heldCount, 2);
    EXPECT_EQ(Inst().heldNotes[0].velocity, 100);
    EXPECT_EQ(Inst().heldNotes[0].state, 2);
    EXPECT_EQ(Inst().heldNotes[1].state, 1);
    // Another channel is another note.
    HeldNotes_Insert(Inst(), MakePreviewNote(60, 64, 3));
    EXPECT_EQ(Inst().heldCount, 3);
}

TEST_F(HeldNotesTest, PreviewNoteLastsATenthOfTheSampleRate) {
    const NoteEvent note = MakePreviewNote(36, 64, 5);
    EXPECT_EQ(note.inputKey, -1);
    EXPECT_EQ(note.state, 1);
    EXPECT_FLOAT_EQ(note.duration, 4410.0f);
}

TEST_F(HeldNotesTest, TwentyFifthNoteDropsTheOldest) {
    // Keys 0 to 24 are 25 notes for 24 places: key 0 leaves and the others move down by one.
    for (int key = 0; key < 25; ++key) HeldNotes_Insert(Inst(), MakePreviewNote(key, 64, 0));
    ASSERT_EQ(Inst().heldCount, 24);
    EXPECT_EQ(Inst().heldNotes[0].key, 1);
    EXPECT_EQ(Inst().heldNotes[23].key, 24);
}

TEST_F(HeldNotesTest, ReleasesAndReplayOnlyTouchWhatTheyName) {
    for (int key : {40, 50, 60}) HeldNotes_Insert(Inst(), MakePreviewNote(key, 64, 0));
    const InstanceModel before = Inst();
    PlayHeldInputKeys(Inst()); // the engine keeps no input keys here
    EXPECT_EQ(std::memcmp(before.heldNotes, Inst().heldNotes, sizeof before.heldNotes), 0);

    // Just slot 1 is marked, so slot 0 must go on sounding.
    Inst().heldNotes[1].mark = 1;
    HeldNotes_ReleaseMarked(Inst());
    EXPECT_EQ(Inst().heldNotes[0].state, 1);
    EXPECT_EQ(Inst().heldNotes[1].state, 0);

    // Key 40 lies below 45 and is released; key 60 is inside the range.
    HeldNotes_ReleaseOutside(Inst(), 45, 127);
    EXPECT_EQ(Inst().heldNotes[0].state, 0);
    EXPECT_EQ(Inst().heldNotes[2].state, 1);

    // A key the engine holds marks its sounding note as held.
    KeyList& keys = Inst().keyProcessor.lists[1];
    keys.notes[0].key = 60;
    keys.notes[0].state = 1;
    keys.count = 1;
    PlayHeldInputKeys(Inst());
    EXPECT_EQ(Inst().heldNotes[2].mark, 2);
}
} // namespace
