#include "settingupload.h"

#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "link/connectionmanager.h"
#include "link/serialconnection.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicehost.h"
#include "support/logcapture.h"

#include <QtTest>
#include <memory>

// The smallest tool there is, built from the product's link and protocol layers, against the
// simulated device: connect (beacon and connect-back, or the serial hello), identify, upload a
// setting group.
class TestSimSmoke : public QObject
{
    Q_OBJECT

private slots:
    void overTcp();
    void floodOverTcpLosesNoFrame();
    void overPseudoTerminal();
    void lateSerialReplyIsReadAndTheNextExchangeWorks();
    void faultRecordAndReportsOverTcp();
    void templateChainFillsTheTables();
};

namespace {
// Opens a serial link to the device and hands the dispatcher what follows the answer to the hello
// (the first block, not an ASDU). Returns the link's id, or an empty one if it did not connect.
QString connectSerial(
    SimDeviceHost& device, qint32 baud, ConnectionManager* manager, IEC103MessageDispatcher* dispatcher)
{
    dispatcher->setDeviceAddress(1);
    auto* link = new SerialConnection(device.serialPath(), baud, 3000);
    const QString id = SerialConnection::makeId(device.serialPath());
    // Set where the link emits, as a spy records, so the hello's answer is already behind it.
    auto helloAnswered = std::make_shared<bool>(false);
    QObject::connect(
        link, &ConnectionInterface::connected, link, [helloAnswered] { *helloAnswered = true; }, Qt::DirectConnection);
    QObject::connect(link, &ConnectionInterface::dataReceived, dispatcher,
        [helloAnswered, dispatcher](const QString&, const QByteArray& data) {
            if (*helloAnswered)
                dispatcher->processData(data, true);
        });
    QSignalSpy connected(link, &ConnectionInterface::connected);
    manager->addConnection(id, link);
    return connected.wait(10000) ? id : QString();
}

void identifyAndUpload(IEC103MessageDispatcher* dispatcher, ConnectionManager* manager, const QString& id)
{
    QSignalSpy info(dispatcher, &IEC103MessageDispatcher::deviceInfoReady);
    manager->sendData(id, dispatcher->deviceInfoRequest());
    QVERIFY(info.wait(10000));
    QCOMPARE(info.first().at(0).toString(), QString("SIM-R1"));
    QCOMPARE(info.first().at(2).toUInt(), 0x1A2Bu);

    SettingUpload upload;
    wireSettingUpload(
        dispatcher, [manager, id](const QByteArray& b) { manager->sendData(id, b); }, &upload);
    manager->sendData(id, dispatcher->settingGroupCheckRequest(2));
    QTRY_COMPARE_WITH_TIMEOUT(upload.values.size(), 25, 20000);
    QCOMPARE(upload.names.size(), 25);
    QCOMPARE(upload.names.at(6), QString("Curve Type"));
    // Group 2 shifts the pickups by 1 A.
    QCOMPARE(upload.values.first(), QString("6"));
}
} // namespace

// The main window's Ethernet connect: listener on 1048, beacon to the typed address, adoption.
struct TcpTool
{
    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    TcpServer server;
    UdpBroadcaster beacon;
    QString id;

    void connect(QObject* context)
    {
        dispatcher.setDeviceAddress(1);
        server.setAllowedPeer(QHostAddress("127.0.0.2"));
        QObject::connect(&server, &TcpServer::nextDescriptor, context, [this](qintptr descriptor) {
            auto* link = new TcpConnection(descriptor);
            id = TcpConnection::makeId(descriptor);
            // The tool's own members as contexts: data still queued when the tool goes is dropped.
            QObject::connect(link, &ConnectionInterface::connected, &server, [this] {
                beacon.stop();
                server.stop();
            });
            QObject::connect(link, &ConnectionInterface::dataReceived, &dispatcher,
                [this](const QString&, const QByteArray& data) { dispatcher.processData(data, false); });
            manager.addConnection(id, link);
        });
        server.start(1048);
        beacon.setTargetAddress(QStringLiteral("127.0.0.2"));
        beacon.start();
    }
    void send(const QByteArray& data) { manager.sendData(id, data); }
};

void TestSimSmoke::overTcp()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    TcpTool tool;
    tool.connect(this);
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !tool.id.isEmpty(), 10000);
    identifyAndUpload(&tool.dispatcher, &tool.manager, tool.id);
}

// A device that sends spontaneous values every millisecond while it answers: blocks end anywhere in a
// frame, the identification shares blocks with the values behind it. Every value frame arrives, and no
// frame is cut in the wrong place.
void TestSimSmoke::floodOverTcpLosesNoFrame()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    int sent = 0;
    connect(device.device(), &SimDevice::spontaneousReady, this, [&sent] { ++sent; });
    TcpTool tool;
    int received = 0;
    connect(&tool.dispatcher, &IEC103MessageDispatcher::yaoCeValuesReady, this, [&received] { ++received; });
    LogCapture log(false);
    tool.connect(this);
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !tool.id.isEmpty(), 10000);
    device.device()->setSpontaneousInterval(1);
    identifyAndUpload(&tool.dispatcher, &tool.manager, tool.id);
    QTest::qWait(1000);
    device.device()->setSpontaneousInterval(0);
    QVERIFY2(sent > 100, qPrintable(QString::number(sent)));
    QTRY_COMPARE_WITH_TIMEOUT(received, sent, 5000);
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().mid(0, 5).join('\n')));
}

// The fault-record page's chain, driven by the dispatcher's signals as the page drives it, and a
// report page: the product decodes every frame the device sends.
void TestSimSmoke::faultRecordAndReportsOverTcp()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    TcpTool tool;
    tool.connect(this);
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !tool.id.isEmpty(), 10000);
    IEC103MessageDispatcher* d = &tool.dispatcher;

    QSignalSpy list(d, &IEC103MessageDispatcher::faultRecordListReady);
    tool.send(d->faultRecordListRequest());
    QVERIFY(list.wait(5000));
    QCOMPARE(list.first().at(0).toStringList(), QStringList({ "258", "259" }));
    QCOMPARE(list.first().at(1).toStringList().first(), QString("2024/03/05 14:07:12.345"));

    const ushort fan = 259;
    int noc = 0;
    int noe = 0;
    int acc = 1;
    QList<QStringList> channels;
    QStringList analogNames;
    QStringList original;
    QStringList changes;
    QStringList dcValues;
    bool tagsDone = false;
    connect(d, &IEC103MessageDispatcher::faultRecordSelectionReady, this,
        [&](uchar, ushort, ushort, ushort c, ushort e, ushort, uchar, uchar, ushort) {
            noc = c;
            noe = e;
            tool.send(d->faultRecordDataRequest(fan));
        });
    connect(d, &IEC103MessageDispatcher::faultRecordDigitalChannelValueRequestReady, this,
        [&] { tool.send(d->faultRecordDigitalChannelValueRequest(fan)); });
    connect(d, &IEC103MessageDispatcher::faultRecordDigitalChannelOriginalValueReady, this, [&](QStringList s) {
        original = s;
        tool.send(d->faultRecordDigitalChannelValueRequest(fan));
    });
    connect(d, &IEC103MessageDispatcher::faultRecordDigitalChannelModifiedValueReady, this,
        [&](QStringList positions, QStringList, QStringList) {
            changes = positions;
            tool.send(d->faultRecordDigitalChannelValueRequest(fan));
        });
    connect(d, &IEC103MessageDispatcher::faultRecordDigitalChannelValueReady, this, [&] {
        tagsDone = true;
        acc = 1;
        tool.send(d->faultRecordChannelAck(fan, uchar(acc)));
    });
    connect(d, &IEC103MessageDispatcher::faultRecordAnalogChannelValueRequestReady, this, [&](float, float, float) {
        channels.append(QStringList());
        tool.send(d->faultRecordAnalogChannelValueRequest(fan, uchar(acc)));
    });
    connect(d, &IEC103MessageDispatcher::faultRecordAnalogChannelNewArrivedValueReady, this, [&](QStringList v) {
        channels.last() += v;
        tool.send(d->faultRecordAnalogChannelValueRequest(fan, uchar(acc)));
    });
    connect(d, &IEC103MessageDispatcher::faultRecordAnalogChannelValueReady, this, [&] {
        if (++acc <= noc)
            tool.send(d->faultRecordChannelAck(fan, uchar(acc)));
        else
            tool.send(d->faultRecordAnalogChannelNameRequest());
    });
    connect(d, &IEC103MessageDispatcher::faultRecordAnalogChannelNameReady, this, [&](QStringList names) {
        analogNames = names;
        tool.send(d->settingGroupCheckRequest(0x50));
    });
    connect(d, &IEC103MessageDispatcher::settingGroupCheckReady, this, [&](uchar g) {
        if (g == 0x50)
            tool.send(d->settingValueRequest(0x50));
    });
    connect(d, &IEC103MessageDispatcher::settingValueReady, this, [&](uchar g, QStringList, QStringList v, uchar) {
        if (g == 0x50)
            dcValues = v;
    });
    tool.send(d->faultRecordSelectionRequest(fan));
    QTRY_VERIFY_WITH_TIMEOUT(!dcValues.isEmpty(), 60000);
    QVERIFY(tagsDone);
    // Double points, all off at the start.
    QCOMPARE(original, QStringList({ "1", "1", "1" }));
    QCOMPARE(changes.size(), 5);
    QCOMPARE(noc, 8);
    // 600 ms at 12 samples per 50 Hz cycle.
    QCOMPARE(noe, 360);
    QCOMPARE(channels.size(), noc);
    for (const QStringList& c : channels)
        QCOMPARE(c.size(), noe);
    QCOMPARE(analogNames.last(), QString("DC Ubat"));
    QCOMPARE(dcValues, QStringList({ "1", "100", "10" }));
    // Pre-fault load current, then a fault several times larger on phase C, then the line dead.
    auto peak = [](const QStringList& v, int from, int to) {
        int p = 0;
        for (int i = from; i < to; ++i)
            p = qMax(p, qAbs(v[i].toInt()));
        return p;
    };
    QVERIFY(peak(channels[2], 72, 120) > 5 * peak(channels[2], 0, 60));
    QVERIFY(peak(channels[2], 180, 360) < 10);

    // A full SOE page.
    QSignalSpy page(d, &IEC103MessageDispatcher::reportCheckPageReady);
    QSignalSpy reports(d, &IEC103MessageDispatcher::reportReady);
    tool.send(d->reportCheckPageRequest(3, 0));
    QVERIFY(page.wait(5000));
    tool.send(d->reportRequest());
    QVERIFY(reports.wait(5000));
    QCOMPARE(reports.first().at(0).value<uchar>(), uchar(3));
    QCOMPARE(reports.first().at(1).toStringList().size(), 100);
}

void TestSimSmoke::overPseudoTerminal()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.openSerial(QString(), 19200, &error), qPrintable(error));

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    const QString id = connectSerial(device, 19200, &manager, &dispatcher);
    QVERIFY(!id.isEmpty());
    identifyAndUpload(&dispatcher, &manager, id);
}

// A reply later than the serial read timeout: the soft-strap switch is acknowledged after 4 s. The
// next request goes out at the read timeout, so the late acknowledgement and that request's answer
// come together; each is read as what it is, and the upload behind them runs as on time.
void TestSimSmoke::lateSerialReplyIsReadAndTheNextExchangeWorks()
{
    SimDeviceHost device(simDefaultDevice());
    device.device()->knobs().delayMs.insert(QStringLiteral("strap-toggle"), 4000);
    QString error;
    QVERIFY2(device.openSerial(QString(), 38400, &error), qPrintable(error));

    ConnectionManager manager;
    IEC103MessageDispatcher dispatcher;
    const QString id = connectSerial(device, 38400, &manager, &dispatcher);
    QVERIFY(!id.isEmpty());

    LogCapture log(false);
    QSignalSpy toggled(&dispatcher, &IEC103MessageDispatcher::yaBanToggleReady);
    QSignalSpy selected(&dispatcher, &IEC103MessageDispatcher::settingGroupCheckReady);
    manager.sendData(id, dispatcher.yaBanToggleRequest(1, 2));
    manager.sendData(id, dispatcher.settingGroupCheckRequest(2));
    QTRY_COMPARE_WITH_TIMEOUT(toggled.size(), 1, 8000);
    QCOMPARE(toggled.first().at(1).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(selected.size(), 1, 5000);

    // A late reply alone, between exchanges: read when it comes.
    manager.sendData(id, dispatcher.yaBanToggleRequest(1, 1));
    QTRY_COMPARE_WITH_TIMEOUT(toggled.size(), 2, 8000);
    identifyAndUpload(&dispatcher, &manager, id);
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join('\n')));
}

// The product's template load, after identification, reads the device's whole template.
void TestSimSmoke::templateChainFillsTheTables()
{
    SimDeviceHost device(simDefaultDevice());
    QString error;
    QVERIFY2(device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error), qPrintable(error));
    TcpTool tool;
    tool.connect(this);
    QTRY_VERIFY_WITH_TIMEOUT(device.hasMainLink() && !tool.id.isEmpty(), 10000);

    DeviceConfiguration configuration;
    configuration.setConnection(&tool.manager, tool.id);
    configuration.setDispatcher(&tool.dispatcher);
    QSignalSpy ready(&configuration, &DeviceConfiguration::deviceConfigurationReady);
    configuration.loadConfiguration("SIM-R1", "V1.00", "English");
    QVERIFY(ready.wait(30000));

    const SimDeviceData d = simDefaultDevice();
    QCOMPARE(G_protectList.size(), d.protection.size());
    QCOMPARE(G_protectList.first().name, QString("Ia"));
    QCOMPARE(G_protectList.first().unit, QString("A"));
    QCOMPARE(G_analogueList.size(), d.measured.size());
    QCOMPARE(G_analogueList.at(3).name, QString("Ia"));
    QCOMPARE(G_analogueList.at(0).unit, QString("kV"));
    QCOMPARE(G_digitalList.size(), d.binaryInputNames.size());
    QCOMPARE(G_digitalList.first().name, QString("CB Closed"));
    QCOMPARE(G_relayList.size(), d.relays.size());
    QCOMPARE(G_relayList.first().name2, QString("CB Close"));
    QCOMPARE(G_pulseList.size(), d.pulses.size());
    QCOMPARE(G_pulseList.first().cc2, 1000.0);
    int records = 0;
    for (const QStringList& segment : d.reportNameSegments)
        records += segment.size();
    QCOMPARE(G_recordList.size(), records);
    QCOMPARE(G_recordList.last().name, QString("Time Sync"));
}

QTEST_GUILESS_MAIN(TestSimSmoke)
#include "tst_simsmoke.moc"
