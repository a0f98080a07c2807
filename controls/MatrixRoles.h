#pragma once
// The fourteen callback roles through which the matrix editor reaches the model, in the order
// the editor builder gives them. Every one works on the current instance and its current
// program.

#include "controls/StatusPanels.h"
#include "framework/ControlTypes.h"
#include "model/ParamInfo.h"

#include <functional>

// The shown page, 0..3.
using MatrixShownPageFunc = std::function<int()>;
// The number of steps on the shown page, 0..16.
using MatrixPageStepsFunc = std::function<int()>;
// The operation mode, 1..4.
using MatrixModeFunc = std::function<int()>;
// A parameter's value; with decode a bit-set step gives one value instead of its bits.
using MatrixGetValueFunc = std::function<int(int param, bool decode)>;
// The text of a parameter's current value (kParamTextSize characters).
using MatrixValueTextFunc = std::function<void(int param, char* text)>;
// The text of one value counted from the minimum (kParamTextSize characters).
using MatrixFormatValueFunc = std::function<void(int param, char* text, int valueIndex, bool withUnit)>;
// The definition of a parameter for the instance's mode.
using MatrixParamDefFunc = std::function<ParamInfo_t(int param)>;
// Whether the bit of a value is set in a bit-set step.
using MatrixIsValueSetFunc = std::function<bool(int param, int value)>;
// Sets or toggles a step value from a click.
using MatrixToggleValueFunc = std::function<void(int param, int value)>;
// Stores a step value.
using MatrixSetValueFunc = std::function<void(int param, int value)>;
// A step's velocity, 0..127.
using MatrixGetVelocityFunc = std::function<int(int param)>;
// Stores a step's velocity and sends it.
using MatrixSetVelocityFunc = std::function<void(int param, int velocity)>;
// The answer of the overlay dialog; no dialog is ever shown, so it is never called.
using MatrixDialogAnswerFunc = std::function<void(ScreenDialogAction_t action, int answer)>;
// The step-lane menu at the pressed point, with the value (or velocity) found there.
using MatrixLaneMenuFunc = std::function<void(IRECT* rect, int param, bool velocityArea, int value)>;

struct MatrixRoles {
    MatrixShownPageFunc shownPage;
    MatrixPageStepsFunc pageSteps;
    MatrixModeFunc mode;
    MatrixGetValueFunc getValue;
    MatrixValueTextFunc valueText;
    MatrixFormatValueFunc formatValue;
    MatrixParamDefFunc paramDef;
    MatrixIsValueSetFunc isValueSet;
    MatrixToggleValueFunc toggleValue;
    MatrixSetValueFunc setValue;
    MatrixGetVelocityFunc getVelocity;
    MatrixSetVelocityFunc setVelocity;
    MatrixDialogAnswerFunc dialogAnswer;
    MatrixLaneMenuFunc laneMenu;
};
