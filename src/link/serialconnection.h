#pragma once

#include "link/connectioninterface.h"

#include <QSerialPort>

class QTimer;

// A serial link (8N1, no flow control). It reads only right after it has written: the first bytes
// must come within `readTimeout` ms, and the block then runs until 100 ms pass without more. The
// link counts as connected at the first answer to the hello packet sent on opening; without one
// within 10 s it gives up.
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

private:
    // Nothing to read and no hang-up or error pending on the line.
    bool isQuiet() const;
    bool isHungUp() const;

    QString m_portName;
    int m_baudRate;
    int m_readTimeout;
    bool m_isConnected = false;
    // Set once the line is gone; later errors of the same loss are not reported again.
    bool m_lost = false;
    QSerialPort* m_serialPort;
    QTimer* m_connectTimer;
};
