#pragma once

#include "comtrade/core/faultrecorddata.h"
#include "protocol/awaitedreply.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

class IEC103MessageDispatcher;

// The fault-record upload as the device drives it: the list read, the selection of one record, the
// disturbance-data transfer (the status channels, then each analog channel's factor and blocks of
// values), the channel names and, for DC channels, their parameters from setting group 80. Every
// request is sent from the handler of the reply before it, and a handler acts only on the reply the
// upload waits for: the same replies caused by another page (a setting view reading group 80) are
// left alone. No widgets: the fault-record page shows the list, the progress and the outcome, and
// writes the files of the collected record.
class FaultRecordUpload : public QObject
{
    Q_OBJECT

public:
    // The reply the upload waits for next.
    enum Step
    {
        Idle = AwaitedReply::None,
        List,
        Selection,
        TagsReady,
        OriginalStates,
        StateChanges,
        TagsEnd,
        ChannelReady,
        ChannelValues,
        AnalogNames,
        DigitalNames,
        DcGroupCheck,
        DcValues,
    };

    // Hands a built request to the link; false when it did not go out (what names it in the log).
    using Sender = std::function<bool(const QByteArray& request, const char* what)>;

    explicit FaultRecordUpload(Sender send, QObject* parent = nullptr);

    // Takes the replies of dispatcher (Qt::UniqueConnection) and builds the requests with it.
    void setDispatcher(IEC103MessageDispatcher* dispatcher);

    Step step() const { return Step(m_reply->awaited()); }
    // The whole seconds of the current (or last) reply wait.
    int seconds() const { return m_reply->seconds(); }

    // Asks for the list of records; listReady follows.
    void requestList();
    // Starts the transfer of record fan, which the list gave with faultTime.
    void select(int fan, const QDateTime& faultTime);
    // Ends the upload under way, if any; nothing is reported.
    void end();

    // What the upload collected so far (the whole record after completed).
    const FaultRecordData& record() const { return m_record; }
    FaultRecordData& record() { return m_record; }

signals:
    // The device's list of records: the upload waits for select.
    void listReady(const QStringList& fans, const QStringList& datetimes);
    // The device accepted the selection; the transfer of the record begins.
    void transferStarted();
    void progress(int percent);
    // The record is complete; the upload has ended.
    void completed();
    // The device sent no usable waveform (no channels, or no values); the upload has ended.
    void invalidRecording();
    // A request could not go out; the upload still waits for its reply until ended.
    void sendFailed();
    // No reply came to step within seconds; the upload has ended and what it collected is dropped.
    void noAnswer(FaultRecordUpload::Step step, int seconds);

private:
    void setStep(Step step);
    bool awaits(Step step) const { return m_reply->isAwaiting(step); }
    void send(const QByteArray& request, const char* what);
    void finish();
    void fail();
    void onExpired(int step);

    void onFaultRecordListReady(const QStringList& fans, const QStringList& datetimes);
    void onFaultRecordSelectionReady(uchar tov,
        ushort fan,
        ushort nof,
        ushort noc,
        ushort noe,
        ushort interval,
        uchar hour,
        uchar minute,
        ushort msecond);
    void onFaultRecordDigitalChannelValueRequestReady();
    void onFaultRecordDigitalChannelOriginalValueReady(const QStringList& originalStates);
    void onFaultRecordDigitalChannelModifiedValueReady(
        const QStringList& waveIds, const QStringList& digitalIds, const QStringList& newStates);
    void onFaultRecordDigitalChannelValueReady();
    void onFaultRecordAnalogChannelValueRequestReady(float fFull1, float fFull2, float cc2);
    void onFaultRecordAnalogChannelNewArrivedValueReady(const QStringList& values);
    void onFaultRecordAnalogChannelValueReady();
    void onFaultRecordAnalogChannelNameReady(const QStringList& channelNames);
    void onFaultRecordDigitalChannelNameReady(const QStringList& channelNames);
    void onSettingGroupCheckReady(uchar group);
    // exactValues: the values with each float as the exact text of its four bytes; the parameters are
    // taken from them (from values when a sender gives none).
    void onSettingValueReady(uchar group,
        const QStringList& indexes,
        const QStringList& values,
        uchar widthForUInt = 0,
        const QStringList& exactValues = QStringList());

    Sender m_send;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    AwaitedReply* m_reply;
    FaultRecordData m_record;
    // 1-based analog channel in transfer, and the channel count announced by ASDU 26.
    int m_acc = 1;
    ushort m_noc = 0;
};
