#pragma once
// The places the layout pass must give the editor's controls, worked out from the layout
// rules by hand and by a separate calculation, never taken from the program. They cover a
// broad sample of controls: every panel, every block page, the automation view and the
// per-mode places of the program blocks in all four operation modes, at the GUI scales 1
// and 1.5.
//
// Sections:
//   1. The fake text measurer the figures assume
//   2. The conditions of the figures
//   3. kExpectedRects
//
// ---- 1. The fake text measurer --------------------------------------------------------------
//
// Only two measured ink boxes reach a rectangle of the pass: baseInk (labelHeight = height +
// top + 1, which places the small labels above rows and buttons and sizes the one-line labels)
// and tinyInk (the author labels). Of the rows below, those of mSysexSyncLabel,
// mMetaChainHintLabel, mMainLabel, mPatternShiftLabel, mProgSeqTitle, mConditionLabel2,
// mDrumNotesLabel and the three author labels depend on them; no rectangle here depends on
// the width of any text. The fake gives every face, every sample text and every size z the
// ink box
//     height = (5 z) / 7, top = (2 z) / 7 (integer division),
// and the figures below assume all ink boxes of GuiScaleState are that fake's, written after
// the scale is applied (InstallFakeInkBoxes). With it:
//     scale 1:   baseSize 14 -> baseInk {10, 4}, labelHeight 15; tinySize 11 -> tinyInk {7, 3}
//     scale 1.5: baseSize 19 -> baseInk {13, 5}, labelHeight 19; tinySize 16 -> tinyInk {11, 4}
//
// ---- 2. The conditions of the figures ------------------------------------------------------
//
// - The scale is applied as a fixed factor (ApplyGuiScale(gui, s, false)): scale 1 is band
//   index 0 (outline widths 1 and 1, boxHeight 16, markSize 9, window 964 x 671); scale 1.5
//   is band index 2 (outline widths 1 and 2, boxHeight 22, markSize 13, window 1446 x 1007).
// - The graphics' pixel size is the window size of the scale: no letterbox margins (ox = oy =
//   0), so mBackgroundPanel covers the whole window.
// - The operation mode is that of the current instance when the pass runs (or the one given
//   to ApplyOperationMode afterwards). A row with mode 0 has the same place in every mode; a
//   row with mode m holds while the current instance is in mode m.
// - The condition boxes stand where the pass puts them; only fields 0 and 1 (input, operator)
//   are listed, which the per-operator placing of the value boxes does not move.
// - A rectangle is the draw rectangle {left, top, right, bottom}, right and bottom inclusive
//   (width = right - left + 1).

#include "controls/GuiScaleState.h"

// The fake's ink box for a text size.
constexpr InkBox FakeInkBox(int size) {
    return {(5 * size) / 7, (2 * size) / 7};
}

// Writes the fake's ink box of each text size into the record, as the figures assume.
inline void InstallFakeInkBoxes(GuiScaleState& gui) {
    gui.baseInk = FakeInkBox(gui.baseSize);
    gui.baseInkSmallLetters = FakeInkBox(gui.baseSize);
    gui.valueInk = FakeInkBox(gui.valueSize);
    gui.buttonInk = FakeInkBox(gui.buttonSize);
    gui.mediumInk = FakeInkBox(gui.mediumSize);
    gui.titleInk = FakeInkBox(gui.titleSize);
    gui.smallInk = FakeInkBox(gui.smallSize);
    gui.largeInk = FakeInkBox(gui.largeSize);
    gui.tinyInk = FakeInkBox(gui.tinySize);
    gui.logoInk = FakeInkBox(gui.logoSize);
}

// ---- 3. The expected rectangles -------------------------------------------------------------

struct ExpectedRect {
    const char* entry; // the EditorControls entry, with its index for arrays
    float scale;       // the GUI scale factor, 1 or 1.5
    int mode;          // operation mode 1 to 4, or 0 for a place that is the same in every mode
    int left, top, right, bottom;
};

// clang-format off
inline constexpr ExpectedRect kExpectedRects[] = {
    // ---- scale 1 ----
    // window and panels
    {"mBackgroundPanel", 1.0f, 0, 0, 0, 963, 670},
    {"mTopStripPanel", 1.0f, 0, 1, 1, 962, 76},
    {"mHeaderPanel", 1.0f, 0, 1, 78, 962, 127},
    {"mBlockPanel", 1.0f, 0, 1, 129, 350, 654},
    {"mStepPanel", 1.0f, 0, 352, 129, 962, 533},
    {"mChainPanel", 1.0f, 0, 352, 535, 962, 610},
    {"mInfoPanel", 1.0f, 0, 352, 612, 962, 654},
    {"mAuthorPanel", 1.0f, 0, 1, 656, 962, 669},
    // top strip
    {"mMidiOutPortBox", 1.0f, 0, 11, 39, 170, 66},
    {"mLinkLeds[2]", 1.0f, 0, 180, 38, 190, 48},
    {"mRxLabel", 1.0f, 0, 198, 21, 217, 36},
    {"mSysexSyncLabel", 1.0f, 0, 233, 4, 299, 19},
    {"mPlayButton", 1.0f, 0, 315, 27, 360, 58},
    {"mMetaChainRow", 1.0f, 0, 514, 19, 799, 34},
    {"mMetaChainHintLabel", 1.0f, 0, 514, 4, 593, 13},
    {"mInstanceBar", 1.0f, 0, 514, 39, 799, 66},
    {"mInstanceNameEdit", 1.0f, 0, 823, 42, 952, 59},
    // program header
    {"mOperationModeBox", 1.0f, 0, 181, 93, 340, 120},
    {"mProgramNumberLabel", 1.0f, 0, 793, 86, 912, 100},
    {"mProgramNextButton", 1.0f, 0, 918, 86, 952, 100},
    {"mProgramNameEdit", 1.0f, 0, 733, 104, 952, 122},
    {"mBlockSelector", 1.0f, 0, 36, 138, 316, 157},
    // block panel, block "SETTINGS"
    {"mMidiFiltersTitle", 1.0f, 0, 11, 253, 340, 263},
    {"mOtherCcFilterBox", 1.0f, 0, 11, 368, 170, 395},
    {"mColorSchemeBox", 1.0f, 0, 11, 484, 340, 511},
    {"mMatrixRangeBox", 1.0f, 0, 181, 548, 340, 575},
    // block panel, block "HW-ONLY"
    {"mRoutingInstanceLabels[7]", 1.0f, 0, 307, 182, 340, 197},
    {"mRoutingOutChanRow", 1.0f, 0, 55, 252, 340, 267},
    {"mClockColumnLabels[3]", 1.0f, 0, 301, 364, 340, 379},
    {"mClockOutputLabel", 1.0f, 0, 41, 398, 198, 413},
    {"mClockPcRow", 1.0f, 0, 181, 416, 340, 431},
    {"mEditAutomationButton", 1.0f, 0, 181, 530, 340, 545},
    // step panel and automation view
    {"mLaneBars[4]", 1.0f, 0, 362, 157, 952, 176},
    {"mLaneBars[3]", 1.0f, 0, 362, 439, 952, 458},
    {"mMatrixEditor", 1.0f, 0, 438, 185, 952, 405},
    {"mStepLedBar", 1.0f, 0, 438, 414, 952, 430},
    {"mMainLabel", 1.0f, 0, 362, 189, 428, 203},
    {"mAutomationList", 1.0f, 0, 438, 138, 952, 524},
    {"mPageLabels[2]", 1.0f, 0, 398, 290, 409, 301},
    {"mPlayingPageLedBar", 1.0f, 0, 364, 303, 426, 314},
    {"mAutoScrollCheck", 1.0f, 0, 362, 324, 432, 336},
    {"mShiftRightButton", 1.0f, 0, 395, 380, 428, 394},
    {"mPatternShiftLabel", 1.0f, 0, 362, 365, 428, 379},
    // chain panel
    {"mCurrentChainBox", 1.0f, 0, 362, 541, 458, 568},
    {"mChainArrows[4]", 1.0f, 0, 548, 559, 568, 591},
    {"mVariationDots[0]", 1.0f, 0, 481, 576, 490, 585},
    {"mVariationLabels[2]", 1.0f, 0, 521, 588, 531, 597},
    {"mConditionsButton", 1.0f, 0, 489, 585, 543, 600},
    {"mProgSeqTitle", 1.0f, 0, 573, 538, 772, 552},
    {"mConditionLabel2", 1.0f, 0, 573, 590, 803, 604},
    {"mSendPatchBox", 1.0f, 0, 898, 573, 952, 600},
    {"mConditionBoxes[0][0]", 1.0f, 0, 573, 541, 692, 568},
    {"mConditionBoxes[1][1]", 1.0f, 0, 892, 541, 952, 568},
    // info and author panels
    {"mInfoLabels[6]", 1.0f, 0, 362, 633, 571, 647},
    {"mInfoLabels[12]", 1.0f, 0, 829, 617, 953, 631},
    {"mAuthorNameLabel", 1.0f, 0, 9, 657, 178, 666},
    {"mAuthorLinkLabel", 1.0f, 0, 816, 657, 955, 666},
    {"mAuthorNoteLabel", 1.0f, 0, 433, 657, 532, 666},
    // block "ARP / MAIN", arpeggiator
    {"mMissingKeyTransposeBox", 1.0f, 1, 181, 246, 340, 273},
    {"mLatchBox", 1.0f, 1, 181, 278, 270, 305},
    {"mNotesOffButton", 1.0f, 1, 279, 290, 340, 305},
    {"mArpEngineTitle", 1.0f, 1, 11, 317, 340, 327},
    {"mOutputVelocityBox", 1.0f, 1, 11, 432, 170, 459},
    {"mRandStartBox", 1.0f, 1, 265, 522, 340, 549},
    {"mChainsTitle", 1.0f, 1, 11, 561, 340, 571},
    {"mChainRestartCheck", 1.0f, 1, 181, 624, 340, 639},
    // block "ARP / MAIN", fixed input keys
    {"mFixedInputKeyBoxes[0]", 1.0f, 2, 11, 214, 72, 241},
    {"mFixedInputKeyBoxes[3]", 1.0f, 2, 212, 214, 273, 241},
    {"mFixedInputKeyBoxes[4]", 1.0f, 2, 279, 214, 340, 241},
    {"mInQuantizeBox", 1.0f, 2, 11, 278, 86, 305},
    {"mFixedKeyBox", 1.0f, 2, 95, 400, 170, 427},
    {"mOutputFilterTitle", 1.0f, 2, 11, 471, 340, 481},
    // block "ARP / MAIN", drum sequencer
    {"mMissingKeySubstBox", 1.0f, 3, 181, 214, 340, 241},
    {"mNotesOffButton", 1.0f, 3, 279, 258, 340, 273},
    {"mArpEngineTitle", 1.0f, 3, 11, 285, 340, 295},
    {"mDrumBaseVeloBox", 1.0f, 3, 265, 336, 340, 363},
    {"mDrumLaneTitle", 1.0f, 3, 11, 375, 340, 385},
    {"mDrumLaneBox", 1.0f, 3, 11, 394, 124, 421},
    {"mDrumNotesLabel", 1.0f, 3, 181, 391, 330, 405},
    {"mDrumNotesRow", 1.0f, 3, 181, 406, 339, 421},
    {"mDrumNotesMark", 1.0f, 3, 331, 395, 339, 403},
    {"mDrumArrow", 1.0f, 3, 135, 413, 170, 417},
    {"mDrumSoloCheck", 1.0f, 3, 213, 435, 326, 450},
    {"mDrumRandStartBox", 1.0f, 3, 265, 464, 340, 491},
    {"mOutputFilterTitle", 1.0f, 3, 11, 503, 340, 513},
    // block "ARP / MAIN", guitar strum
    {"mInputWrapHighBox", 1.0f, 4, 265, 214, 340, 241},
    {"mSwingBox", 1.0f, 4, 265, 304, 340, 331},
    {"mStrumTitle", 1.0f, 4, 11, 343, 340, 353},
    {"mChordVoicingBox", 1.0f, 4, 11, 362, 170, 389},
    {"mStringsHitRandBox", 1.0f, 4, 95, 458, 170, 485},
    {"mRandVelocityBox", 1.0f, 4, 181, 516, 256, 543},
    {"mOutputFilterTitle", 1.0f, 4, 11, 497, 340, 507},
    {"mChainsTitle", 1.0f, 4, 11, 555, 340, 565},
    {"mChainRestartCheck", 1.0f, 4, 181, 618, 340, 633},
    // ---- scale 1.5 ----
    // window and panels
    {"mBackgroundPanel", 1.5f, 0, 0, 0, 1445, 1006},
    {"mTopStripPanel", 1.5f, 0, 1, 1, 1444, 114},
    {"mHeaderPanel", 1.5f, 0, 1, 116, 1444, 190},
    {"mBlockPanel", 1.5f, 0, 1, 192, 525, 980},
    {"mStepPanel", 1.5f, 0, 527, 192, 1444, 798},
    {"mChainPanel", 1.5f, 0, 527, 800, 1444, 913},
    {"mInfoPanel", 1.5f, 0, 527, 915, 1444, 980},
    {"mAuthorPanel", 1.5f, 0, 1, 982, 1444, 1002},
    // top strip
    {"mMidiOutPortBox", 1.5f, 0, 15, 58, 254, 99},
    {"mLinkLeds[2]", 1.5f, 0, 268, 56, 283, 71},
    {"mRxLabel", 1.5f, 0, 294, 31, 323, 54},
    {"mSysexSyncLabel", 1.5f, 0, 346, 11, 446, 32},
    {"mPlayButton", 1.5f, 0, 469, 41, 537, 84},
    {"mMetaChainRow", 1.5f, 0, 771, 30, 1199, 51},
    {"mMetaChainHintLabel", 1.5f, 0, 771, 11, 890, 25},
    {"mInstanceBar", 1.5f, 0, 771, 58, 1199, 99},
    {"mInstanceNameEdit", 1.5f, 0, 1236, 62, 1430, 88},
    // program header
    {"mOperationModeBox", 1.5f, 0, 272, 138, 511, 179},
    {"mProgramNumberLabel", 1.5f, 0, 1189, 128, 1371, 149},
    {"mProgramNextButton", 1.5f, 0, 1379, 128, 1430, 149},
    {"mProgramNameEdit", 1.5f, 0, 1101, 155, 1430, 182},
    {"mBlockSelector", 1.5f, 0, 53, 205, 473, 232},
    // block panel, block "SETTINGS"
    {"mMidiFiltersTitle", 1.5f, 0, 15, 375, 511, 390},
    {"mOtherCcFilterBox", 1.5f, 0, 15, 547, 254, 588},
    {"mColorSchemeBox", 1.5f, 0, 15, 719, 511, 760},
    {"mMatrixRangeBox", 1.5f, 0, 272, 815, 511, 856},
    // block panel, block "HW-ONLY"
    {"mRoutingInstanceLabels[7]", 1.5f, 0, 461, 269, 511, 290},
    {"mRoutingOutChanRow", 1.5f, 0, 83, 366, 511, 387},
    {"mClockColumnLabels[3]", 1.5f, 0, 452, 531, 511, 552},
    {"mClockOutputLabel", 1.5f, 0, 60, 578, 296, 599},
    {"mClockPcRow", 1.5f, 0, 272, 603, 511, 624},
    {"mEditAutomationButton", 1.5f, 0, 272, 770, 511, 791},
    // step panel and automation view
    {"mLaneBars[4]", 1.5f, 0, 541, 232, 1430, 259},
    {"mLaneBars[3]", 1.5f, 0, 541, 664, 1430, 691},
    {"mMatrixEditor", 1.5f, 0, 655, 272, 1430, 614},
    {"mStepLedBar", 1.5f, 0, 655, 627, 1430, 651},
    {"mMainLabel", 1.5f, 0, 541, 285, 641, 303},
    {"mAutomationList", 1.5f, 0, 655, 205, 1430, 785},
    {"mPageLabels[2]", 1.5f, 0, 595, 433, 612, 450},
    {"mPlayingPageLedBar", 1.5f, 0, 545, 452, 637, 469},
    {"mAutoScrollCheck", 1.5f, 0, 541, 483, 645, 501},
    {"mShiftRightButton", 1.5f, 0, 591, 568, 641, 589},
    {"mPatternShiftLabel", 1.5f, 0, 541, 549, 641, 567},
    // chain panel
    {"mCurrentChainBox", 1.5f, 0, 541, 809, 685, 850},
    {"mChainArrows[4]", 1.5f, 0, 820, 836, 850, 884},
    {"mVariationDots[0]", 1.5f, 0, 719, 861, 733, 875},
    {"mVariationLabels[2]", 1.5f, 0, 778, 879, 793, 893},
    {"mConditionsButton", 1.5f, 0, 730, 877, 812, 898},
    {"mProgSeqTitle", 1.5f, 0, 858, 810, 1157, 828},
    {"mConditionLabel2", 1.5f, 0, 858, 882, 1199, 900},
    {"mSendPatchBox", 1.5f, 0, 1348, 857, 1430, 898},
    {"mConditionBoxes[0][0]", 1.5f, 0, 858, 809, 1037, 850},
    {"mConditionBoxes[1][1]", 1.5f, 0, 1335, 809, 1426, 850},
    // info and author panels
    {"mInfoLabels[6]", 1.5f, 0, 542, 946, 856, 967},
    {"mInfoLabels[12]", 1.5f, 0, 1242, 922, 1428, 943},
    {"mAuthorNameLabel", 1.5f, 0, 13, 983, 267, 997},
    {"mAuthorLinkLabel", 1.5f, 0, 1224, 983, 1433, 997},
    {"mAuthorNoteLabel", 1.5f, 0, 649, 983, 798, 997},
    // block "ARP / MAIN", arpeggiator
    {"mMissingKeyTransposeBox", 1.5f, 1, 272, 365, 511, 406},
    {"mLatchBox", 1.5f, 1, 272, 413, 406, 454},
    {"mNotesOffButton", 1.5f, 1, 419, 433, 511, 454},
    {"mArpEngineTitle", 1.5f, 1, 15, 471, 511, 486},
    {"mOutputVelocityBox", 1.5f, 1, 15, 643, 254, 684},
    {"mRandStartBox", 1.5f, 1, 398, 777, 511, 818},
    {"mChainsTitle", 1.5f, 1, 15, 835, 511, 850},
    {"mChainRestartCheck", 1.5f, 1, 272, 931, 511, 952},
    // block "ARP / MAIN", fixed input keys
    {"mFixedInputKeyBoxes[0]", 1.5f, 2, 15, 317, 108, 358},
    {"mFixedInputKeyBoxes[3]", 1.5f, 2, 318, 317, 411, 358},
    {"mFixedInputKeyBoxes[4]", 1.5f, 2, 418, 317, 511, 358},
    {"mInQuantizeBox", 1.5f, 2, 15, 413, 128, 454},
    {"mFixedKeyBox", 1.5f, 2, 141, 595, 254, 636},
    {"mOutputFilterTitle", 1.5f, 2, 15, 701, 511, 716},
    // block "ARP / MAIN", drum sequencer
    {"mMissingKeySubstBox", 1.5f, 3, 272, 317, 511, 358},
    {"mNotesOffButton", 1.5f, 3, 419, 385, 511, 406},
    {"mArpEngineTitle", 1.5f, 3, 15, 423, 511, 438},
    {"mDrumBaseVeloBox", 1.5f, 3, 398, 499, 511, 540},
    {"mDrumLaneTitle", 1.5f, 3, 15, 557, 511, 572},
    {"mDrumLaneBox", 1.5f, 3, 15, 585, 185, 626},
    {"mDrumNotesLabel", 1.5f, 3, 272, 581, 496, 599},
    {"mDrumNotesRow", 1.5f, 3, 272, 605, 509, 626},
    {"mDrumNotesMark", 1.5f, 3, 497, 589, 509, 601},
    {"mDrumArrow", 1.5f, 3, 201, 613, 254, 619},
    {"mDrumSoloCheck", 1.5f, 3, 320, 647, 490, 668},
    {"mDrumRandStartBox", 1.5f, 3, 398, 691, 511, 732},
    {"mOutputFilterTitle", 1.5f, 3, 15, 749, 511, 764},
    // block "ARP / MAIN", guitar strum
    {"mInputWrapHighBox", 1.5f, 4, 398, 317, 511, 358},
    {"mSwingBox", 1.5f, 4, 398, 451, 511, 492},
    {"mStrumTitle", 1.5f, 4, 15, 509, 511, 524},
    {"mChordVoicingBox", 1.5f, 4, 15, 537, 254, 578},
    {"mStringsHitRandBox", 1.5f, 4, 141, 681, 254, 722},
    {"mRandVelocityBox", 1.5f, 4, 272, 767, 385, 808},
    {"mOutputFilterTitle", 1.5f, 4, 15, 739, 511, 754},
    {"mChainsTitle", 1.5f, 4, 15, 825, 511, 840},
    {"mChainRestartCheck", 1.5f, 4, 272, 921, 511, 942},
};
// clang-format on
