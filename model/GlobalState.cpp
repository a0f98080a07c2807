/*
 * Holds the model's global records at file scope and hands out references or pointers to them, so
 * a write through one accessor is seen by later callers of it. The current instance is a pointer
 * into the fixed record array, moved by SetCurrentInstancePointer, which leaves it alone when the
 * number is refused. The skin count and the skin name callback are kept apart from the settings
 * and start out empty.
 */
#include "model/GlobalState.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace {
InstanceModel gInstanceRecords[kInstanceCount];
// The addresses are written out by hand: if kInstanceCount grew, the added slots would be null and
// GetInstance would return nullptr for numbers in range.
InstanceModel* gInstances[kInstanceCount] = {&gInstanceRecords[0], &gInstanceRecords[1], &gInstanceRecords[2],
                                             &gInstanceRecords[3], &gInstanceRecords[4], &gInstanceRecords[5],
                                             &gInstanceRecords[6], &gInstanceRecords[7]};
// Never null, because SetCurrentInstancePointer stores a record only after checking it;
// CurrentInstance relies on this when it dereferences.
InstanceModel* gCurrentInstance = &gInstanceRecords[0];

MetaChainTable gMetaChains;
MetaChainNames gMetaChainNames;
InstanceNames gInstanceNames;
SystemSettings gSystemSettings;
UnitSettings gUnitSettings;
GuiSettings gGuiSettings;
EditClipboard gClipboard;
InstanceModel* gClipboardSource = nullptr;

int gSkinCount = 0; // 0 until the skin list is known
std::function<const char*(int)> gSkinName;

// The order is fixed: position i stands for parameter 951 + i, so position 1 must stay
// guiScaleIndex, parameter 952.
constexpr int32_t GuiSettings::*kGuiElements[] = {
    &GuiSettings::skinIndex,          &GuiSettings::guiScaleIndex,      &GuiSettings::octaveNumbering,
    &GuiSettings::dummyAudioOutsVst2, &GuiSettings::dummyAudioOutsVst3, &GuiSettings::fixedKeyAlwaysPlay,
    &GuiSettings::guiScalePercent};
constexpr int kGuiElementCount = static_cast<int>(std::size(kGuiElements));
} // namespace

int32_t* GuiSettings::Element(int i) {
    return i >= 0 && i < kGuiElementCount ? &(this->*kGuiElements[i]) : nullptr;
}

const int32_t* GuiSettings::Element(int i) const {
    return i >= 0 && i < kGuiElementCount ? &(this->*kGuiElements[i]) : nullptr;
}

InstanceModel* GetInstance(int number) {
    return number >= 0 && number < kInstanceCount ? gInstances[number] : nullptr;
}

InstanceModel& CurrentInstance() {
    return *gCurrentInstance;
}

bool SetCurrentInstancePointer(int number) {
    InstanceModel* instance = GetInstance(number);
    if (!instance) return false;
    gCurrentInstance = instance;
    return true;
}

MetaChainTable& MetaChains() {
    return gMetaChains;
}
MetaChainNames& MetaChainNameTable() {
    return gMetaChainNames;
}
InstanceNames& InstanceNameTable() {
    return gInstanceNames;
}
SystemSettings& SystemSettingsBlock() {
    return gSystemSettings;
}
UnitSettings& UnitSettingsBlock() {
    return gUnitSettings;
}
GuiSettings& GuiSettingsBlock() {
    return gGuiSettings;
}
EditClipboard& Clipboard() {
    return gClipboard;
}
// Returns the pointer itself by reference so that callers can reassign it, as InstanceModel_Init
// does.
InstanceModel*& ClipboardSource() {
    return gClipboardSource;
}

int OctaveNumbering() {
    const int k = gGuiSettings.octaveNumbering;
    // The stored setting is not corrected, only read as 0 when it is, say, 3 or -1.
    return k == 1 || k == 2 ? k : 0;
}

void SetSkinCount(int count) {
    gSkinCount = count > 0 ? count : 0;
}
int SkinCount() {
    return gSkinCount;
}
void SetSkinNameSource(std::function<const char*(int)> skinName) {
    gSkinName = std::move(skinName);
}
const char* SkinName(int skin) {
    // Calling an empty std::function throws, so it is tested first; nullptr can therefore also
    // mean that no name source has been set.
    return gSkinName ? gSkinName(skin) : nullptr;
}
