/*
 * Keeps one shared SkinLookup that InstallSkin replaces as a whole and the three getters consult
 * on each call, testing for an empty function first, since calling an empty std::function throws.
 */
#include "controls/SkinColours.h"

#include <utility>

namespace {

SkinLookup& Lookup() {
    static SkinLookup lookup;
    return lookup;
}

} // namespace

IArgb SkinColour(int slot) {
    const SkinLookup& lookup = Lookup();
    return lookup.colour ? lookup.colour(slot) : IArgb{0, 0, 0, 0};
}

int16_t SkinFlag(int slot) {
    const SkinLookup& lookup = Lookup();
    return lookup.flag ? lookup.flag(slot) : int16_t{0};
}

float SkinRadius(int slot) {
    const SkinLookup& lookup = Lookup();
    return lookup.radius ? lookup.radius(slot) : 0.0f;
}

void InstallSkin(SkinLookup lookup) {
    Lookup() = std::move(lookup);
}
