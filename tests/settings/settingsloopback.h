#pragma once

#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevice.h"
#include "sim/device/simframelog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QTimer>

// The tool's link and dispatcher wired in-process to a simulated device: what a page sends goes
// through the ConnectionManager to a link in its worker thread, from there to the device, and the
// device's replies come back through the dispatcher, each in an event of its own as from a real
// link. With answering off, the test plays the device itself (inject).
class SettingsLoopback : public QObject
{
    Q_OBJECT

public:
    class Link : public ConnectionInterface
    {
    public:
        void sendData(const QByteArray& data) override { emit dataSent(QStringLiteral("TEST"), data); }
    };

    explicit SettingsLoopback(const SimDeviceData& data, QObject* parent = nullptr)
        : QObject(parent)
        , device(data)
    {
        dispatcher.setDeviceAddress(data.identity.address);
        auto* link = new Link;
        connect(link, &ConnectionInterface::dataSent, this, &SettingsLoopback::onSent);
        manager.addConnection(id(), link);
    }
    ~SettingsLoopback() override { manager.removeAllConnections(); }

    static QString id() { return QStringLiteral("TEST"); }

    // Plays one reply frame into the dispatcher as a link would hand it on.
    void inject(const QByteArray& frame) { dispatcher.processData(frame, true); }

    int sentCount() const { return sent.size(); }
    // Waits until at least count requests went out.
    bool waitSent(int count, int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (sent.size() < count && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return sent.size() >= count;
    }

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    SimDevice device;
    QList<QByteArray> sent;
    bool answering = true;

private:
    void onSent(const QString&, const QByteArray& bytes)
    {
        sent << bytes;
        if (!answering)
            return;
        const SimResponse r = device.handleRequest(bytes);
        for (const SimReply& reply : r.replies) {
            const QByteArray frame = reply.bytes;
            QTimer::singleShot(0, this, [this, frame] {
                SimFrameLog::sent(frame);
                dispatcher.processData(frame, true);
            });
        }
    }
};
