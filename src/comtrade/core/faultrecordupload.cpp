/*
 * Runs the upload as a chain of steps: a dispatcher signal reaches a handler, which checks that
 * its step is awaited, stores what the reply carries in m_record, sets the next step and sends the
 * next request. The awaited step is kept in m_reply, which also times the wait. Listing and
 * transfer are separate chains: requestList leads to listReady, and select starts the second,
 * which leaves through finish, fail, end or onExpired. m_acc and m_noc steer the loop over the
 * analog channels. The handlers are connected in setDispatcher, so m_dispatcher is set whenever
 * one runs.
 */
#include "comtrade/core/faultrecordupload.h"

#include "comtrade/core/wavecalculations.h"
#include "protocol/iec103messagedispatcher.h"

#include <QDebug>

#include <utility>

namespace {

// Setting group 80 holds three parameters per DC channel: selector, level, multiplier.
constexpr uchar DcParameterGroup = 80;

// Takes the list by value, so the caller's names keep their equals signs; "a=b" comes back as
// "ab".
QStringList withoutEqualsSigns(QStringList names)
{
    for (QString& name : names)
        name.remove(QLatin1Char('='));
    return names;
}

} // namespace

FaultRecordUpload::FaultRecordUpload(Sender send, QObject* parent)
    : QObject(parent)
    , m_send(std::move(send))
    , m_reply(new AwaitedReply(this))
{
    // One slot serves the expiry of all steps; the step comes along as an int and is cast back
    // there.
    connect(m_reply, &AwaitedReply::expired, this, &FaultRecordUpload::onExpired);
}

void FaultRecordUpload::setDispatcher(IEC103MessageDispatcher* d)
{
    // A null dispatcher changes nothing: the one set before stays in use.
    if (!d)
        return;
    m_dispatcher = d;
    using D = IEC103MessageDispatcher;
    using U = FaultRecordUpload;
    // Passing the same dispatcher again must not connect twice: the block handler keeps its step,
    // so a doubled connection would append each block of values twice. Qt can only detect
    // duplicates for member function slots, so lambdas would not do here.
    const auto unique = Qt::UniqueConnection;
    connect(d, &D::faultRecordAnalogChannelNameReady, this, &U::onFaultRecordAnalogChannelNameReady, unique);
    connect(d, &D::faultRecordDigitalChannelNameReady, this, &U::onFaultRecordDigitalChannelNameReady, unique);
    connect(d, &D::faultRecordListReady, this, &U::onFaultRecordListReady, unique);
    connect(d, &D::faultRecordSelectionReady, this, &U::onFaultRecordSelectionReady, unique);
    connect(d, &D::faultRecordDigitalChannelValueRequestReady, this, &U::onFaultRecordDigitalChannelValueRequestReady,
        unique);
    connect(d, &D::faultRecordDigitalChannelOriginalValueReady, this, &U::onFaultRecordDigitalChannelOriginalValueReady,
        unique);
    connect(d, &D::faultRecordDigitalChannelModifiedValueReady, this, &U::onFaultRecordDigitalChannelModifiedValueReady,
        unique);
    connect(d, &D::faultRecordDigitalChannelValueReady, this, &U::onFaultRecordDigitalChannelValueReady, unique);
    connect(d, &D::faultRecordAnalogChannelValueRequestReady, this, &U::onFaultRecordAnalogChannelValueRequestReady,
        unique);
    connect(d, &D::faultRecordAnalogChannelNewArrivedValueReady, this,
        &U::onFaultRecordAnalogChannelNewArrivedValueReady, unique);
    connect(d, &D::faultRecordAnalogChannelValueReady, this, &U::onFaultRecordAnalogChannelValueReady, unique);
    connect(d, &D::settingGroupCheckReady, this, &U::onSettingGroupCheckReady, unique);
    connect(d, &D::settingValueReady, this, &U::onSettingValueReady, unique);
}

void FaultRecordUpload::setStep(Step step)
{
    // Each reply of the transfer gets the whole wait.
    if (step == Step::Idle)
        m_reply->reset();
    else
        m_reply->expect(step);
}

void FaultRecordUpload::send(const QByteArray& request, const char* what)
{
    // A failed send leaves the step as it is. Callers set the step before sending, so a slot that
    // answers sendFailed with end() is not overruled by a setStep that follows.
    if (!m_send(request, what))
        emit sendFailed();
}

void FaultRecordUpload::requestList()
{
    setStep(Step::List);
    send(m_dispatcher ? m_dispatcher->faultRecordListRequest() : QByteArray(), "fault record list request");
}

void FaultRecordUpload::select(int fan, const QDateTime& faultTime)
{
    // Starts from an empty record, so nothing of an earlier recording mixes with the new one.
    m_record = FaultRecordData();
    m_record.fan = fan;
    m_record.faultTime = faultTime;
    setStep(Step::Selection);
    send(m_dispatcher ? m_dispatcher->faultRecordSelectionRequest(ushort(m_record.fan)) : QByteArray(),
        "fault selection");
}

void FaultRecordUpload::end()
{
    // The record keeps what was collected so far; only select and an expired wait empty it.
    setStep(Step::Idle);
}

void FaultRecordUpload::finish()
{
    // Idle comes before the signal, so a directly connected slot can start the next request
    // without having its step reset afterwards.
    setStep(Step::Idle);
    emit completed();
}

void FaultRecordUpload::fail()
{
    setStep(Step::Idle);
    emit invalidRecording();
}

void FaultRecordUpload::onExpired(int step)
{
    // A late reply must not start a save: the upload is over, with nothing written.
    qWarning() << "Fault record upload stopped: the device did not answer.";
    // Emptied before the signal, so a slot of noAnswer already finds no data in record().
    m_record = FaultRecordData();
    emit noAnswer(Step(step), m_reply->seconds());
}

void FaultRecordUpload::onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes)
{
    if (!awaits(Step::List))
        return;
    if (fans.size() != datetimes.size()) {
        qWarning() << "Mismatch in fault record list sizes.";
        // The step stays List, so a further list reply can still be taken.
        return;
    }
    setStep(Step::Idle);
    emit listReady(fans, datetimes);
}

void FaultRecordUpload::onFaultRecordSelectionReady(uchar /*tov*/,
    ushort /*fan*/,
    ushort /*nof*/,
    ushort noc,
    ushort /*noe*/,
    ushort interval,
    uchar hour,
    uchar minute,
    ushort msecond)
{
    if (!awaits(Step::Selection))
        return;
    emit transferStarted();
    m_record.hour = hour;
    m_record.minute = minute;
    m_record.msecond = msecond;
    m_record.interval = interval;
    // Kept outside the record: it only bounds the channel loop and scales its progress.
    m_noc = noc;
    emit progress(10);
    setStep(Step::TagsReady);
    send(m_dispatcher->faultRecordDataRequest(ushort(m_record.fan)), "disturbance data request");
}

void FaultRecordUpload::onFaultRecordDigitalChannelValueRequestReady()
{
    if (!awaits(Step::TagsReady))
        return;
    emit progress(15);
    setStep(Step::OriginalStates);
    // The same request goes out here and after the next two replies; the awaited step alone
    // decides which reply may follow.
    send(m_dispatcher->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void FaultRecordUpload::onFaultRecordDigitalChannelOriginalValueReady(const QStringList& originalStates)
{
    if (!awaits(Step::OriginalStates))
        return;
    m_record.digitalChannelOriginalValues = originalStates;
    qDebug() << "Original States of digital channels:" << originalStates;
    emit progress(20);
    setStep(Step::StateChanges);
    send(m_dispatcher->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void FaultRecordUpload::onFaultRecordDigitalChannelModifiedValueReady(
    const QStringList& waveIds, const QStringList& digitalIds, const QStringList& newStates)
{
    if (!awaits(Step::StateChanges))
        return;
    m_record.digitalChannelWaveIds = waveIds;
    m_record.digitalChannelIds = digitalIds;
    m_record.digitalChannelNewStates = newStates;
    emit progress(25);
    setStep(Step::TagsEnd);
    send(m_dispatcher->faultRecordDigitalChannelValueRequest(ushort(m_record.fan)), "tag request");
}

void FaultRecordUpload::onFaultRecordDigitalChannelValueReady()
{
    if (!awaits(Step::TagsEnd))
        return;
    // Channel numbers start at 1, and the value and factor lists must start empty because the
    // block handler compares m_acc with the number of value entries.
    m_acc = 1;
    m_record.analogChannelValues.clear();
    m_record.analogChannelFactors.clear();
    m_record.dcParameterTexts.clear();
    emit progress(30);
    setStep(Step::ChannelReady);
    send(m_dispatcher->faultRecordChannelAck(ushort(m_record.fan), uchar(m_acc)), "channel acknowledgement");
}

void FaultRecordUpload::onFaultRecordAnalogChannelValueRequestReady(float /*fFull1*/, float /*fFull2*/, float cc2)
{
    if (!awaits(Step::ChannelReady))
        return;
    // Appended once per channel: the step moves on at once, so a repeated reply is ignored and the
    // factors stay in channel order.
    m_record.analogChannelFactors.append(cc2);
    setStep(Step::ChannelValues);
    send(m_dispatcher->faultRecordAnalogChannelValueRequest(ushort(m_record.fan), uchar(m_acc)), "channel request");
}

// Channel 1's first block finds no entry and opens one; its next block finds one entry, equal to
// m_acc, and extends it. Channel 2's first block finds one entry against m_acc 2 and opens the
// second.
void FaultRecordUpload::onFaultRecordAnalogChannelNewArrivedValueReady(const QStringList& values)
{
    if (!awaits(Step::ChannelValues))
        return;
    // The blocks of channel ACC go into one entry, in arrival order.
    if (m_acc == m_record.analogChannelValues.size())
        m_record.analogChannelValues.last().append(values);
    else
        m_record.analogChannelValues.append(values);
    // The step remains ChannelValues, because either another block or the end of the channel may
    // follow; only the wait starts anew.
    m_reply->restart();
    send(m_dispatcher->faultRecordAnalogChannelValueRequest(ushort(m_record.fan), uchar(m_acc)), "channel request");
}

void FaultRecordUpload::onFaultRecordAnalogChannelValueReady()
{
    if (!awaits(Step::ChannelValues))
        return;
    // Must precede the progress formula, which divides by the channel count.
    if (m_noc == 0) {
        emit progress(100);
        fail();
        return;
    }
    // Multiplies before the integer division, which would otherwise give 0 until the last channel.
    // With 8 channels the first reports 35 + 60 / 8 = 42 and the last 95, just below the 96 of the
    // names.
    emit progress(35 + (m_acc * 60) / m_noc);
    ++m_acc;
    if (m_acc <= m_noc) {
        setStep(Step::ChannelReady);
        send(m_dispatcher->faultRecordChannelAck(ushort(m_record.fan), uchar(m_acc)), "channel acknowledgement");
        return;
    }
    m_acc = 1;
    setStep(Step::AnalogNames);
    send(m_dispatcher->faultRecordAnalogChannelNameRequest(), "analog channel names");
}

void FaultRecordUpload::onFaultRecordAnalogChannelNameReady(const QStringList& channelNames)
{
    if (!awaits(Step::AnalogNames))
        return;
    m_record.analogChannelNames = withoutEqualsSigns(channelNames);
    emit progress(96);
    setStep(Step::DigitalNames);
    send(m_dispatcher->faultRecordDigitalChannelNameRequest(), "digital channel names");
}

void FaultRecordUpload::onFaultRecordDigitalChannelNameReady(const QStringList& channelNames)
{
    if (!awaits(Step::DigitalNames))
        return;
    m_record.digitalChannelNames = withoutEqualsSigns(channelNames);
    emit progress(97);
    // Reached when no block of values arrived for any channel; the names alone make no recording.
    if (m_record.analogChannelValues.isEmpty()) {
        emit progress(100);
        qWarning() << "Analog channel data does not exist!";
        fail();
        return;
    }
    // Only a recording with a DC channel needs the setting group; the others are complete here.
    if (hasDcChannel(m_record.analogChannelNames)) {
        setStep(Step::DcGroupCheck);
        send(m_dispatcher->settingGroupCheckRequest(DcParameterGroup), "setting group 80 selection");
        return;
    }
    emit progress(100);
    finish();
}

void FaultRecordUpload::onSettingGroupCheckReady(uchar group)
{
    // Another group's reply is ignored and the wait goes on.
    if (!awaits(Step::DcGroupCheck) || group != DcParameterGroup)
        return;
    emit progress(98);
    setStep(Step::DcValues);
    send(m_dispatcher->settingValueRequest(DcParameterGroup), "setting group 80 values");
}

// The exact texts are used only if there is one for each shown value; with the default empty list
// the shown values serve. The record completes even when there are too few values for all DC
// channels.
void FaultRecordUpload::onSettingValueReady(uchar group,
    const QStringList& /*indexes*/,
    const QStringList& shownValues,
    uchar /*widthForUInt*/,
    const QStringList& exactValues)
{
    if (!awaits(Step::DcValues) || group != DcParameterGroup)
        return;
    emit progress(99);
    // The parameters are computed with: the device's singles as they are, not their six-digit texts.
    const QStringList& values = exactValues.size() == shownValues.size() ? exactValues : shownValues;
    // Three values per DC channel, in the order of the DC channels among the analog names.
    int offset = 0;
    for (const QString& name : qAsConst(m_record.analogChannelNames)) {
        if (!isDcChannel(name))
            continue;
        // All three values must exist: with 5 values the first DC channel takes 0 to 2, and the
        // second, at offset 3, gets no entry since 5 < 5 fails.
        if (offset + 2 < values.size()) {
            // The three-argument arg replaces all markers in one pass, so a percent sign in a
            // value is not taken for a marker. A repeated channel name overwrites its earlier
            // entry.
            m_record.dcParameterTexts.insert(
                name, QStringLiteral("%1,%2,%3").arg(values.at(offset), values.at(offset + 1), values.at(offset + 2)));
            offset += 3;
        }
    }
    emit progress(100);
    finish();
}
