#pragma once
// The main object: one for the whole run, the hub through which the window, the controls, the
// model and the link reach each other. It sets up the eight instances, opens and closes the
// editor, and offers the parameter and state interface of the framework base.
//
// Its methods live in one file per job: Korvel.cpp (construction and the start banks),
// KorvelEditor.cpp (editor open and close), KorvelStatus.cpp (status, indicators, timer tick),
// KorvelHostHooks.cpp (unit connection, operation mode, port lists, host data), KorvelScale.cpp
// (GUI scale), KorvelParams.cpp (parameter and state interface), KorvelControls.cpp (the
// controls' callbacks), KorvelEditorHost.cpp (the rest of what the editor side reaches), and the
// popup menus of the parameter controls: KorvelParamMenus.cpp (the right-press router, chain,
// variation, meta-chain, page and chain name menus), KorvelProgramMenus.cpp (program menu and
// program chooser), KorvelValueMenu.cpp (value menus), KorvelLaneMenus.cpp (drum lane, step
// lane and instance solo menus), KorvelMainMenu.cpp (the main menu and the link's send and
// receive menus).

#include "app/EditMenus.h"
#include "app/HelpLinks.h"
#include "app/IPlugCTRL.h"
#include "app/MenuItems.h"
#include "app/MidiConnectionPorts.h"
#include "app/ParamMenuContext.h"
#include "controls/IKorvEdit.h"
#include "editor/EditorHost.h"
#include "editor/EditorView.h"
#include "editor/StatusOverlay.h"
#include "formats/ChunkBuffer.h"
#include "framework/MenuCommand.h"
#include "model/InstanceModel.h"
#include "model/ParamNames.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class SkinTable;
class MidiConnection;
struct EditorMenuHooks;

// The millisecond stamps of the timer ticks.
struct TickStamps {
    int32_t previous = 0;   // stamp of the previous tick
    int32_t current = 0;    // stamp of this tick
    int32_t difference = 0; // ms between the two
};

// What the position labels were last worked out from: the tick formats them again only when
// one of these moved.
struct ShownPositions {
    bool valid = false;      // the labels show the values below
    int instance = -1;       // the current instance
    int8_t arpState = 0;     // its stored "ARP State"
    int8_t playingStep = -1; // the step it plays
    uint32_t songBits = 0;   // the bits of its song, chain and step positions
    uint32_t chainBits = 0;
    uint32_t stepBits = 0;
    bool operator==(const ShownPositions&) const = default;
};

// The parameter groups of the parameter and state interface.
enum ParamGroup : int {
    kGroupNotUsed = 0,
    kGroupBank = 1,
    kGroupProgram = 2,
    kGroupChains = 3,
    kGroupStepType = 4,
    kGroupKeySelect = 5,
    kGroupOctave = 6,
    kGroupScaleStep = 7,
    kGroupVelocity = 8,
    kGroupGateStep = 9,
    kGroupControllerMap = 10,
    kGroupCount = 11,
};

class Korvel : public IPlugCTRL, public EditorHost {
  public:
    // Parameters below this index can have dependents.
    static constexpr int kDependentParamLimit = kParamCtrlPolyPressure + 1;

    // Sets up the model: eight instances with fresh banks, the first bank copied into the other
    // seven with their own MIDI output channels, the system settings at their defaults. Installs
    // the model's editor, link and bank hooks for the run.
    Korvel(UnitLink& link, LinkClock& clock);
    ~Korvel() override;

    // The editor side; the default has no controls. Set it before the editor opens. An editor
    // window gets the popup menus for its hooks.
    void SetEditorView(std::unique_ptr<EditorView> view);
    EditorView& View() { return *view_; }

    // Makes the graphics object at the first editor open: the editor window's graphics on a
    // desktop; unset, a graphics without a window.
    std::function<std::unique_ptr<IGraphics>(Korvel& plug, int width, int height)> makeGraphics;

    // The entry point's MIDI connection record; without one the unit's comings and goings
    // change nothing.
    MidiConnection* midiConnection = nullptr;
    // Re-runs the MIDI port set-up; true when it found and opened the unit's ports.
    std::function<bool()> setUpMidiPorts;
    // Waits on the GUI thread (the connection handler lets the system settle); unset: sleeps.
    std::function<void(int ms)> waitMs;

    // The instance the editor shows.
    InstanceModel& Current() const override;
    // The editor side's view of the main object.
    IPlugBase& Plug() override { return *this; }
    // Selects the saved skin at the first editor build; the look-ups read the skin table.
    SkinLookup PrepareSkin() override;
    void SelectSkin(int skin) override;
    void WriteSettingsFile() override;

    // ---- Status and indicators. Status calls made while the editor is not open change
    // nothing; texts are cut to 255 characters.
    void ShowStatusMessage(const char* text) override;
    void ShowStatusMessageTimed(const char* text) override;
    void ShowStatusProgress(int percent, const char* text) override;
    void ShowStatusProgressTimed(int percent, const char* text) override;
    void SetRxIndicator(bool lit) override;
    void SetSyncIndicator(bool lit) override;
    bool GetSyncIndicator() const override;
    void SetTxIndicator(bool lit) override;
    // Ends the status at once: no time-out, no overlay.
    void CloseStatus() override;
    const StatusOverlay& Status() const { return status_; }
    StatusOverlay& Status() override { return status_; }

    // ---- Timer, unit connection, operation mode and lanes.
    void OnGuiTimer() override;
    void OnUnitConnectionChange(int connected) override;
    void ApplyOperationMode(int mode) override;
    void SetMidiOutPortList(const std::vector<std::string>& names, int selected) override;
    void SetMidiInPortList(const std::vector<std::string>& names, int selected) override;
    // The matrix editor edits lane 0 to 5; other lanes are ignored.
    void ShowLaneInMatrix(int lane) override;
    const TickStamps& Stamps() const { return tickStamps_; }

    // ---- GUI scale: by index (-3 the system DPI, -2 to 8 fixed steps), by percent (50 to 400;
    // others are brought into that range) and by the size the user gave the window.
    void ApplyGuiScaleIndex(int index) override;
    void ApplyGuiScalePercent(int percent);
    void OnEditorResize(int width, int height) override;

    // ---- Editor.
    void OpenEditor(PlatformWindow* parent) override;
    void OnEditorClosing() override;
    void CloseEditor() override;
    void LayoutControls() override;
    // Marks every visible control dirty while the editor is open.
    void DirtyAllVisibleControls() override;

    // ---- Parameter and state interface. Every entry works on the current instance and its
    // current program; an index outside 0..958 reads as an empty definition and is never written.
    int GetParamInt(int param) override;
    float GetParamNormalized(int param) override;
    int ParamValueFromText(int param, const char* text) override;
    std::string GetParamValueText(int param) override;
    // The text of a value given in the offset form of the text operations (value - minimum).
    std::string GetParamValueTextAt(int param, int value) override;
    std::string GetParamLabel(int param) override;
    std::string GetParamDisplayName(int param) override;
    ParamInfoOut GetParamInfo(int param) override;
    bool HasParamRange(int param) override;
    int GetParamValueCount(int param) override;
    bool HasValueList(int param) override;
    bool IsSwitchParam(int param) override;
    bool IsNoteParam(int param) override;
    bool IsParamAutomatable(int param) override;
    bool IsParamNamed(int param) override;
    bool HasDependentParams(int param) override;
    // Every automatable index below 583 except param itself, ascending; empty for a parameter
    // without dependents. The list stays in the main object until the next call.
    std::span<const int16_t> GetDependentParams(int param) override;
    int GetParamGroup(int param) override;
    const char* GetParamGroupName(int group) override;
    int GetParamGroupCount() override;
    // The writes return true when the stored value changed.
    bool SetParam(int param, int value) override;
    bool SetParamOrToggleBit(int param, int value) override;
    bool SetParamNormalized(int param, float x) override;
    bool SetParamFromText(int param, const char* text) override;
    // The current bank or the current program as a compressed chunk; the bytes stay valid until
    // the next state call.
    std::span<const uint8_t> GetStateChunk(bool isBank) override;
    // Reads a chunk of the kind GetStateChunk gives into the current bank or program. A chunk
    // of another kind, of a size other than its head declares, or one that fails to read is
    // refused (true) and changes nothing.
    bool SetStateChunk(bool isBank, std::span<const uint8_t> chunk) override;
    int GetCurrentProgram() override;
    std::string GetProgramName(int program) override;
    std::string GetInstanceStatusText() override;
    void SelectProgram(int program) override;
    void SetProgramName(int program, const char* text) override;
    bool LoadProgramFromPath(const char* path) override;
    bool LoadBankFromPath(const char* path) override;
    bool SaveProgramToPath(const char* path) override;
    bool SaveBankToPath(const char* path) override;
    int GetMidiOutChannel() override;
    bool PassesPitchBend() override;
    bool IsClockRunning() override;
    uint8_t GetEngineStateByte() override;
    int GetGuiWidth() override;
    int GetGuiHeight() override;
    int ResetTransport() override;

    // ---- The controls' callbacks.
    // The value a control shows of a parameter of an instance (-1 the current one); with the
    // outputs given, whether it shows in the neutral style and how many values it has. An
    // instance outside 0..7 or an index outside 0..958 gives 0, not neutral, no values.
    int GetParamForControl(int param, int instance, bool* isNeutral = nullptr,
                           int* valueCount = nullptr) override;
    // A press or drag step on a parameter control.
    void OnParamControlClick(int param) override;
    // A name field's edit is committed: the name is stored and sent to the unit.
    void ApplyEditedName(int type, const char* text) override;
    // The step LED bar dragged step a onto step b.
    void SwapStepsCmd(int stepA, int stepB) override;
    // The port choosers' way to the MIDI connection record, made at the first call with one.
    MidiPortAccess* PortAccess() override;
    bool UnitPlaying() override;

    // ---- Popup menus of the parameter controls and their commands. Every menu is built anew,
    // shown at the rectangle and read; a menu closed without a choice changes nothing. The
    // commands act on the current instance; their link messages and parameter sends go to the
    // unit only while the link is on.
    // The right press of a parameter control, for an instance (-1 the current one).
    void ShowParamPopupMenu(int instance, IRECT* rect, int param);
    void ShowChainMenu(IRECT* rect);
    void DoChainMenuCommand(MenuCommand command);
    void ShowChainVarMenu(IRECT* rect);
    void DoChainVarMenuCommand(MenuCommand command);
    void ShowMetaChainMenu(IRECT* rect);
    void DoMetaChainMenuCommand(MenuCommand command);
    void ShowPageMenu(IRECT* rect);
    void DoPageMenuCommand(MenuCommand command);
    void ShowProgramMenu(IRECT* rect);
    void DoProgramMenuCommand(MenuCommand command);
    // The programs of the bank in groups of 16, for the program sequence slots (select off) or
    // the program chooser button (select on, which also selects the chosen program). Returns
    // the program, kChoseNoProgram or kChoseNothing.
    static constexpr int kChoseNoProgram = -1;
    static constexpr int kChoseNothing = -999;
    int ShowProgramChooserMenu(IRECT* rect, int param, bool select);
    void ShowChainNameMenu(IRECT* rect);
    // The value items of the menu context, after its "Reset"; and the handler of its choice.
    void BuildValueMenu();
    void DoValueMenuCommand();
    // The value menu of a guitar-strum parameter.
    void ShowStrumValueMenu(IRECT* rect, int param);
    void ShowDrumLaneMenu(IRECT* rect);
    void DoDrumLaneMenuCommand(MenuCommand command);
    // Solo, mute and un-mute of a drum lane, by the lane's 'Active' parameter.
    void ShowDrumLaneSoloMenu(IRECT* rect, int param);
    // The matrix editor's menu for the lane of a step parameter, with the value (or, in the
    // velocity area, the velocity) at the pressed point.
    void ShowStepLaneMenu(IRECT* rect, int stepParam, bool velocityArea, int value);
    void ShowInstanceSoloMenu(IRECT* rect, int instance);
    // Gives the editor window's hooks the menus above.
    void ConnectMenus(EditorMenuHooks& menus);
    // The draws of the step shuffle; unset, the program's random generator.
    std::function<uint32_t()> drawRandom;

    // ---- The main menu and the link's menus. Each is built anew, shown at the rectangle and its
    // choice run; a menu closed without a choice runs nothing.
    // The "MENU" button's menu: file, bank, program, chain, variation, meta-chain and page
    // commands, the debug read-outs, the manual and the web links.
    void MainMenu_Run(IRECT* rect);
    // The "SEND" (send set) or "RECEIVE" menu: the transfers and the link reset.
    void ShowTransferMenu(IRECT* rect, bool send);
    // Gives the editor window's hooks the three menus above.
    void ConnectMainMenus(EditorMenuHooks& menus);
    HelpLinks helpLinks; // the web addresses the main menu opens

    int32_t ClassDataSize() const { return classDataSize_; }
    const ChunkBuffer& StateChunkBuffer() const { return stateBuffer_; }

  private:
    void ShowStatus(const char* text, int32_t timeout, OverlayState overlayState, int percent);
    OverlayTarget StatusTarget() const;
    void CountDownValueMarks();
    void ShowPositions();
    void ShowUnitTexts();
    void CountDownStatus();
    void CountDownIndicators();
    // Stores the scale pair (952, 957) and writes the settings file when it differs from the saved one.
    void SaveScale(int index, int percent);
    // Resizes the window to the scale's size and lays everything out again.
    void ResizeToScale();
    // Menu support: showing a menu; the flags of a change, without sending while the link is
    // off; a value stored and applied; a link message or the clipboard image sent while the
    // link is on, for the current instance.
    bool PopUp(PopupMenu& menu, const IRECT* rect);
    int MenuFlags(int flags);
    void StoreParam(InstanceModel& instance, int param, int value, int flags);
    void SendMenuMessage(int command, std::span<const uint8_t> payload = {});
    // The message after an edit: the clipboard image for a copy, else the payload.
    void SendEditMessage(int command, bool sendsImage, std::span<const uint8_t> payload);
    // Shows a menu with the "Select ..." submenu `choices`: a choice there is stored for the
    // current instance; any other choice is returned.
    std::optional<MenuCommand> PopUpSelectMenu(IRECT* rect, PopupMenu& menu, const PopupMenu& choices,
                                               const MenuSelect& select);
    // The chain, variation and meta-chain menus, with the choices of their "Select ..." submenu.
    void ShowListMenu(IRECT* rect, const ListMenu& list, PopupMenu& choices);
    void DoListMenuCommand(const ListMenu& list, MenuCommand command);
    // An edit of a list's current slot from a menu, and its link message; none runs nothing.
    void RunMenuEdit(SlotListKind list, std::optional<SlotEdit> edit);
    void ShowValueMenu(IRECT* rect, InstanceModel& instance, int param, const ParamInfo_t& def);
    void ShuffleSteps();
    void SendLaneCommand(int command, int lane, std::optional<uint8_t> value = std::nullopt);

    // The main menu's commands: the current bank initialised and the unit told, a read-out, an
    // entry of the manual submenu, and a link opened through the graphics (no question asked).
    void InitializeBankAndTell();
    void ShowDebugReadOut(int entry);
    void OpenManualEntry(int entry);
    void OpenHelpLink(const std::string& link, const std::string& errorText);

    std::unique_ptr<EditorView> view_;                            // the editor side, never null
    int32_t classDataSize_ = 0;                                   // the main object's own size in bytes
    ChunkBuffer stateBuffer_;                                     // the state chunks of the host interface
    std::array<int16_t, kDependentParamLimit> dependentParams_{}; // the last dependent list handed out
    StatusOverlay status_;                                        // the status text
    TickStamps tickStamps_;                                       // the timer's stamps
    ShownPositions shownPositions_;                               // what the position labels show
    std::unique_ptr<MidiConnectionPorts> portAccess_;             // the port choosers' access, once asked for
    ParamMenuContext menuContext_;                                // the value menu being shown
};

// The skin table, made by the first editor open and kept for the run; nullptr before.
SkinTable* GuiSkins();
