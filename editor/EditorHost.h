#pragma once
// The main object as the editor side reaches it: the framework base its controls are made for,
// the instance it shows, the GUI scale and repaint calls, the skin the controls draw with, the
// status record, the MIDI ports, and the operations the controls' callbacks hand their input to.

#include "controls/SkinColours.h"

class IPlugBase;
class MidiPortAccess;
struct InstanceModel;
struct StatusOverlay;

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The framework base: editor state, graphics, status texts, layout, host data and the link
    // messages to the unit.
    virtual IPlugBase& Plug() = 0;
    // The instance the editor shows.
    virtual InstanceModel& Current() const = 0;
    // The GUI scale by index: -3 the system DPI, -2 to 8 fixed steps.
    virtual void ApplyGuiScaleIndex(int index) = 0;
    // Marks every visible control dirty while the editor is open.
    virtual void DirtyAllVisibleControls() = 0;
    // Lists the skins once, selects the saved one, and gives the look-ups of the skin in force.
    virtual SkinLookup PrepareSkin() = 0;
    // Makes skin `skin` the one in force (the built-in skin for any skin not listed).
    virtual void SelectSkin(int skin) = 0;
    // Writes the settings file whole from the settings record.
    virtual void WriteSettingsFile() = 0;
    // The matrix editor shows lane 0 to 5, whose title lights up; other lanes are ignored.
    virtual void ShowLaneInMatrix(int lane) = 0;

    // The status text the matrix editor and the automation list show, and ending it at once.
    virtual StatusOverlay& Status() = 0;
    virtual void CloseStatus() = 0;
    // The port choosers' way to the MIDI connection; none while the program has no connection.
    virtual MidiPortAccess* PortAccess() = 0;
    // Whether the unit reported that it plays.
    virtual bool UnitPlaying() = 0;

    // ---- The controls' callbacks.
    // The value a control shows of a parameter of an instance (-1 the current one), whether it
    // shows in the neutral style and how many values it has.
    virtual int GetParamForControl(int param, int instance, bool* isNeutral, int* valueCount) = 0;
    // A press or drag step on a parameter control.
    virtual void OnParamControlClick(int param) = 0;
    // A name field's edit is committed (type: what the field names).
    virtual void ApplyEditedName(int type, const char* text) = 0;
    // The step LED bar's user picked step a, then step b.
    virtual void SwapStepsCmd(int stepA, int stepB) = 0;
};
