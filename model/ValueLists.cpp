/*
 * Holds the display texts for numbered choices in one constant table, indexed first by list number
 * and then by entry, and hands them out through a single bounds-checked lookup. The table is
 * private to this unit, so ValueListText is the way in. A text's position is its meaning: putting
 * a new one in the middle of a list moves every later entry to another number. Rows shorter than
 * kValueListEntries are filled with null pointers by the language, and the lookup turns those into
 * a fallback text. A new list also needs kValueListCount raised, because that constant sizes the
 * table and limits the lookup.
 */
#include "model/ParamInfo.h"

namespace {
// Text lists 1..59; entry 0 of the outer array is unused. Missing entries are nullptr.
constexpr const char* kLists[kValueListCount + 1][kValueListEntries] = {
    {},
    /* 1 */
    {"any", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
    /* 2 */ {"Off", "On"},
    /* 3 */ {"---"},
    /* 4 */
    {"none", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "1/3", "1/2", "1 bar", "2 bars", "4 bars",
     "1+1 bar"},
    /* 5 */ {"1. KICK", "2. SNARE", "3. HHATS", "4. CRASH", "5. TOMS", "6. PERC"},
    /* 6 */ {"-12 ... +12", "0 ... +12", "-7 ... +7", "0 ... +7"},
    /* 7 */ {"ignore", "set own program", "pass thru"},
    /* 8 */
    {"1/64", "1/48", "1/32", "1/24", "3/64", "1/16", "1/12", "3/32", "1/8", "1/6", "3/16", "1/4", "1/3",
     "3/8", "1/2", "3/4", "1 bar"},
    /* 9 */ {"don't play", "cyclic", "first key", "last key", "fixed key"},
    /* 10 */
    {"by pitch", "by pitch desc.", "as played", "as played desc.", "by velocity", "by velocity desc.",
     "chord, normalized", "chord, as played", "chord norm, low root", "chord as play, low root"},
    /* 11 */ {"-3", "-2", "-1", "none", "+1", "+2", "+3"},
    /* 12 */
    {"-12", "-11", "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3",  "-2",  "-1", "none",
     "+1",  "+2",  "+3",  "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12"},
    /* 13 */ {"beat 0", "key", "1st key", "play"},
    /* 14 */
    {"off / key1", "detect from chord", "fixed, C", "fixed, C#", "fixed, D", "fixed, D#", "fixed, E",
     "fixed, F", "fixed, F#", "fixed, G", "fixed, G#", "fixed, A", "fixed, A#", "fixed, B"},
    /* 15 */
    {"off / chromatic", "detect from chord", "Major", "minor", "harmonic minor", "melodic minor",
     "pentatonic Major", "pentatonic minor", "pentatonic neutral", "pentatonic blues", "dorian", "phrygian",
     "lydian", "mixolydian", "locrian"},
    /* 16 */ {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
    /* 17 */ {"-"},
    /* 18 */ {"Off", "Nrm", "Rst", "Tie", "Chr", "Rnd"},
    /* 19 */ {"Fix", "Rt", "k1", "k2", "k3", "k4", "k5"},
    /* 20 */ {"1/8", "1/4", "1/2", "-", "2x", "4x", "8x", "16x", "32x"},
    /* 21 */
    {"---", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
    /* 22 */ {"truncate (default)", "pass thru", "pass thru + mute arp"},
    /* 23 */ {"velocity lane", "input key", "lane + input key"},
    /* 24 */ {"ctrl 0", "ctrl 32", "ctrl 0+32"},
    /* 25 */ {"all keys", "semi-transposed"},
    /* 26 */ {"none", "-1 octave", "+1 octave"},
    /* 27 */ {"arp (normal)", "seq (fixed input)"},
    /* 28 */
    {"OFF", "ON", "THRU", "OFF / CC thru", "2k auto on/off", "2k auto on/thru", "3k auto on/off",
     "3k auto on/thru"},
    /* 29 */
    {"Internal", "Auto", "din.1", "din.2", "Dev.1", "Dev.2", "PC.1", "PC.2", "v.1 (1 ppq)", "v.1 (2 ppq)",
     "v.1 (3 ppq)", "v.1 (4 ppq)", "v.1 (6 ppq)", "v.1 (8 ppq)", "v.1 (12 ppq)", "v.1 (16 ppq)",
     "v.1 (24 ppq)"},
    /* 30 */ {"ignore", "pass thru"},
    /* 31 */
    {"---", "caller", "caller - 1", "caller + 1", "1",  "2",  "3",  "4",  "5",  "6",
     "7",   "8",      "9",          "10",         "11", "12", "13", "14", "15", "16"},
    /* 32 */ {"din.1", "din.2", "Dev.1", "Dev.2", "PC.1", "PC.2"},
    /* 33 */
    {"din.A", "din.B", "din.C", "din.D", "Dev.A", "Dev.B", "Dev.C", "Dev.D", "PC.A", "PC.B", "PC.C", "PC.D",
     "cvAB", "cvCD"},
    /* 34 */ {"all", "din.1", "din.2", "Dev.1", "Dev.2", "PC.1", "PC.2"},
    /* 35 */ {"1V/Oct", "1.2V/Oct", "Hz/V"},
    /* 36 */ {"OFF", "PLAY", "ON"},
    /* 37 */ {"clock out"},
    /* 38 */ {"AB+CD", "AC+D"},
    /* 39 */ {"Scale step", "Octave", "Key select", "Step type", "Gate time", "Velocity"},
    /* 40 */ {"ignore", "pass thru", "arp latch", "latch+sust"},
    /* 41 */
    {"system", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "250%", "300%", "350%", "400%"},
    /* 42 */ {"C-2 .. G8 (Yamaha)", "C-1 .. G9 (Roland)", "C0 .. G10 (FL Studio)"},
    /* 43 */ {"normally low (-)", "normally high (+)"},
    /* 44 */ {"all keys", "1 key"},
    /* 45 */ {"1 ppq", "2 ppq", "3 ppq", "4 ppq", "6 ppq", "8 ppq", "12 ppq", "16 ppq", "24 ppq"},
    /* 46 */ {"none", "rising", "falling"},
    /* 47 */ {"arpeggiator", "arp, fixed input", "drum sequencer", "guitar strum"},
    /* 48 */ {"-", "n1", "n2", "n3", "n4", "n5", "Tie", "Rnd"},
    /* 49 */ {"-", "1/4", "1/8", "1/16", "1/32"},
    /* 50 */
    {"---", "in. keys", "in. notes", "root note", "chord type", "simp. chord", "num. in. keys", "k1 pitch",
     "k2 pitch", "k3 pitch", "k1 note", "k2 note", "k3 note", "lowest velocity", "highest velocity",
     "aftertouch"},
    /* 51 */
    {"^=   (equal)", "^!=  (not equal)", "^>= (greater or equal)", "^<= (less or equal)", "^[]   (in range)",
     "^![]  (not in range)"},
    /* 52 */ {"disabled", "all channels", "except midi in ch.", "only midi in ch."},
    /* 53 */ {"off", "latch", "latch+sust", "sustain"},
    /* 54 */ {"cDn", "cUp", "Mut", "---", "Dn", "Up", "Pk", "sPk"},
    /* 55 */ {"2-3", "2-4", "1-2", "1-3", "1-4", "all", "6-2", "6-3", "6-4", "6-5", "6"},
    /* 56 */ {"input keys only", "full (default)", "avoid D* chords", "strings 1-4 only", "strings 1-3 only"},
    /* 57 */ {"5th", "Rt", "-", "s1", "s2", "s3", "s4", "s5", "s6"},
    /* 58 */ {"none", "channel", "octave", "velocity", "AGML2"},
    /* 59 */ {"none", "=sync", "1/64", "1/48", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4"},
};
} // namespace

// Entries count from 0 while lists count from 1. For example, list 12, entry 12 is "none", with
// "-12" at entry 0 and "+12" at entry 24. Similar lists can be offset from each other: entry 1 is
// "2" in list 16 but "1" in list 21, so a value must be looked up in the list it was made for. The
// pointer refers to a string literal, so it stays valid for the whole run and must not be freed.
const char* ValueListText(int list, int entry) {
    // List numbers run up to and including kValueListCount, since the table has one extra row for
    // the unused 0, whereas entry must stay below kValueListEntries. Both indexes are tested
    // before the table is touched, because reading outside it would be undefined behaviour.
    if (list < 1 || list > kValueListCount || entry < 0 || entry >= kValueListEntries) return "";
    // An entry can be within bounds and still have no text: list 2 has only entries 0 and 1, so
    // entry 5 reads a null pointer here.
    const char* text = kLists[list][entry];
    // The result is never null, so a caller may build a std::string from it without a test. It
    // also means a caller cannot tell a missing entry from a number that is out of range.
    return text ? text : "";
}
