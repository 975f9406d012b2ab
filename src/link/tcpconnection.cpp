#include "link/tcpconnection.h"

#include "link/directsocket.h"
#include "link/tcpserver.h"
#include "protocol/replywait.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

const int kSilenceMs = 10;
// A peer that never falls silent (spontaneous data every few ms) would hold each block, and the reply
// in it, for the whole time cap. The receiver cuts the stream into frames wherever a block ends, so
// the block is handed on after this long.
const int kCollectMs = 20;

QString tcpType()
{
    return QStringLiteral("TCP");
}

} // namespace

TcpConnection::TcpConnection(qintptr socketDescriptor, QObject* parent)
    : ConnectionInterface(parent)
    , m_socketDescriptor(socketDescriptor)
{
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

TcpConnection::~TcpConnection()
{
    if (!m_adopted)
        TcpServer::closeDescriptor(m_socketDescriptor);
    qDebug() << "TCP connection" << m_peerAddress << "destructed.";
}

QString TcpConnection::makeId(qintptr socketDescriptor)
{
    return QStringLiteral("TCP-%1").arg(socketDescriptor);
}

void TcpConnection::start()
{
    assertOwnThread();
    if (m_socket)
        return;
    logThread("Starting connection in thread");
    m_socket = new QTcpSocket(this);
    DirectSocket::apply(m_socket);

    if (!m_socket->setSocketDescriptor(m_socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        emit errorOccurred(tcpType(), QStringLiteral("Failed to set socket descriptor"));
        reportDisconnected();
        return;
    }
    m_adopted = true;
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        emit errorOccurred(tcpType(), QStringLiteral("TCP connection failed to establish."));
        qWarning() << "TCP connection failed to establish.";
        reportDisconnected();
        return;
    }

    m_peerAddress = m_socket->peerAddress().toString();
    emit connected();
    emit peerAddrReady(m_peerAddress);
    qDebug() << "Tcp connection established.";

    connect(m_socket, &QTcpSocket::readyRead, this, &TcpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpConnection::onError);
    qInfo() << "TCP connection started:" << m_peerAddress;
}

void TcpConnection::onReadyRead()
{
    assertOwnThread();
    if (m_stopped)
        return;
    beginBusy();
    QElapsedTimer collecting;
    collecting.start();
    ReplyWait::blockOpened();
    QByteArray block = m_socket->read(kMaxBlockBytes);
    while (!blockIsFull(block, collecting, kCollectMs) && m_socket->state() == QAbstractSocket::ConnectedState
        && m_socket->waitForReadyRead(kSilenceMs))
        block += m_socket->read(kMaxBlockBytes - block.size());
    // What the last wait read before the peer closed.
    block += m_socket->read(kMaxBlockBytes - block.size());
    if (!block.isEmpty())
        emit dataReceived(tcpType(), block);
    ReplyWait::blockHanded();
    // Bytes beyond a full block raise no new readyRead of their own: they start the next block
    // after whatever else (a stop) waits in the queue.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TcpConnection::onReadyRead, Qt::QueuedConnection);
    endBusy();
}

void TcpConnection::sendData(const QByteArray& data)
{
    assertOwnThread();
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;

    beginBusy();
    bool written = m_socket->write(data) == data.size();
    if (written) {
        // Hand the bytes to the system now: a refused send aborts the socket, which shows here.
        m_socket->flush();
        written = m_socket->state() == QAbstractSocket::ConnectedState;
    }
    if (written) {
        emit dataSent(tcpType(), data);
    } else {
        const QString reason = m_socket->errorString();
        emit errorOccurred(tcpType(), QStringLiteral("Failed to send data: ") + reason);
        qWarning() << "Failed to send data:" << reason;
    }
    endBusy();
}

void TcpConnection::onDisconnected()
{
    assertOwnThread();
    if (m_busy > 0) {
        m_disconnectPending = true;
        return;
    }
    reportDisconnected();
    qInfo() << "TCP connection disconnected.";
}

void TcpConnection::endBusy()
{
    if (--m_busy > 0 || !m_disconnectPending)
        return;
    m_disconnectPending = false;
    onDisconnected();
}

void TcpConnection::onError(QAbstractSocket::SocketError socketError)
{
    // Every collecting wait of the read ends in a timeout.
    if (socketError == QAbstractSocket::SocketTimeoutError)
        return;
    qWarning() << "Socket error:" << socketError << m_socket->errorString();
}

void TcpConnection::stop()
{
    assertOwnThread();
    logThread("Stopping connection in thread");
    if (!m_socket)
        return;
    m_stopped = true;
    m_socket->disconnectFromHost();
    qDebug() << "Tcp connection disconnected from host.";
}
