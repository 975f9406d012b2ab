// The simulated device's setting writes: which values it takes (range and step), that only an
// executed write is stored, and that every request is recorded as received.
#include "simfixture.h"

#include "protocol/bytetext.h"
#include "sim/device/simdevice.h"
#include "sim/device/simsettings.h"

#include <QtTest>

#include <cmath>

class TestSimSettings : public QObject
{
    Q_OBJECT

private slots:
    void valueFits_data();
    void valueFits();
    void checkRefusesWhatDoesNotFitAndExecuteStores();
};

void TestSimSettings::valueFits_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("on the step") << 0.05f << 100.0f << 0.01f << 5.37 << true;
    QTest::newRow("as single precision carries it") << 0.05f << 100.0f << 0.01f << double(5.37f) << true;
    QTest::newRow("off the step") << 0.05f << 100.0f << 0.01f << 5.375 << false;
    QTest::newRow("the minimum") << 0.05f << 100.0f << 0.01f << 0.05 << true;
    QTest::newRow("below") << 0.05f << 100.0f << 0.01f << 0.04 << false;
    QTest::newRow("above") << 0.0f << 60000.0f << 1.0f << 60001.0 << false;
    QTest::newRow("large integer") << 0.0f << 60000.0f << 1.0f << 59999.0 << true;
    QTest::newRow("integer off the step") << 0.0f << 60000.0f << 5.0f << 12.0 << false;
    QTest::newRow("negative on the step") << -180.0f << 180.0f << 0.1f << -45.3 << true;
    QTest::newRow("fine step") << 0.5f << 1.5f << 0.0001f << 1.0012 << true;
    QTest::newRow("not a number") << 0.0f << 1.0f << 0.1f << qQNaN() << false;
    // The ends are the singles themselves: the next single beyond either is outside.
    QTest::newRow("maximum of seven digits") << 1234567.0f << 9999999.0f << 0.01f << 9999999.0 << true;
    QTest::newRow("one single above it") << 1234567.0f << 9999999.0f << 0.01f << 10000000.0 << false;
    QTest::newRow("minimum of seven digits") << 1234567.0f << 9999999.0f << 0.01f << 1234567.0 << true;
    QTest::newRow("one single below it") << 1234567.0f << 9999999.0f << 0.01f
                                         << double(std::nextafter(1234567.0f, 0.0f)) << false;
}

void TestSimSettings::valueFits()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, step);
    QFETCH(double, value);
    QFETCH(bool, fits);
    SimSetting s;
    s.min = min;
    s.max = max;
    s.step = step;
    QString problem;
    QCOMPARE(simSettingValueFits(s, value, &problem), fits);
    QCOMPARE(problem.isEmpty(), fits);
}

void TestSimSettings::checkRefusesWhatDoesNotFitAndExecuteStores()
{
    SimDevice device(exampleDevice()); // group 0: Pickup float 0..100 step 0.01, Delay 0..1000
    QCOMPARE(device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 05 01 00 02 01 03 01 01 00")).kind,
        QString("group-select"));
    // Pickup 1.5, Delay 300 written with the check: confirmed (2C), nothing stored yet.
    const QByteArray check
        = hexTextToBytes("0A 81 28 01 FE F9 01 02 03 01 01 06 04 01 00 00 C0 3F 03 02 01 03 02 01 2C 01");
    SimResponse r = device.handleRequest(check);
    QCOMPARE(r.kind, QString("setting-check"));
    QCOMPARE(bytesToHexText(r.replies.first().bytes), bytesToHexText(check).replace(6, 2, "2C"));
    // Pickup 1.505 is off the 0.01 step: refused (29) with the reason.
    QByteArray offStep = check;
    const float v = 1.505f;
    memcpy(offStep.data() + 14, &v, 4);
    r = device.handleRequest(offStep);
    QCOMPARE(quint8(r.replies.first().bytes.at(2)), quint8(0x29));
    QVERIFY2(r.problem.contains("off the step"), qPrintable(r.problem));
    // Delay 1001 is above the maximum.
    r = device.handleRequest(hexTextToBytes("0A 81 28 01 FE FA 02 01 03 02 01 03 02 01 E9 03"));
    QCOMPARE(quint8(r.replies.first().bytes.at(2)), quint8(0x29));
    QCOMPARE(device.data().group(0)->settings.at(1).value, 300.0);
    // Executed: stored, acknowledged with the request's own bytes.
    const QByteArray execute = hexTextToBytes("0A 81 28 01 FE FA 02 01 03 02 01 03 02 01 F4 01");
    r = device.handleRequest(execute);
    QCOMPARE(r.replies.first().bytes, execute);
    QVERIFY(!r.restart);
    QCOMPARE(device.data().group(0)->settings.at(1).value, 500.0);

    // Every request is on record, in order, with its kind.
    const auto received = device.receivedRequests();
    QCOMPARE(received.size(), 5);
    QCOMPARE(received.at(1).bytes, check);
    QCOMPARE(device.receivedRequests("setting-execute").size(), 2);
    QCOMPARE(device.receivedRequests("setting-check").size(), 2);
    device.clearReceivedRequests();
    QVERIFY(device.receivedRequests().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimSettings)
#include "tst_simsettings.moc"
