/*
 * Settles in the constructor whether this copy is the primary one: it probes for a server under
 * the key and listens itself when none answers. From then on each incoming connection becomes a
 * secondInstanceStarted signal. m_server stays null in a copy that found another, so its
 * destructor leaves the other copy's server alone.
 */
#include "app/singleinstanceguard.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtDebug>

SingleInstanceGuard::SingleInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent)
    , m_key(key)
{
    {
        QLocalSocket probe;
        probe.connectToServer(m_key, QIODevice::ReadWrite);
        if (probe.waitForConnected(100))
            return;
    }

    // A socket file left by a crashed copy would make listen() fail on Unix.
    QLocalServer::removeServer(m_key);
    m_server = new QLocalServer(this);
    // Only this user's copies may knock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_key)) {
        qWarning() << "SingleInstanceGuard: Failed to start server:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::handleNewConnection);
    m_primary = true;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_key);
    }
}

void SingleInstanceGuard::handleNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->deleteLater();
        emit secondInstanceStarted();
    }
}
