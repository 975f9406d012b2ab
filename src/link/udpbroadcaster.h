#pragma once

#include "protocol/iec103constants.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>

class QUdpSocket;

// The beacon that calls devices: every interval (1000 ms) one datagram to UDP port 1032 of the
// device's address, or of the broadcast address of every active interface, alternating payload A
// (even sends) and payload B (odd sends); it stops by itself after the auto-stop time (15000 ms)
// and then emits timeout(). Sockets are bound lazily on the first send after each start. The
// interval runs through ReplyWait's test scale; the calling time does not, so a device that is
// silent for a while (a restart) is still called when it is back.
class UdpBroadcaster : public QObject
{
    Q_OBJECT

public:
    explicit UdpBroadcaster(QObject* parent = nullptr);

    // A non-blank address becomes the only target; a blank one selects broadcast mode.
    void setTargetAddress(const QString& address);
    // Replaces payload A; payload B stays.
    void setPayload(const QByteArray& payload);
    // Takes effect at the next start.
    void setAutoStopTimeout(int msec);
    void setPort(quint16 port);
    void setInterval(int msec);

    void start();
    void stop();

    static QByteArray defaultPayload();
    static QByteArray secondPayload();

signals:
    void dataSent(const QByteArray& data);
    void timeout();

public slots:
    void sendDatagram();
    void handleTimeout();
    void bind();

private:
    void releaseSockets();

    QTimer m_sendTimer;
    QTimer m_autoStopTimer;
    quint16 m_targetPort = iec103::port::Beacon;
    const quint16 m_bindPort = iec103::port::Beacon;
    QByteArray m_payload;
    QByteArray m_secondPayload;
    int m_sendCount = 0;
    QList<QHostAddress> m_targetAddresses;
    bool m_broadcastMode = true;
    int m_intervalMs = 1000;
    int m_autoStopTimeout = 15000;
    QList<QPair<QUdpSocket*, QHostAddress>> m_boundSockets;
};
