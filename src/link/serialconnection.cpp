#include "link/serialconnection.h"

#include "protocol/iec103constants.h"
#include "protocol/replywait.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTimer>

namespace {

const int kConnectTimeoutMs = 10000;
const int kSilenceMs = 100;
// Longer than any reply of the device: a slow line gets the time it needs to carry one whole (ten
// bits a byte) before the time cap cuts a block.
const int kLongestReplyBytes = 4096;

QString qualifiedErrorName(QSerialPort::SerialPortError error)
{
    const QMetaEnum meta = QMetaEnum::fromType<QSerialPort::SerialPortError>();
    return QStringLiteral("%1::%2::%3")
        .arg(QLatin1String(meta.scope()), QLatin1String(meta.enumName()), QLatin1String(meta.valueToKey(error)));
}

} // namespace

SerialConnection::SerialConnection(const QString& portName, int baudRate, int readTimeout, QObject* parent)
    : ConnectionInterface(parent)
    , m_portName(portName)
    , m_baudRate(baudRate)
    , m_readTimeout(readTimeout)
{
}

SerialConnection::~SerialConnection()
{
    qDebug() << "Serial connection" << m_portName << "destructed.";
}

QString SerialConnection::makeId(const QString& portName)
{
    return QStringLiteral("Serial-%1").arg(portName);
}

QByteArray SerialConnection::helloPacket()
{
    return QByteArray::fromHex(QByteArray(iec103::firmware::SerialHelloHex));
}

void SerialConnection::start()
{
    assertOwnThread();
    if (m_serialPort)
        return;
    m_serialPort = new QSerialPort(this);
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, &SerialConnection::handleConnectTimeout);
    m_connectTimer->start(ReplyWait::ms(kConnectTimeoutMs));
    logThread("Starting connection in thread");

    m_serialPort->setPortName(m_portName);
    m_serialPort->setBaudRate(m_baudRate, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setParity(QSerialPort::NoParity);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);

    if (!m_serialPort->open(QIODevice::ReadWrite)) {
        m_connectTimer->stop();
        emit openError();
        emit errorOccurred(m_portName, QStringLiteral("Failed to open port ") + m_portName);
        qWarning() << "Failed to open port" << m_portName;
        reportDisconnected();
        return;
    }

    sendData(helloPacket());
    // Port errors are reported from here on; an unanswered hello ends in the connect timeout.
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &SerialConnection::handleSerialError);
    connect(m_serialPort, &QSerialPort::readyRead, this, &SerialConnection::onLateBytes);
    qInfo() << "Serial port opened:" << m_portName;
}

void SerialConnection::sendData(const QByteArray& data)
{
    assertOwnThread();
    if (!m_serialPort || !m_serialPort->isOpen()) {
        qWarning() << "Unable to send data, connection has been closed.";
        return;
    }
    // A late reply of an earlier exchange that came while the worker was busy goes out as its own
    // block before this write, never glued to the answer to it.
    if (m_isConnected)
        readWaitingBytes();
    const qint64 written = m_serialPort->write(data);
    m_serialPort->flush();
    if (written <= 0)
        return;
    emit dataSent(m_portName, data);
    onReadyRead();
}

void SerialConnection::onReadyRead()
{
    assertOwnThread();
    if (!m_serialPort || !m_serialPort->isOpen())
        return;
    m_reading = true;
    const bool arrived
        = m_serialPort->bytesAvailable() > 0 || m_serialPort->waitForReadyRead(ReplyWait::ms(m_readTimeout));
    if (arrived)
        collectBlock();
    m_reading = false;
}

void SerialConnection::onLateBytes()
{
    // Bytes between exchanges: a reply later than the read timeout. Read as they come, as a TCP link
    // reads; before the hello has been answered nothing counts.
    if (m_reading || m_probing || !m_isConnected || !m_serialPort->isOpen() || m_serialPort->bytesAvailable() == 0)
        return;
    m_reading = true;
    collectBlock();
    m_reading = false;
}

void SerialConnection::readWaitingBytes()
{
    m_reading = true;
    // Bytes the system holds but the port has not taken in yet (its notification is queued behind
    // this write) count too.
    if (m_serialPort->bytesAvailable() > 0 || m_serialPort->waitForReadyRead(0))
        collectBlock();
    m_reading = false;
}

void SerialConnection::collectBlock()
{
    QElapsedTimer collecting;
    collecting.start();
    ReplyWait::blockOpened();
    // Bytes beyond a full block stay buffered for the next read.
    QByteArray block = m_serialPort->read(kMaxBlockBytes);
    bool silent = false;
    const int timeCapMs = qMax(kMaxBlockMs, int(qint64(kLongestReplyBytes) * 10 * 1000 / qMax(1, m_baudRate)));
    while (!blockIsFull(block, collecting, timeCapMs)) {
        if (m_serialPort->bytesAvailable() == 0 && !m_serialPort->waitForReadyRead(kSilenceMs)) {
            silent = true;
            break;
        }
        block += m_serialPort->read(kMaxBlockBytes - block.size());
    }
    // The time cap also ends a block whose reader was held up (a loaded machine) while the line had
    // long gone quiet: the silence that follows tells it from a line that never falls silent.
    if (!silent && block.size() < kMaxBlockBytes)
        silent = m_serialPort->bytesAvailable() == 0 && !m_serialPort->waitForReadyRead(kSilenceMs);
    if (block.isEmpty()) {
        ReplyWait::blockHanded();
        return;
    }

    emit dataReceived(m_portName, block);
    ReplyWait::blockHanded();
    // A block cut off by a cap is noise rather than an answer to the hello.
    if (!m_isConnected && silent) {
        m_isConnected = true;
        m_connectTimer->stop();
        emit connected();
        emit peerAddrReady(m_portName);
        qDebug() << "Serial connection established.";
    }
}

void SerialConnection::handleConnectTimeout()
{
    assertOwnThread();
    if (m_isConnected || !m_serialPort)
        return;
    // An answer to the hello that came in before this deadline, while no read ran, is in time.
    if (m_serialPort->isOpen() && !m_reading) {
        readWaitingBytes();
        if (m_isConnected)
            return;
    }
    qWarning() << "Connection timeout.";
    emit errorOccurred(m_portName, QStringLiteral("Connection timeout"));
    reportDisconnected();
    m_serialPort->close();
}

void SerialConnection::handleSerialError(QSerialPort::SerialPortError error)
{
    if (m_probing) {
        m_probeFailed = m_probeFailed || error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
        return;
    }
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_lost)
        return;
    // Bytes that came while the worker was busy can be taken by the read after a write before the
    // port's own notification runs; that notification then reads nothing, which the port reports
    // as a read error with a stale system error text. The line itself is fine.
    const bool hungUp = error == QSerialPort::ReadError && readFailsAgain();
    if (error == QSerialPort::ReadError && !hungUp)
        return;
    const QString text = QStringLiteral("Serial error [%1]: %2").arg(m_portName, m_serialPort->errorString());
    emit errorOccurred(m_portName, text);
    qWarning().noquote() << qualifiedErrorName(error) << text;

    // A hung-up line (the far end of a pseudo-terminal closed) reads as end of file, which the
    // port reports as a read error on every notification; it is as lost as a vanished adapter.
    if (error == QSerialPort::ResourceError || error == QSerialPort::PermissionError || hungUp) {
        m_lost = true;
        m_isConnected = false;
        reportDisconnected();
    }
    if (hungUp)
        QTimer::singleShot(0, this, [this] { m_serialPort->close(); });
}

bool SerialConnection::readFailsAgain()
{
    // A quiet line times out at once, a line with new bytes keeps them for the next read; only a
    // hung-up one is readable and reads nothing again.
    m_probing = true;
    m_probeFailed = false;
    m_serialPort->waitForReadyRead(0);
    m_probing = false;
    return m_probeFailed;
}

void SerialConnection::stop()
{
    assertOwnThread();
    logThread("Stopping connection in thread");
    if (!m_serialPort)
        return;
    // A link stopped before the device answered must not report a timeout later.
    m_connectTimer->stop();
    if (!m_serialPort->isOpen())
        return;
    m_serialPort->close();
    if (m_isConnected)
        reportDisconnected();
    m_isConnected = false;
    qDebug() << "Serial connection closed.";
}
