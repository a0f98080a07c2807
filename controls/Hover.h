#pragma once
// The hover rule of the editor's buttons, check boxes and value boxes: the pointer entering
// sets the control's hover flag, leaving clears it, and the control is repainted only when the
// flag changes.

// Sets `hovered` to `over`; true when that changed it, so that the control repaints.
inline bool ChangeHover(bool& hovered, bool over) {
    if (hovered == over) return false;
    hovered = over;
    return true;
}
