#pragma once

class QAbstractSocket;
class QTcpServer;

// A relay sits on the station's own network and is always reached directly. Left to itself, Qt takes
// the proxy the environment names (http_proxy, https_proxy, all_proxy) for a socket that binds, listens
// or calls an address outside loopback, and such a proxy cannot bind, listen or carry datagrams.
// Every socket and listener the links make goes through here before it is used.
namespace DirectSocket {

void apply(QAbstractSocket* socket);
void apply(QTcpServer* server);

} // namespace DirectSocket
