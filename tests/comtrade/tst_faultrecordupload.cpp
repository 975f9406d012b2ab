// The fault-record upload without its page: the whole chain against the simulated device, the
// replies it leaves alone, and a request that cannot go out.
#include "comtrade/core/comtradereader.h"
#include "comtrade/core/comtradewriter.h"
#include "comtrade/core/faultrecordupload.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/localstamp.h"
#include "sim/device/simdevice.h"
#include "support/edgesingles.h"
#include "support/seededrun.h"

#include <QQueue>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One record of two analog channels (the second a DC channel when dc), four samples sent in blocks
// of three, and one status channel that changes once; group 80 holds the DC parameters.
SimDeviceData deviceData(bool dc)
{
    SimDeviceData d;
    SimFaultRecord r;
    r.fan = 7;
    r.time = QDateTime(QDate(2024, 3, 6), QTime(9, 21, 44, 120));
    SimAnalogChannel a;
    a.name = QStringLiteral("Ia");
    a.reference = 0.5f;
    a.samples = { 1, -2, 3, -4 };
    SimAnalogChannel b;
    b.name = dc ? QStringLiteral("DC1") : QStringLiteral("Ub=");
    b.samples = { 100, 200, -300, 400 };
    r.analog << a << b;
    r.digitalNames = QStringList { QStringLiteral("Trip") };
    r.initialStates = { 0 };
    r.changes << SimDigitalChange { 2, 1, 1 };
    d.faultRecords << r;
    d.samplesPerBlock = 3;
    SimSettingGroup g;
    g.id = 80;
    for (quint8 i = 1; i <= 3; ++i) {
        SimSetting s;
        s.entry = i;
        s.name = QStringLiteral("P%1").arg(i);
        s.max = 100;
        s.value = i;
        g.settings << s;
    }
    d.settingGroups << g;
    return d;
}

// The upload wired to a simulated device: each request goes to the device, whose replies come back
// through the dispatcher; the first record of the list is chosen.
struct Loopback
{
    explicit Loopback(bool dc, bool sends = true)
        : Loopback(deviceData(dc), sends)
    {
    }
    explicit Loopback(const SimDeviceData& data, bool sends = true)
        : device(data)
        , upload([this, sends](const QByteArray& request, const char*) {
            requests.enqueue(request);
            return sends;
        })
    {
        dispatcher.setDeviceAddress(1);
        upload.setDispatcher(&dispatcher);
        QObject::connect(
            &upload, &FaultRecordUpload::listReady, &upload, [this](const QStringList& fans, const QStringList& times) {
                upload.select(int(fans.first().toUInt()), parseLocalStamp(times.first()));
            });
    }
    // Answers the requests until none is left; the number answered.
    int run()
    {
        int answered = 0;
        while (!requests.isEmpty() && answered < 200) {
            ++answered;
            for (const SimReply& reply : device.handleRequest(requests.dequeue()).replies)
                dispatcher.processData(reply.bytes, true);
        }
        return answered;
    }

    SimDevice device;
    IEC103MessageDispatcher dispatcher;
    QQueue<QByteArray> requests;
    FaultRecordUpload upload;
};

} // namespace

class TestFaultRecordUpload : public QObject
{
    Q_OBJECT

private slots:
    void collectsTheRecordFromTheDevice_data();
    void collectsTheRecordFromTheDevice();
    void leavesRepliesItDoesNotWaitForAlone();
    void toldWhenARequestCannotGoOut();
    void dcParametersAreTheDevicesSingles();
};

void TestFaultRecordUpload::collectsTheRecordFromTheDevice_data()
{
    QTest::addColumn<bool>("dc");
    QTest::newRow("AC channels") << false;
    QTest::newRow("a DC channel") << true;
}

void TestFaultRecordUpload::collectsTheRecordFromTheDevice()
{
    QFETCH(bool, dc);
    Loopback loop(dc);
    QSignalSpy completed(&loop.upload, &FaultRecordUpload::completed);
    QSignalSpy progress(&loop.upload, &FaultRecordUpload::progress);
    loop.upload.requestList();
    QVERIFY(loop.run() > 10);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(loop.upload.step(), FaultRecordUpload::Idle);
    QCOMPARE(progress.last().first().toInt(), 100);

    const FaultRecordData& r = loop.upload.record();
    QCOMPARE(r.fan, 7);
    QCOMPARE(r.faultTime, QDateTime(QDate(2024, 3, 6), QTime(9, 21, 44, 120)));
    // The names come without their "=", each channel's blocks make one list.
    QCOMPARE(r.analogChannelNames, QStringList({ "Ia", dc ? "DC1" : "Ub" }));
    QCOMPARE(r.digitalChannelNames, QStringList { "Trip" });
    QCOMPARE(r.analogChannelFactors.size(), 2);
    QCOMPARE(r.analogChannelValues.size(), 2);
    QCOMPARE(r.analogChannelValues.at(0).size(), 4);
    QCOMPARE(r.analogChannelValues.at(1).size(), 4);
    QCOMPARE(r.dcParameterTexts.size(), dc ? 1 : 0);
    if (dc)
        QCOMPARE(r.dcParameterTexts.value("DC1").count(QLatin1Char(',')), 2);
}

void TestFaultRecordUpload::leavesRepliesItDoesNotWaitForAlone()
{
    Loopback loop(true);
    QSignalSpy started(&loop.upload, &FaultRecordUpload::transferStarted);
    QSignalSpy list(&loop.upload, &FaultRecordUpload::listReady);
    // Another page reading group 80, and a selection nobody here asked for.
    emit loop.dispatcher.settingGroupCheckReady(80);
    emit loop.dispatcher.settingValueReady(80, { "1", "2", "3" }, { "1", "2", "3" }, 4);
    emit loop.dispatcher.faultRecordSelectionReady(0, 7, 1, 2, 1, 1000, 9, 21, 44120);
    emit loop.dispatcher.faultRecordListReady({ "7" }, { "2024/03/06 09:21:44.120" });
    QVERIFY(loop.requests.isEmpty());
    QCOMPARE(started.count() + list.count(), 0);
    QCOMPARE(loop.upload.step(), FaultRecordUpload::Idle);
}

void TestFaultRecordUpload::toldWhenARequestCannotGoOut()
{
    Loopback loop(false, false);
    QSignalSpy failed(&loop.upload, &FaultRecordUpload::sendFailed);
    loop.upload.requestList();
    QCOMPARE(failed.count(), 1);
    // The page ends the upload; until then the upload waits as it was told.
    QCOMPARE(loop.upload.step(), FaultRecordUpload::List);
    loop.upload.end();
    QCOMPARE(loop.upload.step(), FaultRecordUpload::Idle);
}

// Seeded: TORV_SEED=<n> replays a run. Group 80 holds the DC parameters as singles at random (many
// digits, the smallest and largest exponents, zeros, infinities, NaNs; types 6 and 7), for one or two
// DC channels: the recording's .hdr, read back, holds each channel's three singles themselves. A
// parameter that is no number leaves its channel out (computed with zeros), as the reader skips it.
void TestFaultRecordUpload::dcParametersAreTheDevicesSingles()
{
    const quint32 runSeed = SeededRun::seed(20260615u);
    QRandomGenerator random(runSeed);
    for (int round = 0; round < 400; ++round) {
        SimDeviceData data = deviceData(true);
        const bool twoDc = random.bounded(2);
        if (twoDc)
            data.faultRecords[0].analog[0].name = QStringLiteral("Uz1");
        const QStringList dcNames = twoDc ? QStringList { "Uz1", "DC1" } : QStringList { "DC1" };
        QList<quint32> singles;
        SimSettingGroup& group = data.settingGroups[0];
        group.settings.clear();
        for (int i = 0; i < 3 * dcNames.size(); ++i) {
            singles << EdgeSingles::next(random);
            SimSetting s;
            s.entry = quint8(i + 1);
            s.name = QStringLiteral("P%1").arg(i + 1);
            s.decimals = 3;
            s.floatType = random.bounded(2) ? 7 : 6;
            s.value = double(EdgeSingles::single(singles.last()));
            group.settings << s;
        }
        Loopback loop(data);
        loop.upload.requestList();
        loop.run();
        QCOMPARE(loop.upload.step(), FaultRecordUpload::Idle);
        ComtradeReader reader;
        reader.parseHdrData(encodeText(generateHdr(loop.upload.record())));
        const QMap<QString, DCParameter>& parameters = reader.config().dcParameters;
        for (int c = 0; c < dcNames.size(); ++c) {
            const QString& name = dcNames.at(c);
            const QString where
                = QStringLiteral("seed %1 (TORV_SEED=%1), round %2, %3: %4, %5, %6 written as \"%7\"")
                      .arg(runSeed)
                      .arg(round)
                      .arg(name)
                      .arg(EdgeSingles::describe(singles.at(3 * c)), EdgeSingles::describe(singles.at(3 * c + 1)),
                          EdgeSingles::describe(singles.at(3 * c + 2)),
                          loop.upload.record().dcParameterTexts.value(name));
            bool numbers = true;
            for (int k = 0; k < 3; ++k)
                numbers = numbers && std::isfinite(EdgeSingles::single(singles.at(3 * c + k)));
            QVERIFY2(parameters.contains(name) == numbers, qPrintable(where));
            if (!numbers)
                continue;
            const DCParameter p = parameters.value(name);
            QVERIFY2(EdgeSingles::isSingle(p.selector, singles.at(3 * c)), qPrintable(where));
            QVERIFY2(EdgeSingles::isSingle(p.level, singles.at(3 * c + 1)), qPrintable(where));
            QVERIFY2(EdgeSingles::isSingle(p.multiplier, singles.at(3 * c + 2)), qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(TestFaultRecordUpload)
#include "tst_faultrecordupload.moc"
