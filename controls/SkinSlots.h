#pragma once
// The colour slots of a skin, each named after its key in a skin file. A control's panel id is
// the slot of its panel's colour.

enum SkinSlot : int {
    // Value boxes: outline, fill, value text, label text and the selection frame.
    kBoxLineColorNrm = 1,
    kBoxLineColorSel = 2,
    kBoxFillColorNrm = 3,
    kBoxFillColorSel = 4,
    kBoxFontColorDef = 5,
    kBoxFontColorNrm = 6,
    kBoxFontColorSel = 7,
    kBoxLabelFontColorNrm = 8,
    kBoxLabelFontColorSel = 9,
    kBoxSelFrameColor = 10,
    // The arrow zones of the boxes with arrows.
    kBoxArwLineColorNrm = 20,
    kBoxArwLineColorSel = 21,
    kBoxArwFillColorNrm = 22,
    kBoxArwFillColorSel = 23,
    kBoxArwMarkColorNrm = 24,
    kBoxArwMarkColorSel = 25,
    // The storage marks beside the boxes.
    kBoxMarkColorProg = 30,
    kBoxMarkColorBank = 31,
    // The lanes and bars: fill, outline and captions.
    kBarFillColor = 40,
    kBarOutlineColor = 41,
    kBarLabelFontColorNrm = 42,
    kBarLabelFontColorSel = 43,
    // The name fields.
    kEditBoxFontColor = 50,
    kEditBoxUnderlineColor = 51,
    // The buttons.
    kBtnFillColorNrm = 60,
    kBtnFillColorSel = 61,
    kBtnLineColorNrm = 62,
    kBtnLineColorSel = 63,
    kBtnFontColorNrm = 64,
    kBtnFontColorSel = 65,
    // The LEDs.
    kLedBackColor = 70,
    kLedOnColorOuter = 71,
    kLedOnColorInner = 72,
    kLedOffColorOuter = 73,
    kLedOffColorInner = 74,
    // The screens: step editor, automation list and status panels.
    kScrBackColor = 80,
    kScrGridBackColor = 81,
    kScrLineColorBright = 82,
    kScrLineColorDark = 83,
    kScrLabelColorBright = 84,
    kScrLabelColorDark = 85,
    kScrBrickColorOn = 86,
    kScrBrickColorOff = 87,
    // The window, its outlines and headings, and the panel backgrounds.
    kGuiBackColor = 100,
    kGuiOutlineColor = 101,
    kGuiBlockLabelColor = 102,
    kGuiTopPanelColor = 103,
    kGuiLeftPanelColor = 104,
    kGuiMainPanelColor = 105,
    kGuiChainsPanelColor = 106,
    kGuiInfoPanelColor = 107,
    kGuiInfoPanelFontColor = 108,
    kGuiAuthorPanelColor = 109,
    kGuiMChainPanelColor = 110,
};
