#include "controls/SkinColours.h"

#include <utility>

namespace {

SkinColourLookup& Lookup() {
    static SkinColourLookup lookup;
    return lookup;
}

} // namespace

IArgb SkinColour(int slot) {
    const SkinColourLookup& lookup = Lookup();
    return lookup ? lookup(slot) : IArgb{0, 0, 0, 0};
}

void InstallSkinColours(SkinColourLookup lookup) {
    Lookup() = std::move(lookup);
}
