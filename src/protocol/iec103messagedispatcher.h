#pragma once

#include "protocol/asduframer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

struct GenericAsdu;

// One setting of a setting write: its entry number and its new value, a float or a whole number.
struct SettingWriteValue
{
    quint8 entry = 0;
    bool isFloat = false;
    double value = 0;

    // True when a setting write carries the value as it is: a float that single precision holds
    // (NaN and the infinities included, a finite number beyond the largest single not), a whole
    // number, truncated toward zero, that the width holds unsigned or negative in two's complement.
    bool fitsWrite(quint8 unsignedWidth) const;
};

// The protocol engine between the connections and the views: builds every request (the builders return
// the ASDU and send nothing) and turns received bytes into typed signals, all synchronously from inside
// processData, in the caller's thread. No timers, no retries.
//
// The stream buffer and the tag step belong to one connection and one transfer: call
// resetConnectionState() on every new connection and on disconnection. The tag step also starts again
// by itself when a transfer of tags begins (an ASDU 28 arrives, or a disturbance data request is built).
// A receiver that wants the dispatcher gone calls deleteLater(), never delete, from its slot.
class IEC103MessageDispatcher : public QObject
{
    Q_OBJECT

public:
    explicit IEC103MessageDispatcher(QObject* parent = nullptr);
    ~IEC103MessageDispatcher() override;

    // Receive entry. singleFrame true: the block is whole in itself (one serial read) and holds one
    // ASDU, or several that came together, cut by their own framing. false: the block is appended to
    // this dispatcher's stream buffer and the whole ASDUs are cut off its front (TCP).
    void processData(const QByteArray& data, bool singleFrame);

    // Empties the stream buffer and restarts the tag step.
    void resetConnectionState();
    // Restarts the tag step only.
    void resetTransferState();

    uchar deviceAddress() const { return m_deviceAddress; }
    void setDeviceAddress(uchar address) { m_deviceAddress = address; }
    uchar expectedSettingGroup() const { return m_expectedSettingGroup; }
    uchar reportType() const { return m_reportType; }

    // Identification and device actions.
    QByteArray deviceInfoRequest() const;
    QByteArray timeSyncRequest() const;
    QByteArray timeSyncRequest(const QDateTime& localTime) const;
    QByteArray actionResetRequest() const;
    QByteArray actionFactoryResetRequest() const;
    QByteArray deviceLanguageRequest(const QString& language) const;
    QByteArray generalInterrogationRequest() const;

    // Device template reads.
    QByteArray protectDescRequest() const;
    QByteArray alarmDescRequest() const;
    QByteArray yaoCeNameRequest() const;
    QByteArray yaoCeFactorRequest() const;
    QByteArray yaoCeUnitRequest() const;
    QByteArray yaoXinNameRequest() const;
    QByteArray yaoKongNameRequest() const;
    QByteArray pulseNameRequest() const;
    QByteArray pulseFactorRequest() const;
    QByteArray pulseUnitRequest() const;
    QByteArray reportNameRequest(uchar group) const;
    QByteArray protectNameRequest() const;
    QByteArray protectUnitRequest() const;
    QByteArray protectFactorRequest() const;

    // Values, binary outputs and soft straps.
    QByteArray protectValueRequest() const;
    QByteArray protectAngleRequest() const;
    QByteArray pulseValueRequest() const;
    QByteArray pulseFreezeRequest() const;
    QByteArray pulseUnfreezeRequest() const;
    QByteArray yaBanNameRequest() const;
    QByteArray yaBanValueRequest() const;
    QByteArray yaBanToggleRequest(uchar entry, uchar value) const;
    QByteArray boControlRequest(uchar entry, uchar value) const;

    // Reports.
    QByteArray reportCheckPageRequest(uchar type, uchar page) const;
    QByteArray reportRequest() const;
    QByteArray reportClearAllRequest() const;

    // Binary-input names.
    QByteArray deviceKaiRuNameRequest() const;
    // The names write: one text data set a name, entries from 1, each field already padded to the
    // field size the device's language gives (all of one size). check: the write with confirmation,
    // else with execution. Empty (with a warning) for no fields, more than 255 or fields of unequal size
    // or above 255 bytes: NGD, entries and GDD size are one byte each.
    QByteArray kaiRuNameWriteRequest(const QList<QByteArray>& fields, bool check) const;

    // Setting groups. settingGroupCheckRequest stores the expected setting group; the five reads build
    // nothing (an empty array, with a warning) for any other group.
    QByteArray activeSettingGroupRequest() const;
    QByteArray activeSettingGroupDownloadRequest(uchar group) const;
    QByteArray settingGroupCheckRequest(uchar group);
    QByteArray settingNameRequest(uchar group) const;
    QByteArray settingValueRequest(uchar group) const;
    QByteArray settingUnitRequest(uchar group) const;
    QByteArray settingPrecisionRequest(uchar group) const;
    QByteArray settingRangeRequest(uchar group) const;
    // The write of the selected group's settings, in the order given: INF F9 / RII 01 for the check
    // frame (check true), INF FA / RII 02 for the execute frame. A float goes out in single precision
    // in 4 bytes, any other value truncated toward zero in unsignedWidth bytes (a negative one in two's
    // complement). Empty (with a warning) for no values, more than 255 or a width outside 1 to 4.
    QByteArray settingWriteRequest(const QVector<SettingWriteValue>& values, quint8 unsignedWidth, bool check) const;

    // Fault records (disturbance data).
    QByteArray faultRecordAnalogChannelNameRequest() const;
    QByteArray faultRecordDigitalChannelNameRequest() const;
    QByteArray faultRecordListRequest() const;
    QByteArray faultRecordSelectionRequest(ushort fan);
    QByteArray faultRecordDataRequest(ushort fan);
    QByteArray faultRecordDigitalChannelValueRequest(ushort fan) const;
    QByteArray faultRecordAnalogChannelValueRequest(ushort fan, uchar acc) const;
    QByteArray faultRecordChannelAck(ushort fan, uchar acc) const;

signals:
    // Value texts are formatGddValue's, but those of the values, angles and factors the pages and the
    // template compute with (yaoCeValuesReady, protectValueReady, protectAngleReady,
    // protectFactorReady, pulseValueReady, yaoCeFactorReady, pulseFactorReady) carry each float as
    // the exact text of its four bytes (formatGddExactValue), so that toDouble gives the device's
    // single itself.
    void deviceInfoReady(QString name, QString version, uint crc, int comtradeAlgo = -1, int devLang = -1);
    void actionResetReady(bool success);
    void actionFactoryResetReady(bool success);
    void protectDescReady();
    void alarmDescReady();
    void yaoCeNameReady(QStringList names);
    void yaoCeFactorReady(QStringList factors);
    void yaoCeUnitReady(QStringList units);
    void yaoXinNameReady(QStringList names);
    void yaoKongNameReady(QStringList indexs, QStringList names);
    void pulseNameReady(QStringList names);
    void pulseFactorReady(QStringList factors);
    void pulseUnitReady(QStringList units);
    void reportNameReady(QStringList names);
    void yaoXinValuesReady(QStringList indexes, QStringList values);
    void yaoCeValuesReady(QStringList indexes, QStringList values);
    void protectNameReady(QStringList indexes, QStringList values);
    void protectValueReady(QStringList indexes, QStringList values);
    void protectAngleReady(QStringList indexes, QStringList values);
    void protectFactorReady(QStringList indexes, QStringList values);
    void protectUnitReady(QStringList indexes, QStringList values);
    void pulseFreezed();
    void pulseValueReady(QStringList indexes, QStringList values);
    void pulseUnfreezed();
    void yaBanNameReady(QStringList indexes, QStringList values);
    void yaBanValueReady(QStringList indexes, QStringList values);
    void yaBanToggleReady(uchar id, bool success);
    void boControlReady(bool success);
    void reportCheckPageReady();
    void reportReady(uchar type,
        QStringList nameIdx,
        QStringList status,
        QStringList absoluteTime,
        QStringList relativeTime,
        QStringList phases,
        QStringList values,
        QStringList units);
    void reportClearAllReady(bool success);
    void deviceLanguageReady();
    void deviceKaiRuNameReady(QStringList indexes, QStringList names);
    void deviceKaiRuNameDownloadCheckReady();
    void deviceKaiRuNameDownloadReady(bool success);
    void activeSettingGroupReady(int group);
    void activeSettingGroupDownloadReady(int group);
    void settingGroupCheckReady(uchar group);
    void settingNameReady(uchar group, QStringList indexes, QStringList values);
    // exactValues: the values again, each float as the exact text of its four bytes
    // (formatGddExactValue): what a setting keeps, so that a value written back is the one read.
    void settingValueReady(uchar group,
        QStringList indexes,
        QStringList values,
        uchar widthForUInt,
        QStringList exactValues = QStringList());
    void settingUnitReady(uchar group, QStringList indexes, QStringList values);
    void settingPrecisionReady(uchar group, QStringList indexes, QStringList values);
    // exactMins, exactMaxs: the ends again, each float as the exact text of its four bytes (as
    // exactValues): what a setting's range is compared with.
    void settingRangeReady(uchar group,
        QStringList indexes,
        QStringList mins,
        QStringList maxs,
        QStringList exactMins = QStringList(),
        QStringList exactMaxs = QStringList());
    void settingDownloadCheckReady(uchar group);
    void settingDownloadReady(uchar group, bool success);
    void faultRecordAnalogChannelNameReady(QStringList channelNames);
    void faultRecordDigitalChannelNameReady(QStringList channelNames);
    void faultRecordListReady(QStringList fans, QStringList datetimes);
    void faultRecordSelectionReady(uchar TOV,
        ushort FAN,
        ushort NOF,
        ushort NOC,
        ushort NOE,
        ushort INT,
        uchar hour,
        uchar minute,
        ushort msecond);
    void faultRecordDigitalChannelValueRequestReady();
    void faultRecordDigitalChannelOriginalValueReady(QStringList originalStates);
    void faultRecordDigitalChannelModifiedValueReady(
        QStringList waveIds, QStringList digitalIds, QStringList newStates);
    void faultRecordDigitalChannelValueReady();
    void faultRecordAnalogChannelValueRequestReady(float fFull1, float fFull2, float cc2);
    void faultRecordAnalogChannelNewArrivedValueReady(QStringList values);
    void faultRecordAnalogChannelValueReady();

private:
    void processAsdu(const QByteArray& asdu);
    void routeGenericData(const QByteArray& bytes);

    // Identification and generic services: the read handlers get the ASDU parsed once and its bytes.
    void handleDeviceInfo(const QByteArray& asdu);
    // A write acknowledgement or confirmation with items, by the group it answers.
    void handleWriteAck(const GenericAsdu& asdu, const QByteArray& bytes);
    void handleDeviceControlAck(const GenericAsdu& asdu, const QByteArray& bytes);
    void handleSettingGroupCheckAck(const QByteArray& asdu);
    void handleSettingDownloadAck(const GenericAsdu& asdu);
    void handleBoControlAck(const GenericAsdu& asdu);
    void handleYaBanToggleAck(const GenericAsdu& asdu);
    void handleKaiRuNameDownloadAck(const GenericAsdu& asdu);
    void handleSpontaneousValues(const GenericAsdu& asdu, const QByteArray& bytes);
    // A read answer with items: the list answers by the table, the rest by their handlers.
    void handleReadResponse(const GenericAsdu& asdu, const QByteArray& bytes);
    void handleActiveSettingGroupResponse(const GenericAsdu& asdu, const QByteArray& bytes);
    // The setting values and ranges of a read answer with items.
    void handleSettingResponse(const GenericAsdu& asdu, const QByteArray& bytes);
    void handleSettingRangeResponse(const GenericAsdu& asdu, const QByteArray& bytes);
    void handleReportResponse(const GenericAsdu& asdu);

    // Disturbance data.
    void handleFaultRecordList(const QByteArray& asdu);
    void handleFaultRecordSelection(const QByteArray& asdu);
    void handleAnalogChannelReady(const QByteArray& asdu);
    void handleDigitalChannelTags(const QByteArray& asdu);
    void handleAnalogChannelValues(const QByteArray& asdu);

    QByteArray stamped(const QByteArray& request) const;

    // Generic reads built and not yet answered, oldest first. An answer with items settles the
    // oldest of its RII and group; an answer without items (the device has nothing of that kind) is
    // the answer to the oldest of its RII, and goes to that read's signal with empty lists.
    struct PendingRead
    {
        quint8 rii;
        quint8 group;
        quint8 kod;
        qint64 builtAtMs;
    };
    void notePendingRead(quint8 rii, quint8 group, quint8 kod) const;
    bool takePendingRead(quint8 rii, int group, PendingRead* read);
    void answerEmptyRead(const GenericAsdu& asdu, const QByteArray& bytes);
    bool settingGroupMatches(uchar group) const;

    uchar m_deviceAddress = 0;
    uchar m_reportType = 0;
    uchar m_expectedSettingGroup = 0;

    // TCP stream: bytes not yet cut into a whole ASDU.
    AsduFramer m_framer;

    int m_tagStep = 0;

    mutable QVector<PendingRead> m_pendingReads;
};
