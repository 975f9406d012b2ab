#pragma once

#include "sim/device/simdevicedata.h"

#include <QJsonArray>

// The "faultRecords" key of a device data file:
//   [{fan, time "yyyy-MM-dd hh:mm:ss.zzz", intervalUs, networkFault, status,
//     analog: [{name, primary, secondary, reference, samples: [int16]}],
//     digital: [{name, initial}], changes: [{position, channel (from 1), state}]}]
// DC channel parameters are settings of group "50" (three per DC channel: selector, level,
// multiplier), as the device keeps them.
// Returns false with a message when an entry is not an object or a channel has no samples.
bool simFaultRecordsFromJson(const QJsonArray& array, QList<SimFaultRecord>* records, QString* error);
