#pragma once
// Where the program blocks of the block panel stand in each operation mode, and what the six
// step lanes are called in it.

struct EditorControls;
struct GuiScaleState;
struct LayoutMetrics;

// Places the titles and controls of the blocks "INPUT FILTER", "ARP ENGINE", "DRUM LANE",
// "GUITAR STRUM", "OUTPUT FILTER" and "CHAINS" for operation mode 1 to 4 (any other mode is
// laid out as the arpeggiator), from the metrics of the last layout pass; a control the mode
// hides keeps its last place. Then renames the step lanes for the mode (a title is replaced only
// when it differs; every lane's title is marked dirty) and lets each lane adjust its marks and
// title width to the mode. In modes 1 and 2 the gate lane's title follows its lane mode
// (gateLaneMode 0 to 3; any other value keeps "GATE TIME").
void LayoutLanes(EditorControls& controls, const LayoutMetrics& metrics, const GuiScaleState& gui, int mode,
                 int gateLaneMode);

// The title of step lane 0 to 5 in an operation mode (any other mode: the arpeggiator's); in modes
// 1 and 2 the gate lane's follows gateLaneMode 0 to 3 ("GATE TIME" for any other value). "" for
// any other lane.
const char* LaneTitle(int mode, int lane, int gateLaneMode);
