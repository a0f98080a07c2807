#pragma once
// The link's command codes are defined with the model, which sends some of them itself; the
// link's own files and those above it reach them here.

#include "model/LinkCommand.h"
