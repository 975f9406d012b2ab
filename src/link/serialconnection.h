#pragma once

#include "link/connectioninterface.h"

#include <QSerialPort>

class QTimer;

// A serial link (8N1, no flow control). After each write it waits for the answer: the first bytes
// must come within `readTimeout` ms, and the block then runs until 100 ms pass without more (or up to
// the size cap of ConnectionInterface, or its time cap, stretched on a slow line to the time 4 KiB
// take, so that no reply is cut). The link counts as connected at the first answer to the hello
// packet sent on opening, a block that ended in silence; without one within 10 s it gives up, so a
// line that never falls silent (a chatty device on the wrong port) times out. Once connected, an
// answer later than the read timeout is read when it comes, as a block of its own, and bytes that
// wait unread when the next write is due are handed on before it: a late reply never joins the
// answer to a later request. The read time-out and the 10 s run through ReplyWait's test scale.
class SerialConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    // Pass no parent: the manager moves the connection to its own thread.
    SerialConnection(const QString& portName, int baudRate, int readTimeout, QObject* parent = nullptr);
    ~SerialConnection() override;

    // The id a serial link is registered under: "Serial-" and the port name.
    static QString makeId(const QString& portName);
    // The connection-test packet of the firmware-download format, sent on opening.
    static QByteArray helloPacket();

signals:
    void openError();

public slots:
    void sendData(const QByteArray& data) override;
    void start() override;
    void stop() override;
    void onReadyRead();
    void handleConnectTimeout();

private slots:
    void handleSerialError(QSerialPort::SerialPortError error);
    void onLateBytes();

private:
    // One more read attempt fails as the last one did: the line has hung up (it reads as end of file
    // at once) rather than a notification having found its bytes taken by the read after a write.
    bool readFailsAgain();
    // Hands on what is buffered or waiting in the system, as one block, before a write.
    void readWaitingBytes();
    // Reads the block whose first bytes are there, up to its silence or cap, and emits it.
    void collectBlock();

    QString m_portName;
    int m_baudRate;
    int m_readTimeout;
    bool m_isConnected = false;
    // Set once the line is gone; later errors of the same loss are not reported again.
    bool m_lost = false;
    bool m_probing = false;
    // A read runs: bytes that come now belong to it.
    bool m_reading = false;
    bool m_probeFailed = false;
    // Created in start, in the link's thread.
    QSerialPort* m_serialPort = nullptr;
    QTimer* m_connectTimer = nullptr;
};
