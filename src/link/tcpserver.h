#pragma once

#include <QHostAddress>
#include <QTcpServer>

// The listener that devices connect back to after a beacon. Each accepted connection leaves as a
// bare descriptor through nextDescriptor(); its receiver owns it and must adopt it (TcpConnection,
// or a socket of its own) or hand it to closeDescriptor(). A descriptor with no receiver at all is
// closed here.
//
// Peer filter: after setAllowedPeer(address) only a connection from that address is handed on
// (IPv4 and IPv4-mapped IPv6 forms compare equal); any other is closed at once and logged. A null
// address (the default) accepts every peer, as discovery needs.
//
// A connection that waits in the queue when a deadline is judged (ReplyWait::afterReceived) is
// accepted then, before the verdict. The listener never goes through a proxy.
class TcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TcpServer(QObject* parent = nullptr);

    // Stops any previous listening, then listens on every local address at `port`.
    bool start(quint16 port);
    void stop();

    void setAllowedPeer(const QHostAddress& address);
    QHostAddress allowedPeer() const { return m_allowedPeer; }

    // Closes a descriptor that a receiver of nextDescriptor() does not adopt.
    static void closeDescriptor(qintptr descriptor);

signals:
    void nextDescriptor(qintptr descriptor);

protected:
    void incomingConnection(qintptr handle) override;

private:
    QHostAddress m_allowedPeer;
};
