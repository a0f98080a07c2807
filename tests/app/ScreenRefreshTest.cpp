// What the window shows after each operation of the user or the unit is what the model holds:
// the editor on the headless screen at 100 % with the real fonts and menus; each operation made
// the way the user or the unit makes it (a control's callback, a press, a menu answered from the
// script, a frame from the simulated unit, a file load), then the one timer tick that repaints
// only what the operation marked, compared pixel for pixel with the model painted afresh
// (RepaintMatchesFresh). A load that fails is compared with the picture before it as well: only
// its error text may have changed. Every row starts from a fresh editor.
//
// Sections: the fixture; the rows (programs, step-lane menus, edit commands, frames from the
// unit, files and transfers, loads that fail, instances, modes, scale and skin); the test.

#include "tests/editor/EditorScreenFixture.h"

#include "app/AppSettings.h"
#include "app/FileDialogsPlatform.h"
#include "app/MidiConnection.h"
#include "app/MidiSystemRt.h"
#include "controls/ControlDrawing.h"
#include "controls/IKorvAutomationList.h"
#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvBlockSelectorButton.h"
#include "controls/IKorvButton.h"
#include "controls/IKorvDragBoxBt.h"
#include "controls/IKorvDragBoxLine.h"
#include "controls/IKorvLED.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/IKorvLabel.h"
#include "controls/IKorvMainMenuButton.h"
#include "controls/IKorvMatrixEditor.h"
#include "controls/IKorvSyncMenuReceiveBtn.h"
#include "controls/IKorvSyncMenuSendBtn.h"
#include "controls/PageBits.h"
#include "controls/StatusPanels.h"
#include "editor/EditorCallbacks.h"
#include "formats/FileDialogs.h"
#include "framework/ImagingKit.h"
#include "model/AutomationState.h"
#include "model/EditClipboard.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/ParamAccess.h"
#include "model/ParamNames.h"
#include "tests/app/MidiFakeSystem.h"
#include "tests/formats/FileTestSupport.h"
#include "tests/support/AutomationItems.h"
#include "tests/support/DamagedFiles.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ScreenTest;
using Step = std::function<void(ScreenTest&)>;

// What an operation shows: what it changed, or, for one that fails, its error text alone over
// the control that carries the status (with the link's lights, for a transfer).
enum class Shows { Change, StatusAlone, StatusAndLinkLights };

// One operation of the table: what is made ready first (painted afresh before the operation),
// the operation, and what it shows (every row changes the window: one that changes nothing
// would look at nothing).
struct Operation {
    std::string name;
    Step prepare;
    Step perform;
    Shows shows = Shows::Change;
};

// ---- The fixture

class ScreenTest : public EditorScreenTest {
  public:
    using EditorScreenTest::WindowTick;
    using EditorTest::C;
    using EditorTest::Inst;
    using EditorTest::LinkOn;
    using EditorTest::Pump;
    using EditorTest::Value;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-screen-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Settings().SetStartValues();
        Settings().ReadSettingsIni(root.string());
        EditorScreenTest::SetUp();
        plug->ConnectMenus(window->menus);
        plug->ConnectMainMenus(window->menus);
        plug->drawRandom = [this] { return draws = draws * 1103515245u + 12345u; };
        win->onWindowResize = [this](int width, int height) { plug->OnEditorResize(width, height); };
        dialogs.emplace(*plug);
        InstallFileDialogs(&*dialogs);
        FillPrograms();
    }
    void TearDown() override {
        InstallFileDialogs(nullptr);
        // The skin table lives for the run: the next test starts with the built-in skin again.
        if (SkinTable* table = GuiSkins()) table->SelectSkin(0);
        EditorScreenTest::TearDown();
        Settings() = AppSettings{};
        fs::remove_all(root);
    }

    // ---- Ways of the user.
    // A press and release of a button at a point.
    void PressAt(int x, int y, bool right) {
        MouseEvent event;
        event.x = x;
        event.y = y;
        event.action = MouseAction::Press;
        event.button = right ? MouseButton::Right : MouseButton::Left;
        event.leftHeld = !right;
        event.rightHeld = right;
        backend->InjectMouse(event);
        event.action = MouseAction::Release;
        event.leftHeld = event.rightHeld = false;
        backend->InjectMouse(event);
    }
    // ... at the control's middle.
    void Press(const IControl* control, bool right = false) {
        const IRECT& r = control->drawRect;
        PressAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, right);
    }
    // The menu a press opens, answered with the path of entry indexes.
    void PressForMenu(const IControl* control, std::vector<int> path, bool right = true) {
        backend->QueueMenuChoice(std::move(path));
        Press(control, right);
    }
    // The "MENU" button's menu, answered with the path.
    void MainMenu(std::vector<int> path) {
        PressForMenu(static_cast<const IControl*>(C().mMenuButton), std::move(path), false);
    }
    // The menu of a right press on the matrix editor, at a height of the grid (0 its top, 1
    // its bottom) over the middle step.
    void MatrixMenu(std::vector<int> path, float height) {
        const IRECT& r = C().mMatrixEditor->drawRect;
        backend->QueueMenuChoice(std::move(path));
        PressAt((r.left + r.right) / 2, r.top + int(float(r.bottom - r.top) * height), true);
    }
    // A file chosen in the next file dialog, in the test's folder.
    void ChooseFile(const std::string& name) { backend->QueueFileChoice((root / name).string()); }
    // A value stored as a control stores it.
    void Store(int param, int value) { window->Callbacks().SetParam()(param, -1, value); }

    // ---- Ways of the unit.
    void FromUnit(uint8_t command, std::vector<uint8_t> payload) {
        unit.SendFrame(command, 0, payload);
        Pump();
    }
    void EditFromUnit(uint8_t command, std::initializer_list<int> numbers) {
        unit.SendEdit(command, numbers);
        Pump();
    }

    InstanceModel& M() { return plug->Current(); }
    std::string StatusText() const { return plug->Status().text; }
    SimUnit& Unit() { return unit; }
    HeadlessBackend& Backend() { return *backend; }

    fs::path root;
    std::optional<FileDialogsPlatform> dialogs;

  private:
    // Programs 1 and 2 of every instance hold steps of their own, so that what shows one
    // program's steps differs from what shows the other's.
    void FillPrograms() {
        for (int n = 0; n < kInstanceCount; ++n) {
            InstanceModel& m = Inst(n);
            for (int step = 0; step < kStepCount; ++step) {
                m.lanes[0].lane[kLaneVelocity][step] = int8_t(20 + (step * 7) % 100);
                m.lanes[1].lane[kLaneVelocity][step] = int8_t(120 - (step * 5) % 90);
                m.lanes[0].lane[kLaneGateTime][step] = int8_t(10 + (step * 11) % 100);
                m.lanes[1].lane[kLaneOctave][step] = int8_t(step % 3 - 1);
            }
            // Program 1: k4 at step 2 and k5 at step 3 of the key-select lane.
            m.lanes[0].lane[kLaneKeySelect][1] = int8_t(1 << 5);
            m.lanes[0].lane[kLaneKeySelect][2] = int8_t(1 << 6);
        }
    }

    uint32_t draws = 1; // the step shuffle's draws
};

// ---- The rows

using Rows = std::vector<Operation>;

void Add(Rows& rows, std::string name, Step prepare, Step perform, Shows shows = Shows::Change) {
    rows.push_back({std::move(name), std::move(prepare), std::move(perform), shows});
}

// Main menu entries.
constexpr int kMenuProject = 0, kMenuBank = 1, kMenuProgram = 2, kMenuPage = 6;

// The file commands of the main menu: the menu with its load and save entries, the file they
// use here and the kind of file.
struct FileCommand {
    const char* name;
    int menu;
    int save;
    int load;
    const char* file;
    FileKind kind;
};
const FileCommand kFileCommands[] = {
    {"Project", kMenuProject, 1, 0, "take.bap", FileKind::Project},
    {"Bank", kMenuBank, 1, 0, "take.fxb", FileKind::Bank},
    {"Program", kMenuProgram, 1, 0, "take.fxp", FileKind::Program},
    {"Automation", kMenuProject, 4, 3, "take.baa", FileKind::Automation},
};
const FileCommand& CommandOf(FileKind kind) {
    for (const FileCommand& command : kFileCommands)
        if (command.kind == kind) return command;
    return kFileCommands[0];
}

void AddProgramRows(Rows& rows) {
    const Step next = [](ScreenTest& t) { t.Press(t.C().mProgramNextButton); };
    Add(rows, "NextProgram", nullptr, next);
    Add(rows, "PreviousProgram", next, [](ScreenTest& t) { t.Press(t.C().mProgramPrevButton); });
    // The chooser's first entry is a separator, then a submenu for each 16 programs.
    Add(rows, "ProgramFromTheChooser", nullptr, [](ScreenTest& t) {
        t.PressForMenu(t.C().mProgramChooserButton, {1, 1}, false);
    });
    // The pattern shift buttons rotate the program's steps; the name field takes a typed name.
    Add(rows, "PatternShiftLeft", nullptr, [](ScreenTest& t) { t.Press(t.C().mShiftLeftButton); });
    Add(rows, "PatternShiftRight", nullptr, [](ScreenTest& t) { t.Press(t.C().mShiftRightButton); });
    Add(rows, "ProgramNameTyped", nullptr, [](ScreenTest& t) {
        t.Backend().QueueTextEntry("Typed name", true);
        t.Press(t.C().mProgramNameEdit);
        t.WindowTick(); // the entry closes with the next tick
    });
    // A chain slot's chooser: "- no program -", "=> Set step to ...", a separator, the groups.
    Add(
        rows, "ProgramFromAChainSlot", [](ScreenTest& t) { t.Store(kParamCurrentChain, 0); },
        [](ScreenTest& t) {
            t.PressForMenu(&t.C().mProgSeqRow->Box(0), {3, 1});
        });
}

// One configuration of the step-lane menu: the mode, the lane the matrix editor shows, the gate
// lane's mode, where the grid is pressed (0 its top, 1 its bottom), where the lane is first set
// whole for the entries after "Set all" to have something to change (below 0: not), and those
// entries (index, name).
struct LaneMenu {
    const char* name;
    int mode;
    int lane;
    int gateMode;
    float height;
    float setFirst;
    std::vector<std::pair<int, const char*>> entries;
};

void AddStepLaneRows(Rows& rows) {
    constexpr float kNone = -1.0f;
    const std::vector<std::pair<int, const char*>> shift = {{2, "ShiftUp"}, {3, "ShiftDown"}};
    const std::vector<std::pair<int, const char*>> valued = {
        {2, "Reset"}, {3, "Quantize"}, {5, "ShiftUp"}, {6, "ShiftDown"}};
    const LaneMenu menus[] = {
        {"ArpVelocity", 1, kLaneVelocity, 0, 0.5f, kNone, valued},
        {"ArpGateTime", 1, kLaneGateTime, 0, 0.5f, kNone, valued},
        {"ArpGateChannel", 1, kLaneGateTime, 1, 0.5f, 0.5f, shift},
        {"ArpGateChance", 1, kLaneGateTime, 2, 0.5f, 0.5f, valued},
        {"ArpStepType", 1, kLaneStepType, 0, 0.5f, kNone, {{2, "MuteAll"}}},
        {"ArpKeySelect",
         1,
         kLaneKeySelect,
         0,
         0.5f,
         kNone,
         {{2, "ShiftUp"}, {3, "ShiftDown"}, {5, "FlipKeys"}}},
        {"ArpOctave", 1, kLaneOctave, 0, 0.2f, kNone, shift},
        {"ArpScaleStep", 1, kLaneScaleStep, 0, 0.5f, kNone, shift},
        {"FixedKeysVelocity", 2, kLaneVelocity, 0, 0.5f, kNone, valued},
        {"FixedKeysKeySelect", 2, kLaneKeySelect, 0, 0.5f, kNone, {{5, "FlipKeys"}}},
        // Drum lane 1 holds a note on every fourth step; its velocities are set from the
        // velocity area at the top first.
        {"DrumChoices",
         3,
         0,
         0,
         0.8f,
         0.2f,
         {{2, "QuantizeVelocity"},
          {3, "ResetVelocity"},
          {5, "VelocityUp"},
          {6, "VelocityDown"},
          {8, "MuteAll"}}},
        {"DrumVelocity", 3, 0, 0, 0.2f, kNone, {}},
        {"StrumVelocity", 4, kLaneVelocity, 0, 0.5f, 0.05f, valued},
        {"StrumStepType", 4, kLaneStepType, 0, 0.5f, kNone, {{2, "MuteAll"}}},
        {"StrumVeloSpread", 4, kLaneGateTime, 0, 0.2f, kNone, shift},
        {"StrumOneString", 4, kLaneScaleStep, 0, 0.5f, kNone, shift},
    };
    for (const LaneMenu& menu : menus) {
        const Step prepare = [menu](ScreenTest& t) {
            if (menu.mode != kModeArpeggiator) t.Store(kParamOperationMode, menu.mode);
            if (menu.mode == kModeDrumLane)
                t.Store(kParamDrumLaneSelected, menu.lane);
            else
                t.Store(kParamSelectedLane, menu.lane);
            if (menu.gateMode != 0) t.Store(kParamGateLaneMode, menu.gateMode);
        };
        const float height = menu.height;
        Add(rows, std::string("StepLane") + menu.name + "_SetAll", prepare,
            [height](ScreenTest& t) { t.MatrixMenu({0}, height); });
        const Step prepareEntries = [prepare, menu](ScreenTest& t) {
            prepare(t);
            if (menu.setFirst >= 0.0f) t.MatrixMenu({0}, menu.setFirst);
        };
        for (const auto& [entry, what] : menu.entries) {
            const int chosen = entry;
            Add(rows, std::string("StepLane") + menu.name + "_" + what, prepareEntries,
                [chosen, height](ScreenTest& t) { t.MatrixMenu({chosen}, height); });
        }
    }
}

// The program and page commands of the main menu and of the program and page menus.
void AddEditRows(Rows& rows) {
    struct Command {
        const char* name;
        int entry;
    };
    // The main menu's Program submenu and the program menu share their entries.
    const Command programCommands[] = {{"Copy", 3},          {"Paste", 4},  {"Duplicate", 5},
                                       {"InsertInitial", 6}, {"Delete", 7}, {"Initialize", 9},
                                       {"Shuffle", 10}};
    // Paste takes program 2, copied first.
    const Step copyProgram2 = [](ScreenTest& t) {
        t.Press(t.C().mProgramNextButton);
        t.MainMenu({kMenuProgram, 3});
        t.Press(t.C().mProgramPrevButton);
    };
    for (const Command& c : programCommands) {
        const int entry = c.entry;
        const Step prepare = entry == 4 ? copyProgram2 : nullptr;
        Add(rows, std::string("MainMenuProgram_") + c.name, prepare, [entry](ScreenTest& t) {
            t.MainMenu({kMenuProgram, entry});
        });
        Add(rows, std::string("ProgramMenu_") + c.name, prepare,
            [entry](ScreenTest& t) { t.PressForMenu(t.C().mProgramNumberLabel, {entry}); });
    }
    Add(rows, "ProgramMenu_CloneTillTheLast", nullptr,
        [](ScreenTest& t) { t.PressForMenu(t.C().mProgramNameEdit, {11}); });

    // Pages: a program of 64 steps; paste takes page 1 onto page 2.
    const Step longProgram = [](ScreenTest& t) { t.Store(kParamSteps, 64); };
    const Step copyPage1 = [](ScreenTest& t) {
        t.Store(kParamSteps, 64);
        t.MainMenu({kMenuPage, 0});
        t.Store(kParamPatternPage, 1);
    };
    const Command pageCommands[] = {{"Copy", 0}, {"Paste", 1}, {"Initialize", 3}};
    for (const Command& c : pageCommands) {
        const int entry = c.entry;
        const Step prepare = entry == 1 ? copyPage1 : longProgram;
        Add(rows, std::string("MainMenuPage_") + c.name, prepare, [entry](ScreenTest& t) {
            t.MainMenu({kMenuPage, entry});
        });
        Add(rows, std::string("PageMenu_") + c.name, prepare,
            [entry](ScreenTest& t) { t.PressForMenu(t.C().mPatternPageBox, {entry}); });
    }
    Add(rows, "MainMenuBank_Initialize", nullptr, [](ScreenTest& t) { t.MainMenu({kMenuBank, 3}); });

    // The chain, variation and meta-chain submenus, with chain 1, its variation 1 and meta-chain 1
    // in effect; a paste takes the second of each, copied first.
    const Command chainCommands[] = {{"Copy", 0},   {"Paste", 1}, {"Duplicate", 2}, {"InsertInitial", 3},
                                     {"Delete", 4}, {"Clear", 6}, {"ClearAll", 7}};
    const struct {
        const char* name;
        int menu;
        int param;
        Step inEffect;
    } chainMenus[] = {
        {"Chain", 3, kParamCurrentChain, [](ScreenTest& t) { t.Store(kParamCurrentChain, 0); }},
        {"ChainVariation", 4, kParamChainVariation,
         [](ScreenTest& t) {
             t.Store(kParamCurrentChain, 0);
             t.Store(kParamChainVariation, 0);
         }},
        {"MetaChain", 5, kParamCurMetaChain, [](ScreenTest& t) { t.Store(kParamCurMetaChain, 0); }},
    };
    for (const auto& m : chainMenus) {
        const int menu = m.menu, param = m.param;
        const Step inEffect = m.inEffect;
        for (const Command& c : chainCommands) {
            const int entry = c.entry;
            const Step prepare = entry != 1 ? inEffect : [inEffect, menu, param](ScreenTest& t) {
                inEffect(t);
                t.Store(param, 1);
                t.MainMenu({menu, 0});
                t.Store(param, 0);
            };
            Add(rows, std::string("MainMenu") + m.name + "_" + c.name, prepare, [menu, entry](ScreenTest& t) {
                t.MainMenu({menu, entry});
            });
        }
    }
}

// Frames from the unit that change steps, a lane, a program, a name, a chain or the play state.
void AddUnitRows(Rows& rows) {
    const Step linkOn = [](ScreenTest& t) { t.LinkOn(); };
    const Step withChain = [](ScreenTest& t) {
        t.LinkOn();
        t.Store(kParamCurrentChain, 0);
    };
    const Step withVariation = [](ScreenTest& t) {
        t.LinkOn();
        t.Store(kParamCurrentChain, 0);
        t.Store(kParamChainVariation, 0);
    };
    const auto param = [](int index, int value) {
        return std::vector<uint8_t>{uint8_t(index >> 8), uint8_t(index & 255), uint8_t(value)};
    };
    const auto frame = [](uint8_t command, std::vector<uint8_t> payload) {
        return [command, payload](ScreenTest& t) { t.FromUnit(command, payload); };
    };
    const auto edit = [](uint8_t command, std::initializer_list<int> numbers) {
        const std::vector<int> kept(numbers);
        return [command, kept](ScreenTest& t) {
            std::vector<uint8_t> payload;
            for (int n : kept) payload.push_back(uint8_t(n & 255));
            t.FromUnit(command, payload);
        };
    };
    const auto text = [](const char* s) {
        std::vector<uint8_t> bytes(s, s + std::char_traits<char>::length(s));
        bytes.push_back(0);
        return bytes;
    };

    Add(rows, "Unit_ProgramSelect", linkOn, frame(kCmdProgramSelect, {1}));
    Add(rows, "Unit_ProgramName", linkOn, frame(kCmdProgramName, text("Named by the unit")));
    Add(rows, "Unit_StepValue", linkOn, frame(kCmdParamValue, param(LaneParam(kLaneKeySelect, 4), 1 << 4)));
    Add(rows, "Unit_VelocityStep", linkOn, frame(kCmdParamValue, param(LaneParam(kLaneVelocity, 3), 127)));
    Add(rows, "Unit_Steps", linkOn, frame(kCmdParamValue, param(kParamSteps, 6)));
    Add(rows, "Unit_SelectedLane", linkOn, frame(kCmdParamValue, param(kParamSelectedLane, kLaneVelocity)));
    Add(rows, "Unit_GateLaneMode", linkOn, frame(kCmdParamValue, param(kParamGateLaneMode, 2)));
    Add(
        rows, "Unit_PatternPage",
        [](ScreenTest& t) {
            t.LinkOn();
            t.Store(kParamSteps, 64);
        },
        frame(kCmdParamValue, param(kParamPatternPage, 2)));
    Add(rows, "Unit_PlayPosition", linkOn, frame(kCmdPlayPosition, {5, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));
    Add(rows, "Unit_InstanceState", linkOn,
        frame(kCmdInstanceState, {1, 255, 255, 1, 255, 3, 255, 0, 0, 1, 1}));
    Add(rows, "Unit_StepSelect", linkOn, frame(kCmdStepSelect, {6}));
    Add(rows, "Unit_PlayingChain", linkOn, frame(kCmdPlayingChain, {1, 255}));
    Add(rows, "Unit_PlayingVariation", withChain, frame(kCmdPlayingChain, {0, 1}));
    Add(rows, "Unit_ChainName", withChain, frame(kCmdChainName, text("Chain of the unit")));
    Add(rows, "Unit_ProgSeqPosition", withChain, frame(kCmdProgSeqPosition, {2}));
    Add(rows, "Unit_MetaChainName", linkOn, frame(kCmdMetaChainName, text("Meta of the unit")));
    Add(rows, "Unit_InstanceName", linkOn, frame(kCmdInstanceName, text("Unit's i1")));
    Add(rows, "Unit_PlayState", linkOn, frame(kCmdPlayState, {1}));
    Add(rows, "Unit_SwapSteps", linkOn, frame(kCmdSwapSteps, {10, 0, 1, 6}));
    Add(rows, "Unit_StateSnapshot", linkOn,
        frame(kCmdStateSnapshot,
              {1, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 1, 0, 0, 0, 0, 0, 0, 5, 0, 2, 0, 1}));

    // The unit's edit commands, on instance 1, program 1, chain 1.
    Add(rows, "Unit_BankInitialize", linkOn, edit(kCmdBankInitialize, {0}));
    Add(rows, "Unit_ProgramInitialize", linkOn, edit(kCmdProgramInitialize, {0, 0}));
    Add(rows, "Unit_ProgramInsert", linkOn, edit(kCmdProgramInsert, {0, 0}));
    Add(rows, "Unit_ProgramDelete", linkOn, edit(kCmdProgramDelete, {0, 0}));
    Add(rows, "Unit_ProgramDuplicate", linkOn, edit(kCmdProgramDuplicate, {0, 0}));
    Add(rows, "Unit_ProgramClone", linkOn, edit(kCmdProgramClone, {0, 0}));
    Add(
        rows, "Unit_ProgramPaste",
        [](ScreenTest& t) {
            t.LinkOn();
            t.Press(t.C().mProgramNextButton);
            t.MainMenu({kMenuProgram, 3});
            t.Press(t.C().mProgramPrevButton);
        },
        edit(kCmdProgramPaste, {0, 0}));
    Add(rows, "Unit_PageInitialize", linkOn, edit(kCmdPageInitialize, {0, 0, 0}));
    Add(
        rows, "Unit_PagePaste",
        [](ScreenTest& t) {
            t.LinkOn();
            t.Press(t.C().mProgramNextButton);
            t.MainMenu({kMenuPage, 0});
            t.Press(t.C().mProgramPrevButton);
        },
        edit(kCmdPagePaste, {0, 0, 0}));
    Add(
        rows, "Unit_StepPaste",
        [](ScreenTest& t) {
            t.LinkOn();
            EditClipboard image{};
            image.kind = kClipStep;
            image.valid = 1;
            image.step = 2;
            t.Unit().SendClipboardEdit(kCmdStepCopy, image);
            t.Pump();
        },
        edit(kCmdStepPaste, {5, 0, 0}));
    Add(rows, "Unit_StepDelete", linkOn, edit(kCmdStepDelete, {1, 0, 0}));
    Add(rows, "Unit_StepInsert", linkOn, edit(kCmdStepInsert, {1, 0, 0}));
    Add(rows, "Unit_LaneQuantize", linkOn, edit(kCmdLaneQuantize, {kLaneVelocity, 0, 0}));
    Add(rows, "Unit_LaneSetAll", linkOn, edit(kCmdLaneSetAll, {kLaneKeySelect, 0, 0, 1 << 3}));
    Add(rows, "Unit_LaneFlipKeys", linkOn, edit(kCmdLaneFlipKeys, {kLaneKeySelect, 0, 0}));
    Add(rows, "Unit_LaneShift", linkOn, edit(kCmdLaneShift, {kLaneVelocity, 0, 0, -8}));
    Add(rows, "Unit_LaneShiftUnshown", linkOn, edit(kCmdLaneShift, {kLaneGateTime, 0, 0, 8}));
    const Step drum = [](ScreenTest& t) {
        t.LinkOn();
        t.Store(kParamOperationMode, kModeDrumLane);
    };
    // On drum lane 1, the one the matrix editor shows.
    const Step drumAt70 = [drum, edit](ScreenTest& t) {
        drum(t);
        edit(kCmdLaneSetVelocity, {0, 0, 0, 70})(t);
    };
    Add(rows, "Unit_DrumQuantizeVelocity", drumAt70, edit(kCmdLaneQuantizeVelocity, {0, 0, 0}));
    Add(rows, "Unit_DrumSetVelocity", drum, edit(kCmdLaneSetVelocity, {0, 0, 0, 100}));
    Add(rows, "Unit_DrumAddVelocity", drum, edit(kCmdLaneAddVelocity, {0, 0, 0, -8}));
    Add(rows, "Unit_DrumStepVelocity", drum, frame(kCmdStepVelocity, param(LaneParam(0, 0), 20)));
    Add(rows, "Unit_ChainInitialize", withChain, edit(kCmdChainInitialize, {0, 0}));
    Add(rows, "Unit_ChainInsert", withChain, edit(kCmdChainInsert, {0, 0}));
    Add(rows, "Unit_ChainDelete", withChain, edit(kCmdChainDelete, {0, 0}));
    Add(rows, "Unit_ChainDuplicate", withChain, edit(kCmdChainDuplicate, {0, 0}));
    Add(rows, "Unit_ChainInitializeAll", withChain, edit(kCmdChainInitializeAll, {0}));
    Add(rows, "Unit_ChainClone", withChain, edit(kCmdChainClone, {0, 0}));
    Add(rows, "Unit_VariationInitialize", withVariation, edit(kCmdVariationInitialize, {0, 0, 0}));
    Add(rows, "Unit_VariationInsert", withVariation, edit(kCmdVariationInsert, {0, 0, 0}));
    Add(rows, "Unit_VariationDelete", withVariation, edit(kCmdVariationDelete, {0, 0, 0}));
    Add(rows, "Unit_VariationInitializeAll", withVariation, edit(kCmdVariationInitializeAll, {0, 0}));
    // Copies made on the unit: the image the unit sends, of instance 2, chain 2, variation 2 or
    // meta-chain 2.
    const auto copied = [](Step before, uint8_t command, EditClipboard image) {
        return [before, command, image](ScreenTest& t) {
            before(t);
            t.Unit().SendClipboardEdit(command, image);
            t.Pump();
        };
    };
    EditClipboard bank{};
    bank.kind = kClipBank;
    bank.valid = 1;
    bank.sourceInstance = 1;
    const Step otherBank = [](ScreenTest& t) {
        t.LinkOn();
        t.Inst(1).lanes[0].lane[kLaneKeySelect][5] = 1 << 3;
        t.Inst(1).lanes[0].lane[kLaneVelocity][5] = 1;
    };
    Add(rows, "Unit_BankPaste", copied(otherBank, kCmdBankCopy, bank), edit(kCmdBankPaste, {0}));
    EditClipboard chain{};
    chain.kind = kClipChain;
    chain.valid = 1;
    chain.chain = 1;
    Add(rows, "Unit_ChainPaste", copied(withChain, kCmdChainCopy, chain), edit(kCmdChainPaste, {0, 0}));
    EditClipboard variation = chain;
    variation.kind = kClipVariation;
    variation.chain = 0;
    variation.variation = 1;
    Add(rows, "Unit_VariationPaste", copied(withVariation, kCmdVariationCopy, variation),
        edit(kCmdVariationPaste, {0, 0, 0}));
    Add(rows, "Unit_VariationDuplicate", withVariation, edit(kCmdVariationDuplicate, {0, 0, 0}));
    Add(rows, "Unit_VariationClone", withVariation, edit(kCmdVariationClone, {0, 0, 0}));
    const Step withMetaChain = [](ScreenTest& t) {
        t.LinkOn();
        t.Store(kParamCurMetaChain, 0);
    };
    EditClipboard metaChain{};
    metaChain.kind = kClipMetaChain;
    metaChain.valid = 1;
    metaChain.metaChain = 1;
    Add(rows, "Unit_MetaChainInitialize", withMetaChain, edit(kCmdMetaChainInitialize, {0}));
    Add(rows, "Unit_MetaChainInitializeAll", withMetaChain, edit(kCmdMetaChainInitializeAll, {}));
    Add(rows, "Unit_MetaChainInsert", withMetaChain, edit(kCmdMetaChainInsert, {0}));
    Add(rows, "Unit_MetaChainDelete", withMetaChain, edit(kCmdMetaChainDelete, {0}));
    Add(rows, "Unit_MetaChainPaste", copied(withMetaChain, kCmdMetaChainCopy, metaChain),
        edit(kCmdMetaChainPaste, {0}));
}

// What a saved file or the unit holds no longer shows: another program of other steps and name.
void ShowAnotherProgram(ScreenTest& t) {
    t.Store(kParamSteps, 7);
    t.Store(kParamSelectedLane, kLaneVelocity);
    t.M().lanes[0].lane[kLaneKeySelect][1] = 1 << 2;
    std::strcpy(t.M().programNames[0], "Changed");
}

// Automation data shows in the automation view, opened from the "OTHER" block of HW-ONLY.
void ShowTheAutomationView(ScreenTest& t) {
    t.Press(t.C().mBlockSelector->Button(2));
    t.Press(t.C().mEditAutomationButton);
}

// Loads of each file kind, saved first and then changed, and a program and a bank received.
void AddFileRows(Rows& rows) {
    for (const FileCommand& command : kFileCommands) {
        if (command.kind == FileKind::Automation) continue;
        const FileCommand& k = command;
        Add(
            rows, std::string("Load") + k.name,
            [&k](ScreenTest& t) {
                t.ChooseFile(k.file);
                t.MainMenu({k.menu, k.save});
                ShowAnotherProgram(t);
            },
            [&k](ScreenTest& t) {
                t.ChooseFile(k.file);
                t.MainMenu({k.menu, k.load});
            });
    }
    const FileCommand& automation = CommandOf(FileKind::Automation);
    Add(
        rows, "LoadAutomation",
        [&automation](ScreenTest& t) {
            Automation_AddLearnedItem(MakeMidiItem(0, 20, 0, 30));
            t.ChooseFile(automation.file);
            t.MainMenu({automation.menu, automation.save});
            Automation_ResetTables();
            ShowTheAutomationView(t);
        },
        [&automation](ScreenTest& t) {
            t.ChooseFile(automation.file);
            t.MainMenu({automation.menu, automation.load});
        });
    Add(
        rows, "ReceiveAutomation",
        [](ScreenTest& t) {
            t.LinkOn();
            Automation_AddLearnedItem(MakeMidiItem(0, 20, 0, 30));
            t.PressForMenu(t.C().mSendButton, {3}, false);
            t.Pump();
            Automation_ResetTables();
            t.Press(t.C().mBlockSelector->Button(2));
            t.Press(t.C().mEditAutomationButton);
        },
        [](ScreenTest& t) {
            t.PressForMenu(t.C().mReceiveButton, {3}, false);
            t.Pump();
        });
    // "Send: Bank" and "Send: Program" are entries 1 and 2 of the SEND menu, "Get: ..." the same
    // of the RECEIVE menu.
    for (const auto& [name, entry] : {std::pair{"Bank", 1}, std::pair{"Program", 2}}) {
        const int chosen = entry;
        Add(
            rows, std::string("Receive") + name,
            [chosen](ScreenTest& t) {
                t.LinkOn();
                t.PressForMenu(t.C().mSendButton, {chosen}, false);
                t.Pump();
                ShowAnotherProgram(t);
            },
            [chosen](ScreenTest& t) {
                t.PressForMenu(t.C().mReceiveButton, {chosen}, false);
                t.Pump();
            });
    }
}

// The damaged copy of the file a command saved, by what was done to it.
DamagedFile Damaged(ScreenTest& t, const FileCommand& command, const std::string& what) {
    const FileBytes intact = ReadBytes((t.root / command.file).string());
    for (DamagedFile& copy : DamagedCopies(command.kind, intact, t.M().CurrentProgramIndex()))
        if (copy.what == what) return copy;
    ADD_FAILURE() << "no damaged copy \"" << what << "\"";
    return {};
}

std::string DamagedName(const FileCommand& command) {
    return "damaged" + fs::path(command.file).extension().string();
}

// Loads that fail, with the link on: damaged copies of the files the commands saved, loaded
// through the commands while the editor shows another model (a few copies of each kind: every
// copy is taken through the model by the failed-load tests of the files); and a bank from the
// unit whose sixth program does not read, after five that did. Each load reports its error, and
// the window shows what it showed before, with the error over it.
void AddFailedLoadRows(Rows& rows) {
    const struct {
        FileKind kind;
        const char* label;
        const char* what; // the damage, as DamagedCopies names it
    } damages[] = {
        {FileKind::Project, "Empty", "empty"},
        {FileKind::Project, "CutInsideBank4", "cut inside bank 4"},
        {FileKind::Project, "Bank7Program5Flipped", "bank 7: program 5's first byte flipped"},
        {FileKind::Project, "Bank8LongerThanTheFile", "bank 8 longer than the file"},
        {FileKind::Bank, "CutInsideTheBankPart", "cut inside the bank part"},
        {FileKind::Bank, "Program127Flipped", "program 127's first byte flipped"},
        {FileKind::Bank, "LongerThanTheFile", "bank longer than the file"},
        {FileKind::Program, "VersionFlipped", "version flipped"},
        {FileKind::Program, "CutInsideTheProgram", "cut inside the program"},
        {FileKind::Program, "FirstByteFlipped", "program's first byte flipped"},
        {FileKind::Automation, "CutInsideTheItems", "cut inside the items"},
        {FileKind::Automation, "LongerThanTheFile", "longer than the file"},
    };
    for (const auto& damage : damages) {
        const FileCommand& k = CommandOf(damage.kind);
        const std::string what = damage.what;
        const bool automation = damage.kind == FileKind::Automation;
        Add(
            rows, std::string("FailedLoad") + k.name + "_" + damage.label,
            [&k, what, automation](ScreenTest& t) {
                t.LinkOn();
                if (automation) Automation_AddLearnedItem(MakeMidiItem(0, 20, 0, 30));
                t.ChooseFile(k.file);
                t.MainMenu({k.menu, k.save});
                WriteBytes((t.root / DamagedName(k)).string(), Damaged(t, k, what).bytes);
                if (automation) {
                    Automation_ResetTables();
                    Automation_AddLearnedItem(MakeMidiItem(0, 21, 0, 31));
                    ShowTheAutomationView(t);
                } else {
                    ShowAnotherProgram(t);
                }
            },
            [&k, what](ScreenTest& t) {
                const std::string text = Damaged(t, k, what).text;
                t.ChooseFile(DamagedName(k));
                t.MainMenu({k.menu, k.load});
                EXPECT_EQ(t.StatusText().rfind(text, 0), 0u) << t.StatusText();
            },
            Shows::StatusAlone);
    }
    Add(
        rows, "FailedReceiveBank_StopsAtProgram6",
        [](ScreenTest& t) {
            t.LinkOn();
            TransferBuffer.Reset();
            Bank_GetChunk(t.M(), TransferBuffer, true);
            const FileBytes bank = TransferBuffer.Contents();
            const size_t sixth = damaged_files::ProgramsOfBank(bank, 0).at(5);
            t.Unit().chunks.banks[size_t(t.M().instanceNumber)] = damaged_files::Flipped(bank, sixth + 8);
            ShowAnotherProgram(t);
        },
        [](ScreenTest& t) {
            t.PressForMenu(t.C().mReceiveButton, {1}, false);
            t.Pump();
            EXPECT_EQ(t.StatusText(), "error:\nProgram_SetChunk: prgp, aProgram = 5");
        },
        Shows::StatusAndLinkLights);
}

// Instances, operation modes, the scale, the window's size and the skin.
void AddViewRows(Rows& rows) {
    Add(rows, "InstanceFromTheButtons", nullptr,
        [](ScreenTest& t) { t.Press(t.C().mInstanceBar->Button(2)); });
    Add(rows, "InstanceFromTheBox", nullptr, [](ScreenTest& t) { t.Store(kParamInstance, 3); });
    for (int mode : {2, 3, 4}) {
        Add(rows, "OperationMode" + std::to_string(mode), nullptr,
            [mode](ScreenTest& t) { t.Store(kParamOperationMode, mode); });
        Add(
            rows, "OperationMode" + std::to_string(mode) + "Back",
            [mode](ScreenTest& t) { t.Store(kParamOperationMode, mode); },
            [](ScreenTest& t) { t.Store(kParamOperationMode, kModeArpeggiator); });
    }
    for (int block = 0; block < 3; ++block)
        Add(
            rows, "Block" + std::to_string(block + 1),
            [block](ScreenTest& t) { t.Press(t.C().mBlockSelector->Button(block == 0 ? 1 : 0)); },
            [block](ScreenTest& t) { t.Press(t.C().mBlockSelector->Button(block)); });
    const Step hwOnly = [](ScreenTest& t) { t.Press(t.C().mBlockSelector->Button(2)); };
    Add(rows, "AutomationViewOpened", hwOnly, [](ScreenTest& t) { t.Press(t.C().mEditAutomationButton); });
    Add(
        rows, "AutomationViewClosed",
        [hwOnly](ScreenTest& t) {
            hwOnly(t);
            t.Press(t.C().mEditAutomationButton);
        },
        [](ScreenTest& t) { t.Press(t.C().mCloseAutomationButton); });
    // The drum lane menu of the drum sequencer: a lane chosen from "Select lane", and the drum
    // notes reset.
    const Step drum = [](ScreenTest& t) { t.Store(kParamOperationMode, kModeDrumLane); };
    Add(rows, "DrumLaneMenu_SelectLane", drum, [](ScreenTest& t) {
        t.PressForMenu(t.C().mDrumLaneBox, {1, 3});
    });
    Add(rows, "DrumLaneMenu_ResetDrumNotes", drum,
        [](ScreenTest& t) { t.PressForMenu(t.C().mDrumLaneBox, {7}); });
    Add(rows, "Scale150", nullptr, [](ScreenTest& t) { t.Store(kParamGuiScale, 2); });
    Add(rows, "Scale75", nullptr, [](ScreenTest& t) { t.Store(kParamGuiScale, -1); });
    Add(rows, "WindowResized", nullptr, [](ScreenTest& t) { t.Backend().UserResize(1200, 835); });
    Add(rows, "Skin", nullptr, [](ScreenTest& t) { t.Store(kParamGuiSkin, 1); });
}

Rows AllOperations() {
    Rows rows;
    AddProgramRows(rows);
    AddStepLaneRows(rows);
    AddEditRows(rows);
    AddUnitRows(rows);
    AddFileRows(rows);
    AddFailedLoadRows(rows);
    AddViewRows(rows);
    return rows;
}

// ---- The test

// The info line shows the value its parameter now has, after a load, a receive or a resize
// changed it by another way than its control.
TEST_F(ScreenTest, TheInfoLineShowsTheValueAfterLoadsReceivesAndResizes) {
    const auto info = [this] { return std::string(C().mInfoLabels[6]->Text()); };
    struct Case {
        const char* name;
        std::vector<int> save, load; // menu paths; the SEND and RECEIVE menus for a transfer
        const char* file;            // none for a transfer
    };
    const Case cases[] = {{"program file", {kMenuProgram, 1}, {kMenuProgram, 0}, "info.fxp"},
                          {"bank file", {kMenuBank, 1}, {kMenuBank, 0}, "info.fxb"},
                          {"project file", {kMenuProject, 1}, {kMenuProject, 0}, "info.bap"},
                          {"program received", {2}, {2}, nullptr},
                          {"bank received", {1}, {1}, nullptr}};
    LinkOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(kParamSteps, 19);
        if (c.file) {
            ChooseFile(c.file);
            MainMenu(c.save);
        } else {
            PressForMenu(C().mSendButton, c.save, false);
        }
        Pump();
        Store(kParamSteps, 21);
        ASSERT_EQ(info(), "040: Steps = 21 / 42");
        if (c.file) {
            ChooseFile(c.file);
            MainMenu(c.load);
        } else {
            PressForMenu(C().mReceiveButton, c.load, false);
        }
        Pump();
        EXPECT_EQ(info(), "040: Steps = 19 / 38");
    }
    // The scale box's step of 150 %, then a window the user made 1200 x 835: a free scale on
    // the step of 100 % (index 0 of -3 .. 8).
    Store(kParamGuiScale, 2);
    ASSERT_EQ(info(), "952: GUI_Scale = 2 / 53");
    Backend().UserResize(1200, 835);
    ASSERT_EQ(Value(0, kParamGuiScale), 0);
    EXPECT_EQ(info(), "952: GUI_Scale = 0 / 32");
}

// The colour scheme box shows the skin's name, and its value menu the names of the built-in
// skin and of the skin in the skins folder beside the program; choosing one shows its name.
TEST_F(ScreenTest, TheColorSchemeBoxShowsTheSkinsNames) {
    window->SelectBlock(kBlockSettings, true);
    const auto shown = [this] {
        char text[kParamTextSize] = {};
        window->Callbacks().GetParamTextForControl(kParamGuiSkin, -1, text);
        return std::string(text);
    };
    EXPECT_EQ(shown(), "Selvane: DarkVova (default)");
    PressForMenu(C().mColorSchemeBox, {});
    ASSERT_FALSE(Backend().ShownMenus().empty());
    std::vector<std::string> entries;
    for (const PlatformMenuItem& item : Backend().ShownMenus().back().menu)
        entries.push_back(item.separator ? "-" : item.text);
    EXPECT_EQ(entries,
              (std::vector<std::string>{"Reset", "-", "Selvane: DarkVova (default)", "Korvel test: Night"}));
    PressForMenu(C().mColorSchemeBox, {3});
    EXPECT_EQ(shown(), "Korvel test: Night");
}

// From the moment the editor opens every control shows the model's values: the window is the
// same after the current instance was switched away and back, which shows everything of the
// instance anew.
TEST_F(ScreenTest, TheOpenEditorShowsTheModelAsAnInstanceSwitchShowsIt) {
    ShowAllAfresh();
    const std::vector<uint32_t> opened = ScreenPixels();
    backend->SaveScreen(RenderPath("screen", "opened"));
    Press(C().mInstanceBar->Button(1));
    Press(C().mInstanceBar->Button(0));
    ShowAllAfresh();
    if (ScreenPixels() != opened) {
        backend->SaveScreen(RenderPath("screen", "opened-switched-back"));
        ADD_FAILURE() << "the window differs after the instance was switched away and back";
    }
}

// The program's own status texts stay inside the message panel over the matrix editor at every
// scale step and at free scales: the finding that no MIDI system answers, for each set of systems
// looked for, as the MIDI set-up shows it, and the program's own transfer and file texts.
TEST_F(ScreenTest, TheProgramsOwnStatusTextsStayInsideTheMessagePanel) {
    std::vector<std::string> texts = {"error: USB Link transfer running", "error: file too large",
                                      "USB Link unit-app overflow Error"};
    using Api = MidiSystemRt::Api;
    for (const std::vector<Api>& apis : {std::vector{Api::kAlsa, Api::kJack}, {Api::kAlsa}, {Api::kJack}}) {
        MidiFakeSystem system;
        system.ports.createFailure = MidiSystemRt::NoSystemText(apis);
        system.ports.createKind = MidiFailure::kNoSystem;
        MidiConnection connection(system, Settings());
        connection.SetUpMidiPorts();
        texts.push_back(plug->Status().text);
    }
    constexpr uint32_t kGround = 0xFF102030u; // what the panel leaves untouched
    const auto check = [&](const std::string& scale) {
        // The area and its panel {L + [40], cy - [25], R - [50], cy - [25] + [50]}.
        const IRECT area = C().mMatrixEditor->drawRect;
        const int cy = (area.top + area.bottom) / 2;
        const IRECT panel{area.left + Scaled(40), cy - Scaled(25), area.right - Scaled(50),
                          cy - Scaled(25) + Scaled(50)};
        for (const std::string& text : texts) {
            KitFillRect(graphics->BackBuffer(), area.left, area.top, area.DrawWidth(), area.DrawHeight(),
                        kGround, 1.0f, kKitCopy);
            DrawMessageOverlay(graphics, &area, text.c_str());
            int outside = 0;
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    outside += (x < panel.left || x > panel.right || y < panel.top || y > panel.bottom) &&
                               Pixel(x, y) != kGround;
            EXPECT_EQ(outside, 0) << "\"" << text << "\" at " << scale;
        }
    };
    for (int index = -2; index <= 6; ++index) {
        plug->ApplyGuiScaleIndex(index);
        check("scale step " + std::to_string(index));
    }
    for (int percent : {55, 85, 110, 135, 165, 210, 260, 333, 400}) {
        plug->ApplyGuiScalePercent(percent);
        check(std::to_string(percent) + " %");
    }
}

class ScreenRefreshTest : public ScreenTest, public ::testing::WithParamInterface<Operation> {
  protected:
    // Where an operation that fails may change the window: the message panel over the control
    // that carries the status, {L + [40], cy - [25], R - [50], cy - [25] + [50]} of the control's
    // {L, T, R, B} with cy = (T + B) / 2, and for a transfer the link's lights; none for an
    // operation that changes something.
    std::optional<std::vector<IRECT>> StatusAreas(Shows shows) const {
        if (shows == Shows::Change) return std::nullopt;
        const bool automationView = (graphics->pageMask & kPageAutomation) != 0;
        const IRECT& r = automationView ? C().mAutomationList->drawRect : C().mMatrixEditor->drawRect;
        const float s = GuiScale().scale;
        const int top = (r.top + r.bottom) / 2 - int(25 * s);
        std::vector<IRECT> areas{{r.left + int(40 * s), top, r.right - int(50 * s), top + int(50 * s)}};
        if (shows == Shows::StatusAndLinkLights)
            for (const IKorvLED* led : C().mLinkLeds) areas.push_back(led->drawRect);
        return areas;
    }
};

TEST_P(ScreenRefreshTest, TheWindowShowsWhatTheModelHolds) {
    const Operation& operation = GetParam();
    if (operation.prepare) operation.prepare(*this);
    Pump();
    plug->CloseStatus();
    for (int i = 0; i < 8; ++i) WindowTick();
    ShowAllAfresh();
    // The ticks repaint only what is marked: with nothing changed one paints nothing.
    const int presents = Backend().PresentCount();
    WindowTick();
    ASSERT_EQ(Backend().PresentCount(), presents) << "an idle tick painted";
    const std::vector<uint32_t> before = ScreenPixels();
    EXPECT_TRUE(RepaintMatchesFresh(
        "screen", operation.name, [&] { operation.perform(*this); }, StatusAreas(operation.shows)));
    EXPECT_NE(ScreenPixels(), before) << "the window shows nothing new";
}

INSTANTIATE_TEST_SUITE_P(Operations, ScreenRefreshTest, ::testing::ValuesIn(AllOperations()),
                         [](const ::testing::TestParamInfo<Operation>& row) { return row.param.name; });

} // namespace
