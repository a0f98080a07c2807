// Text typed into the automation cells.

#include <cstring>
#include <string>

#include "model/ParamNames.h"
#include "tests/model/AutomationTest.h"

namespace {

using AutomationTextTest = AutomationTest;

using Read = int (*)(const AutomationItem&);

// Each row builds an empty table with one item in row 0, puts the cursor on a cell, types the text
// and reads one field back. A refused text has to leave the field as it was and send no message,
// while an accepted one sends exactly one. The consistency check follows because a new type, port,
// channel or number also moves the item between input lists or output records.
TEST_F(AutomationTextTest, CellsParseTheirTexts) {
    struct Case {
        int inType, outType;
        int line, column;
        const char* text;
        Read read;
        int expected; // the value after the text; the value before for a text that is refused
        bool sent;
    };
    // These lambdas capture nothing, so they convert to the plain function pointer Read and can
    // sit in a constant table.
    const Read inType = [](const AutomationItem& i) { return int{i.inType}; };
    const Read inNumber = [](const AutomationItem& i) { return int{i.inNumber}; };
    const Read inPort = [](const AutomationItem& i) { return int{i.inPort}; };
    const Read inChannel = [](const AutomationItem& i) { return int{i.inChannel}; };
    const Read inMin = [](const AutomationItem& i) { return int{i.inMin}; };
    const Read outType = [](const AutomationItem& i) { return int{i.outType}; };
    const Read outPort = [](const AutomationItem& i) { return int{i.outPort}; };
    const Read outChannel = [](const AutomationItem& i) { return int{i.outChannel}; };
    const Read outNumber = [](const AutomationItem& i) { return int{i.outNumber}; };
    const Read body0 = [](const AutomationItem& i) { return int{i.message[0]}; };
    const Read mode = [](const AutomationItem& i) { return int{i.mode}; };
    const Read current = [](const AutomationItem& i) { return int{i.current}; };
    constexpr int cc = kAutoInCC, meta = kAutoInMChain, par = kAutoOutPar, sysEx = kAutoOutSysEx;
    const Case cases[] = {
        {cc, 0, 0, 1, "nrpn-w", inType, 5, true},
        {cc, 0, 0, 1, "MCHAIN", inType, 6, true},
        {cc, 0, 0, 1, "CC-X", inType, 0, false},
        {meta, 0, 0, 2, "M07", inNumber, 7, true},
        {meta, 0, 0, 2, "m3", inNumber, 3, true},
        {meta, 0, 0, 2, "12", inNumber, 12, true},
        {meta, 0, 0, 2, "-", inNumber, 0, true},
        {meta, 0, 0, 2, "05", inNumber, 0, true},
        {meta, 0, 0, 2, "16", inNumber, 9, false},
        {meta, 0, 0, 2, "Mx", inNumber, 9, false},
        {cc, 0, 0, 2, "pc.2", inPort, 5, true},
        {cc, 0, 0, 2, "pc.3", inPort, 0, false},
        {cc, 0, 0, 3, "16", inChannel, 15, true},
        {cc, 0, 0, 3, "007", inChannel, 6, true},
        {cc, 0, 0, 3, "0", inChannel, 0, false},
        {cc, 0, 0, 4, "99", inNumber, 99, true},
        {cc, 0, 0, 4, "x", inNumber, 0, true}, // no digit reads as 0
        {cc, 0, 1, 5, "300", inMin, 127, true},
        {cc, 0, 0, 6, "b-prog", outType, 6, true},
        {cc, 0, 0, 6, "DW8000", outType, 0, false},
        {cc, 0, 0, 7, "dev.c", outPort, 6, true},
        {cc, 0, 0, 8, "16", outChannel, 15, true},
        {cc, sysEx, 0, 8, "12", outChannel, 12, true},
        {cc, 0, 0, 9, "0", outNumber, 9, false},
        {cc, 0, 0, 9, "64", outNumber, 64, true},
        {cc, par, 0, 7, "0", [](const AutomationItem& i) { return ItemParameter(i); }, 1, true},
        {cc, sysEx, 1, 6, "vh", body0, 255, true},
        {cc, sysEx, 1, 6, "VL", body0, 254, true},
        {cc, sysEx, 1, 6, "cs", body0, 253, true},
        {cc, sysEx, 1, 6, "Vh", body0, 0x33, false},
        {cc, sysEx, 1, 6, "7F", body0, 127, true},
        {cc, sysEx, 1, 6, "80", body0, 127, true},
        {cc, sysEx, 1, 6, "1a", body0, 26, true},
        {cc, sysEx, 1, 6, "-5", body0, 253, true},
        {cc, sysEx, 1, 6, "00", body0, 0, true},
        {cc, sysEx, 1, 6, "zz", body0, 0x33, false},
        {cc, par, 1, 8, "i:3", outPort, 2, true},
        {cc, par, 1, 8, "I8", outPort, 7, true},
        {cc, par, 1, 8, "all", outPort, -2, true},
        {cc, par, 1, 8, "CUR", outPort, -1, true},
        {cc, par, 1, 8, "0", outPort, -1, true},
        {cc, par, 1, 8, "9", outPort, 4, false},
        {cc, 0, 1, 7, "2", mode, 0, false},
        {cc, 0, 1, 11, "200", current, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cell " << c.line << "," << c.column << " text \"" << c.text << "\"");
        // Without this the item would land behind the rows of the earlier cases, and Select(0,
        // ...) would point at an old one.
        Automation() = AutomationState{};
        link.messages.clear();
        // The numbers start at 9, the first body byte at 0x33 and a parameter item's port at 4, so
        // a refused text shows up as exactly these values. Typing "16" for a meta-chain number,
        // for example, must still read 9.
        AutomationItem image = MidiItem(9, c.outType, 9, 0, c.outType == sysEx ? 10 : 0);
        image.inType = static_cast<int8_t>(c.inType);
        image.message[0] = 0x33;
        image.outPort = c.outType == par ? 4 : 0;
        if (c.outType == par) SetItemParameter(image, kParamGate);
        const int record = Add(image);
        // Byte index 0 aims the SysEx body cells at message[0], the byte that body0 reads.
        Select(0, c.line, c.column, 0);

        Automation_SetCellText(record, c.text);

        EXPECT_EQ(c.read(Item(record)), c.expected);
        // Adding the item sends no message itself, so the count covers the typed text alone.
        EXPECT_EQ(link.messages.size(), c.sent ? 1u : 0u);
        EXPECT_TRUE(ExpectConsistent());
    }
}

// The 26 letters are cut to the 20 that a caption holds, and the message carries the length that
// was stored, not the length that was typed.
TEST_F(AutomationTextTest, CaptionIsStoredAndSentWithItsLength) {
    const int record = Add(MidiItem(1, kAutoOutCC, 1));
    Select(0, 1, 1);
    Automation_SetCellText(record, "abcdefghijklmnopqrstuvwxyz");
    // The string is built with an explicit length, so the check does not depend on a terminator
    // after the twentieth character.
    EXPECT_EQ(std::string(Item(record).caption, kAutomationCaptionSize), "abcdefghijklmnopqrst");
    ASSERT_EQ(link.messages.size(), 1u);
    const std::vector<int>& m = link.messages[0];
    // Two entries come from the recorder (command and instance), four are header bytes and twenty
    // are the caption. The last header byte is the caption length.
    ASSERT_EQ(m.size(), 2u + 4u + 20u);
    EXPECT_EQ((std::vector<int>(m.begin(), m.begin() + 6)), (std::vector<int>{85, 0, 41, 0, 0, 20}));
    EXPECT_EQ(m.back(), 't');

    // An empty text is replaced by "no name", and the message then announces its 7 characters.
    Automation_SetCellText(record, "");
    EXPECT_STREQ(Item(record).caption, "no name");
    EXPECT_EQ(link.messages.back()[5], 7);

    // A two-byte character that would be cut in half is left out.
    Automation_SetCellText(record, "0123456789012345678\xC3\xA9");
    // Nineteen digits and the two-byte character make 21 bytes, one more than fits, so the stored
    // caption ends after the digits.
    EXPECT_STREQ(Item(record).caption, "0123456789012345678");
}

// A typed current value acts on the target at once instead of being sent as an item edit. For a
// MIDI output it is first limited to the item's output range, so 99 with a range of 10 to 40
// becomes 40 in both the output record and the item.
TEST_F(AutomationTextTest, TypedCurrentValueGoesStraightToTheOutput) {
    AutomationItem image = MidiItem(1, kAutoOutCC, 1);
    image.outMin = 10;
    image.outMax = 40;
    const int record = Add(image);
    Select(0, 1, 11);
    Automation_SetCellText(record, "99");
    EXPECT_EQ(Automation().outputs[AutomationOutput_Find(Item(record))].value, 40);
    EXPECT_EQ(Item(record).current, 40);
    EXPECT_TRUE(link.messages.empty());

    AutomationItem gate = MidiItem(2, kAutoOutPar, 0);
    SetItemParameter(gate, kParamGate);
    // For a parameter item the output port names the target instance from 0, so the value must
    // arrive in instance 1 and be reported as a parameter of that instance.
    gate.outPort = 1;
    const int par = Add(gate);
    // The second item was added as the last row, so the cursor has to move to row 1 before the
    // text is typed.
    Select(1, 1, 11);
    Automation_SetCellText(par, "55");
    EXPECT_EQ(GetInstance(1)->CurProgramParams().bytes[kProgGate], 55);
    EXPECT_EQ(link.params, (std::vector<std::pair<int, int>>{{1, kParamGate}}));
    EXPECT_TRUE(link.messages.empty());
}

// The column exists in the grid, but the item's type decides whether there is a cell to fill. Text
// for a missing cell must neither change the item nor send a message.
TEST_F(AutomationTextTest, HiddenCellsTakeNoText) {
    const int record = Add(MidiItem(1, kAutoOutCC, 1));
    Select(0, 1, 4); // "LSB" of a CC input
    Automation_SetCellText(record, "12");
    Select(0, 1, 6); // no SysEx body for a CC output
    Automation_SetCellText(record, "12");
    EXPECT_EQ(Item(record).inLsb, 255);
    EXPECT_TRUE(link.messages.empty());
}

} // namespace
