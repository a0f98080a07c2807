/*
 * Paints the push button and runs the one action it was constructed with. MouseDown dispatches on
 * action_, while subId_ picks the glyph and, for the stepping actions, the direction. The actions
 * work on the current instance, on the page mask of the graphics or through the callbacks given by
 * the editor. Only the all-notes-off action also uses the release, where MouseUp takes back what
 * the press set. Opening and closing the automation view swaps two page bits and updates the
 * caption of the button that opens it.
 */
#include "controls/IKorvButton.h"

#include "controls/BoundedText.h"
#include "controls/ControlDrawing.h"
#include "controls/Hover.h"
#include "controls/PageBits.h"
#include "controls/SkinColours.h"
#include "controls/SkinSlots.h"
#include "framework/IGraphics.h"
#include "framework/ImagingKit.h"
#include "model/AutomationColumns.h"
#include "model/AutomationEdit.h"
#include "model/AutomationState.h"
#include "model/EditorHooks.h"
#include "model/GlobalState.h"
#include "model/LinkCommand.h"
#include "model/LinkHooks.h"
#include "model/ParamAccess.h"
#include "model/ParamChange.h"
#include "model/ParamNames.h"
#include "model/PlayState.h"
#include "model/ProgramOps.h"

// Sections: construction and painting · the press and its actions · hover

// ---- construction and painting

IKorvButton::IKorvButton(IPlugBase* plugIn, IGraphics* graphicsIn, const char* caption, int pageMaskIn,
                         int panelIdIn, int action, int subId)
    : IControl(plugIn, IRECT{0, 0, 1, 1}, graphicsIn), subId_(subId), action_(action) {
    pageMask = pageMaskIn;
    modeMask = 15;
    panelId = panelIdIn;
    SetCaption(caption);
}

void IKorvButton::SetCaption(const char* caption) {
    CopyBounded(caption_, sizeof caption_, caption);
    MarkDirty();
}

bool IKorvButton::Paint(IGraphics* target) {
    if (!visible) return true;
    const GuiScaleState& gui = GuiScale();
    const IArgb fill = SkinColour(hover_ ? kBtnFillColorSel : kBtnFillColorNrm);
    const IArgb ink = SkinColour(hover_ ? kBtnFontColorSel : kBtnFontColorNrm);
    target->FillBoxWithBorder(SkinColour(hover_ ? kBtnLineColorSel : kBtnLineColorNrm), &fill,
                              SkinColour(panelId), drawRect, gui.outlineWidth,
                              SkinRadiusPixels(kButtonRound));
    // A button with a glyph never draws its caption, though SetCaption still stores it.
    if (subId_ != kGlyphCaption) {
        PaintGlyph(target, ink.Pixel());
        return true;
    }
    ITextStyle style = action_ == kActionMainMenu ? ControlTextStyle(kFaceBold, gui.buttonSize, ink, 1)
                                                  : ControlTextStyle(kFaceMedium, gui.mediumSize, ink, 1);
    IRECT rect = drawRect;
    rect.top = InkCentredTop(drawRect.top, drawRect.bottom, gui.buttonInk);
    target->DrawTextInRect(&style, caption_, &rect, false);
    return true;
}

void IKorvButton::PaintGlyph(IGraphics* target, uint32_t ink) {
    const IRECT& r = drawRect;
    const float s = GuiScale().scale;
    // f is the depth and half height of a side triangle, l the middle row, and k the distance from
    // the far side to the first tip. In a box 20 pixels wide at scale 1, f = 3 and k = int(10 +
    // 4.5 + 0.5) = 15, so the left glyph has its tips at columns 5 and 11 and its last base at 14,
    // which centres the pair.
    const int f = int(3.0f * s + 0.5f);
    const int l = (r.top + r.bottom) / 2;
    const int k = int(float((r.right - r.left) / 2) + 1.5f * float(f) + 0.5f);
    auto triangle = [&](int x0, int y0, int x1, int y1, int x2, int y2) {
        const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
        KitFillTriangle(target->BackBuffer(), xs, ys, ink, 1.0f, kKitCopy);
    };
    // A triangle with its tip at (x, l) and its base f columns away (dir -1 left of the tip).
    auto pointing = [&](int x, int dir) { triangle(x, l, x - dir * f, l - f, x - dir * f, l + f); };
    switch (subId_) {
    case kGlyphLeft:
        pointing(r.right - k, -1);
        pointing(r.right - k + Scaled(6), -1);
        break;
    case kGlyphRight:
        pointing(r.left + k, 1);
        pointing(r.left + k - Scaled(6), 1);
        break;
    case kGlyphDown: {
        const int u = r.left + (r.right - r.left) / 2;
        // The base lies f / 3 above the middle row and the tip 2 * f / 3 below it, which puts the
        // centroid on that row: f = 3 gives rows l - 1 and l + 2.
        triangle(u - f, l - f / 3, u, l + 2 * f / 3, u + f, l - f / 3);
        break;
    }
    default: break;
    }
}

// ---- the press and its actions

void IKorvButton::MouseDown(int, int, IMouseMods*) {
    InstanceModel& instance = CurrentInstance();
    switch (action_) {
    case kActionPatternShift:
        // Any sub id but kGlyphLeft shifts forward here, whereas StepProgram ignores a sub id that
        // is neither left nor right.
        Program_ShiftPattern(instance, subId_ == kGlyphLeft ? -1 : 1, kChangeRefresh | kChangeSend);
        break;
    case kActionProgramStep: StepProgram(); break;
    case kActionProgramChooser: {
        // The chooser takes a pointer to a changeable rectangle, so it gets a copy and cannot move
        // the button.
        IRECT rect = drawRect;
        if (showProgramChooser) showProgramChooser(&rect, kParamCurrentProgram);
        break;
    }
    case kActionNotesOff:
        // The value is stored first because ApplyParamChange is told only which parameter changed,
        // not its new value.
        SetParamValue(instance, kParamSendAllNotesOff, instance.currentProgram, 1, true);
        ApplyParamChange(instance, kParamSendAllNotesOff, kChangeRefresh | kChangeInfo | kChangeSend);
        break;
    case kActionConditions: ToggleConditions(); break;
    case kActionReceive:
        if (requestProject) requestProject();
        break;
    case kActionSend:
        if (sendProject) sendProject();
        break;
    case kActionPlay: {
        // The byte tells the state at the moment of the press, not the wanted one. Without the
        // callback it is 0 and the message is still sent.
        const uint8_t playing = unitPlaying && unitPlaying() ? 1 : 0;
        Link().SendLinkMessage(kCmdPlayStop, 0, &playing, 1);
        break;
    }
    case kActionEditAutomation: ToggleAutomationView(); break;
    case kActionCloseAutomation: CloseAutomationView(); break;
    default: break;
    }
}

void IKorvButton::MouseUp(int, int, IMouseMods*) {
    if (action_ != kActionNotesOff) return;
    InstanceModel& instance = CurrentInstance();
    SetParamValue(instance, kParamSendAllNotesOff, instance.currentProgram, 0, true);
    ApplyParamChange(instance, kParamSendAllNotesOff, kChangeRefresh | kChangeInfo | kChangeSend);
}

void IKorvButton::StepProgram() {
    InstanceModel& instance = CurrentInstance();
    // With 16 programs, a left button does nothing at program 0 and a right button nothing at
    // program 15.
    const int program = instance.currentProgram;
    // Nothing past the bank's first or last program, so a refused step stops no chain.
    if (subId_ == kGlyphLeft ? program <= 0 : subId_ != kGlyphRight || program >= instance.ProgramCount() - 1)
        return;
    // A playing chain is given up before the step. Both chain parameters are set to -1 first,
    // since Chain_Select and SendChainSelection are passed no chain number; only then is the new
    // program selected.
    if (instance.playingChain >= 0) {
        SetParamValue(instance, kParamChainVariation, program, -1, false);
        SetParamValue(instance, kParamCurrentChain, program, -1, false);
        Chain_Select(instance, false, kChangeRefresh | kChangeSend);
        SendChainSelection(instance, kChangeSend);
    }
    Program_Select(instance, subId_ == kGlyphLeft ? program - 1 : program + 1, kChangeRefresh | kChangeSend);
}

void IKorvButton::ToggleConditions() {
    InstanceModel& instance = CurrentInstance();
    // Without a variation in effect there are no conditions to show, so the flag and the caption
    // stay as they are.
    if (instance.playingVariation < 0) return;
    // Any value other than 1 counts as hidden, so the toggle leaves either 0 or 1 behind.
    instance.showConditions = instance.showConditions == 1 ? 0 : 1;
    SetCaption(instance.showConditions == 1 ? "cond <<" : "cond >>");
    Editor().RefreshProgramSequencePanel();
}

void IKorvButton::ToggleAutomationView() {
    if (graphics == nullptr) return;
    // The pair -1, -1 reports that no automation rows are shown, and is what the closing branch
    // sends.
    int first = -1, last = -1;
    // The page mask itself decides the direction: with the step editor's bit set the view opens,
    // otherwise it closes. The two bits are swapped and the other pages' bits kept.
    if (graphics->pageMask & kPageStepEditor) {
        graphics->Graphics_SetPageMask((graphics->pageMask & ~kPageStepEditor) | kPageAutomation);
        Automation_ShowSelected(nullptr);
        SetCaption("edit automation <<");
        // Read after Automation_ShowSelected, so the range reflects the rows as that call leaves
        // them. Both ends are included: a first row of 4 with 10 visible rows gives 4 to 13.
        first = Automation().firstVisibleRow;
        last = first + kAutomationVisibleRows - 1;
    } else {
        graphics->Graphics_SetPageMask((graphics->pageMask & ~kPageAutomation) | kPageStepEditor);
        SetCaption("edit automation >>");
    }
    Automation_SendShownRows(first, last);
    if (stepPanel) graphics->DirtyOverlappingControls(stepPanel, true);
}

void IKorvButton::CloseAutomationView() {
    if (graphics == nullptr) return;
    // This only closes: when the view is closed already, the same mask results. The caption to
    // restore belongs to the button that toggles the view, not to this one, hence the pointer to
    // it.
    graphics->Graphics_SetPageMask((graphics->pageMask & ~kPageAutomation) | kPageStepEditor);
    if (stepPanel) graphics->DirtyOverlappingControls(stepPanel, true);
    if (editAutomationButton) editAutomationButton->SetCaption("edit automation >>");
}

// ---- hover

void IKorvButton::MouseEnter(int, int, IMouseMods*) {
    if (ChangeHover(hover_, true)) MarkDirty();
}

void IKorvButton::MouseLeave() {
    if (ChangeHover(hover_, false)) MarkDirty();
}
