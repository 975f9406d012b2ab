/*
 * Chains five requests so that each answer signal of the dispatcher sends the next one: names,
 * units, precision, ranges, values. The chain starts when the dispatcher emits
 * settingGroupCheckReady and ends when the values land in the result, with nothing further sent.
 */
#pragma once

#include "protocol/iec103messagedispatcher.h"

#include <QStringList>
#include <functional>

// Runs the setting-group upload chain from the dispatcher's signals and returns the names and values.
struct SettingUpload
{
    QStringList names;
    QStringList values;
};

// The lambdas keep the raw out pointer, so it must outlive d or its connections. A second call on
// the same d connects everything again and doubles the requests.
inline void wireSettingUpload(
    IEC103MessageDispatcher* d, std::function<void(const QByteArray&)> send, SettingUpload* out)
{
    QObject::connect(
        d, &IEC103MessageDispatcher::settingGroupCheckReady, d, [=](uchar g) { send(d->settingNameRequest(g)); });
    QObject::connect(d, &IEC103MessageDispatcher::settingNameReady, d, [=](uchar g, QStringList, QStringList v) {
        out->names = v;
        send(d->settingUnitRequest(g));
    });
    QObject::connect(d, &IEC103MessageDispatcher::settingUnitReady, d,
        [=](uchar g, QStringList, QStringList) { send(d->settingPrecisionRequest(g)); });
    QObject::connect(d, &IEC103MessageDispatcher::settingPrecisionReady, d,
        [=](uchar g, QStringList, QStringList) { send(d->settingRangeRequest(g)); });
    QObject::connect(d, &IEC103MessageDispatcher::settingRangeReady, d,
        [=](uchar g, QStringList, QStringList, QStringList) { send(d->settingValueRequest(g)); });
    QObject::connect(d, &IEC103MessageDispatcher::settingValueReady, d,
        [=](uchar, QStringList, QStringList v, uchar) { out->values = v; });
}
