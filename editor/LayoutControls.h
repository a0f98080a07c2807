#pragma once
// The layout pass of the editor window.

struct EditorControls;
struct GuiScaleState;
struct LayoutMetrics;
class IGraphics;

// Gives every control of the editor its place for the graphics' pixel size and letterbox
// offsets and the GUI scale: the window background over the whole window, the seven panels
// and everything on them. On the way it fills the metrics, writes the spacings of the rows of
// boxes and the LED bars, and numbers the boxes of the routing rows by instance; the program
// blocks go to the per-mode layout of the operation mode (LayoutLanes, with gateLaneMode for
// the gate lane's title). Every control placed gets its Relayout at once; the pass marks
// nothing dirty of its own.
void LayoutControls(EditorControls& controls, LayoutMetrics& metrics, const IGraphics& graphics,
                    const GuiScaleState& gui, int mode, int gateLaneMode);
