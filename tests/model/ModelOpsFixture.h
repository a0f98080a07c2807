/*
 * Puts recorders in place of the two interfaces through which the model reaches the editor and the
 * unit, and gives each test the same starting model. The starting model is built on first use and
 * copied into the global records from then on. SetUp copies it before it installs the recorders,
 * so their logs hold nothing but what the test itself causes. A test then runs model operations
 * and reads the records and the logs.
 */
#pragma once

// A model with initialised banks and recording editor and link hooks, for the tests of the model
// operations.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/BankStore.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "model/ParamChange.h"

// Records the status texts and the calls the model makes into the editor.
class RecordingEditor : public EditorHooks {
  public:
    bool open = true;                 // answer of IsOpen
    bool transportRunning = false;    // answer of IsTransportRunning
    std::vector<std::string> status;  // status texts in order
    std::vector<std::string> calls;   // other calls, as "Name(args)"
    std::vector<int> refreshedParams; // indices of RefreshParamControls
    std::vector<int> shortMidi;       // status, data 1, data 2 of each short message

    bool IsOpen() const override { return open; }
    void ShowStatus(const char* text, int timeoutMs) override {
        status.push_back(text);
        // Every status text is expected to ask for 2000 ms; the text is printed on a failure to
        // tell which message differed.
        EXPECT_EQ(timeoutMs, 2000) << text;
    }
    // Logged as a plain index in its own list, so Called does not find these refreshes.
    void RefreshParamControls(int index) override { refreshedParams.push_back(index); }
    void RefreshProgramHeader(bool repaint) override { Call("RefreshProgramHeader", repaint); }
    void RefreshLaneView() override { Call("RefreshLaneView"); }
    void RefreshStepLanes() override { Call("RefreshStepLanes"); }
    void RefreshProgramSequencePanel() override { Call("RefreshProgramSequencePanel"); }
    void RefreshForInstance() override { Call("RefreshForInstance"); }
    void RefreshInstanceButtons() override { Call("RefreshInstanceButtons"); }
    void RefreshProgramView(int instance) override { Call("RefreshProgramView", instance); }
    void ShowParamInfo(int instance, int index) override { Call("ShowParamInfo", instance, index); }
    void ShowStepPage(int instance, int page) override { Call("ShowStepPage", instance, page); }
    void SelectLane(int instance, int lane) override { Call("SelectLane", instance, lane); }
    void MarkSelectedStep(int instance, int lane, int step) override {
        Call("MarkSelectedStep", instance, lane, step);
    }
    void ShowPlayingPage(int instance, int page) override { Call("ShowPlayingPage", instance, page); }
    void LightStepLed(int instance, int led) override { Call("LightStepLed", instance, led); }
    void RepaintLane(int lane) override { Call("RepaintLane", lane); }
    void ApplyOperationMode(int mode) override { Call("ApplyOperationMode", mode); }
    void SetCurrentInstance(int instance) override { Call("SetCurrentInstance", instance); }
    bool IsTransportRunning() const override { return transportRunning; }
    bool SendShortMidi(int statusByte, int data1, int data2) override {
        // Each message adds three numbers to one flat list, so message n starts at index 3 * n.
        shortMidi.insert(shortMidi.end(), {statusByte, data1, data2});
        return true;
    }

    // Compares the whole text, so arguments must be written just as they are logged, without
    // blanks: "SelectLane(0,4)". It tells neither how often nor in which order calls came.
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
    // Empties the logs but keeps the answers `open` and `transportRunning`, so a test can clear
    // between two steps without changing what the editor replies.
    void Clear() {
        status.clear();
        calls.clear();
        refreshedParams.clear();
        shortMidi.clear();
    }

  private:
    template <typename... Args>
    void Call(const char* name, Args... args) {
        // The fold puts the separator in front of an argument and then turns it into a comma, so
        // the bracket opens before the first one only. MarkSelectedStep with 0, 2 and 5 becomes
        // "MarkSelectedStep(0,2,5)", a bool is logged as 0 or 1, and a call without arguments
        // stays a bare name.
        std::string text = name;
        // With no arguments the fold is empty and the separator is never read, hence the
        // attribute.
        [[maybe_unused]] const char* separator = "(";
        ((text += std::string(separator) + std::to_string(static_cast<int>(args)), separator = ","), ...);
        if (sizeof...(args) > 0) text += ")";
        calls.push_back(text);
    }
};

// Records what the model sends to the unit.
class RecordingLink : public LinkHooks {
  public:
    // The link says it is off until a test sets this to false.
    bool off = true;                         // answer of IsOff
    std::vector<std::pair<int, int>> params; // (instance, index) of SendParamToUnit
    int programSelects = 0;                  // SendProgramSelect calls
    std::vector<std::vector<int>> messages;  // command, instance, payload bytes

    bool IsOff() const override { return off; }
    void SendParamToUnit(int instance, int index) override { params.emplace_back(instance, index); }
    void SendProgramSelect() override { ++programSelects; }
    void SendLinkMessage(int command, int instance, const uint8_t* payload, int length) override {
        // The payload bytes are copied behind the command and the instance, so a test can read
        // them after the caller's buffer is gone. Payload byte k is at index k + 2.
        std::vector<int> message = {command, instance};
        message.insert(message.end(), payload, payload + length);
        messages.push_back(message);
    }
    void Clear() {
        params.clear();
        programSelects = 0;
        messages.clear();
    }
};

// Eight instances in the arpeggiator mode with fully initialised banks, instance 0 current, the
// recording hooks installed.
class ModelOpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const Snapshot& fresh = FreshModel();
        // The records are assigned in place and keep their addresses, which GetInstance and the
        // current-instance pointer rely on.
        for (int i = 0; i < kInstanceCount; ++i) Inst(i) = fresh.instances[i];
        MetaChains() = fresh.metaChains;
        MetaChainNameTable() = fresh.metaChainNames;
        InstanceNameTable() = fresh.instanceNames;
        SystemSettingsBlock() = fresh.system;
        // The clipboard, its source and the bank stash are not part of the snapshot and are
        // cleared one by one, or an earlier test's copy would still be there.
        Clipboard() = EditClipboard{};
        ClipboardSource() = nullptr;
        SetCurrentInstancePointer(0);
        ClearBankStash();
        InstallEditorHooks(&editor);
        InstallLinkHooks(&link);
    }
    void TearDown() override {
        // The recorders are members of the test object, which is destroyed after TearDown; hooks
        // left installed would point to dead objects.
        InstallEditorHooks(nullptr);
        InstallLinkHooks(nullptr);
        // SetUp installs no bank store, so this removes one that a test may have installed itself.
        InstallBankStore(nullptr);
        ClearBankStash();
    }

    // Re-initialises one instance's bank in an operation mode (no hooks see it).
    void Reset(int instance, int mode) {
        InstanceModel& record = Inst(instance);
        // The mode is kept both in the bank byte and in opMode; both are set first so that the
        // initialisation finds them in agreement.
        record.bank.bytes[kBankOperationMode] = static_cast<int8_t>(mode);
        record.opMode = static_cast<int8_t>(mode);
        Bank_Initialize(record, 0, 1);
    }
    // Reset in another mode with the hooks kept quiet.
    void ResetQuietly(int instance, int mode) {
        // The editor recorder is taken out while the reset runs, so the reset's status texts and
        // calls do not mix with those the test looks for.
        InstallEditorHooks(nullptr);
        Reset(instance, mode);
        InstallEditorHooks(&editor);
    }

    InstanceModel& Inst(int instance = 0) { return *GetInstance(instance); }
    // Returns a reference, so the same helper writes a step and reads it.
    int8_t& Step(int instance, int program, int lane, int step) {
        return Inst(instance).lanes[program].lane[lane][step];
    }
    void SetProgramByte(int instance, int program, int offset, int value) {
        Inst(instance).programs[program].bytes[offset] = static_cast<int8_t>(value);
    }
    void SetBankByte(int instance, int offset, int value) {
        Inst(instance).bank.bytes[offset] = static_cast<int8_t>(value);
    }
    std::string LastStatus() const { return editor.status.empty() ? "" : editor.status.back(); }

    // GoogleTest makes a new fixture object for each test, so both logs start empty.
    RecordingEditor editor;
    RecordingLink link;

  private:
    // The model right after start-up and a bank initialisation of every instance, made once.
    struct Snapshot {
        std::vector<InstanceModel> instances;
        MetaChainTable metaChains;
        MetaChainNames metaChainNames;
        InstanceNames instanceNames;
        SystemSettings system;
    };
    const Snapshot& FreshModel() {
        // The static is filled during the first call, in whichever test comes first, and later
        // calls return the same snapshot. The lambda uses `this` just for Reset and Inst while it
        // runs and does not keep it.
        static const Snapshot fresh = [this] {
            InitInstanceModels();
            SystemSettingsBlock() = SystemSettings{};
            // The resets work on the live global model, so they must all be done before anything
            // is copied out of it.
            for (int i = 0; i < kInstanceCount; ++i) Reset(i, 1);
            // The list of instances starts empty and is filled by the loop below; the other four
            // members are copies of the live tables.
            Snapshot made{{}, MetaChains(), MetaChainNameTable(), InstanceNameTable(), SystemSettingsBlock()};
            for (int i = 0; i < kInstanceCount; ++i) made.instances.push_back(Inst(i));
            return made;
        }();
        return fresh;
    }
};
