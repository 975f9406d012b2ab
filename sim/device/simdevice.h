#pragma once

#include "sim/device/simdevicedata.h"
#include "sim/device/simfaultrecordserver.h"
#include "sim/device/simfirmwarereceiver.h"
#include "sim/device/simknobs.h"
#include "sim/device/simresponse.h"

#include <QObject>
#include <QTimer>

// The simulated protection device: its data, its state between requests, and the answer to each
// request. Links (TCP, serial) frame requests and call handleRequest; it never touches a socket.
class SimDevice : public QObject
{
    Q_OBJECT

public:
    explicit SimDevice(const SimDeviceData& data, QObject* parent = nullptr);

    // The answer to one whole request (an ASDU or a firmware packet).
    SimResponse handleRequest(const QByteArray& request);

    SimDeviceData& data() { return m_data; }
    const SimDeviceData& data() const { return m_data; }
    SimKnobs& knobs() { return m_knobs; }
    SimFirmwareReceiver& firmware() { return m_firmware; }

    // Measured values, protection values, pulse counts and binary inputs move on every tick.
    void startLiveValues(int intervalMs = 1000);
    void tick();
    // Spontaneous values (COT 01) every intervalMs on TCP links; 0 stops them.
    void setSpontaneousInterval(int intervalMs);
    QByteArray spontaneousFrame() const;

    // A new link starts: the state of any transfer in progress belongs to the old one.
    void linkStarted();
    bool isRestarting() const { return m_restartTimer.isActive(); }
    void beginRestart();

    int selectedGroup() const { return m_selectedGroup; }
    QDateTime clock() const;

    static QStringList requestKinds();

    // Every request received, in arrival order, with its kind, so tests can compare the frames.
    struct ReceivedRequest
    {
        QString kind;
        QByteArray bytes;
    };
    const QList<ReceivedRequest>& receivedRequests() const { return m_received; }
    QList<QByteArray> receivedRequests(const QString& kind) const;
    void clearReceivedRequests() { m_received.clear(); }

signals:
    void requestHandled(const QString& kind);
    // The same, with the request's bytes as they arrived.
    void requestReceived(const QString& kind, const QByteArray& request);
    void spontaneousReady(const QByteArray& frame);
    void restartStarted();
    void restartFinished();

private:
    SimResponse handleAsdu(const QByteArray& req);
    SimResponse handleFirmware(const QByteArray& req);
    SimResponse handleIdentification(const QByteArray& req);
    SimResponse handleTimeSync(const QByteArray& req);
    SimResponse handleRead(const QByteArray& req);
    SimResponse handleWrite(const QByteArray& req);
    SimResponse handleSettingWrite(const QByteArray& req, const QString& kind, bool execute);
    SimResponse handleNameWrite(const QByteArray& req, const QString& kind, bool execute);

    QByteArray readReplyItems(
        quint8 group, quint8 kod, quint8 entry, const QByteArray& req, QString* kind, bool* known);
    QByteArray generalInterrogation(quint8 cot) const;
    quint8 replyAddress() const { return m_replyAddress; }

    SimDeviceData m_data;
    SimDeviceData m_factory; // what a factory reset restores
    SimKnobs m_knobs;
    SimFirmwareReceiver m_firmware;

    quint8 m_replyAddress = 1;
    int m_selectedGroup = -1;
    int m_reportCategory = 1;
    int m_reportPage = 0;
    bool m_pulsesFrozen = false;
    QVector<quint32> m_pulseCounts;
    QVector<quint32> m_frozenCounts;
    qint64 m_clockOffsetMs = 0;

    SimFaultRecordServer m_faultRecords;
    QList<ReceivedRequest> m_received;

    // Live values.
    QTimer m_liveTimer;
    QTimer m_spontaneousTimer;
    QTimer m_restartTimer;
    int m_ticks = 0;
    QList<SimPoint> m_baseProtection;
    QList<SimPoint> m_baseMeasured;
};
