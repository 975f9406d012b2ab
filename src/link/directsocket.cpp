/*
 * Turns proxying off for one socket or listener, which also overrides an application-wide Qt
 * proxy.
 */
#include "link/directsocket.h"

#include <QAbstractSocket>
#include <QNetworkProxy>
#include <QTcpServer>

namespace DirectSocket {

void apply(QAbstractSocket* socket)
{
    socket->setProxy(QNetworkProxy::NoProxy);
}

void apply(QTcpServer* server)
{
    server->setProxy(QNetworkProxy::NoProxy);
}

} // namespace DirectSocket
