/*
 * Listens for devices and passes each accepted descriptor on by signal instead of wrapping it in a
 * socket. A connection is first checked against the allowed peer, then for a receiver of the
 * signal; failing either, its descriptor is closed here. Once emitted, the descriptor is the
 * receiver's to close.
 */
#include "link/tcpserver.h"

#include "link/directsocket.h"
#include "protocol/replywait.h"

#include <QDebug>
#include <QMetaMethod>
#include <QTcpSocket>

#include <sys/socket.h>

namespace {

// Gives a null address when the system cannot name the peer; with an allowed peer set, that counts
// as a mismatch.
QHostAddress peerOf(qintptr descriptor)
{
    sockaddr_storage storage {};
    socklen_t length = sizeof(storage);
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return QHostAddress();
    return QHostAddress(reinterpret_cast<const sockaddr*>(&storage));
}

} // namespace

TcpServer::TcpServer(QObject* parent)
    : QTcpServer(parent)
{
    DirectSocket::apply(this);
    // A device that connected in time is in time, however late this thread gets to the queue: a
    // verdict takes what waits there before it looks.
    ReplyWait::addIntake(this, [this] {
        // A wait of 0 ms takes in a connection already pending without holding up the verdict.
        if (isListening())
            waitForNewConnection(0);
    });
    qRegisterMetaType<qintptr>("qintptr");
}

bool TcpServer::start(quint16 port)
{
    // A listening server cannot listen again, so a restart closes the old port first.
    stop();
    if (!listen(QHostAddress::Any, port)) {
        qWarning() << "Server start failed:" << errorString();
        return false;
    }
    qInfo() << "Server listening on port" << port;
    return true;
}

void TcpServer::stop()
{
    if (isListening()) {
        close();
        qInfo() << "Server stopped listening.";
    } else {
        qInfo() << "Server was not listening.";
    }
}

// A null address lets every peer in; a change affects only connections taken in afterwards.
void TcpServer::setAllowedPeer(const QHostAddress& address)
{
    m_allowedPeer = address;
}

void TcpServer::closeDescriptor(qintptr descriptor)
{
    if (descriptor < 0)
        return;
    // Adopted only to be closed: the socket closes the descriptor as it goes.
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        qWarning() << "Descriptor" << descriptor << "could not be closed:" << socket.errorString();
}

void TcpServer::incomingConnection(qintptr handle)
{
    if (!m_allowedPeer.isNull()) {
        const QHostAddress peer = peerOf(handle);
        // Listening on Any can report an IPv4 peer in mapped form, which must still equal the
        // plain address.
        if (!peer.isEqual(m_allowedPeer, QHostAddress::ConvertV4MappedToIPv4)) {
            qWarning() << "Connection refused from" << peer.toString() << "expecting" << m_allowedPeer.toString();
            closeDescriptor(handle);
            return;
        }
    }
    if (!isSignalConnected(QMetaMethod::fromSignal(&TcpServer::nextDescriptor))) {
        qWarning() << "Connection closed, nobody takes descriptor" << handle;
        closeDescriptor(handle);
        return;
    }
    emit nextDescriptor(handle);
}
