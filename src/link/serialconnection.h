#pragma once

#include "link/connectioninterface.h"

#include <QSerialPort>

class QTimer;

// A serial link (8N1, no flow control). It reads only right after it has written: the first bytes
// must come within `readTimeout` ms, and the block then runs until 100 ms pass without more (or up to
// the size cap of ConnectionInterface, or its time cap, stretched on a slow line to the time 4 KiB
// take, so that no reply is cut). The link counts as connected at the first answer to the hello
// packet sent on opening, a block that ended in silence; without one within 10 s it gives up, so a
// line that never falls silent (a chatty device on the wrong port) times out.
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

    // Test seam: the time the hello may go unanswered (10 s). Call before the link starts.
    void setConnectTimeout(int msec) { m_connectTimeoutMs = msec; }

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

private:
    // One more read attempt fails as the last one did: the line has hung up (it reads as end of file
    // at once) rather than a notification having found its bytes taken by the read after a write.
    bool readFailsAgain();

    QString m_portName;
    int m_baudRate;
    int m_readTimeout;
    bool m_isConnected = false;
    // Set once the line is gone; later errors of the same loss are not reported again.
    bool m_lost = false;
    bool m_probing = false;
    bool m_probeFailed = false;
    int m_connectTimeoutMs;
    // Created in start, in the link's thread.
    QSerialPort* m_serialPort = nullptr;
    QTimer* m_connectTimer = nullptr;
};
