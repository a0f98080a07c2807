#pragma once

// Fixture of the automation tests: eight initialised instances, empty automation tables, and
// editor and link hooks that record the status texts and the messages sent. ExpectConsistent
// checks the rules that every edit must keep between items, input lists and output records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AutomationColumns.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "model/AutomationText.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/LinkHooks.h"
#include "tests/support/AutomationItems.h"

class AutomationLinkRecorder : public LinkHooks {
  public:
    std::vector<std::vector<int>> messages;  // command, instance, payload bytes
    std::vector<std::pair<int, int>> params; // (instance, index) of each parameter sent

    void SendParamToUnit(int instance, int index) override { params.emplace_back(instance, index); }
    void SendLinkMessage(int command, int instance, const uint8_t* payload, int length) override {
        std::vector<int> message = {command, instance};
        message.insert(message.end(), payload, payload + length);
        messages.push_back(message);
    }
};

class AutomationEditorRecorder : public EditorHooks {
  public:
    std::vector<std::pair<std::string, int>> status; // text and time-out

    bool IsOpen() const override { return true; }
    void ShowStatus(const char* text, int timeoutMs) override { status.emplace_back(text, timeoutMs); }
};

class AutomationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitInstanceModels();
        SystemSettingsBlock() = SystemSettings{};
        UnitSettingsBlock() = UnitSettings{};
        for (int i = 0; i < kInstanceCount; ++i) Bank_Initialize(*GetInstance(i), 0, i == 0 ? 1 : 0);
        Automation() = AutomationState{};
        InstallEditorHooks(&editor);
        InstallLinkHooks(&link);
    }
    void TearDown() override {
        InstallEditorHooks(nullptr);
        InstallLinkHooks(nullptr);
        Automation() = AutomationState{};
    }

  public:
    // An item from controller `number` on input port 0, channel 0, to a MIDI output.
    static AutomationItem MidiItem(int number, int outType, int outNumber, int port = 0, int channel = 0) {
        AutomationItem item = MakeMidiItem(kAutoInCC, number, outType, outNumber);
        item.outPort = static_cast<int8_t>(port);
        item.outChannel = static_cast<int8_t>(channel);
        return item;
    }
    // Adds an item as the last row and returns its record.
    static int Add(const AutomationItem& image) { return Automation_AddLearnedItem(image); }
    static AutomationItem& Item(int record) { return Automation().items[record]; }
    static AutomationItem& RowItem(int row) { return *Automation_RowItem(row); }

    // Puts the cursor on a cell of a row, with the column table of its item.
    static void Select(int row, int line, int column, int byteIndex = -1) {
        AutomationCursor& cursor = Automation().cursor;
        cursor.row = static_cast<int16_t>(row);
        cursor.line = static_cast<int8_t>(line);
        cursor.column = static_cast<int8_t>(column);
        cursor.byteIndex = static_cast<int8_t>(byteIndex);
        Automation_ShowSelected(Automation_RowItem(row));
    }
    // Records of an input list in order.
    static std::vector<int> InputList(int type, int number) {
        const AutomationState& s = Automation();
        std::vector<int> records;
        int r = type == kAutoInMChain ? s.metaChainHeads[static_cast<size_t>(number)]
                                      : s.inputHeads[static_cast<size_t>(number)];
        while (r >= 0 && records.size() <= kAutomationItemMax) {
            records.push_back(r);
            r = s.items[r].next;
        }
        return records;
    }
    static int Users(const AutomationItem& item) {
        const int index = AutomationOutput_Find(item);
        return index >= 0 ? Automation().outputs[index].users : 0;
    }

    // Every output record's users equal the listed items with its key; the output count and the
    // output lists hold exactly the records in use; every listed item is in its own input list
    // once and no other record is.
    static ::testing::AssertionResult ExpectConsistent() {
        const AutomationState& s = Automation();
        const int rows = Automation_RowCount();
        int inUse = 0;
        for (int o = 0; o < kAutomationOutputMax; ++o) {
            const AutomationOutput& output = s.outputs[o];
            if (output.users <= 0) continue;
            ++inUse;
            int users = 0;
            for (int row = 0; row < rows; ++row) {
                const AutomationItem& item = s.items[Automation_RowRecord(row)];
                if (IsMidiOutputType(item.outType) && AutomationOutput_Find(item) == o) ++users;
            }
            if (users != output.users) {
                return ::testing::AssertionFailure() << "output " << o << " counts " << int{output.users}
                                                     << " users, " << users << " items use it";
            }
        }
        if (inUse != s.outputCount) {
            return ::testing::AssertionFailure()
                   << "output count " << s.outputCount << ", " << inUse << " in use";
        }
        int linked = 0;
        for (int head = 0; head < kAutomationOutputHeads; ++head) {
            for (int o = s.outputHeads[static_cast<size_t>(head)]; o >= 0; o = s.outputs[o].next) {
                if (s.outputs[o].users <= 0 || ++linked > kAutomationOutputMax) {
                    return ::testing::AssertionFailure() << "output list " << head << " holds a free record";
                }
            }
        }
        if (linked != inUse)
            return ::testing::AssertionFailure() << linked << " outputs linked, " << inUse << " in use";
        for (int row = 0; row < rows; ++row) {
            const AutomationItem& item = s.items[Automation_RowRecord(row)];
            if (IsMidiOutputType(item.outType) && AutomationOutput_Find(item) < 0) {
                return ::testing::AssertionFailure() << "row " << row << " has no output record";
            }
        }
        int listedInLists = 0;
        for (int type : {kAutoInCC, kAutoInMChain}) {
            const int heads = type == kAutoInMChain ? kMetaChainInputHeads : kAutomationInputHeads;
            for (int number = 0; number < heads; ++number) {
                for (int r : InputList(type, number)) {
                    const AutomationItem& item = s.items[r];
                    if (Automation_RecordRow(r) < 0 ||
                        (item.inType == kAutoInMChain) != (type == kAutoInMChain) ||
                        item.inNumber != number) {
                        return ::testing::AssertionFailure() << "record " << r << " in the wrong input list";
                    }
                    ++listedInLists;
                }
            }
        }
        if (listedInLists != rows) {
            return ::testing::AssertionFailure()
                   << listedInLists << " records in input lists, " << rows << " rows";
        }
        return ::testing::AssertionSuccess();
    }

  protected:
    AutomationEditorRecorder editor;
    AutomationLinkRecorder link;
};
