#pragma once
// Command codes of the link's frames (byte 3 of a frame), and the sub-codes some of them carry
// in their first payload byte. Frames with a command below 100 are counted; 100 and above carry
// counter 0. Payloads are listed as bytes b0, b1, ...; a text is NUL-terminated and sent with its
// terminator; 16-bit values are little-endian unless a byte order is given.
//
// The model, the controls and the link all name commands from here: the model sends some of them
// itself through its link hooks.

#include <cstdint>

enum LinkCommand_t : uint8_t {
    kCmdProgramSelect = 2,      // b0 program
    kCmdProgramName = 3,        // text: the current program's name
    kCmdParamValue = 4,         // b0 index high byte, b1 index low byte, b2 value
    kCmdSettingFloat = 5,       // b0, b1 index (high, low), b2-b5 float32
    kCmdPlayPosition = 6,       // unit: b0 playing step (int8), b1-b4 float "IntPos", b5-b8 float "ExtPos"
    kCmdInstanceState = 7,      // unit: b0 switching instance, b1 chain, b2 variation, b3 program,
                                // b4 sequence position, b5 playing step, b6 selected step, b7 shown
                                // page, b8 unused, b9 ARP State of b0, b10 ARP State
    kCmdStepSelect = 8,         // program: {selected step, shown page} of the current instance;
                                // unit: b0 step, 128 and above none
    kCmdPlayingChain = 9,       // unit: b0 chain, b1 variation (int8 each)
    kCmdChainName = 10,         // text: the chain's name, "- no chain -" without one
    kCmdProgSeqPosition = 11,   // unit: b0 program-sequence position
    kCmdMetaChainName = 12,     // text: the current meta-chain's name, "- no meta-chain -" without one
    kCmdInstanceName = 13,      // text: the instance's name
    kCmdPlayStop = 14,          // program: b0 the unit-playing flag, instance 0
    kCmdPlayState = 15,         // unit: b0 playing (0 no)
    kCmdSwapSteps = 16,         // {kSwapStepsCode, program, step, step}
    kCmdKeyWait = 17,           // b0-b1 parameter waiting for a note (0 ends the wait), b2-b3 its value list
    kCmdStepVelocity = 18,      // b0, b1 step parameter (high, low), b2 velocity
    kCmdInstanceText54 = 54,    // unit: text for the "In keys pre-filter:" line
    kCmdInstanceText55 = 55,    // unit: text for the "post-filter:" line
    kCmdInstanceText56 = 56,    // unit: text for the "Chord:" line; the frame instance chooses the slots
    kCmdInstanceText57 = 57,    // unit: text for the "Note out:" line
    kCmdRequestProject = 70,    // program: asks for the project
    kCmdRequestBank = 71,       // program: asks for the current instance's bank
    kCmdRequestProgram = 72,    // program: asks for the current program
    kCmdBankData = 75,          // transfer packet: 1 to 428 bytes of a bank chunk, uncounted
    kCmdBankEnd = 76,           // end of a bank chunk, no payload
    kCmdProjectData = 77,       // transfer packet of the project's common part
    kCmdProjectEnd = 78,        // end of the common part
    kCmdProgramData = 79,       // transfer packet of a program chunk
    kCmdProgramEnd = 80,        // end of a program chunk
    kCmdAutomationData = 81,    // transfer packet of the automation chunk
    kCmdAutomationEnd = 82,     // end of the automation chunk
    kCmdAutomationEdit = 85,    // b0 AutomationEditCode, then its fields
    kCmdAutomationValues = 86,  // b0 AutomationValuesCode: 50 (program), 51 or 52 (unit)
    kCmdAutomationInsert = 87,  // unit: a 54-byte automation item
    kCmdAutomationReplace = 88, // unit: b0-b1 display row, b2-b55 an automation item
    kCmdRequestAutomation = 89, // program: asks for the automation data
    kCmdStartProject = 90,      // transfer start, no payload
    kCmdStartBank = 91,
    kCmdStartProgram = 92,
    kCmdStartAutomation = 93,

    // Edit commands, both ways unless marked. "image" is the 10-byte EditClipboard; "program",
    // "chain", "variation", "page" are {that number, ..., instance} as UnitEdits reads them.
    kCmdBankInitialize = 20,         // b0 instance
    kCmdBankCopy = 21,               // unit: image
    kCmdBankPaste = 22,              // unit: b0 target instance
    kCmdProgramInitialize = 23,      // b0 program, b1 instance
    kCmdProgramInsert = 24,          // b0 program, b1 instance
    kCmdProgramCopy = 25,            // image
    kCmdProgramDelete = 26,          // b0 program, b1 instance
    kCmdProgramPaste = 27,           // b0 program, b1 instance
    kCmdProgramDuplicate = 28,       // b0 program, b1 instance
    kCmdChainInitialize = 29,        // b0 chain, b1 instance
    kCmdChainInitializeAll = 30,     // b0 instance
    kCmdChainInsert = 31,            // b0 chain, b1 instance
    kCmdChainDelete = 32,            // b0 chain, b1 instance
    kCmdChainCopy = 33,              // image
    kCmdChainDuplicate = 34,         // b0 chain, b1 instance
    kCmdChainPaste = 35,             // b0 chain, b1 instance
    kCmdMetaChainInitialize = 36,    // b0 meta-chain
    kCmdMetaChainInitializeAll = 37, // no payload
    kCmdMetaChainInsert = 38,        // b0 meta-chain
    kCmdMetaChainDelete = 39,        // b0 meta-chain
    kCmdMetaChainCopy = 40,          // image
    kCmdMetaChainDuplicate = 41,     // image
    kCmdMetaChainPaste = 42,         // b0 meta-chain
    kCmdPageInitialize = 43,         // b0 page, b1 program, b2 instance
    kCmdPageCopy = 44,               // image
    kCmdPagePaste = 45,              // b0 page, b1 program, b2 instance
    kCmdStepCopy = 46,               // unit: image
    kCmdStepPaste = 47,              // unit: b0 step, b1 program, b2 instance
    kCmdStepDelete = 48,             // unit: b0 step, b1 program, b2 instance
    kCmdStepInsert = 49,             // unit: b0 step, b1 program, b2 instance
    kCmdLaneQuantize = 50,           // b0 lane 0..5, b1 program, b2 instance
    kCmdLaneSetAll = 51,             // b0 lane, b1 program, b2 instance, b3 value
    kCmdLaneFlipKeys = 52,           // b0 lane, b1 program, b2 instance
    kCmdLaneShift = 53,              // b0 lane, b1 program, b2 instance, b3 amount (int8)
    kCmdVariationInitialize = 58,    // b0 chain, b1 variation, b2 instance
    kCmdVariationInitializeAll = 59, // b0 chain, b1 instance
    kCmdVariationInsert = 60,        // b0 chain, b1 variation, b2 instance
    kCmdVariationDelete = 61,        // b0 chain, b1 variation, b2 instance
    kCmdVariationCopy = 62,          // image
    kCmdVariationDuplicate = 63,     // b0 chain, b1 variation, b2 instance
    kCmdVariationPaste = 64,         // b0 chain, b1 variation, b2 instance
    kCmdChainClone = 65,             // b0 chain, b1 instance
    kCmdVariationClone = 66,         // b0 chain, b1 variation, b2 instance
    kCmdLaneQuantizeVelocity = 67,   // b0 lane, b1 program, b2 instance
    kCmdLaneSetVelocity = 68,        // b0 lane, b1 program, b2 instance, b3 velocity
    kCmdLaneAddVelocity = 69,        // b0 lane, b1 program, b2 instance, b3 change (int8)
    kCmdProgramClone = 74,           // b0 program, b1 instance

    kCmdAck = 100,           // transfer acknowledgement, no payload
    kCmdError = 101,         // error report: {LinkError_t, 0, 0}
    kCmdLinkOnReply = 121,   // the program's answer to the unit's handshake, no payload
    kCmdStateSnapshot = 122, // unit: 23 bytes of play state for all instances
    kCmdAppClosing = 123,    // the program is closing, instance 0, no payload
    kCmdKeepAlive = 124,     // {app counter, unit counter}, uint16 little-endian each
    kCmdHandshake = 125,     // program: {port offset}; unit: nothing read
};

// First command that carries no packet counter.
inline constexpr uint8_t kFirstUncountedCommand = 100;

// b0 of kCmdSwapSteps.
inline constexpr uint8_t kSwapStepsCode = 10;

// b0 of kCmdAutomationEdit.
enum AutomationEditCode : uint8_t {
    kAutoEditLearnNew = 10,   // "add new ..."
    kAutoEditLearnEnd = 11,   // end of learning
    kAutoEditLearnInput = 20, // "reassign ...", with the row
    kAutoEditClone = 21,      // with the row
    kAutoEditRowMoved = 22,   // with the rows
    kAutoEditSendCC = 30,     // with the row
    kAutoEditSendAll = 31,
    kAutoEditDelete = 32, // with the row
    kAutoEditDeleteAll = 33,
    kAutoEditCell = 40,    // 0, cursor image, int16 value
    kAutoEditCaption = 41, // row, length, caption bytes
};

// b0 of kCmdAutomationValues.
enum AutomationValuesCode : uint8_t {
    kShownRowsCode = 50,  // program: int16 first and last row the list shows, -1 and -1 when hidden
    kValuesByRecord = 51, // unit: n, n x {int16 record, uint8 value}
    kValuesByRow = 52,    // unit: n, int16 first row, n x uint8 value
};
