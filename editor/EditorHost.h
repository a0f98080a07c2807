#pragma once
// The main object as the editor side reaches it: the framework base its controls are made for,
// the instance it shows, the GUI scale and repaint calls, and the skin the controls draw with.

#include "controls/SkinColours.h"

class IPlugBase;
struct InstanceModel;

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The framework base: editor state, graphics, status texts, layout and host data.
    virtual IPlugBase& Plug() = 0;
    // The instance the editor shows.
    virtual InstanceModel& Current() const = 0;
    // The GUI scale by index: -3 the system DPI, -2 to 8 fixed steps.
    virtual void ApplyGuiScaleIndex(int index) = 0;
    // Marks every visible control dirty while the editor is open.
    virtual void DirtyAllVisibleControls() = 0;
    // Lists the skins once, selects the saved one, and gives the look-ups of the skin in force.
    virtual SkinLookup PrepareSkin() = 0;
};
