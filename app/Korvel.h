#pragma once
// The main object: one for the whole run, the hub through which the window, the controls, the
// model and the link reach each other. It sets up the eight instances, opens and closes the
// editor, and offers the parameter and state interface of the framework base.

#include "app/EditorView.h"
#include "app/IPlugCTRL.h"
#include "formats/ChunkBuffer.h"
#include "model/InstanceModel.h"

#include <array>
#include <functional>
#include <memory>

class SkinTable;

// The kinds of name a name field edits.
enum KorvEditType_t : int {
    kEditProgramName = 1,
    kEditChainName = 2,
    kEditMetaChainName = 3,
    kEditInstanceName = 4,
};

class Korvel : public IPlugCTRL {
  public:
    // The editor's design size at scale 1.
    static constexpr int kDesignWidth = 964;
    static constexpr int kDesignHeight = 671;
    // Parameters below this index can have dependents.
    static constexpr int kDependentParamLimit = 583;

    // Sets up the model: eight instances with fresh banks, the first bank copied into the other
    // seven with their own MIDI output channels, the system settings at their defaults. Installs
    // the model's editor, link and bank hooks for the run.
    Korvel(UnitLink& link, LinkClock& clock);
    ~Korvel() override;

    // The editor side; the default has no controls. Set it before the editor opens.
    void SetEditorView(std::unique_ptr<EditorView> view);
    EditorView& View() { return *view_; }

    // Makes the graphics object at the first editor open: the editor window's graphics on a
    // desktop; unset, a graphics without a window.
    std::function<std::unique_ptr<IGraphics>(Korvel& plug, int width, int height)> makeGraphics;

    // The instance the editor shows.
    InstanceModel& Current() const;

    // ---- Editor.
    void OpenEditor(PlatformWindow* parent) override;
    void OnEditorClosing() override;
    void CloseEditor() override;
    void LayoutControls() override;
    // Marks every visible control dirty while the editor is open.
    void DirtyAllVisibleControls();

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
    int GetParamForControl(int param, int instance, bool* isNeutral = nullptr, int* valueCount = nullptr);
    // A press or drag step on a parameter control.
    void OnParamControlClick(int param);
    // A name field's edit is committed: the name is stored and sent to the unit.
    void ApplyEditedName(int type, const char* text);
    // The step LED bar dragged step a onto step b.
    void SwapStepsCmd(int stepA, int stepB);

    int32_t ClassDataSize() const { return classDataSize_; }
    const ChunkBuffer& StateChunkBuffer() const { return stateBuffer_; }

  private:
    void LoadStartBanks();

    std::unique_ptr<EditorView> view_;                            // the editor side, never null
    int32_t classDataSize_ = 0;                                   // the main object's own size in bytes
    ChunkBuffer stateBuffer_;                                     // the state chunks of the host interface
    std::array<int16_t, kDependentParamLimit> dependentParams_{}; // the last dependent list handed out
};

// The skin table, made by the first editor open and kept for the run; nullptr before.
SkinTable* GuiSkins();
