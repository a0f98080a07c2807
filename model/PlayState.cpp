/*
 * Keeps the playing and editing position of an instance: the shown page and selected step, the
 * playing step and chain, and the beat lengths they depend on. Page_Select and UpdatePageBounds
 * call each other to bring page count, page and step back in range after a change. A chain choice
 * enters at Chain_Select, is stored by SetPlayingChain and becomes a program in
 * Chain_FollowProgram. UpdatePlayTiming derives the step length from the current program, so it
 * has to run after a program change and before SetStepPosition, which turns the chain position
 * into a step.
 */
#include "model/PlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/OpsSupport.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/ProgramOps.h"

namespace {
constexpr int kStepsPerPage = 16;

// Pages of a program of `steps` steps: (steps - 1) / 16 + 1, division toward zero.
int PageCountFor(int steps) {
    // No steps still make one page, since -1 / 16 is 0. 16 steps give 1 page, 17 give 2 and 64
    // give 4.
    return (steps - 1) / kStepsPerPage + 1;
}

// Steps on `page` of a program of `steps` steps.
int StepsOnPageFor(int steps, int page, int pageCount) {
    if (steps == 0) return 0;
    // Pages before the last are full and the last takes the rest: 40 steps on 3 pages are 16, 16
    // and 8.
    return page < pageCount - 1 ? kStepsPerPage : steps - kStepsPerPage * (pageCount - 1);
}

void MarkSelectedStepInLaneEditor(const InstanceModel& instance) {
    // The bank's selected lane may hold a value that is no lane, and then there is nothing to
    // mark.
    const int lane = instance.Bank(kBankSelectedLane);
    if (IsLaneNumber(lane)) Editor().MarkSelectedStep(instance.instanceNumber, lane, instance.selectedStep);
}

int8_t AsByte(int value) {
    return static_cast<int8_t>(value);
}

// Beats by table index; `fallback` outside the table.
template <size_t N>
double BeatsOf(const double (&table)[N], int index, double fallback) {
    return index >= 0 && index < static_cast<int>(N) ? table[index] : fallback;
}

// Four times the note values of the "Sync" texts (list 8).
constexpr double kSyncBeats[] = {4.0 / 64, 4.0 / 48,  4.0 / 32, 4.0 / 24, 12.0 / 64, 4.0 / 16,
                                 4.0 / 12, 12.0 / 32, 4.0 / 8,  4.0 / 6,  12.0 / 16, 1.0,
                                 4.0 / 3,  1.5,       2.0,      3.0,      4.0};
// Entry 5 is 4.0 / 16, a quarter of a beat; SyncBeats uses it for an index outside the table.
constexpr int kSyncDefault = 5;
// "Chain quantize" and "Input quantize" (list 4).
constexpr double kQuantizeBeats[] = {0.0,     0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0,
                                     4.0 / 3, 2.0,  4.0,     8.0, 16.0,    4.0};
// "In quant. tolerance"; entry 1 stands for the sync length.
constexpr double kToleranceBeats[] = {0.0,    -1.0, 0.0625,  1.0 / 12, 0.125, 1.0 / 6,
                                      0.1875, 0.25, 1.0 / 3, 0.375,    0.5};
} // namespace

int ProgramSteps(const InstanceModel& instance, int program) {
    if (!IsProgramNumber(program)) return 0;
    // The stored count is limited to 0..kStepCount here, so the page and step arithmetic of the
    // callers can rely on that range. An invalid program number counts as no steps.
    return std::clamp<int>(instance.programs[program].bytes[kProgSteps], 0, kStepCount);
}

int CurrentSteps(const InstanceModel& instance) {
    return ProgramSteps(instance, instance.CurrentProgramIndex());
}

void UpdatePageBounds(InstanceModel& instance) {
    if (IsCurrentInstance(instance)) Editor().DropStepSelection(instance.instanceNumber);
    const int steps = CurrentSteps(instance);
    const int pageCount = PageCountFor(steps);
    // The page count is stored before Page_Select is called, because Page_Select clamps to it. The
    // page is then valid when Page_Select calls back into this method, so the recursion ends
    // there.
    instance.pageCount = AsByte(pageCount);
    if (instance.shownPage < 0 || instance.shownPage >= pageCount) {
        Page_Select(instance, pageCount - 1, 0);
        return;
    }
    if (steps == 0) {
        // A selection of -1, meaning no step, is left alone.
        if (instance.selectedStep > 0) instance.selectedStep = 0;
        instance.stepsOnPage = 0;
        return;
    }
    instance.stepsOnPage = AsByte(StepsOnPageFor(steps, instance.shownPage, pageCount));
    if (instance.selectedStep >= 0) {
        // The selected step keeps its column and moves to the shown page: step 5 with page 2 shown
        // becomes 2 * 16 + 5 = 37. If the program has 36 steps, it is held at 35.
        const int moved = instance.shownPage * kStepsPerPage + instance.selectedStep % kStepsPerPage;
        instance.selectedStep = AsByte(std::min(moved, steps - 1));
    }
}

// Unlike UpdatePageBounds, this leaves a selected step on another page where it is, and pulls it
// back when the last page is shown and the step lies past the end.
void UpdatePageBoundsAndStep(InstanceModel& instance) {
    const int steps = CurrentSteps(instance);
    const int pageCount = PageCountFor(steps);
    instance.pageCount = AsByte(pageCount);
    if (instance.shownPage >= 0 && instance.shownPage < pageCount) {
        instance.stepsOnPage = AsByte(StepsOnPageFor(steps, instance.shownPage, pageCount));
        if (steps == 0)
            instance.selectedStep = 0;
        else if (instance.shownPage == pageCount - 1 && instance.selectedStep > steps - 1)
            instance.selectedStep = AsByte(steps - 1);
    } else {
        Page_Select(instance, pageCount - 1, 0);
        // Page_Select has just moved the step by its column, so the last step is set afterwards.
        // With no steps it becomes 0.
        instance.selectedStep = AsByte(std::max(steps - 1, 0));
    }
    MarkSelectedStepInLaneEditor(instance);
}

void Page_Select(InstanceModel& instance, int page, int flags) {
    // The limit is the stored page count, which must be up to date before the call. The inner max
    // keeps the upper bound from falling below 0, as std::clamp requires.
    page = std::clamp(page, 0, std::max(instance.pageCount - 1, 0));
    if (page != instance.shownPage) {
        instance.shownPage = AsByte(page);
        SetParamValue(instance, kParamPatternPage, instance.currentProgram, page, false);
        if (Editor().IsOpen()) Editor().RefreshParamControls(kParamPatternPage);
    }
    // This runs even when the page did not change, so the selected step ends up on the shown page
    // in either case.
    UpdatePageBounds(instance);
    Editor().ShowStepPage(instance.instanceNumber, page);
    MarkSelectedStepInLaneEditor(instance);
    if (flags & kChangeSend) {
        // A selected step of -1 goes out as 255 in the unsigned byte.
        const InstanceModel& current = CurrentInstance();
        const uint8_t payload[2] = {static_cast<uint8_t>(current.selectedStep),
                                    static_cast<uint8_t>(current.shownPage)};
        Link().SendLinkMessage(kCmdStepSelect, current.instanceNumber, payload, 2);
    }
}

// A negative step clears the selection. Others are held to the last step, or to 0 when the program
// has no steps.
void SelectStep(InstanceModel& instance, int step) {
    if (step < 0)
        instance.selectedStep = -1;
    else
        instance.selectedStep = AsByte(std::max(std::min(step, CurrentSteps(instance) - 1), 0));
    // The step is set before the page turns. Page_Select rebuilds it from page and column, which
    // gives the same step: 37 is page 2, column 5, and 32 + 5 is 37 again.
    if (instance.selectedStep >= 0 && instance.selectedStep / kStepsPerPage != instance.shownPage)
        Page_Select(instance, instance.selectedStep / kStepsPerPage, 0);
    MarkSelectedStepInLaneEditor(instance);
}

void SetPlayingStep(InstanceModel& instance, int step, int flags) {
    if (!IsStepNumber(step)) step = -1;
    instance.playingPage = AsByte(step >= 0 ? step / kStepsPerPage : -1);
    const bool pageScroll = instance.Bank(kBankPageScroll) == 1;
    // With page scroll on, the view follows the playing step; otherwise, or with no step playing,
    // it stays on the page stored in the bank.
    const int follow = pageScroll && step >= 0 ? step / kStepsPerPage : instance.Bank(kBankPatternPage);
    const bool shown = IsCurrentInstance(instance) && Editor().IsOpen();
    // The page goes first: showing a page lights the LED of the step played before this one.
    if (pageScroll && follow != instance.shownPage) Page_Select(instance, follow, flags);
    // The LED is numbered within its page: step 37 on a followed page 2 lights number 5. A step on
    // another page passes -1.
    if (shown)
        Editor().LightStepLed(instance.instanceNumber,
                              step >= 0 && instance.playingPage == follow ? step % kStepsPerPage : -1);
    // The page last reported is remembered, so the page displays are refreshed when the playing
    // page changes and not on each step.
    if (instance.playingPage != instance.litPlayingPage) {
        if (shown) {
            Editor().ShowPlayingPage(instance.instanceNumber, instance.playingPage);
            Editor().RefreshPageLabels(follow);
        }
        instance.litPlayingPage = instance.playingPage;
    }
    UpdatePageBounds(instance);
}

void Chain_Select(InstanceModel& instance, bool immediate, int flags) {
    const int selected = instance.Bank(kBankCurrentChain);
    // The switch waits for the quantize point when a chain is chosen, a step is playing and
    // quantizing is on. In other cases it happens at once, further down.
    if (!immediate && selected != -1 && instance.playingStep != -1 &&
        instance.Bank(kBankChainQuantize) != 0) {
        instance.chainSwitchPending = 1;
        PositionBlock& position = instance.position;
        const int arpState = instance.Bank(kBankArpState);
        // For this purpose the arpeggiator states 0, 2 and 3 count as not running.
        const bool arpRuns = arpState != 0 && arpState != 2 && arpState != 3;
        // Choosing the chain that is already playing asks for a restart, but not within one beat
        // of the previous choice. After a choice at 8.0, another at 8.5 is ignored for this and
        // one at 9.0 restarts.
        if (instance.transportRunning && arpRuns && selected == instance.playingChain &&
            std::fabs(position.songPosition - position.lastChainSelect) >= 1.0f)
            instance.chainRestartPending = 1;
        // This must follow the comparison above, or the distance would be 0 each time.
        position.lastChainSelect = position.songPosition;
        instance.engineMarks = 0;
        // Without a unit to switch at the quantize point, the editor switches now.
        if (!Link().IsOff()) return;
        SetPlayingChain(instance, instance.Bank(kBankCurrentChain));
        Chain_FollowProgram(instance, flags);
        if ((flags & kChangeRefresh) && IsCurrentInstance(instance)) Editor().RefreshProgramSequencePanel();
        return;
    }
    SetPlayingChain(instance, selected);
    Chain_FollowProgramAndShow(instance, flags);
    instance.engineMarks = 0;
}

void SetPlayingChain(InstanceModel& instance, int chain) {
    // The playing chain is kept in a signed byte, so the value is limited before it is narrowed.
    // Values from -2 down to -128 are kept, because they carry a program number for
    // Chain_FollowProgram.
    if (chain >= kChainCount || chain < -128) chain = -1;
    instance.prevPlayingChain = instance.playingChain;
    instance.playingChain = AsByte(chain);
    if (instance.Bank(kBankChainRestartOnSwitch) == 1) {
        PositionBlock& position = instance.position;
        const double quantum = ChainQuantizeBeats(instance.Bank(kBankChainQuantize));
        double start = position.songPosition;
        // The start snaps to the nearest quantize point, which may lie ahead. With a quantum of 4,
        // position 9.3 starts at 8 and the chain position is 1.3; position 10.5 starts at 12 and
        // gives -1.5, for which SetStepPosition reports no playing step.
        if (quantum > 0) start = std::round(start / quantum) * quantum;
        position.chainStart = static_cast<float>(start);
        position.chainPosition = position.songPosition - position.chainStart;
    }
    // A variation belongs to the chain it was chosen for, so both the playing and the stored one
    // are cleared on a switch.
    instance.playingVariation = -1;
    instance.showConditions = 0;
    instance.bank.bytes[kBankChainVariation] = -1;
}

// Returns true when the program was changed; the caller then has to bring the step position up to
// date.
bool Chain_FollowProgram(InstanceModel& instance, int flags) {
    int program = -1;
    if (instance.playingChain < -1) {
        // A chain value of -2 or less names a program directly: -2 is program 0 and -5 is program
        // 3. Both copies go back to -1 so that the request is carried out once.
        program = -2 - instance.playingChain;
        instance.playingChain = -1;
        instance.bank.bytes[kBankCurrentChain] = -1;
    } else if (instance.ChainInEffect() < 0) {
        return false;
    } else {
        // A sequence position outside 0..7 is read as the first of the eight slots.
        const int position = instance.seqPosition >= 0 && instance.seqPosition < 8 ? instance.seqPosition : 0;
        program = GetParamValue(instance, kParamChainProg1 + position, instance.currentProgram, false);
    }
    // A negative slot holds no program. The current program is not selected again, which leaves
    // its timing untouched.
    if (program < 0 || program == instance.currentProgram) return false;
    Program_Select(instance, program, flags);
    // The step length comes from the sync value of the current program, so this has to come after
    // the selection.
    UpdatePlayTiming(instance);
    return true;
}

void Chain_FollowProgramAndShow(InstanceModel& instance, int flags) {
    if (Chain_FollowProgram(instance, flags)) {
        // The new program may have other steps and another step length, so the playing step is
        // computed again at once, from a fresh run state.
        instance.runState = GetRunState(instance);
        SetStepPosition(instance, instance.runState, 0);
    }
    if (flags & kChangeRefresh) {
        if (IsCurrentInstance(instance)) Editor().RefreshProgramSequencePanel();
        Editor().SetProgSeqPosition(instance.instanceNumber, instance.seqPosition);
        instance.shownSeqPosition = instance.seqPosition;
    }
}

double SyncBeats(int sync) {
    return BeatsOf(kSyncBeats, sync, kSyncBeats[kSyncDefault]);
}

double ChainQuantizeBeats(int quantize) {
    return BeatsOf(kQuantizeBeats, quantize, 0.0);
}

double InputQuantizeBeats(int quantize) {
    // Entry 12 of the shared table is for the chain setting; for the input setting, values above
    // 11 mean no quantizing.
    return quantize == 0 || quantize > 11 ? 0.0 : BeatsOf(kQuantizeBeats, quantize, 0.0);
}

double ToleranceBeats(int tolerance, double syncLength) {
    // Tolerance 1 is answered before the table is read, so the -1.0 placeholder does not reach a
    // caller.
    return tolerance == 1 ? syncLength : BeatsOf(kToleranceBeats, tolerance, 0.0);
}

void UpdatePlayTiming(InstanceModel& instance) {
    PositionBlock& position = instance.position;
    const ProgramParams& program = instance.CurProgramParams();
    const double sync = SyncBeats(program.bytes[kProgSync]);
    const double tempo = GetSettingFloat(kParamTempo);
    // At 48000 samples per second and tempo 120 a beat is 48000 / 120 * 60 = 24000 samples, and a
    // step of a quarter beat 6000. A tempo of 0 gives 0 instead of a division by zero.
    const double samplesPerBeat = tempo > 0 ? Editor().SampleRate() / tempo * 60.0 : 0.0;
    position.syncLength = static_cast<float>(sync);
    // No entry of the sync table is 0 and the fallback is a quarter beat, so this division has a
    // valid divisor.
    position.stepsPerBeat = static_cast<float>(1.0 / sync);
    position.samplesPerBeat = static_cast<float>(samplesPerBeat);
    position.samplesPerStep = static_cast<float>(samplesPerBeat * sync);
    position.inputQuantizeGrid = static_cast<float>(InputQuantizeBeats(instance.Bank(kBankInputQuantize)));
    position.inputQuantizeTolerance =
        static_cast<float>(ToleranceBeats(instance.Bank(kBankInQuantTolerance), sync));
}

// The engine's start delay, its unset-position mark and its sample offset are not kept here, so the
// sample offset of the step is not computed.
void SetStepPosition(InstanceModel& instance, int runState, int /*sampleOffset*/) {
    // In these two run states the position is pinned to the start: state 3 holds step 0 as
    // playing, state 1 has no playing step.
    if (runState == 1 || runState == 3) {
        instance.stepPosition = 0;
        instance.playingStep = AsByte(runState == 3 ? 0 : -1);
        return;
    }
    // Beats become steps here, not yet wrapped to the program length: 2.5 beats at 4 steps per
    // beat are step 10.
    double x = instance.position.stepsPerBeat * instance.position.chainPosition;
    instance.stepPosition = static_cast<float>(x);
    const int steps = CurrentSteps(instance);
    // A negative position means the chain's start still lies ahead. An empty program is caught
    // here too, before its length is used as a divisor.
    if (x < 0 || instance.restartFlag == 0 || steps <= 0) {
        instance.playingStep = -1;
        return;
    }
    // Swing moves the second step of each pair.
    const int swing = std::clamp<int>(instance.CurProgramParams().bytes[kProgSwing], -50, 50);
    if (swing != 0) {
        const double even = 2 * std::floor(x / 2);
        const double rest = x - even;
        const int t = (swing + 100) / 100;
        if (t > rest)
            x = 100.0 / (swing + 100) * rest + even;
        else
            x = even + 2 - 100.0 / (100 - swing) * (2 - rest);
    }
    // With page lock the shown page loops on its own. If it is the last page of 40 steps, its
    // length is 8.
    if (instance.pageLock == 1) {
        const int first = instance.shownPage * kStepsPerPage;
        const int length = std::min(first + kStepsPerPage, steps) - first;
        // The shown page can lie past the end of the program; a length of 0 would be divided by
        // below.
        if (length <= 0) {
            instance.playingStep = -1;
            return;
        }
        // Using floor brings positions before the page into it as well. For steps 32..39, position
        // 45.5 becomes 37.5 and position 3 becomes 35.
        x -= std::floor((x - first) / length) * length;
    } else if (x >= steps) {
        // Wraps to the program length: 45.5 with 16 steps loses two rounds and becomes 13.5.
        x -= std::floor(x / steps) * steps;
    }
    instance.stepPosition = static_cast<float>(x);
    instance.playingStep = AsByte(static_cast<int>(std::floor(x)));
    // lastPlayingStep is read here but not updated, and the early returns above leave stepChanged
    // as it was.
    instance.stepChanged = instance.playingStep == instance.lastPlayingStep ? 0 : 1;
}
