#pragma once
// The link and a simulated unit over a started model whose instances hold programs, lanes,
// chains and names that differ from each other, so that an edit applied to the wrong item shows.
// Instance 3 runs the drum sequencer. A snapshot holds every record an edit may change, the
// automation tables and the status texts, for comparing two runs byte for byte.

#include "model/AutomationState.h"
#include "model/EditClipboard.h"
#include "model/GlobalState.h"
#include "model/InstanceOps.h"
#include "model/ParamChange.h"
#include "tests/support/LinkModelBench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Status texts and refresh calls; adds the refreshes the edit commands make.
class EditRecorder : public StatusRecorder {
  public:
    std::vector<std::string> refreshes; // "ProgramHeader(0)", "LaneView", "ProgramView(i)"

    void RefreshProgramHeader(bool repaint) override {
        refreshes.push_back("ProgramHeader(" + std::to_string(int(repaint)) + ")");
    }
    void RefreshLaneView() override { refreshes.push_back("LaneView"); }
    void RefreshProgramView(int instance) override {
        refreshes.push_back("ProgramView(" + std::to_string(instance) + ")");
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& entry : Entries()) texts.push_back(entry.text);
        return texts;
    }
    void ClearAll() {
        Clear();
        refreshes.clear();
    }
};

// Every record an edit command may change, by part, and the texts shown.
struct ModelSnapshot {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> parts;
    std::vector<std::string> texts;
};

template <typename Record>
void AddPart(ModelSnapshot& snapshot, const std::string& name, const Record& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    snapshot.parts.emplace_back(name, std::vector<uint8_t>(begin, begin + sizeof(Record)));
}

inline void ExpectSameSnapshot(const ModelSnapshot& expected, const ModelSnapshot& actual) {
    ASSERT_EQ(expected.parts.size(), actual.parts.size());
    for (size_t i = 0; i < expected.parts.size(); ++i)
        EXPECT_TRUE(expected.parts[i].second == actual.parts[i].second)
            << expected.parts[i].first << " differs";
    EXPECT_EQ(expected.texts, actual.texts);
}

class UnitEditsTest : public ::testing::Test {
  protected:
    static constexpr int kDrumInstance = 3;

    void SetUp() override {
        InstallEditorHooks(&editor);
        UnitAutomation& automation = bench.link.Dispatcher().automation;
        automation.closeStatus = [this] { ++statusClosed; };
        automation.repaintList = [this] { ++listRepaints; };
        automation.listShown = [this] { return listShown; };
        Restart();
    }
    void TearDown() override {
        Automation() = AutomationState{};
        Clipboard() = EditClipboard{};
        ClipboardSource() = nullptr;
        ClearBankStash();
    }

    // The model the fixture starts from, with nothing recorded and nothing sent.
    void Restart() {
        StartFreshModel();
        Clipboard() = EditClipboard{};
        ClipboardSource() = nullptr;
        Automation() = AutomationState{};
        InstallEditorHooks(nullptr);
        Seed();
        InstallEditorHooks(&editor);
        bench.link.ResetSession(kLinkOn); // no parameter send of an earlier run waits
        editor.ClearAll();
        bench.unit.ClearLog();
        statusClosed = 0;
        listRepaints = 0;
    }

    InstanceModel& Inst(int instance) { return bench.Inst(instance); }
    int8_t& Step(int instance, int program, int lane, int step) {
        return Inst(instance).lanes[program].lane[lane][step];
    }

    ModelSnapshot Snapshot() const {
        ModelSnapshot s;
        for (int i = 0; i < kInstanceCount; ++i) {
            const InstanceModel& r = *GetInstance(i);
            const std::string at = "instance " + std::to_string(i) + " ";
            AddPart(s, at + "bank", r.bank);
            AddPart(s, at + "chains", r.chains);
            AddPart(s, at + "programs", r.programs);
            AddPart(s, at + "lanes", r.lanes);
            AddPart(s, at + "program names", r.programNames);
            const int8_t state[] = {r.currentProgram, r.playingChain, r.playingVariation, r.seqPosition,
                                    r.shownPage,      r.pageCount,    r.stepsOnPage,      r.selectedStep,
                                    r.patternShift,   r.opMode};
            AddPart(s, at + "play state", state);
        }
        AddPart(s, "meta-chains", MetaChains());
        AddPart(s, "meta-chain names", MetaChainNameTable());
        AddPart(s, "instance names", InstanceNameTable());
        AddPart(s, "clipboard", Clipboard());
        const int source = ClipboardSource() ? ClipboardSource()->instanceNumber : -1;
        AddPart(s, "clipboard source", source);
        AddPart(s, "bank stash", OperationModeStash().instance);
        const AutomationState& a = Automation();
        AddPart(s, "items", a.items);
        AddPart(s, "item count", a.itemCount);
        AddPart(s, "display order", a.displayOrder);
        AddPart(s, "input lists", a.inputHeads);
        AddPart(s, "meta-chain lists", a.metaChainHeads);
        AddPart(s, "outputs", a.outputs);
        AddPart(s, "output count", a.outputCount);
        AddPart(s, "output lists", a.outputHeads);
        AddPart(s, "value marks", a.valueMarks);
        AddPart(s, "cursor", a.cursor);
        AddPart(s, "first visible row", a.firstVisibleRow);
        AddPart(s, "learning", a.learnWait);
        AddPart(s, "learned row", a.learnRow);
        s.texts = editor.Texts();
        return s;
    }

    // The unit's frames waiting in its outbox reach the link.
    void Deliver() { bench.Pump(); }
    // Frames the program sent to the unit since the last restart.
    size_t FramesSent() const { return bench.unit.Log().size(); }

    LinkModelBench bench;
    EditRecorder editor;
    int statusClosed = 0;   // closeStatus calls
    int listRepaints = 0;   // repaintList calls
    bool listShown = false; // answer of listShown

  private:
    // Programs, lanes, chains, names and meta-chains that differ between instances, programs
    // and chains; instance 3 in the drum sequencer.
    void Seed() {
        InstanceModel& drums = Inst(kDrumInstance);
        drums.bank.bytes[kBankOperationMode] = 3;
        drums.opMode = 3;
        Bank_Initialize(drums, 0, 1);
        for (int i = 0; i < kInstanceCount; ++i) {
            InstanceModel& r = Inst(i);
            for (int p = 0; p < 12; ++p) {
                for (int b = 20; b < 40; ++b) r.programs[p].bytes[b] = int8_t((i * 5 + p * 3 + b) % 11);
                for (int lane = 0; lane < kLaneCount; ++lane)
                    for (int step = 0; step < kStepCount; ++step)
                        r.lanes[p].lane[lane][step] =
                            int8_t((i + p + lane * 3 + step * 7) % 8 + (step % 5) * 16);
                std::snprintf(r.programNames[p], kNameSize, "i%d p%d", i, p);
            }
            for (int c = 0; c < kChainCount; ++c) {
                ChainRecord& chain = r.chains[c];
                for (int k = 0; k < 8; ++k) chain.programs[k] = int8_t((c + k + i) % 12);
                for (int v = 0; v < kVariationCount; ++v)
                    for (int k = 0; k < 8; ++k) chain.variations[v].programs[k] = int8_t((c * v + k) % 12);
                std::snprintf(chain.name, kNameSize, "i%d c%d", i, c);
            }
        }
        for (int m = 0; m < kMetaChainCount; ++m) {
            for (int i = 0; i < kInstanceCount; ++i) MetaChains().entries[m][i] = int8_t((m + i) % 16);
            std::snprintf(MetaChainNameTable().names[m], kNameSize, "meta %d", m);
        }
    }
};
