#pragma once

#include "sim/device/simdevicedata.h"

#include <QString>

// Whether a setting takes the value a write carries: inside min..max, compared as singles, and on
// the step grid from min (with the slack of single precision, the width values travel in). problem
// says why not.
bool simSettingValueFits(const SimSetting& setting, double value, QString* problem);
