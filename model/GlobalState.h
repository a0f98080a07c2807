#pragma once

// The global records of the model: the eight instances, the current instance, the meta-chains,
// the instance names, the settings blocks and the edit clipboard.

#include <cstdint>
#include <functional>

#include "model/InstanceModel.h"

// The seven GUI integers that are also the parameters 951 to 957 (the shell keeps them in its
// settings file).
struct GuiSettings {
    int32_t skinIndex = 0;          // 951
    int32_t guiScaleIndex = -3;     // 952: -3 system DPI, -2..8 fixed steps
    int32_t octaveNumbering = 0;    // 953: 0 C-2..G8, 1 C-1..G9, 2 C0..G10
    int32_t dummyAudioOutsVst2 = 0; // 954
    int32_t dummyAudioOutsVst3 = 0; // 955
    int32_t fixedKeyAlwaysPlay = 0; // 956
    int32_t guiScalePercent = 100;  // 957

    // Element i (index 951 + i), i = 0..6; nullptr outside.
    int32_t* Element(int i);
    const int32_t* Element(int i) const;
};

// Instance by number; nullptr outside 0..7.
InstanceModel* GetInstance(int number);
// The current instance (instance 0 until another is made current).
InstanceModel& CurrentInstance();
// Points the current-instance pointer at instance `number` (0..7; others are refused). Keeping
// "Instance" (index 700) and the editor in step is the caller's job.
bool SetCurrentInstancePointer(int number);

MetaChainTable& MetaChains();
MetaChainNames& MetaChainNameTable();
InstanceNames& InstanceNameTable();
SystemSettings& SystemSettingsBlock();
UnitSettings& UnitSettingsBlock();
GuiSettings& GuiSettingsBlock();
EditClipboard& Clipboard();
// The clipboard's source record (not part of the image); nullptr none.
InstanceModel*& ClipboardSource();

// The octave numbering the note names use: the GUI setting when it is 1 or 2, otherwise 0.
int OctaveNumbering();

// The skin list the value texts and the range of 951 use. The count is 0 while the skin list is
// not known (951 keeps its table range 0..1); once known it is at least 1, the built-in skin. The
// name callback may answer nullptr for a skin it does not know.
void SetSkinCount(int count);
int SkinCount();
void SetSkinNameSource(std::function<const char*(int skin)> skinName);
const char* SkinName(int skin);
