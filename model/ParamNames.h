#pragma once
// The names of the parameter indices and of the text value lists, after the display names of
// their rows in the parameter table (model/ParamTable.cpp).
//
// Sections:
//   1. Parameter indices: one name per index, and the ranges of the index space
//   2. The blocks of rows that depend on the operation mode (86 to 169) and the step lanes
//   3. Text value lists

#include "model/Records.h"

// ---------------------------------------------------------------------------------------------
// 1. Parameter indices

enum ParamIndex : int {
    // Bank and chain.
    kParamPatchVer = 0,
    kParamMidiInChannel = 1,
    kParamMidiOutChannel = 2,
    kParamMidiInPort = 3,
    kParamMidiOutPort = 4,
    kParamArpState = 5,
    kParamOperationMode = 6,
    kParamNumPrograms = 7,
    kParamCurrentProgram = 8,
    kParamSelectedLane = 9,
    kParamNumChains = 10,
    kParamCurrentChain = 11,
    kParamChainQuantize = 12,
    kParamChainVariation = 13,
    kParamSemitoneRange = 14,
    kParamFltProgChange = 15,
    kParamOutOfRangeKeys = 16,
    kParamOutputVeloMode = 17,
    kParamSendBankMsgFormat = 18,
    kParamChainRestartOnSwitch = 19,
    kParamMidiThruMode = 20,
    kParamSendPatchNum = 21,
    kParamSendBankNum = 22,
    kParamSendVolume = 23,
    kParamNextChain = 24,
    kParamChainProg1 = 31, // "ChainProg_01" .. "ChainProg_08": the program sequence slots
    kParamChainProg2 = 32,
    kParamChainProg3 = 33,
    kParamChainProg4 = 34,
    kParamChainProg5 = 35,
    kParamChainProg6 = 36,
    kParamChainProg7 = 37,
    kParamChainProg8 = 38,

    // Program and bank settings of every mode.
    kParamPatchVerProg = 39,
    kParamSteps = 40,
    kParamGate = 41,
    kParamSync = 42,
    kParamLatch = 43,
    kParamMissingKeySubst = 44,
    kParamInputRangeLow = 45,
    kParamInputRangeHigh = 46,
    kParamOutputWrapLow = 47,
    kParamOutputWrapHigh = 48,
    kParamOrderAlgorithm = 49,
    kParamFixedKey = 50,
    kParamMasterTranspOct = 51,
    kParamInputQuantize = 52,
    kParamMasterTranspSemi = 53,
    kParamPageScroll = 54,
    kParamSwing = 55,
    kParamRestartOn = 56,
    kParamForceScaleKey = 57,
    kParamForceScaleScale = 58,
    kParamForceScaleMode = 59,
    kParamPageLock = 60,
    kParamPatternPage = 61,
    kParamPatternShift = 62,
    kParamInputWrapLow = 63,
    kParamInputWrapHigh = 64,
    kParamPolyphonicOctave = 65,
    kParamPolyphonicKeySel = 66,
    kParamMissingKeyTranspose = 67,
    kParamScaleStepMode = 68,
    kParamGateLaneMode = 69,
    kParamRandomizeVelocity = 70,
    kParamRandomizeGate = 71,
    kParamRandomizeStart = 72,
    kParamLatchMode = 73,
    kParamFltPitchBend = 74,
    kParamFltModWheel = 75,
    kParamFltAftertouch = 76,
    kParamFltOtherCc = 77,
    kParamFltSustain = 78,
    kParamFltSustainPolarity = 79,
    kParamBankByte40 = 80, // the unnamed row with a value, in bank byte 40
    kParamInQuantTolerance = 81,
    kParamSendAllNotesOff = 82,
    kParamSampleAccurateTiming = 83,
    kParamClockOffset = 84,

    // The static rows of 86 to 91 (the drum sequencer's, in force in mode 3); section 2 gives
    // the rows the other modes put there.
    kParamDrumLaneSelected = 86,
    kParamVeloAmpValue = 87,
    kParamVeloAmpBaseVelocity = 88,
    kParamDrumLaneSolo = 91,

    // Meta-chains.
    kParamMetaChainI1 = 174, // "MetaChain_i1" .. "MetaChain_i8": the entry of instance 0 .. 7
    kParamMetaChainI2 = 175,
    kParamMetaChainI3 = 176,
    kParamMetaChainI4 = 177,
    kParamMetaChainI5 = 178,
    kParamMetaChainI6 = 179,
    kParamMetaChainI7 = 180,
    kParamMetaChainI8 = 181,
    kParamNumMetaChains = 184,
    kParamCurMetaChain = 185,
    kParamRefLoopBeats = 186,

    // Controller map (names only).
    kParamCtrlModWheel = 576,
    kParamCtrlSustain = 577,
    kParamCtrlAllNotesOff = 578,
    kParamCtrlAfterTouch = 579,
    kParamCtrlPitchBend = 580,
    kParamCtrlProgramChange = 581,
    kParamCtrlPolyPressure = 582,

    // Chain-variation conditions 1 and 2.
    kParamCondInput1 = 680,
    kParamCondOperator1 = 681,
    kParamCondValueLo1 = 682,
    kParamCondValueMid1 = 683,
    kParamCondValueHi1 = 684,
    kParamCondInput2 = 685,
    kParamCondOperator2 = 686,
    kParamCondValueLo2 = 687,
    kParamCondValueMid2 = 688,
    kParamCondValueHi2 = 689,

    // System settings.
    kParamInstance = 700,
    kParamMaxInstances = 701,
    kParamMaxPrograms = 702,
    kParamSoloMode = 703,
    kParamTempo = 704,
    kParamClockSource = 705,
    kParamClockSendDinA = 706, // "Clock send: din.A" .. "Clock send: PC.D", 706 .. 717
    kParamClockSendPcD = 717,
    kParamAutoLoadProject = 718,
    kParamClockFollowSpeed = 719,
    kParamClockShift = 720,
    kParamLoadedInstances = 721,

    // Unit hardware settings.
    kParamCheckValue = 800,
    kParamVbatVersion = 801,
    kParamCvMode = 802,
    kParamCvAType = 803,
    kParamCvA0VKey = 804,
    kParamCvAPBendRange = 805,
    kParamCvAUnnamed = 806, // unnamed, no value
    kParamCvAPorta = 807,
    kParamCvBGateVOff = 808,
    kParamCvBGateVOn = 809,
    kParamCvCVeloMinV = 810,
    kParamCvCVeloMaxV = 811,
    kParamCvDType = 812,
    kParamCvDClkMinV = 813,
    kParamCvDClkMaxV = 814,
    kParamCvDClkSync = 815,
    kParamCvCType = 817,
    kParamCvC0VKey = 818,
    kParamCvCPBendRange = 819,
    kParamCvCPorta = 821,
    kParamCvDGateVOff = 822,
    kParamCvDGateVOn = 823,
    kParamCvAZeroShift = 828,
    kParamCvBZeroShift = 829,
    kParamCvCZeroShift = 830,
    kParamCvDZeroShift = 831,
    kParamCvAGainAdj = 832,
    kParamCvBGainAdj = 833,
    kParamCvCGainAdj = 834,
    kParamCvDGainAdj = 835,
    kParamCvATestV = 836,
    kParamCvBTestV = 837,
    kParamCvCTestV = 838,
    kParamCvDTestV = 839,
    kParamAutoloadLastProject = 840,
    kParamEnableUsb2Pc = 841,
    kParamUnitOctaveNumbering = 843, // "octave numberinbg"
    kParamZeroVoltOffset = 846,
    kParamGainAdjust = 847,
    kParamXAxisDivision = 848,
    kParamSyncEdge = 849,
    kParamSyncThreshold = 850,

    // Unit clock (no storage in the model).
    kParamRtcHour = 901,
    kParamRtcMin = 902,
    kParamRtcSec = 903,
    kParamRtcDay = 904,
    kParamRtcMonth = 905,
    kParamRtcYear = 906,

    // GUI settings.
    kParamReserved = 950,
    kParamGuiSkin = 951,
    kParamGuiScale = 952,
    kParamOctNumbering = 953,
    kParamDummyAudioOutsVst2 = 954,
    kParamDummyAudioOutsVst3 = 955,
    kParamFixedKeyAlwaysPlay = 956,
    kParamGuiScalePercent = 957,
    kParamPageSelected = 958,
};

// The ranges of the index space: 0..38 bank and chain rows, 39..171 program and bank rows (by
// mode), 192..575 the six step lanes, 680..689 the chain-variation conditions (five fields
// each: input, operator, low, middle and high value), 700..722 system settings, 800..850 unit
// hardware settings, 951..957 the GUI settings record.
constexpr int kParamCount = 959;
constexpr int kLastBankParam = 38;
constexpr int kFirstProgramParam = 39;
constexpr int kLastProgramParam = 171;
constexpr int kFirstLaneParam = 192;
constexpr int kLastLaneParam = 575;
constexpr int kFirstConditionParam = 680;
constexpr int kLastConditionParam = 689;
constexpr int kConditionFields = 5;
constexpr int kFirstSystemParam = 700;
constexpr int kLastSystemParam = 722;
constexpr int kFirstUnitParam = 800;
constexpr int kLastUnitParam = 850;
constexpr int kFirstGuiParam = 951;
constexpr int kLastGuiParam = 957;

// ---------------------------------------------------------------------------------------------
// 2. The rows that depend on the operation mode, and the step lanes

// From 86 on each operation mode has rows of its own: mode 2 the five fixed input keys (86 to
// 90), mode 3 the drum-sequencer rows of section 1 and six drum lane blocks (94 to 171), mode 4
// the guitar rows (86 to 100).
constexpr int kFirstModeParam = 86;

// Mode 2: "Fixed input key 1" .. "Fixed input key 5", key 0..4.
constexpr int kFixedInputKeyCount = 5;
constexpr int FixedInputKeyParam(int key) {
    return kFirstModeParam + key;
}

// Mode 4: the guitar rows, by their place from 86.
enum GuitarRow : int {
    kGuitarChordVoicing = 0,
    kGuitarPalmMuteNote = 1,
    kGuitarPalmMuteChannel = 2,
    kGuitarChuckStrumMode = 3,
    kGuitarChuckStrumValue = 4, // its row follows "Chuck strum mode"
    kGuitarOneStringPoly = 5,
    kGuitarStrummingSpeed = 7,
    kGuitarStrumSpeedRand = 8,
    kGuitarVelocitySpread = 9,
    kGuitarVeloSpreadRand = 10,
    kGuitarStringsHitRand = 11,
    kGuitarCapo = 12,
    kGuitarVeloAmpValue = 13,
    kGuitarVeloAmpBaseVelocity = 14,
};
constexpr int GuitarParam(int row) {
    return kFirstModeParam + row;
}

// Mode 3: the blocks of drum lanes 0..5, each of 13 indices from 94.
enum DrumRow : int {
    kDrumNote1 = 0, // "DrumN: Note1" .. "DrumN: Note5"
    kDrumNote2 = 1,
    kDrumNote3 = 2,
    kDrumNote4 = 3,
    kDrumNote5 = 4,
    kDrumActive = 5,
    kDrumTriggerChance = 6,
    kDrumRandomizeVelocity = 7,
    kDrumRandomizeStart = 8,
    kDrumDynamicsOn = 9,
    kDrumRoll = 10,
};
constexpr int kFirstDrumLaneParam = 94;
constexpr int kDrumLaneParamStride = 13;
constexpr int DrumParam(int lane, int row) {
    return kFirstDrumLaneParam + kDrumLaneParamStride * lane + row;
}

// The six step lanes, in the order of their parameters.
enum StepLane : int {
    kLaneScaleStep = 0,
    kLaneOctave = 1,
    kLaneKeySelect = 2,
    kLaneStepType = 3,
    kLaneGateTime = 4,
    kLaneVelocity = 5,
};

// Step `step` (0..63) of step lane `lane` (0..5).
constexpr int LaneParam(int lane, int step) {
    return kFirstLaneParam + kStepCount * lane + step;
}

// ---------------------------------------------------------------------------------------------
// 3. Text value lists (the special lists with negative ids are SpecialList_t, model/ParamInfo.h)

enum ValueList : int16_t {
    kListChannelOrAny = 1,      // "any", "1" .. "16"
    kListOffOn = 2,             // "Off", "On"
    kListDashesThenNumbers = 3, // "---", then numbers
    kListQuantize = 4,          // "none", "1/16" .. "1+1 bar"
    kListDrumLaneName = 5,      // "1. KICK" .. "6. PERC"
    kListSemitoneRange = 6,
    kListProgChangeFilter = 7, // "ignore", "set own program", "pass thru"
    kListSync = 8,             // "1/64" .. "1 bar"
    kListMissingKeySubst = 9,
    kListOrderAlgorithm = 10,
    kListOctaveTranspose = 11,   // "-3" .. "+3"
    kListSemitoneTranspose = 12, // "-12" .. "+12"
    kListRestartOn = 13,
    kListForceScaleKey = 14,
    kListForceScaleScale = 15,
    kListOneToSixteen = 16,       // "1" .. "16"
    kListDashThenNumbers = 17,    // "-", then numbers
    kListArpStepType = 18,        // "Off", "Nrm", "Rst", "Tie", "Chr", "Rnd"
    kListKeySelect = 19,          // "Fix", "Rt", "k1" .. "k5"
    kListSpeedFactor = 20,        // "1/8" .. "32x"
    kListNoneOrOneToSixteen = 21, // "---", "1" .. "16"
    kListOutOfRangeKeys = 22,
    kListOutputVeloMode = 23,
    kListBankMsgFormat = 24,
    kListForceScaleMode = 25,
    kListMissingKeyTranspose = 26,
    kListScaleStepMode = 27,
    kListArpState = 28, // "OFF", "ON", "THRU", ...
    kListClockSource = 29,
    kListIgnoreOrPass = 30, // "ignore", "pass thru"
    kListNextChain = 31,    // "---", "caller", "caller - 1", "caller + 1", "1" .. "16"
    kListMidiInPort = 32,
    kListMidiOutPort = 33,
    kListMidiPortOrAll = 34,
    kListCvType = 35,
    kListClockSend = 36, // "OFF", "PLAY", "ON"
    kListCvDType = 37,   // "clock out"
    kListCvMode = 38,
    kListLaneName = 39, // "Scale step" .. "Velocity"
    kListSustainFilter = 40,
    kListGuiScale = 41, // "system", "50%" .. "400%"
    kListOctaveNumbering = 42,
    kListSustainPolarity = 43,
    kListLatchMode = 44, // "all keys", "1 key"
    kListPpq = 45,       // "1 ppq" .. "24 ppq"
    kListSyncEdge = 46,
    kListOperationMode = 47,
    kListDrumStep = 48, // "-", "n1" .. "n5", "Tie", "Rnd"
    kListDrumRoll = 49,
    kListConditionInput = 50,
    kListConditionOperator = 51, // texts beginning with "^"
    kListMidiThruMode = 52,
    kListLatch = 53, // "off", "latch", "latch+sust", "sustain"
    kListGuitarStepType = 54,
    kListStringsHit = 55,
    kListChordVoicing = 56,
    kListOneString = 57,
    kListChuckStrum = 58,
    kListQuantizeTolerance = 59,
};
