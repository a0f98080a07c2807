#pragma once
// The page bits of the editor: a control is shown while its page mask meets the graphics' page
// mask. The block selector sets one of the three block bits; the step editor and the automation
// view, and the program sequence and the conditions, take turns.

enum PageBit : int {
    kPageAlways = 1,       // always shown
    kPageArpMain = 2,      // block "ARP / MAIN"
    kPageSettings = 4,     // block "SETTINGS"
    kPageHwOnly = 8,       // block "HW-ONLY"
    kPageChain = 16,       // the chain view
    kPageProgSeq = 32,     // the program sequence view
    kPageConditions = 64,  // the conditions view
    kPageStepEditor = 256, // the step editor
    kPageAutomation = 512, // the automation view
};
