#pragma once

#include "link/connectiontype.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class AwaitedReply;
class ConnectionInterface;
class ConnectionManager;
class DeviceCallback;
class DeviceConfiguration;
class IEC103MessageDispatcher;
class QTimer;

// The connection flow of the main window, without its widgets. It owns the links, the dispatcher and
// the device configuration; turns a connect request into a serial link or into a listener plus beacon,
// adopts the link that comes up, identifies the device, loads its template, reconnects on request and
// after a planned device restart. What the user sees of it the window shows from the signals.
class ConnectionController : public QObject
{
    Q_OBJECT

public:
    // How long the device has to answer the identification request before the attempt is given up.
    // This wait, the beacon's and the one after a restart notice run through ReplyWait's test scale.
    static constexpr int IdentificationTimeoutMs = 10000;

    explicit ConnectionController(QObject* parent = nullptr);
    ~ConnectionController() override;

    bool isConnected() const { return m_connected; }
    // Between a restart notice and the reconnect after its wait.
    bool isRestartPending() const { return m_restartPending; }
    QString connectionId() const { return m_connectionId; }
    ConnectionType connectionType() const { return m_connectionType; }
    uchar cpu() const { return m_cpu; }
    ConnectionManager* connectionManager() const { return m_connectionManager; }
    IEC103MessageDispatcher* dispatcher() const { return m_dispatcher; }
    DeviceConfiguration* deviceConfiguration() const { return m_deviceConfiguration; }

    // The identification wait's base, before ReplyWait's test scale (IdentificationTimeoutMs in use).
    // A test that shortens every reply wait but never lets this one run out gives it its own, so
    // that a busy machine stalling the test's own simulated device does not end a link in the middle.
    void setIdentificationTimeoutForTesting(int baseMs) { m_identificationTimeoutMs = baseMs; }
    // While an upgrade holds the device, a lost link is not offered for reconnection.
    void setUpgrading(bool upgrading) { m_upgrading = upgrading; }
    // Sends a built request on the adopted link; an empty one is logged and dropped.
    void sendToDevice(const QByteArray& data, const char* what);
    // Loads the identified device's template configuration again (after a load that missed
    // answers); false when no identified device is connected.
    bool reloadConfiguration();
    // A loading display begins. A restart notice closes the link and waits before reconnecting;
    // while a restart is pending, each loading display restarts that one wait.
    void onLoading(bool restartNotice, int timeout);
    // The device is about to restart on its own (it has acknowledged a change that restarts it): a
    // loss of the link from now on is not offered for reconnection; the restart notice that follows
    // starts the wait.
    void expectRestart();

public slots:
    void startConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpu);
    // The last connect request again.
    void reconnect();
    void closeConnection();
    // Gives up the device port and stops the beacon of an attempt that no device answered, so that
    // the discovery window can take the port. A link that is up stays up.
    void stopCalling();
    void adopt(ConnectionType type, const QString& id, ConnectionInterface* connection);
    void onDisconnected();
    void onPeerAddrReady(const QString& peerAddr);
    void onDeviceInfoReady(const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang);
    void receive(const QString& type, const QByteArray& data);
    void onError(const QString& type, const QString& error);

signals:
    // The listener could not take the device port.
    void listenFailed();
    void serialOpenError();
    void adopted();
    void disconnected();
    // After disconnected, when the loss was neither planned nor part of an upgrade.
    void reconnectOffered();
    // The wait after a planned restart is over; the last connect request runs again right after this
    // returns.
    void reconnectingAfterRestart();
    void peerAddrReady(const QString& peerAddr);
    // The device named itself; the template load starts right after this returns.
    void identified(const QString& name, const QString& version, const QString& crcText);
    // No identity within the wait: the link has been closed (no reconnection is offered for it) and
    // the next attempt may start.
    void identificationTimedOut(int timeoutMs);
    void sent(const QString& type, const QByteArray& data);
    void received(const QString& type, const QByteArray& data);
    void beaconSent(const QByteArray& data);

private:
    void loadConfiguration();
    void onRestartWaitOver();
    void onIdentificationTimeout();

    ConnectionManager* m_connectionManager = nullptr;
    DeviceCallback* m_callback = nullptr;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
    DeviceConfiguration* m_deviceConfiguration = nullptr;
    // The one pending reconnect after a planned device restart; a new notice restarts it.
    QTimer* m_reconnectTimer = nullptr;
    AwaitedReply* m_identification = nullptr;
    int m_identificationTimeoutMs = IdentificationTimeoutMs;

    ConnectionInterface* m_connection = nullptr;
    QString m_connectionId;
    ConnectionType m_connectionType = ConnectionType::Tcp;
    uchar m_cpu = 1;
    bool m_connected = false;
    bool m_upgrading = false;
    bool m_restartPending = false;
    // The link is closed because the device never identified itself.
    bool m_identificationFailed = false;

    bool m_lastUsingNetwork = true;
    QString m_lastAddress;
    int m_lastBaudRate = 0;
};
