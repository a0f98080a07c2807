#pragma once
// The framework base of the main object: the program's identity, the operations a plug-in host
// would call, the channel records of the audio path and the graphics object. The host is the
// program itself, so the audio path has no channels and most host hooks do nothing; the
// operations without a base behaviour are the main object's to give.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class IGraphics;
class PlatformWindow;

// A four-character code, first character in the high byte.
constexpr int32_t FourCharCode(const char (&code)[5]) {
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

// The parameter range and texts GetParamInfo hands out.
struct ParamInfoOut {
    int min = 0;       // lowest value
    int max = 0;       // highest value
    int def = 0;       // value set by initialisation
    std::string name;  // display name
    std::string label; // unit suffix
};

class IPlugBase {
  public:
    static constexpr int32_t kUniqueId = FourCharCode("Krvl");
    static constexpr int32_t kMakerId = FourCharCode("Slvn");
    static constexpr int32_t kVersion = 0x20807; // 2.8.7: major in the upper 16 bits, then a byte each
    static constexpr int32_t kAudioUnitType = FourCharCode("aumi"); // a MIDI processor
    static constexpr int32_t kApiStandalone = 5;

    IPlugBase();
    // Deletes the graphics object with its controls, then the channel records.
    virtual ~IPlugBase();
    IPlugBase(const IPlugBase&) = delete;
    IPlugBase& operator=(const IPlugBase&) = delete;

    // ---- Operations, in the order the framework gives them.

    // Link frames to the unit: counted, and with counter 0 for transfer packets.
    virtual void SendLinkMessage(int command, int instance, std::span<const uint8_t> payload) = 0;
    virtual void SendLinkMessageUncounted(int command, int instance, std::span<const uint8_t> payload) = 0;

    // The status text: a message that stays, one that clears after 2000 ms, a progress bar
    // that stays, one that clears after 1000 ms.
    virtual void ShowStatusMessage(const char* text) = 0;
    virtual void ShowStatusMessageTimed(const char* text) = 0;
    virtual void ShowStatusProgress(int percent, const char* text) = 0;
    virtual void ShowStatusProgressTimed(int percent, const char* text) = 0;

    // The activity indicators.
    virtual void SetRxIndicator(bool lit) = 0;
    virtual void SetSyncIndicator(bool lit) = 0;
    virtual bool GetSyncIndicator() const { return false; }
    virtual void SetTxIndicator(bool lit) = 0;

    // The unit was plugged in (1) or removed (0).
    virtual void OnUnitConnectionChange(int connected) = 0;
    virtual void LayoutControls() = 0;
    virtual void OnEditorResize(int width, int height) = 0;
    virtual void ApplyOperationMode(int mode) = 0;
    virtual void OnGuiTimer() = 0;

    virtual float SampleRateHz() const { return sampleRate_; }
    virtual double SongPositionBeats() const { return 0.0; }
    virtual bool IsTransportRunning() const { return false; }
    virtual double TempoBpm() const = 0;
    // The velocity of a step (command 18) and the current program (command 2), to the unit.
    virtual void SendStepValue(int index) = 0;
    virtual void SendProgramSelect() = 0;

    // The parameter and state interface of a plug-in host: parameter values by index, texts,
    // definitions, groups, state chunks, programs and the GUI size.
    virtual int GetParamInt(int param) = 0;
    virtual float GetParamNormalized(int param) = 0;
    virtual int ParamValueFromText(int param, const char* text) = 0;
    virtual std::string GetParamValueText(int param) = 0;
    virtual std::string GetParamValueTextAt(int param, int value) = 0;
    virtual std::string GetParamLabel(int param) = 0;
    virtual std::string GetParamDisplayName(int param) = 0;
    virtual ParamInfoOut GetParamInfo(int param) = 0;
    virtual bool HasParamRange(int param) = 0;
    virtual int GetParamValueCount(int param) = 0;
    virtual bool HasValueList(int param) = 0;
    virtual bool IsSwitchParam(int param) = 0;
    virtual bool IsNoteParam(int param) = 0;
    virtual bool IsParamAutomatable(int param) = 0;
    virtual bool IsParamNamed(int param) = 0;
    virtual bool HasDependentParams(int param) = 0;
    virtual std::span<const int16_t> GetDependentParams(int param) = 0;
    virtual int GetParamGroup(int param) = 0;
    virtual const char* GetParamGroupName(int group) = 0;
    virtual int GetParamGroupCount() = 0;
    virtual bool SetParam(int param, int value) = 0;
    virtual bool SetParamOrToggleBit(int param, int value) = 0;
    virtual bool SetParamNormalized(int param, float x) = 0;
    virtual bool SetParamFromText(int param, const char* text) = 0;
    virtual std::span<const uint8_t> GetStateChunk(bool isBank) = 0;
    // True when the chunk was refused or failed to load.
    virtual bool SetStateChunk(bool isBank, std::span<const uint8_t> chunk) = 0;
    virtual int GetCurrentProgram() = 0;
    virtual std::string GetProgramName(int program) = 0;
    virtual std::string GetInstanceStatusText() = 0;
    virtual void SelectProgram(int program) = 0;
    virtual void SetProgramName(int program, const char* text) = 0;
    // Program and bank files; true when the load or save reported an error.
    virtual bool LoadProgramFromPath(const char* path) = 0;
    virtual bool LoadBankFromPath(const char* path) = 0;
    virtual bool SaveProgramToPath(const char* path) = 0;
    virtual bool SaveBankToPath(const char* path) = 0;
    virtual int GetMidiOutChannel() = 0;
    virtual bool PassesPitchBend() = 0;
    virtual bool IsClockRunning() = 0;
    virtual uint8_t GetEngineStateByte() = 0;
    virtual int GetGuiWidth() = 0;
    virtual int GetGuiHeight() = 0;
    virtual int ResetTransport() = 0;

    // The engine's block entry points; the base copies each input channel to the output
    // channel of the same number and fills the other outputs with zeros.
    virtual void ProcessBlockDouble(const double* const* inputs, double* const* outputs, int frames);
    virtual void ProcessBlockFloat(const float* const* inputs, float* const* outputs, int frames);

    // The editor: opened once by the entry point, told when its window is asked to close, and
    // closed at shutdown.
    virtual void OpenEditor(PlatformWindow* parent) = 0;
    virtual void OnEditorClosing() = 0;
    virtual void CloseEditor() = 0;

    // The engine's MIDI entry point; the base passes the message to SendShortMidi.
    virtual void OnUnitMidiMessage(int status, int data1, int data2);
    virtual void HostWindowResizeHook(int /*width*/, int /*height*/) {}
    virtual int GetHostCode() const { return hostCode_; }
    virtual void OnWindowResized(int width, int height) = 0;
    // Takes the graphics object over and prepares its back buffer; null is ignored.
    virtual void AttachGui(std::unique_ptr<IGraphics> graphics);
    virtual void SetLatencySamples(int samples) { latency_ = samples; }
    virtual bool SendShortMidi(int status, int data1, int data2) = 0;
    virtual bool SendSysExToUnit(std::span<const uint8_t> /*message*/) { return false; }
    // Resizes every channel buffer to the block size, zeroed, when the size changes.
    virtual void SetBlockSamples(int samples);
    // The names and selected entry of the two port choosers.
    virtual void SetMidiOutPortList(const std::vector<std::string>& names, int selected) = 0;
    virtual void SetMidiInPortList(const std::vector<std::string>& names, int selected) = 0;

    // ---- Identity and state.

    IGraphics* GetGraphics() const { return graphics_.get(); }
    bool HasEditor() const { return hasEditor_; }
    bool IsGuiOpen() const { return guiOpen_; }
    const std::string& EffectName() const { return effectName_; }
    const std::string& MakerName() const { return makerName_; }
    int32_t HostVersion() const { return hostVersion_; }
    int32_t ApiCode() const { return apiCode_; }
    int BlockSamples() const { return blockSize_; }
    int LatencySamples() const { return latency_; }
    int InputChannelCount() const { return int(inputs_.size()); }
    int OutputChannelCount() const { return int(outputs_.size()); }

  protected:
    // One channel of the audio path.
    struct ChannelRecord {
        bool connected = false;      // the host connected the channel
        std::vector<double> samples; // one block of samples
    };

    std::vector<ChannelRecord> inputs_;  // input channels, as many as the configuration asks
    std::vector<ChannelRecord> outputs_; // output channels
    bool guiOpen_ = false;               // set once the editor is open; status and refreshes test it
    int32_t hostCode_ = -1;              // the host, set by the controller part
    int32_t hostVersion_ = 0;            // the host's version, set by the controller part

  private:
    // One {input count, output count} pair of the channel configuration.
    struct ChannelPair {
        int inputs = 0;
        int outputs = 0;
    };

    template <typename Sample>
    void PassThrough(const Sample* const* inputs, Sample* const* outputs, int frames) const;

    bool hasEditor_ = true;                  // the program has an editor
    std::vector<ChannelPair> channelConfig_; // parsed from the configuration text
    std::string effectName_ = "Korvel-Ctrl"; // the program's name
    std::string productName_;                // product name, empty
    std::string makerName_ = "selvane-instruments";
    int32_t apiCode_ = kApiStandalone;    // the host API: a standalone controller
    float sampleRate_ = 44100.0f;         // samples per second
    int blockSize_ = 0;                   // samples per block
    int latency_ = 0;                     // latency in samples
    std::unique_ptr<IGraphics> graphics_; // the editor's graphics, from the editor open on
};
