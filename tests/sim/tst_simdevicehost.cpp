/*
 * Drives a simulated device from the tool's side over TCP, over a pseudo terminal and as a
 * separate process, and checks its answers as raw bytes or through the dispatcher's signals. In
 * the TCP tests a beacon makes the device connect back to a ToolEnd. Device and test share one
 * thread there, so the device advances only while the event loop runs, and waits have to go
 * through qWait, QSignalSpy::wait, a QTRY macro or processEvents. The in-process serial test
 * blocks on its port instead and therefore gives the device a thread of its own. A host must be
 * listening before the first beacon is sent.
 */
#include "settingupload.h"
#include "simfixture.h"

#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicehost.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QProcess>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

// End to end against the simulated device, inside the test's own network namespace: the client
// plays the tool (beacon from port 1032, listener on 1048/1064, or the serial hello) and reads the
// replies through the product's dispatcher.
class TestSimDeviceHost : public QObject
{
    Q_OBJECT

private slots:
    void tcpConnectBackIdentifyAndUploadSettings();
    void upgradeBeaconConnectsToTheUpgradePort();
    void restartDropsTheLinkAndAnswersBeaconsAgain();
    void spontaneousValuesOnTcp();
    void ptyHelloIdentifyAndUploadSettings();
    void executableOnAPseudoTerminal();
};

namespace {

// The space after \xFF is payload and also ends the hex escape; an "a" directly after it would be
// read as one more hex digit.
const QByteArray MainBeacon = QByteArrayLiteral("\xFF am DUNX of TROSK!!");

// The tool's end: a beacon socket sharing port 1032 and a listener.
struct ToolEnd
{
    QUdpSocket beacon;
    QTcpServer server;
    // Set by call() and owned by the server, so it must not be used after the ToolEnd is gone;
    // null when no device connected.
    QTcpSocket* link = nullptr;

    bool start(quint16 listenPort)
    {
        beacon.setProxy(QNetworkProxy::NoProxy);
        server.setProxy(QNetworkProxy::NoProxy);
        return beacon.bind(QHostAddress::AnyIPv4, 1032, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
            && server.listen(QHostAddress::Any, listenPort);
    }
    bool call(const QByteArray& payload, const QString& device = QStringLiteral("127.0.0.2"))
    {
        // Repeats the beacon for up to 30 rounds of at most 500 ms, about 15 seconds.
        // waitForNewConnection() does not run the event loop, so without processEvents() a device
        // in this thread would never read the datagram.
        for (int i = 0; i < 30 && !server.hasPendingConnections(); ++i) {
            beacon.writeDatagram(payload, QHostAddress(device), 1032);
            server.waitForNewConnection(500);
            QCoreApplication::processEvents();
        }
        link = server.nextPendingConnection();
        return link != nullptr;
    }
};

// Lets the event loop (and so the device, which shares this thread) run, then looks for a connection.
bool connectsWithin(ToolEnd& tool, int ms)
{
    QTest::qWait(ms);
    return tool.server.hasPendingConnections();
}

// Puts the target's number, which is the last octet of the device's address, after the text and
// closes the beacon with a CRC sent low byte first. The CRC starts at 0xFFFF and uses the
// reflected polynomial 0xA001; for target 2 it is 0xD88C, so the beacon ends in 8C D8.
QByteArray upgradeBeacon(quint8 target)
{
    QByteArray b = QByteArrayLiteral("UDP");
    b.append(char(target));
    b.append(char(0xE1));
    b.append("ONLINE");
    quint16 crc = 0xFFFF;
    for (char c : b) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}

} // namespace

void TestSimDeviceHost::tcpConnectBackIdentifyAndUploadSettings()
{
    SimDeviceHost host(simDefaultDevice());
    QString error;
    QVERIFY2(host.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    ToolEnd tool;
    QVERIFY(tool.start(1048));
    // Payload B of the beacon is not a call.
    tool.beacon.writeDatagram(hexTextToBytes("FF 00 00 00 00 00 00 00 00 31 31" + QString(" 00").repeated(30)),
        QHostAddress("127.0.0.2"), 1032);
    QVERIFY(!connectsWithin(tool, 500));
    QVERIFY(tool.call(MainBeacon));
    // The server listens on Any, so an IPv4 peer can appear as an IPv4-mapped IPv6 address;
    // comparing the IPv4 numbers accepts both forms.
    QCOMPARE(tool.link->peerAddress().toIPv4Address(), QHostAddress("127.0.0.2").toIPv4Address());

    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    connect(tool.link, &QTcpSocket::readyRead, this, [&] { dispatcher.processData(tool.link->readAll(), false); });
    auto send = [&](const QByteArray& b) { tool.link->write(b); };
    // The signal's arguments 0, 1 and 2 are the model, the program version and the program CRC;
    // argument 4, checked in the executable test, is the language.
    QSignalSpy info(&dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
    send(dispatcher.deviceInfoRequest());
    QVERIFY(info.wait(5000));
    QCOMPARE(info.first().at(0).toString(), QString("SIM-R1"));
    QCOMPARE(info.first().at(1).toString(), QString("V1.00"));
    QCOMPARE(info.first().at(2).toUInt(), 0x1A2Bu);

    // A second beacon while connected does not open another link.
    tool.beacon.writeDatagram(MainBeacon, QHostAddress("127.0.0.2"), 1032);
    QVERIFY(!connectsWithin(tool, 500));

    SettingUpload upload;
    // The upload sends its follow-up requests through the given function. The first request has to
    // be sent by hand; after that each reply leads to the next request while QTRY_COMPARE keeps
    // the event loop running.
    wireSettingUpload(&dispatcher, send, &upload);
    send(dispatcher.settingGroupCheckRequest(0));
    QTRY_COMPARE_WITH_TIMEOUT(upload.values.size(), 25, 10000);
    QCOMPARE(upload.names.first(), QString("OC1 Pickup"));
    QCOMPARE(upload.values.first(), QString("5"));
    QCOMPARE(upload.values.at(1), QString("300"));
}

void TestSimDeviceHost::upgradeBeaconConnectsToTheUpgradePort()
{
    SimDeviceHost host(simDefaultDevice());
    QString error;
    QVERIFY2(host.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    ToolEnd tool;
    QVERIFY(tool.start(1064));
    // A beacon that names another device (.3) is not ours.
    tool.beacon.writeDatagram(upgradeBeacon(3), QHostAddress("127.0.0.2"), 1032);
    QVERIFY(!connectsWithin(tool, 500));
    QCOMPARE(bytesToHexText(upgradeBeacon(2)), QString("55 44 50 02 E1 4F 4E 4C 49 4E 45 8C D8"));
    QVERIFY(tool.call(upgradeBeacon(2)));
    // Created before the write, so the reply cannot arrive unrecorded.
    QSignalSpy ready(tool.link, &QTcpSocket::readyRead);
    tool.link->write(hexTextToBytes("02 E1 4F 4E 4C 49 4E 45") + [] {
        const QByteArray b = hexTextToBytes("02 E1 4F 4E 4C 49 4E 45");
        const quint16 crc = simCrc16Modbus(b.constData(), b.size());
        return QByteArray(1, char(crc & 0xFF)) + QByteArray(1, char(crc >> 8));
    }());
    QVERIFY(ready.wait(5000));
    QCOMPARE(bytesToHexText(tool.link->readAll()), QString("02 E1 59 45 53"));

    // A 45-line file in packets of 20, 20 and 5 lines; the first packet leaves in two pieces.
    QStringList file { "S00600004844521B" };
    // Makes 43 data records, which with the S0 and S9 lines give 45. The count byte 0x13 is 19:
    // two address bytes, 16 data bytes and the checksum. Record i starts at address i * 16, so the
    // last one, i = 42, is at 0x02A0.
    for (int i = 0; i < 43; ++i) {
        QByteArray record;
        record.append(char(0x13));
        record.append(char((i * 16) >> 8));
        record.append(char((i * 16) & 0xFF));
        for (int k = 0; k < 16; ++k)
            record.append(char((i * 31 + k * 7) & 0xFF));
        quint8 sum = 0;
        for (char c : record)
            sum += quint8(c);
        // The checksum is the low byte of the inverted sum over count, address and data. Record 0
        // adds up to 0x35B, whose low byte 0x5B inverts to A4.
        record.append(char(~sum));
        file << "S1" + QString::fromLatin1(record.toHex().toUpper());
    }
    file << "S9030000FC";
    auto packet = [](quint8 command, const QByteArray& body) {
        QByteArray p;
        p.append(char(0x02));
        p.append(char(command));
        p.append(body);
        const quint16 crc = simCrc16Modbus(p.constData(), p.size());
        p.append(char(crc & 0xFF));
        p.append(char(crc >> 8));
        return p;
    };
    // Sends one packet and returns the reply as hex text, or a null string after five seconds of
    // silence, which fails the caller's comparison. With a split, the flush and the 50 ms in the
    // event loop let the device meet an incomplete packet before the rest follows.
    auto exchange = [&](const QByteArray& p, int split) {
        if (split > 0) {
            tool.link->write(p.left(split));
            tool.link->flush();
            QTest::qWait(50);
            tool.link->write(p.mid(split));
        } else {
            tool.link->write(p);
        }
        // The device shares this thread: wait in the event loop, not in the socket.
        QSignalSpy arrived(tool.link, &QTcpSocket::readyRead);
        // A reply that is already buffered raises no further readyRead, so the buffer is checked
        // before waiting.
        if (tool.link->bytesAvailable() == 0 && !arrived.wait(5000))
            return QString();
        return bytesToHexText(tool.link->readAll());
    };
    for (int first = 0; first < file.size(); first += 20) {
        QString text;
        for (const QString& line : file.mid(first, 20))
            text += "A" + line.mid(1);
        // The split at 37 falls inside a record. Two header bytes, the 8-byte S0 line and one
        // 21-byte S1 line take 31 bytes, so the first piece ends six bytes into the second S1
        // line, after two of its data bytes.
        QCOMPARE(exchange(packet(0xE2, QByteArray::fromHex(text.toLatin1())), first == 0 ? 37 : 0),
            QString("02 E2 59 45 53"));
    }
    // The body is the number of lines sent, high byte first: 0x002D is 45.
    QCOMPARE(exchange(packet(0xE3, hexTextToBytes("00 2D")), 0), QString("02 E3 59 45 53"));
    QCOMPARE(exchange(packet(0xE4, QByteArray()), 0), QString("02 E4 59 45 53"));
    // The device must hand back the lines in file order and with their S prefix, although they
    // travelled with an A.
    QCOMPARE(host.device()->firmware().records(), file);
}

void TestSimDeviceHost::restartDropsTheLinkAndAnswersBeaconsAgain()
{
    SimDeviceHost host(exampleDevice());
    // Has to stay well above the 500 ms of silence checked below, and well below the 15 seconds or
    // so for which call() repeats the beacon.
    host.device()->knobs().restartDelayMs = 1500;
    QString error;
    QVERIFY2(host.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    ToolEnd tool;
    QVERIFY(tool.start(1048));
    QVERIFY(tool.call(MainBeacon));
    QSignalSpy closed(tool.link, &QTcpSocket::disconnected);
    QSignalSpy ready(tool.link, &QTcpSocket::readyRead);
    const QByteArray reset = hexTextToBytes("0A 81 28 01 FE FA 18 01 00 06 01 03 01 01 01");
    tool.link->write(reset);
    QVERIFY(ready.wait(5000));
    QCOMPARE(tool.link->readAll(), reset);
    // The disconnect can already have been delivered while the test waited for the reply, and
    // wait() would then miss it, so the count is looked at first.
    QVERIFY(closed.count() > 0 || closed.wait(5000));
    // Silent while it restarts, then it answers the beacon again.
    QVERIFY(host.device()->isRestarting());
    tool.beacon.writeDatagram(MainBeacon, QHostAddress("127.0.0.2"), 1032);
    QVERIFY(!connectsWithin(tool, 500));
    QVERIFY(tool.call(MainBeacon));
}

void TestSimDeviceHost::spontaneousValuesOnTcp()
{
    SimDeviceHost host(exampleDevice());
    QString error;
    QVERIFY2(host.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    host.device()->setSpontaneousInterval(200);
    ToolEnd tool;
    QVERIFY(tool.start(1048));
    QVERIFY(tool.call(MainBeacon));
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    connect(tool.link, &QTcpSocket::readyRead, this, [&] { dispatcher.processData(tool.link->readAll(), false); });
    QSignalSpy values(&dispatcher, &IEC103MessageDispatcher::yaoCeValuesReady);
    QVERIFY(values.wait(5000));
    // The measured values come as the device's singles.
    QCOMPARE(values.first().at(1).toStringList(), QStringList({ "57.70000076293945", "50" }));
    // 57.7 has no exact binary form. Its single-precision value, widened to double, prints as
    // 57.70000076293945, and the text must parse back to just that value.
    QCOMPARE(values.first().at(1).toStringList().first().toDouble(), double(57.7f));
}

void TestSimDeviceHost::ptyHelloIdentifyAndUploadSettings()
{
    // The reads below block as the tool's serial link does, so the device runs in a thread of its own.
    QThread deviceThread;
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    // The finished signal deletes it.
    auto* host = new SimDeviceHost(simDefaultDevice());
    host->moveToThread(&deviceThread);
    connect(&deviceThread, &QThread::finished, host, &QObject::deleteLater);
    deviceThread.start();
    QString error;
    QString path;
    // Runs in the host's thread and blocks until it is done, so the lambda may write to this
    // function's locals. The thread must already be running, or the call would never return.
    QMetaObject::invokeMethod(
        host, [&] { path = host->openSerial(QString(), 9600, &error) ? host->serialPath() : QString(); },
        Qt::BlockingQueuedConnection);
    // A failing QVERIFY returns from the function at once. The guard still stops the thread, and
    // does so before the QThread is destroyed, which would abort the program if it were running.
    auto stop = qScopeGuard([&] {
        deviceThread.quit();
        deviceThread.wait();
    });
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QSerialPort port(path);
    port.setBaudRate(9600);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));

    // One request, one block of reply, as the tool's serial link reads it.
    auto exchange = [&](const QByteArray& request) {
        // Waits up to three seconds for the first bytes, then collects until the line has been
        // quiet for 100 ms. No reply gives an empty array, which the time sync check at the end
        // relies on.
        port.write(request);
        port.flush();
        QByteArray block;
        if (!port.waitForReadyRead(3000))
            return block;
        block = port.readAll();
        while (port.waitForReadyRead(100))
            block += port.readAll();
        return block;
    };
    QCOMPARE(bytesToHexText(exchange(hexTextToBytes("FD E1 4F 4E 4C 49 4E 45 2A FC"))), QString("FD E1 59 45 53"));

    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    QSignalSpy info(&dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
    dispatcher.processData(exchange(dispatcher.deviceInfoRequest()), true);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().at(0).toString(), QString("SIM-R1"));

    SettingUpload upload;
    QByteArray next;
    wireSettingUpload(
        &dispatcher, [&next](const QByteArray& b) { next = b; }, &upload);
    next = dispatcher.settingGroupCheckRequest(0x63);
    // Each reply may store a new request in next, so next is copied and cleared before the reply
    // is processed. The loop ends when a reply asks for nothing more, and after six steps at the
    // latest.
    for (int step = 0; step < 6 && !next.isEmpty(); ++step) {
        const QByteArray request = next;
        next.clear();
        dispatcher.processData(exchange(request), true);
    }
    QCOMPARE(upload.names.size(), 4);
    QCOMPARE(upload.values.size(), 4);
    QCOMPARE(upload.names.first(), QString("Device Addr"));
    // Time sync gets no reply on the line.
    QVERIFY(exchange(dispatcher.timeSyncRequest()).isEmpty());
}

void TestSimDeviceHost::executableOnAPseudoTerminal()
{
    QProcess sim;
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    sim.start(QStringLiteral(TORV_SIM_EXECUTABLE),
        { "--no-network", "--serial", "pty", "--static", "--model", "FDR-7", "--program-version", "V2.10", "--crc",
            "BEEF", "--language", "2" });
    QVERIFY(sim.waitForStarted(5000));
    QString path;
    // Reads one line per round and skips those without the prefix; "serial: " has eight
    // characters, so mid(8) leaves the path. Gives up after 50 rounds of at most 200 ms.
    for (int i = 0; i < 50 && path.isEmpty(); ++i) {
        sim.waitForReadyRead(200);
        const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
        if (line.startsWith("serial: "))
            path = line.mid(8);
    }
    QVERIFY(!path.isEmpty());
    QSerialPort port(path);
    QVERIFY(port.open(QIODevice::ReadWrite));
    port.write(hexTextToBytes("14 81 05 01 FE 04 01 00"));
    QByteArray reply;
    // Stops at the 31 bytes the sum gives, or after two seconds without data, so a short reply
    // fails the checks below instead of hanging.
    while (port.waitForReadyRead(2000)) {
        reply += port.readAll();
        if (reply.size() >= 7 + 7 + 7 + 4 + 3 + 3)
            break;
    }
    IEC103MessageDispatcher dispatcher;
    QSignalSpy info(&dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
    dispatcher.processData(reply, true);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().at(0).toString(), QString("FDR-7"));
    QCOMPARE(info.first().at(1).toString(), QString("V2.10"));
    QCOMPARE(info.first().at(2).toUInt(), 0xBEEFu);
    QCOMPARE(info.first().at(4).toInt(), 2);
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));

    // Bad options are refused with a message.
    QProcess bad;
    bad.start(QStringLiteral(TORV_SIM_EXECUTABLE), { "--refuse", "no-such-kind" });
    QVERIFY(bad.waitForFinished(5000));
    QCOMPARE(bad.exitCode(), 2);
    QVERIFY(bad.readAllStandardError().contains("no-such-kind"));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSimDeviceHost)
#include "tst_simdevicehost.moc"
