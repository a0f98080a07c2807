/*
 * Builds the shared generator on the first call; later calls reuse it.
 */
#include "app/ProgramRandom.h"

ProgramRandom& TheProgramRandom() {
    static ProgramRandom generator;
    return generator;
}
