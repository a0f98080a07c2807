#pragma once

#include "model/InstanceModel.h"

// Lifts the ProgramParams of program `program` (0..127) of the instance from version 20 or 21
// to 22, after every program read. The operation mode is the bank's (byte 6).
void Program_UpgradeParams(InstanceModel& instance, int program);
