#pragma once
// A MIDI port chooser: a caption over a box that shows the chosen port's name, with a downward
// arrow at its left end. A left press on the box opens a menu of the port names; the chosen port
// is opened through the program's MIDI connection and its name saved in the settings file.

#include "framework/IControl.h"

#include <array>
#include <string>
#include <vector>

class IKorvDragBoxMark;
class IKorvLabel;
class MidiPortAccess;

// The most names a chooser offers in its menu.
inline constexpr int kPortChooserNames = 32;

class IKorvDragBoxBtPort : public IControl {
  public:
    // Registers its caption and its (blank) mark with the graphics, which must be given, as
    // controls of their own; the graphics owns them.
    IKorvDragBoxBtPort(IPlugBase* plug, IGraphics* graphics, const char* caption, int panel);

    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;
    void Relayout() override;
    bool Paint(IGraphics* graphics) override;

    // Takes the names of a port list (entry 0 "none", entry k names port k - 1) and the entry the
    // connection chose (-1 none). The menu offers the first 32 names, each without control
    // characters and cut to 127 bytes; a chosen entry beyond them is still shown by its name.
    void PortBox_SetNames(const std::vector<std::string>& names, int chosen);
    // The menu of the names at the arrow; a choice opens that port, tells a failed opening in the
    // status, saves the name and becomes the chosen entry.
    void PortBox_ChoosePort();

    int Chosen() const { return chosen_; }
    int NameCount() const { return nameCount_; }
    const IRECT& NameBox() const { return nameBox_; }
    const IRECT& ArrowZone() const { return arrowZone_; }
    IKorvLabel& Caption() { return *caption_; }
    IKorvDragBoxMark& Mark() { return *mark_; }

    int kind = 0;                    // PortKind: 1 MIDI In, 2 MIDI Out; any other opens and stores nothing
    MidiPortAccess* ports = nullptr; // the program's ports and settings; not owned; none opens nothing

  private:
    void SetHover(bool on);

    int nameCount_ = 0;                                  // names held, at most 32
    int chosen_ = -1;                                    // the chosen entry, -1 nothing chosen
    std::array<std::string, kPortChooserNames> names_{}; // the menu's names
    std::string chosenName_ = "none";                    // the chosen entry's name, shown in the box
    IKorvLabel* caption_;                                // registered with the graphics
    IKorvDragBoxMark* mark_;                             // registered; draws nothing
    IRECT nameBox_;                                      // where the name is drawn
    IRECT arrowZone_;                                    // where the arrow is drawn
    bool hover_ = false;                                 // the pointer is over the chooser
};
