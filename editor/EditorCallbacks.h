#pragma once
// The callbacks the editor builder gives the controls: the only way from a control to the
// model. Each role's function object holds this object alone, which reaches the main object
// through EditorHost; every body looks the current instance up when it is called.

#include "controls/IKorvBlockSelector.h"
#include "controls/IKorvDragBox.h"
#include "controls/IKorvEdit.h"
#include "controls/IKorvLEDBar.h"
#include "controls/IKorvLEDButtonBar.h"
#include "controls/MatrixRoles.h"

class EditorHost;
struct EditorControls;
struct EditorMenuHooks;
struct InstanceModel;

class EditorCallbacks {
  public:
    // The table and the hooks are read when a callback runs, so they may be filled later.
    EditorCallbacks(EditorHost& host, const EditorControls& controls, const EditorMenuHooks& menus)
        : host_(host), controls_(controls), menus_(menus) {}

    // The five roles of a parameter control.
    DragBoxCallbacks Param() const;
    SetParamFunc SetParam() const;
    GetParamFunc GetParam() const;
    RightClickFunc RightClick() const;
    // The right press of a box whose instance is its own sub-index (the routing rows): the menu
    // edits the instance the box shows.
    RightClickFunc RightClickOfBox(const IControl* box) const;
    // The right press of a label: the program menu for 'Current program', else nothing.
    RightClickFunc LabelRightClick() const;

    // The name fields.
    NameCommitFunc NameCommit() const;
    NameMayEditFunc NameMayEdit() const;
    NameMenuFunc NameMenu() const;

    LedBarSwapFunc LedBarSwap() const;
    BlockChangeFunc BlockChange() const;

    // The instance button bar.
    InstanceActiveFunc InstanceActive() const;
    InstanceSelectFunc InstanceSelect() const;
    InstanceMenuFunc InstanceMenu() const;

    // The fourteen roles of the matrix editor.
    MatrixRoles Matrix() const;

    // What the buttons, the matrix editor and the automation list reach beyond the model: the
    // menus behind the main menu, send, receive and program chooser buttons, whether the unit
    // plays, and the main object's status text.
    std::function<void(IRECT* rect)> MainMenu() const;
    std::function<void(IRECT* rect)> SendMenu() const;
    std::function<void(IRECT* rect)> ReceiveMenu() const;
    std::function<void(IRECT* rect, int param)> ProgramChooser() const;
    std::function<bool()> UnitPlaying() const;
    std::function<StatusPanelContent()> StatusContent() const;
    std::function<void()> CloseStatus() const;

    // The text a control shows for a parameter of an instance (-1 the current one), into
    // kParamTextSize characters.
    void GetParamTextForControl(int param, int instance, char* text) const;

  private:
    // The instance a sub-index names (-1 the current one), or none.
    InstanceModel* InstanceOf(int instance) const;
    void StoreParam(int param, int instance, int value) const;
    void OpenParamMenu(int instance, IRECT* rect, int param) const;
    void ChangeBlock(int mask, int clearMask, bool redraw) const;
    void SelectInstance(int instance) const;
    bool IsValueSet(int param, int value) const;
    void SetVelocity(int param, int velocity) const;
    void AnswerDialog(ScreenDialogAction_t action, int answer) const;

    EditorHost& host_;               // the main object
    const EditorControls& controls_; // the panels and boxes some bodies mark for repaint
    const EditorMenuHooks& menus_;   // the menus the bodies open
};
