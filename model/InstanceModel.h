#pragma once

// One of the eight instance records: playing and page state, the bank parameters, 16 chains and
// 128 programs with their step lanes and names.

#include "model/Records.h"

class Korvel;

// Engine timing of an instance; kept, never advanced here.
struct PositionBlock {
    float chainPosition = 0;       // position from the chain start, in beats
    float songPosition = 0;        // song position in beats
    float chainStart = 0;          // chain start position
    float lastChainSelect = -1.0f; // position of the last chain selection, -1 none
    float syncLength = 0;          // sync length in beats
    float stepsPerBeat = 0;
    float samplesPerBeat = 0;
    float samplesPerStep = 0;
    float inputQuantizeGrid = 0;      // in beats
    float inputQuantizeTolerance = 0; // in beats
};

// What an instance plays as: the value of "Operation Mode" and of `opMode`.
enum OperationMode_t : int {
    kModeArpeggiator = 1, // arpeggiator
    kModeFixedKeys = 2,   // arpeggiator with fixed input keys
    kModeDrumLane = 3,    // drum sequencer
    kModeGuitarStrum = 4, // guitar strum
};

struct InstanceModel {
    Korvel* mainObject = nullptr; // the main object, for refreshes, status and sending
    int8_t playingChain = -1;     // chain in effect: -1 none, 0..15, -2 - p a direct program p
    int8_t prevPlayingChain = -1; // chain in effect before the last switch
    int8_t reserved0 = 0;
    int8_t playingVariation = -1;  // variation in effect: -1 the chain's own settings, 0..2
    uint8_t showConditions = 0;    // 1 while the program-sequence panel shows the conditions
    int8_t currentProgram = 0;     // 0..127
    int8_t prevArpState = 0;       // "ARP State" last applied
    int8_t opMode = 1;             // operation mode in effect (OperationMode_t)
    int16_t keyWaitParam = 0;      // parameter waiting for a key played on the unit, 0 none
    int16_t keyWaitList = 0;       // value list of that parameter
    int32_t loadedBankVersion = 0; // version of the bank chunk last loaded
    int8_t instanceNumber = 0;     // 0..7
    int8_t orderMemo = 0;          // last "Order algorithm" the key lane was flipped to
    uint8_t matrixLane = 0;        // lane shown in the matrix editor
    PositionBlock position;        // engine timing
    int32_t runState = 0;          // run state of the ARP State
    uint8_t transportRunning = 0;  // 1 while a transport runs; blocks note previews
    int8_t playingStep = -1;       // step being played, -1 none
    int8_t lastPlayingStep = 0;    // engine step bookkeeping
    uint8_t stepChanged = 0;       // engine step bookkeeping
    uint8_t restartFlag = 0;       // result of the "Restart On" evaluation
    float stepPosition = 0;        // position inside the pattern, in steps
    int8_t seqPosition = -1;       // program-sequence position 0..7, -1 none
    int8_t shownSeqPosition = -1;  // sequence position last shown
    int8_t pageCount = 0;          // pages of the current program
    int8_t shownPage = 0;          // page shown in the editor, 0..3
    int8_t playingPage = 0;        // page of the playing step, -1 none
    int8_t litPlayingPage = -1;    // page last lit on the page LEDs
    int8_t stepsOnPage = 0;        // steps on the shown page, 0..16
    int8_t selectedStep = 0;       // selected step, -1 none
    uint8_t textsChanged = 1;      // the info texts changed
    uint8_t keysChanged = 0;       // the input keys changed (engine)
    uint8_t chainSwitchPending = 0;
    uint8_t chainRestartPending = 0;
    uint8_t seqProgramChanged = 0; // the program of the sequence position changed (engine)
    uint8_t variationChangePending = 0;
    uint8_t engineMarks = 0;                  // engine bookkeeping
    char infoTexts[8][32] = {};               // slots the unit fills; 6 and 7 the last chord names
    KeyProcessor keyProcessor;                // engine key lists and chord records
    NoteEvent heldNotes[kHeldNoteCount] = {}; // held and previewed notes
    int8_t heldCount = 0;                     // entries in heldNotes
    BankParams bank;                          // the bank parameter block
    int8_t pageLock = 0;                      // "Page lock" (index 60)
    int8_t patternShift = 0;                  // "Pattern shift" (index 62)
    ChainRecord chains[kChainCount] = {};
    uint8_t aftertouch = 0;       // last aftertouch of the input (engine)
    int8_t lastGateLaneMode = -1; // "Gate lane mode" last applied to lane 4
    uint8_t noteMarks[5] = {};    // one mark per note field of the selected drum lane
    ProgramParams programs[kProgramCount] = {};
    StepLanes lanes[kProgramCount] = {};
    char programNames[kProgramCount][kNameSize] = {}; // NUL-terminated, at most 47 characters
    int32_t appliedShift = 0;                         // pattern shift applied to the current program, -8..8

    // The current program's records; a currentProgram outside 0..127 reads as program 0.
    ProgramParams& CurProgramParams() { return programs[CurrentProgramIndex()]; }
    const ProgramParams& CurProgramParams() const { return programs[CurrentProgramIndex()]; }
    StepLanes& CurLanes() { return lanes[CurrentProgramIndex()]; }
    const StepLanes& CurLanes() const { return lanes[CurrentProgramIndex()]; }
    int CurrentProgramIndex() const { return currentProgram >= 0 ? currentProgram : 0; }

    // Bank byte, signed, by offset (BankByte).
    int8_t Bank(int offset) const { return bank.bytes[offset]; }
    // The program count, "Num. programs" + 8, limited to 8..128.
    int ProgramCount() const;
    // "Num. chains", limited to 1..16.
    int ChainCount() const;

    // The chain in effect: playingChain when it is 0..15, otherwise none (nullptr / -1).
    int ChainInEffect() const { return playingChain >= 0 && playingChain < kChainCount ? playingChain : -1; }
    // The variation in effect: playingVariation when a chain is in effect and it is 0..2, else -1.
    int VariationInEffect() const;
    ChainRecord* ChainInEffectRecord();
    const ChainRecord* ChainInEffectRecord() const;
    ChainVariation* VariationInEffectRecord();
    const ChainVariation* VariationInEffectRecord() const;
};

// Initialises one record, once per instance at start-up, in instance order: the calls number the
// records 0 to 7 in turn, and the first of every eight also resets the global records.
void InstanceModel_Init(InstanceModel& instance);

// Start-up of the model: initialises all eight records in order (a new round) and makes
// instance 0 current. The banks still need to be initialised or loaded.
void InitInstanceModels();
