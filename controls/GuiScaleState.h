#pragma once
// The editor's GUI scale and everything derived from it: one record for the whole run, read by
// every control and the layout pass and written by ApplyGuiScale (controls/GuiMetrics.h).

class IGraphics;

// The ink of a measured sample text: its first row with ink, counted from the top of the
// text's box, and the number of consecutive rows with ink from there; both -1 when not found.
struct InkBox {
    int height = -1;
    int top = -1;
};

struct GuiScaleState {
    int baseSize = 14;          // captions and labels: int(14 s) below s 1.25, else int(13 s)
    InkBox baseInk;             // "TIyg" in Oxanium Medium at baseSize
    InkBox baseInkSmallLetters; // "oooo" in Oxanium Medium at baseSize
    int valueSize = 14;         // value-box texts in Oxanium SemiBold: int(14 s)
    InkBox valueInk;            // "TIT" at valueSize
    int outlineWidth = 1;       // by scale band
    int outlineWidth2 = 1;      // by scale band
    int boxHeight = 16;         // value-box height: int(16 s), less 1, 2 or 3 for indexes 1, 2, 3 and up
    int boxHeightOutlined = 20; // boxHeight + 2 × (outlineWidth + outlineWidth2)
    int zoneWidth = 13;         // value-box end zone: int(13 s) made odd
    int markSize = 9;           // storage-class mark side, by scale band
    int buttonSize = 14;        // int(14 s)
    InkBox buttonInk;           // "MENU" in Oxanium Bold
    int mediumSize = 14;        // int(14 s)
    InkBox mediumInk;           // "PANIC" in Oxanium Medium
    int titleSize = 14;         // int(14 s)
    InkBox titleInk;            // "KEY SELECT" in Oxanium Bold
    int smallSize = 12;         // int(12 s)
    InkBox smallInk;            // "Chord" in Oxanium SemiBold
    int largeSize = 16;         // int(16 s)
    InkBox largeInk;            // "OK" in Oxanium SemiBold
    int tinySize = 11;          // int(11 s)
    InkBox tinyInk;             // "oooo" in Oxanium Medium
    int logoSize = 30;          // int(30 s)
    InkBox logoInk;             // "KORV" in Oxanium Bold
    float scale = 1.0f;         // the factor s
    int scaleIndex = -3;        // -3 from the system DPI, else the band index -2 .. 8
    float userFactor = 1.0f;    // multiplies factors below 2.5; nothing changes it
    int windowWidth = 964;      // ceil(964 s)
    int windowHeight = 671;     // ceil(671 s)
    IGraphics* graphicsRef = nullptr; // the editor's graphics, which measures the ink; not owned
};

// The program's one record.
GuiScaleState& GuiScale();
