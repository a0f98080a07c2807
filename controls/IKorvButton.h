#pragma once
// The editor's push button: a rounded box with a caption, or a glyph of triangles, that
// performs one action when pressed.

#include "framework/IControl.h"

#include <functional>

// What a button does when pressed.
enum ButtonAction : int {
    kActionMainMenu = 1,        // the main menu (its own button class)
    kActionPatternShift = 2,    // rotates the current program's steps by one, back (sub 1) or on
    kActionProgramStep = 3,     // the previous (sub 1) or next (sub 2) program
    kActionProgramChooser = 4,  // the program chooser menu
    kActionNotesOff = 5,        // "Send All Notes Off" on while held
    kActionConditions = 6,      // shows or hides the conditions of the variation in effect
    kActionReceive = 7,         // asks the unit for the project
    kActionSend = 8,            // sends the project to the unit
    kActionPlay = 9,            // play or stop on the unit
    kActionEditAutomation = 10, // enters or leaves the automation view
    kActionCloseAutomation = 11 // leaves the automation view
};

// Glyphs of the sub ids: 0 the caption, 1 two triangles left, 2 two right, 3 one down.
enum ButtonGlyph : int { kGlyphCaption = 0, kGlyphLeft = 1, kGlyphRight = 2, kGlyphDown = 3 };

class IKorvButton : public IControl {
  public:
    // panelId is the colour slot of the panel behind the button (its corners).
    IKorvButton(IPlugBase* plug, IGraphics* graphics, const char* caption, int pageMask, int panelId,
                int action, int subId);

    bool Paint(IGraphics* graphics) override;
    void MouseDown(int x, int y, IMouseMods* mods) override;
    void MouseUp(int x, int y, IMouseMods* mods) override;
    void MouseEnter(int x, int y, IMouseMods* mods) override;
    void MouseLeave() override;

    // A new caption (at most 23 characters); marks the button dirty.
    void SetCaption(const char* caption);
    const char* Caption() const { return caption_; }
    bool Hovered() const { return hover_; }

    // What the actions reach beyond the model; each is the editor's to give, and an action
    // whose callback is empty does nothing.
    std::function<void(IRECT* rect, int param)> showProgramChooser; // opens the chooser under the button
    std::function<void()> requestProject;                           // the unit sends its project
    std::function<void()> sendProject;                              // the project goes to the unit
    std::function<bool()> unitPlaying;           // whether the unit plays: the play command's byte
    IKorvButton* editAutomationButton = nullptr; // re-captioned when the automation view closes
    IControl* stepPanel = nullptr;               // repainted with what lies on it when the view switches

  protected:
    int subId_;  // ButtonGlyph, and the direction of stepping actions
    int action_; // ButtonAction

  private:
    void PaintGlyph(IGraphics* graphics, uint32_t ink);
    void StepProgram();
    void ToggleConditions();
    void ToggleAutomationView();
    void CloseAutomationView();

    bool hover_ = false;    // the pointer is over the button
    char caption_[24] = {}; // the caption shown with sub id 0
};
