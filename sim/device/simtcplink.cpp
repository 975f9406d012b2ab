/*
 * Carries one TCP link from dialling to its single end report. Connecting, or failing to, arrives
 * through the socket's signals; once connected, a SimSession is created and wired between socket
 * and device, so received bytes flow into it and its frames flow back out. A failed bind, a failed
 * connection and a normal disconnect all end in onDisconnected, which emits finished.
 */
#include "sim/device/simtcplink.h"

#include "sim/device/simdevice.h"
#include "sim/device/simsession.h"

#include <QNetworkProxy>

SimTcpLink::SimTcpLink(SimDevice* device, const QString& tag, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_tag(tag)
    , m_socket(this)
{
    // The tool is reached directly, never through a proxy the environment names: the socket binds
    // before it connects, and a proxy cannot bind.
    m_socket.setProxy(QNetworkProxy::NoProxy);
    connect(&m_socket, &QTcpSocket::connected, this, &SimTcpLink::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &SimTcpLink::onDisconnected);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &SimTcpLink::onError);
}

void SimTcpLink::connectTo(const QHostAddress& host, quint16 port, const QHostAddress& localAddress)
{
    qInfo().noquote() << m_tag << "connecting back to" << host.toString() << port;
    // A null address skips the bind. A failed bind ends the link at once, so finished can arrive
    // without connected and before this call returns.
    if (!localAddress.isNull() && !m_socket.bind(localAddress)) {
        qWarning().noquote() << m_tag << "cannot bind" << localAddress.toString() << ":" << m_socket.errorString();
        onDisconnected();
        return;
    }
    m_socket.connectToHost(host, port);
}

void SimTcpLink::close()
{
    m_socket.disconnectFromHost();
}

void SimTcpLink::onConnected()
{
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    qInfo().noquote() << m_tag << "connected from" << m_socket.localAddress().toString() << m_socket.localPort();
    m_device->linkStarted();
    m_session = new SimSession(m_device, SimSession::Transport::Tcp, m_tag, this);
    connect(m_session, &SimSession::writeBytes, this, [this](const QByteArray& bytes) {
        // One write per frame; the socket has no delay, so each frame leaves as one segment.
        m_socket.write(bytes);
        // Hands the frame to the system now instead of waiting for the event loop, which could
        // merge it with the next one.
        m_socket.flush();
    });
    connect(m_session, &SimSession::closeRequested, this, &SimTcpLink::close);
    // Wired only here, after m_session is set, because the lambda dereferences it without a check.
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_session->receive(m_socket.readAll()); });
    connect(m_device, &SimDevice::spontaneousReady, m_session, &SimSession::sendUnsolicited);
    connect(m_device, &SimDevice::restartStarted, this, &SimTcpLink::close);
    emit connected();
}

void SimTcpLink::onDisconnected()
{
    // Both an error and the socket's own disconnect can lead here; the flag keeps finished to one
    // emission per object, so a link is not reused after it ends.
    if (m_finished)
        return;
    m_finished = true;
    qInfo().noquote() << m_tag << "link closed";
    emit finished();
}

void SimTcpLink::onError(QAbstractSocket::SocketError error)
{
    // The peer closing is an ordinary end: the socket's disconnected signal follows and does the
    // reporting.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    qWarning().noquote() << m_tag << "socket error:" << m_socket.errorString();
    // A connection that was never established brings no disconnected signal, so a refused connect
    // has to be finished from here.
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        onDisconnected();
}
