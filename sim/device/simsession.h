#pragma once

#include "sim/device/simrequestframer.h"

#include <QList>
#include <QObject>
#include <QTimer>

class SimDevice;

// One link's conversation with the device: frames the incoming bytes, asks the device for the
// answers and writes them strictly in arrival order, keeping the line quiet after every frame
// the tool cannot cut out of its stream. Logs every request and reply as hex.
class SimSession : public QObject
{
    Q_OBJECT

public:
    enum class Transport
    {
        Tcp,
        Serial
    };

    SimSession(SimDevice* device, Transport transport, const QString& tag, QObject* parent = nullptr);

    void receive(const QByteArray& bytes);
    // Unsolicited frames (spontaneous values) are written on TCP only; a serial line would glue
    // them to the next reply.
    void sendUnsolicited(const QByteArray& frame);

    // Quiet time after a frame the tool reads together with whatever follows it.
    static constexpr int AloneGapMs = 60;
    // A partial request that sees no more bytes for this long is dropped.
    static constexpr int StaleMs = 2000;

signals:
    void writeBytes(const QByteArray& bytes);
    void closeRequested();

private:
    struct Outgoing
    {
        QByteArray bytes;
        bool alone = false;
        int delayMs = 0;
        bool close = false;
        bool restart = false;
    };

    void processFrames();
    void pump();
    void onStale();

    SimDevice* m_device;
    Transport m_transport;
    QString m_tag;
    SimRequestFramer m_framer;
    QList<Outgoing> m_queue;
    QTimer m_pumpTimer;
    QTimer m_staleTimer;
    bool m_delayDone = false;
    bool m_closed = false;
};
