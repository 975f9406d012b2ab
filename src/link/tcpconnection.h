#pragma once

#include "link/connectioninterface.h"

#include <QAbstractSocket>

class QTcpSocket;

// A TCP link on a connection the device opened to our listener. It creates its socket and adopts
// the accepted descriptor in `start`, counts as connected at once, and reads whenever bytes arrive,
// collecting until 10 ms pass without more (or up to the caps of ConnectionInterface). A descriptor it
// never adopted is closed when it goes.
class TcpConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    // Pass no parent: the manager moves the connection to its own thread.
    explicit TcpConnection(qintptr socketDescriptor, QObject* parent = nullptr);
    ~TcpConnection() override;

    // The id a TCP link is registered under: "TCP-" and the descriptor in decimal.
    static QString makeId(qintptr socketDescriptor);

public slots:
    void sendData(const QByteArray& data) override;
    void start() override;
    void stop() override;
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError socketError);

private:
    // The socket can drop while a read or a write waits on it; its disconnection is then
    // reported after the block or the failed write, never before it.
    void beginBusy() { ++m_busy; }
    void endBusy();

    qintptr m_socketDescriptor;
    // Created in start, in the link's thread.
    QTcpSocket* m_socket = nullptr;
    QString m_peerAddress;
    bool m_adopted = false;
    // Set by stop: what is still buffered then is not handed on.
    bool m_stopped = false;
    int m_busy = 0;
    bool m_disconnectPending = false;
};
