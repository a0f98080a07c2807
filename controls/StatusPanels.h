#pragma once
// The status panels drawn over the control that carries the status (the automation list or the
// matrix editor): a message, or the progress of a transfer with its title, track and
// percentage; and the small right arrow of the automation list. The owner keeps which panel
// it shows and draws it at the end of its own paint, with its own rectangle as the area.

#include "framework/ControlTypes.h"

#include <cstdint>
#include <limits>

class IGraphics;

// Which panel an owner draws after its contents. Dialog belongs to the set but is never
// stored, so nothing is drawn for it.
enum OverlayState : int {
    kOverlayNone = 0,
    kOverlayMessage = 1,
    kOverlayProgress = 2,
    kOverlayDialog = 3,
};

// The purpose of an overlay dialog; stays none, since no dialog is ever shown.
enum ScreenDialogAction_t : int32_t { kDialogActionNone = 0 };

// What the main object's status record holds for the panels, handed over by value.
struct StatusPanelContent {
    const char* text = ""; // status text, not owned; read up to 255 characters
    int32_t timeoutMs = std::numeric_limits<int32_t>::max(); // time left; the largest int32 for none
    int percent = 0;                                         // progress of a transfer
};

// The message panel, centred vertically in the area; an empty text draws the panel alone.
void DrawMessageOverlay(IGraphics* graphics, const IRECT* area, const char* text);
// The progress panel; the track's fill stops at its ends for any percentage below 0 or above 100.
void DrawProgressOverlay(IGraphics* graphics, const IRECT* area, const char* text, int percent);
// A right-pointing filled triangle inside the box.
void DrawRightArrow(IGraphics* graphics, const IRECT* box, IArgb colour);
// The panel of the state: the message or the progress panel, nothing for the others.
void DrawStatusPanel(IGraphics* graphics, const IRECT* area, OverlayState state,
                     const StatusPanelContent& content);
