#include "connection/connectioncontroller.h"

#include "app/settingsmanager.h"
#include "connection/devicecallback.h"
#include "device/deviceconfiguration.h"
#include "device/deviceglobals.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/languages.h"
#include "protocol/replywait.h"

#include <QTimer>
#include <QtDebug>

#include <utility>

namespace {
constexpr int kSerialReadTimeout = 3000;
// The one reply the controller itself awaits.
constexpr int IdentificationStep = 1;
} // namespace

ConnectionController::ConnectionController(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<ConnectionInterface*>("ConnectionInterface*");
    qRegisterMetaType<ConnectionType>("ConnectionType");

    m_connectionManager = new ConnectionManager(this);
    m_callback = new DeviceCallback(iec103::port::Device, m_connectionManager, this);
    connect(m_callback, &DeviceCallback::beaconSent, this, &ConnectionController::beaconSent);
    connect(m_callback, &DeviceCallback::peerAddrReady, this, &ConnectionController::onPeerAddrReady);
    connect(m_callback, &DeviceCallback::connected, this,
        [this](const QString& id, ConnectionInterface* tcp) { adopt(ConnectionType::Tcp, id, tcp); });

    m_dispatcher = new IEC103MessageDispatcher;
    m_dispatcher->setDeviceAddress(0);
    connect(m_dispatcher, &IEC103MessageDispatcher::deviceInfoReady, this, &ConnectionController::onDeviceInfoReady);

    m_deviceConfiguration = new DeviceConfiguration(this);

    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    // The device is silent for the whole wait it announced: a coarse timer may end it early.
    m_reconnectTimer->setTimerType(Qt::PreciseTimer);
    connect(m_reconnectTimer, &QTimer::timeout, this, &ConnectionController::onRestartWaitOver);

    // An identity the link received within the wait is taken, however late this thread gets to it.
    m_identification = new AwaitedReply(this);
    connect(m_identification, &AwaitedReply::expired, this, &ConnectionController::onIdentificationTimeout);
}

ConnectionController::~ConnectionController()
{
    delete m_dispatcher;
    m_dispatcher = nullptr;
}

void ConnectionController::startConnecting(bool usingNetwork, const QString& addr, int baudRate, int cpuNumber)
{
    qInfo() << "Clearing all connections";
    m_connectionManager->removeAllConnections();
    qInfo() << "Connecting to" << addr;

    m_restartPending = false;
    m_identificationFailed = false;
    m_identification->reset();
    m_lastUsingNetwork = usingNetwork;
    m_lastAddress = addr;
    m_lastBaudRate = baudRate;
    m_cpu = static_cast<uchar>(cpuNumber);

    if (usingNetwork) {
        if (m_callback->call(addr) == DeviceCallback::Result::PortTaken)
            emit listenFailed();
        return;
    }

    // An Ethernet attempt before this one stops calling: no device may connect back beside the line.
    stopCalling();
    m_connectionManager->addSerialConnection(
        addr, baudRate, kSerialReadTimeout, this,
        [this](const QString& id, ConnectionInterface* serial) { adopt(ConnectionType::Serial, id, serial); },
        [this] { emit serialOpenError(); },
        [this](ConnectionInterface* serial) {
            connect(serial, &ConnectionInterface::peerAddrReady, this, &ConnectionController::onPeerAddrReady);
        });
}

void ConnectionController::reconnect()
{
    startConnecting(m_lastUsingNetwork, m_lastAddress, m_lastBaudRate, m_cpu);
}

void ConnectionController::closeConnection()
{
    qDebug() << "Closing connection" << m_connectionId;
    m_connectionManager->removeConnection(m_connectionId);
    m_connectionManager->removeAllConnections();
}

void ConnectionController::stopCalling()
{
    m_callback->stop();
}

void ConnectionController::adopt(ConnectionType type, const QString& id, ConnectionInterface* connection)
{
    // The report is queued from the link's thread; the link may have gone (and been deleted) since.
    if (m_connectionManager->connection(id) != connection) {
        qDebug() << "Connection" << id << "is gone before it was adopted";
        return;
    }
    m_connectionType = type;
    m_connectionId = id;
    m_connection = connection;
    // A new link starts with an empty stream buffer and a fresh tag step.
    m_dispatcher->resetConnectionState();
    m_dispatcher->setDeviceAddress(m_cpu);
    m_connected = true;
    // A TCP link comes through the call, which has stopped the beacon and the listener by now.
    emit adopted();

    connect(m_connection, &ConnectionInterface::dataSent, this, &ConnectionController::sent);
    connect(m_connection, &ConnectionInterface::dataReceived, this, &ConnectionController::receive);
    connect(m_connection, &ConnectionInterface::errorOccurred, this, &ConnectionController::onError);
    connect(m_connection, &ConnectionInterface::disconnected, this, &ConnectionController::onDisconnected);

    sendToDevice(m_dispatcher->deviceInfoRequest(), "identification");
    m_identification->expect(IdentificationStep, QString(), m_identificationTimeoutMs);
}

void ConnectionController::onIdentificationTimeout()
{
    if (!m_connected)
        return;
    const int waited = ReplyWait::ms(m_identificationTimeoutMs);
    qWarning() << "No answer to the identification request within" << waited << "ms; closing the connection.";
    m_identificationFailed = true;
    closeConnection();
    emit identificationTimedOut(waited);
}

void ConnectionController::onDisconnected()
{
    m_identification->reset();
    // Half a frame left by the lost link must not stick to the first frame of the next one.
    m_dispatcher->resetConnectionState();
    m_deviceConfiguration->cancelLoad();
    resetGlobals();
    m_connected = false;
    emit disconnected();
    if (std::exchange(m_identificationFailed, false) || m_upgrading || m_restartPending)
        return;
    emit reconnectOffered();
}

void ConnectionController::onLoading(bool restartNotice, int timeout)
{
    if (restartNotice) {
        qDebug() << "Waiting for restarting...";
        m_restartPending = true;
        closeConnection();
    }
    if (m_restartPending) // replaces a pending reconnect: only one is ever due
        m_reconnectTimer->start(ReplyWait::ms(timeout));
}

void ConnectionController::expectRestart()
{
    m_restartPending = true;
}

void ConnectionController::onRestartWaitOver()
{
    m_restartPending = false;
    // Told first: an attempt that fails at once ends the wait the window shows for it.
    emit reconnectingAfterRestart();
    reconnect();
}

void ConnectionController::onPeerAddrReady(const QString& peerAddr)
{
    qDebug() << "peerAddr" << peerAddr;
    emit peerAddrReady(peerAddr);
}

void ConnectionController::onDeviceInfoReady(
    const QString& name, const QString& version, uint crc, int comtradeAlgo, int devLang)
{
    m_identification->reset();
    const QString crcText = QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
    setDeviceModel(name);
    setProgramVersion(version);
    setProgramCrc(crcText);

    if (comtradeAlgo == -1) {
        setDeviceComtradeAlgorithm(ALGO_DFT);
        qDebug() << QStringLiteral("Using default comtrade algorithm： ") << algorithmName(deviceComtradeAlgorithm());
    } else {
        setDeviceComtradeAlgorithm(comtradeAlgo);
        qDebug() << QStringLiteral("Using comtrade algorithm： ") << algorithmName(deviceComtradeAlgorithm());
    }

    if (devLang == -1) {
        const QString language = SettingsManager::instance()->value(SettingKey::Language).toString();
        setDeviceLanguage(Languages::code(language));
        qDebug() << "Device language is unknown; using the interface language instead.";
    } else {
        setDeviceLanguage(devLang);
        qDebug() << "Device language: " << languageName(devLang);
    }

    emit identified(name, version, crcText);
    loadConfiguration();
}

bool ConnectionController::reloadConfiguration()
{
    if (!m_connected || deviceModel().isEmpty()) {
        qDebug() << "No identified device to read the configuration of.";
        return false;
    }
    qInfo() << "Reading the device template configuration again.";
    loadConfiguration();
    return true;
}

void ConnectionController::loadConfiguration()
{
    // The load reads the group 4 and 5 descriptions first, then the names, units and factors.
    m_deviceConfiguration->setConnection(m_connectionManager, m_connectionId);
    m_deviceConfiguration->setDispatcher(m_dispatcher);
    m_deviceConfiguration->loadConfiguration(deviceModel(), programVersion(), languageName(deviceLanguage()));
}

void ConnectionController::receive(const QString& type, const QByteArray& data)
{
    emit received(type, data);
    m_dispatcher->processData(data, m_connectionType != ConnectionType::Tcp);
}

void ConnectionController::onError(const QString& type, const QString& error)
{
    qDebug() << "Error occured:" << type << ", error" << error;
}

void ConnectionController::sendToDevice(const QByteArray& data, const char* what)
{
    m_connectionManager->sendRequest(m_connectionId, data, what);
}
