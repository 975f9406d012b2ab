#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/gddvalue.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "support/heldreplylink.h"
#include "support/logcapture.h"
#include "support/pythonscript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// A link that hands every request back to the test thread instead of writing it anywhere.
class LoopbackLink : public ConnectionInterface
{
    Q_OBJECT

public slots:
    void sendData(const QByteArray& data) override { emit dataSent(QStringLiteral("LOOP"), data); }
};

// A generic read response (ASDU 10, COT 42) of one group, one item per entry.
QByteArray readReply(quint8 rii, quint8 group, quint8 kod, quint8 gddType, const QList<QPair<int, QString>>& entries)
{
    QByteArray frame = QByteArray::fromHex("0A812A01FEF1");
    frame.append(char(rii));
    frame.append(char(entries.size()));
    for (const auto& [entry, text] : entries) {
        const QByteArray data = gddType == iec103::gdd::Text ? text.toLatin1() : encodeGddElement(gddType, 4, text);
        frame.append(char(group));
        frame.append(char(entry));
        frame.append(char(kod));
        frame.append(char(gddType));
        frame.append(char(data.size()));
        frame.append(char(1));
        frame.append(data);
    }
    return frame;
}

QByteArray names(quint8 rii, quint8 group, const QStringList& texts, int firstEntry = 1)
{
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.append({ firstEntry + i, texts.at(i) });
    return readReply(rii, group, iec103::kod::Name, iec103::gdd::Text, entries);
}

QByteArray units(quint8 rii, quint8 group, const QStringList& texts)
{
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.append({ i + 1, texts.at(i) });
    return readReply(rii, group, iec103::kod::Unit, iec103::gdd::Text, entries);
}

QByteArray factors(quint8 rii, quint8 group, const QStringList& texts)
{
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.append({ i + 1, texts.at(i) });
    return readReply(rii, group, iec103::kod::Factor, iec103::gdd::Real32, entries);
}

} // namespace

class TestDeviceConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lookupOrder_data();
    void lookupOrder();
    void deviceTextStaysInsideTheFolder();
    void workbookTables();
    void firstSheetWithoutSheet1();
    void workbookErrors_data();
    void workbookErrors();
    void dumpLines();

    void uploadChain();
    void emptyRepliesKeepOrEmptyTables();
    void lostOrLateReplyCostsItsRead_data();
    void lostOrLateReplyCostsItsRead();
    void secondLoadRunsOneChain();
    void reportSegmentsEndAfter0xEF();
    void endOfReportSegmentsIsLogged_data();
    void endOfReportSegmentsIsLogged();
    void replyWithoutConnection();
    void replyInByTheDeadlineIsTaken_data();
    void replyInByTheDeadlineIsTaken();

private:
    QString templateFolder() const { return m_xlsx + "/" + m_model; }
    void install(const QString& fixture, const QString& fileName);
    void startDevice();
    void answer(const QByteArray& request, const QByteArray& reply) { m_replies.insert(request, reply); }
    void scriptFullDevice();
    QList<QByteArray> fullDeviceRequests();
    static QList<int> fullDeviceProgress();
    QList<int> progress(const QSignalSpy& spy) const;

    QTemporaryDir m_fixtures;
    QString m_xlsx;
    QString m_model;

    std::unique_ptr<IEC103MessageDispatcher> m_dispatcher;
    std::unique_ptr<ConnectionManager> m_manager;
    std::unique_ptr<DeviceConfiguration> m_configuration;
    QHash<QByteArray, QByteArray> m_replies;
    // Replies held back until the next request: they come after their step's wait.
    QSet<QByteArray> m_late;
    QByteArray m_heldBack;
    QList<QByteArray> m_requests;
    QElapsedTimer m_sinceLastReply;
};

void TestDeviceConfiguration::initTestCase()
{
    QString error;
    QVERIFY2(
        PythonScript::run(PythonScript::scriptPath("device/make_templates.py"), { m_fixtures.path() }, nullptr, &error),
        qPrintable(error));
    m_xlsx = QCoreApplication::applicationDirPath() + "/xlsx";
    // A model of this process only: tests running beside it share the folder of the executable.
    m_model = QStringLiteral("TST%1").arg(QCoreApplication::applicationPid());
}

void TestDeviceConfiguration::init()
{
    QDir(templateFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(templateFolder()));
    clearTemplateConfiguration();
    // The chain's waits at a quarter: 500 ms before it starts, 1 s for a reply, 750 ms after a segment.
    ReplyWait::setScaleForTesting(0.25);
    m_dispatcher = std::make_unique<IEC103MessageDispatcher>();
    m_dispatcher->setDeviceAddress(1);
    m_manager = std::make_unique<ConnectionManager>();
    m_configuration = std::make_unique<DeviceConfiguration>();
    m_replies.clear();
    m_late.clear();
    m_heldBack.clear();
    m_requests.clear();
}

void TestDeviceConfiguration::cleanup()
{
    m_configuration.reset();
    m_manager.reset();
    m_dispatcher.reset();
    QDir(templateFolder()).removeRecursively();
    QDir().rmdir(m_xlsx);
    ReplyWait::setScaleForTesting(1);
}

void TestDeviceConfiguration::install(const QString& fixture, const QString& fileName)
{
    QVERIFY(QFile::copy(m_fixtures.filePath(fixture), templateFolder() + "/" + fileName));
}

// Connects the configuration to a device that answers each request from m_replies.
void TestDeviceConfiguration::startDevice()
{
    auto* link = new LoopbackLink;
    connect(link, &ConnectionInterface::dataSent, this, [this](const QString&, const QByteArray& data) {
        m_requests.append(data);
        if (!m_heldBack.isEmpty())
            m_dispatcher->processData(std::exchange(m_heldBack, QByteArray()), true);
        const auto reply = m_replies.constFind(data);
        if (reply != m_replies.constEnd() && m_late.contains(data)) {
            m_heldBack = reply.value();
        } else if (reply != m_replies.constEnd()) {
            m_sinceLastReply.start();
            m_dispatcher->processData(reply.value(), true);
        }
    });
    m_manager->addConnection("LOOP-1", link);
    m_configuration->setConnection(m_manager.get(), "LOOP-1");
    m_configuration->setDispatcher(m_dispatcher.get());
}

QList<int> TestDeviceConfiguration::progress(const QSignalSpy& spy) const
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values.append(args.at(0).toInt());
    return values;
}

void TestDeviceConfiguration::lookupOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");

    const QString m = QStringLiteral("TST%1").arg(QCoreApplication::applicationPid());
    const QString full = m + "_V1.2_English.xlsx";
    const QString versionChinese = m + "_V1.2_Chinese.xlsx";
    const QString language = m + "_English.xlsx";
    const QString chinese = m + "_Chinese.xlsx";
    QTest::newRow("model, version, language first") << QStringList { chinese, full } << full;
    QTest::newRow("version in Chinese before the language")
        << QStringList { language, versionChinese } << versionChinese;
    QTest::newRow("language") << QStringList { chinese, language } << language;
    QTest::newRow("Chinese last") << QStringList { chinese, m + "_V9_English.xlsx" } << chinese;
    QTest::newRow("none of the four") << QStringList { m + "_Russian.xlsx", m + ".xlsx" } << QString();
}

void TestDeviceConfiguration::lookupOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    for (const QString& file : files) {
        QFile f(templateFolder() + "/" + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    LogCapture log;
    const QString path = DeviceConfiguration::findConfigFile(m_model, "V1.2", "English");
    QCOMPARE(path, found.isEmpty() ? QString() : templateFolder() + "/" + found);
    QVERIFY(log.debugs().contains(QString("device \"%1\" version \"V1.2\" lang \"English\"").arg(m_model)));
    QVERIFY(log.debugs().contains(
        found.isEmpty() ? QString("No valid config file found.") : QString("Found config file: \"%1\"").arg(path)));
}

void TestDeviceConfiguration::deviceTextStaysInsideTheFolder()
{
    // Taken as it stands, the model ".." would name <program folder>/.._Chinese.xlsx.
    QFile outside(QCoreApplication::applicationDirPath() + "/.._Chinese.xlsx");
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    const QString found = DeviceConfiguration::findConfigFile("..", "x", "English");
    QVERIFY(outside.remove());
    QCOMPARE(found, QString());

    // Separators in the version become part of one file name.
    QFile safe(templateFolder() + "/" + m_model + "_1_2_English.xlsx");
    QVERIFY(safe.open(QIODevice::WriteOnly));
    QCOMPARE(DeviceConfiguration::findConfigFile(m_model, "1/2", "English"), safe.fileName());
}

void TestDeviceConfiguration::workbookTables()
{
    install("full.xlsx", m_model + "_V1_English.xlsx");
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    QSignalSpy errorSpy(m_configuration.get(), &DeviceConfiguration::loadConfigFileError);
    m_configuration->loadConfiguration(m_model, "V1", "English");
    QCOMPARE(progress(progressSpy), QList<int>({ 10, 20, 30 }));
    QCOMPARE(errorSpy.count(), 0);

    // The entry sheet is "Sheet1" although it is not the first.
    QCOMPARE(G_analogueList.size(), 3);
    const QList<std::tuple<QString, QString, double>> analogues
        = { { "Ia", "A", 0.001 }, { "Ua", "V", 0 }, { "Pf", "", 0 } };
    for (int i = 0; i < analogues.size(); ++i) {
        const auto& [name, unit, cc2] = analogues.at(i);
        QCOMPARE(G_analogueList.at(i).name, name);
        QCOMPARE(G_analogueList.at(i).unit, unit);
        QCOMPARE(G_analogueList.at(i).cc2, cc2);
        QVERIFY(G_analogueList.at(i).useMultiply);
    }
    QCOMPARE(G_digitalList.size(), 1);
    QCOMPARE(G_digitalList.at(0).name, QString::fromUtf8("跳闸位置"));
    QCOMPARE(G_relayList.size(), 1);
    QCOMPARE(G_relayList.at(0).name1, QString("Trip 1"));
    QCOMPARE(G_relayList.at(0).name2, QString("Trip 2"));
    QCOMPARE(G_pulseList.size(), 2);
    QCOMPARE(G_pulseList.at(0).name, QString("Wh"));
    QCOMPARE(G_pulseList.at(0).unit, QString("kWh"));
    QCOMPARE(G_pulseList.at(0).cc2, 1000.0);
    QCOMPARE(G_pulseList.at(1).cc2, 0.5);
    QCOMPARE(G_recordList.size(), 1);
    QCOMPARE(G_recordList.at(0).name, QString("Trip report"));
    QVERIFY(G_protectList.isEmpty());

    QCOMPARE(G_controlWordColumnHeaders.value("BO"), QStringList({ "Col1", "Col2[0005]" }));
    QCOMPARE(G_controlWordRowHeaders.value("BO"), QStringList({ "Row1", "Row2" }));
    QCOMPARE(G_controlWordColumnHeaders.value("BI"), QStringList({ "In1", "In2" }));
    QCOMPARE(G_controlWordRowHeaders.value("BI"), QStringList({ "R1[3]" }));
    QCOMPARE(G_controlWordColumnHeaders.value("LED"), QStringList({ "Run[Green]" }));
    QVERIFY(G_controlWordRowHeaders.contains("LED"));
    QVERIFY(G_controlWordRowHeaders.value("LED").isEmpty());
    QVERIFY(!G_controlWordColumnHeaders.contains("FUNC"));
    QCOMPARE(G_controlWordColumnHeaders.size(), 3);

    QCOMPARE(G_nfMaps.size(), 2);
    QCOMPARE(G_nfMaps.value("Mode"), QStringList({ "0:Replaced" }));
    QCOMPARE(G_nfMaps.value("Curve"), QStringList({ "0:IEC" }));

    QCOMPARE(G_settingsPageToShow, QStringList({ "Device", "LED" }));
    QCOMPARE(G_controlWordKeyListExtended, QStringList({ "DO", "LED1", "LED2" }));
    QCOMPARE(G_controlWordColumnHeadersForExtended.size(), 2);
    QCOMPARE(G_controlWordColumnHeadersForExtended.value("LED1"), QStringList({ "Run[Green]", "Alarm[yellow]" }));
    QCOMPARE(G_controlWordColumnHeadersForExtended.value("DO3"), QStringList({ "Out1" }));

    // A new load starts from empty tables and the default pages.
    m_configuration->loadConfiguration("no such model", "V1", "English");
    QVERIFY(G_analogueList.isEmpty());
    QVERIFY(G_controlWordColumnHeaders.isEmpty());
    QCOMPARE(G_settingsPageToShow, QStringList({ "Device", "System", "Factory" }));
    QCOMPARE(G_controlWordKeyListExtended, QStringList({ "DO", "LED" }));
}

void TestDeviceConfiguration::firstSheetWithoutSheet1()
{
    install("nosheet1.xlsx", m_model + "_Chinese.xlsx");
    m_configuration->loadConfiguration(m_model, "V1", "Russian");
    QCOMPARE(G_analogueList.size(), 1);
    QCOMPARE(G_analogueList.at(0).name, QString("Ib"));
    QCOMPARE(G_analogueList.at(0).cc2, 2.0);
    QCOMPARE(G_digitalList.size(), 2);
    QCOMPARE(G_digitalList.at(1).name, QString("Input 2"));
    QVERIFY(G_settingsPageToShow.isEmpty());
    QCOMPARE(G_controlWordKeyListExtended, QStringList({ "DO", "LED" }));
}

void TestDeviceConfiguration::workbookErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("not a workbook") << "notzip"
                                    << "Failed to load the Excel file.";
    QTest::newRow("locked") << "locked"
                            << "Excel file is currently in use or locked.";
    // A few hundred kilobytes that inflate to millions of cells: refused at the entry limit.
    QTest::newRow("inflated") << "inflated"
                              << "Failed to load the Excel file.";
}

void TestDeviceConfiguration::workbookErrors()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    const QString path = templateFolder() + "/" + m_model + "_V1_English.xlsx";
    if (kind == "notzip") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a zip");
    } else if (kind == "inflated") {
        QString error;
        QVERIFY2(PythonScript::run(PythonScript::scriptPath("workbook/make_inflated_workbooks.py"),
                     { m_fixtures.path() }, nullptr, &error),
            qPrintable(error));
        install("inflatedcells.xlsx", m_model + "_V1_English.xlsx");
    } else if (geteuid() == 0) {
        // Root reads any file it may see; a write-only kernel setting stays unreadable even to root.
        if (!QFile::exists("/proc/sys/vm/compact_memory"))
            QSKIP("no file here that root cannot read");
        QVERIFY(QFile::link("/proc/sys/vm/compact_memory", path));
    } else {
        install("full.xlsx", m_model + "_V1_English.xlsx");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    LogCapture log;
    QSignalSpy errorSpy(m_configuration.get(), &DeviceConfiguration::loadConfigFileError);
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    m_configuration->loadConfiguration(m_model, "V1", "English");
    QCOMPARE(log.warnings().value(0), warning);
    QCOMPARE(errorSpy.count(), 1);
    QCOMPARE(errorSpy.at(0).at(0).toString(), path);
    QCOMPARE(progressSpy.count(), 0);
    QVERIFY(!log.debugs().contains("========= Protect ========="));
    QVERIFY(log.debugs().contains("Completed loading device template configurations from file."));
    // Only the refused workbook gives the user a reason of its own.
    QCOMPARE(errorSpy.at(0).at(1).toString().contains("more cells than a device template can (32768 at most)"),
        kind == "inflated");
    QVERIFY(G_analogueList.isEmpty());
}

void TestDeviceConfiguration::dumpLines()
{
    G_protectList = { { "Id>", "A", 1000, true } };
    G_analogueList = { { "Ua", "V", 0.001, false }, { "P", "W", 1234567, true } };
    G_digitalList = { { "BI 1" } };
    G_relayList = { { "", "Trip" } };
    G_pulseList = { { "Wh", "kWh", 1000 } };
    G_controlWordColumnHeaders.insert("BO", { "Col1", "Col2" });
    G_controlWordRowHeaders.insert("BO", { "Row1" });
    G_nfMaps.insert("Mode", { "0:Off", "1:On" });
    G_settingsPageToShow = QStringList { "Device" };
    G_controlWordColumnHeadersForExtended.insert("LED1", { "Run[Green]" });

    LogCapture log;
    m_configuration->dumpConfiguration();
    const QStringList expected = {
        "========= Protect =========",
        "\"Analogue{name='Id>', unit='A', cc2=1000, useMultiply=true}\"",
        "========= Analogue =========",
        "\"Analogue{name='Ua', unit='V', cc2=0.001, useMultiply=false}\"",
        "\"Analogue{name='P', unit='W', cc2=1.23457e+06, useMultiply=true}\"",
        "========= Digital =========",
        "\"Digital{name='BI 1'}\"",
        "========= Relay =========",
        "\"Relay{name1='', name2='Trip'}\"",
        "========= Pulse =========",
        "\"Pulse{name='Wh', unit='kWh', cc2=1000}\"",
        "========= Record =========",
        "========= ControlWord Headers =========",
        "\"Sheet: BO\"",
        "  Columns: (\"Col1\", \"Col2\")",
        "  Rows: (\"Row1\")",
        "\"Sheet: BI\"",
        "  Columns: ()",
        "  Rows: ()",
        "\"Sheet: LED\"",
        "  Columns: ()",
        "  Rows: ()",
        "\"Sheet: FUNC\"",
        "  Columns: ()",
        "  Rows: ()",
        "\"Sheet: COMM\"",
        "  Columns: ()",
        "  Rows: ()",
        "========= NF Maps =========",
        "\"Header: Mode => Options: 0:Off, 1:On\"",
        "====== General Configuration ======",
        "Settings Pages to Show (G_settingsPageToShow):",
        " -  \"Device\"",
        "Extended Control Word Keywords (G_controlWordKeyListExtended):",
        " -  \"DO\"",
        " -  \"LED\"",
        "Column Headers for Extended Control Words (G_controlWordColumnHeadersForExtended):",
        "Keyword: \"LED1\" Column Headers: (\"Run[Green]\")",
        "====== End of Configuration ======",
    };
    QCOMPARE(log.debugs(), expected);
}

// The device answers every step; report names come in three segments.
void TestDeviceConfiguration::scriptFullDevice()
{
    IEC103MessageDispatcher& d = *m_dispatcher;
    answer(d.protectDescRequest(), names(0x00, 0x04, { "Relay" }));
    answer(d.alarmDescRequest(), names(0x01, 0x05, { "CT supervision" }));
    answer(d.protectNameRequest(), names(0x07, 6, { "Id>", "Id>>" }));
    answer(d.protectUnitRequest(), units(0x07, 6, { "A" }));
    answer(d.yaoCeNameRequest(), names(0x80, 0xF1, { "Ua", "Ub", "Uc" }));
    answer(d.yaoCeFactorRequest(), factors(0x00, 0xF1, { "0.5", "4" }));
    answer(d.yaoCeUnitRequest(), units(0x00, 0xF1, { "V", "kV", "MV", "extra" }));
    answer(d.yaoXinNameRequest(), names(0x00, 0xF2, { "BI 1", "BI 2" }));
    answer(d.yaoKongNameRequest(),
        readReply(0x00, 0xF3, iec103::kod::Name, iec103::gdd::Text, { { 1, "A" }, { 2, "B" }, { 4, "C" } }));
    answer(d.pulseNameRequest(), names(0x00, 0xF4, { "Wh", "Varh" }));
    // A factor of eight significant digits: the single 1234567.875, not its six-digit text 1.23457e+06.
    answer(d.pulseFactorRequest(), factors(0x00, 0xF4, { "1234567.89" }));
    answer(d.pulseUnitRequest(), units(0x00, 0xF4, { "kWh", "kvarh" }));
    // Names in all fifteen report segments 0xE1 to 0xEF; the read of 0xF0 gets no answer.
    answer(d.reportNameRequest(0xE1), names(0x00, 0xE1, { "Trip", "Close" }));
    for (int segment = 0xE2; segment <= 0xEF; ++segment)
        answer(d.reportNameRequest(quint8(segment)),
            names(0x00, quint8(segment), { QStringLiteral("Report %1").arg(segment, 0, 16) }));
}

QList<QByteArray> TestDeviceConfiguration::fullDeviceRequests()
{
    IEC103MessageDispatcher& d = *m_dispatcher;
    QList<QByteArray> requests = {
        d.protectDescRequest(),
        d.alarmDescRequest(),
        d.protectNameRequest(),
        d.protectUnitRequest(),
        d.yaoCeNameRequest(),
        d.yaoCeFactorRequest(),
        d.yaoCeUnitRequest(),
        d.yaoXinNameRequest(),
        d.yaoKongNameRequest(),
        d.pulseNameRequest(),
        d.pulseFactorRequest(),
        d.pulseUnitRequest(),
    };
    for (int segment = 0xE1; segment <= 0xF0; ++segment)
        requests.append(d.reportNameRequest(quint8(segment)));
    return requests;
}

// 2 x segment - 373 after each report segment, held below 100 until the finish.
QList<int> TestDeviceConfiguration::fullDeviceProgress()
{
    return { 32, 38, 40, 45, 50, 55, 60, 65, 70, 75, 79, 81, 83, 85, 87, 89, 91, 93, 95, 97, 99, 99, 99, 99, 99, 100 };
}

void TestDeviceConfiguration::replyInByTheDeadlineIsTaken_data()
{
    QTest::addColumn<bool>("held");
    // The link hands the reply on at once, but this thread is busy until past the step's deadline.
    QTest::newRow("queued while this thread was busy") << false;
    // The link still collects the reply's block at the deadline and hands it on after it.
    QTest::newRow("held by the link at the deadline") << true;
}

// A reply the link received in time answers its step, however late this thread takes it: the load
// misses no read.
void TestDeviceConfiguration::replyInByTheDeadlineIsTaken()
{
    QFETCH(bool, held);
    install("full.xlsx", m_model + "_V1_English.xlsx");
    scriptFullDevice();
    const QByteArray slowStep = m_dispatcher->yaoCeFactorRequest();
    const int waitMs = ReplyWait::ms(DeviceConfiguration::ReplyTimeoutMs);
    auto* link = new HeldReplyLink(m_replies, held ? QSet<QByteArray> { slowStep } : QSet<QByteArray>(), waitMs + 300);
    connect(link, &ConnectionInterface::dataReceived, this,
        [this](const QString&, const QByteArray& data) { m_dispatcher->processData(data, true); });
    connect(link, &ConnectionInterface::dataSent, this,
        [this, link, slowStep, held, waitMs](const QString&, const QByteArray& data) {
            m_requests.append(data);
            if (data != slowStep || held)
                return;
            const int before = m_requests.size() - 1;
            QElapsedTimer clock;
            clock.start();
            while (link->answered() <= before && clock.elapsed() < 5000)
                QThread::yieldCurrentThread();
            QThread::msleep(ulong(waitMs + 300)); // busy across the deadline, the reply already queued
        });
    m_manager->addConnection("HELD-1", link);
    m_configuration->setConnection(m_manager.get(), "HELD-1");
    m_configuration->setDispatcher(m_dispatcher.get());
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QCOMPARE(m_configuration->missingReads(), QStringList());
    QCOMPARE(m_requests, fullDeviceRequests());
    // The one wait that runs out is the normal end's, after the last report segment: no reply missing.
    QCOMPARE(log.debugs().filter("No reply came"), QStringList());
    QCOMPARE(G_analogueList.size(), 3);
    QCOMPARE(G_analogueList.at(1).cc2, 4.0);
}

void TestDeviceConfiguration::uploadChain()
{
    install("full.xlsx", m_model + "_V1_English.xlsx");
    scriptFullDevice();
    startDevice();
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QCOMPARE(G_recordList.size(), 1); // the workbook's, until the device answers
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QVERIFY2(m_sinceLastReply.elapsed() >= ReplyWait::ms(DeviceConfiguration::ReportSegmentTimeoutMs) * 95 / 100,
        "the finish comes by the timer after the last report names");

    const QList<QByteArray> expectedRequests = fullDeviceRequests();
    QCOMPARE(m_requests, expectedRequests);
    QCOMPARE(progress(progressSpy), QList<int>({ 10, 20, 30 }) + fullDeviceProgress());
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join('\n')));
    QVERIFY(log.debugs().contains("New report segment: 0xe1, names: Trip, Close"));
    QVERIFY(log.debugs().contains("New report segment: 0xef, names: Report ef"));

    // Protection values: names and units, by position; factors are not read.
    QCOMPARE(G_protectList.size(), 2);
    QCOMPARE(G_protectList.at(0).name, QString("Id>"));
    QCOMPARE(G_protectList.at(0).unit, QString("A"));
    QCOMPARE(G_protectList.at(1).unit, QString());
    QCOMPARE(G_protectList.at(1).cc2, 1.0);
    QVERIFY(G_protectList.at(1).useMultiply);

    // Measured values replace the workbook's; the device's factors divide; a missing one is 0.
    QCOMPARE(G_analogueList.size(), 3);
    const QList<std::tuple<QString, QString, double>> analogues
        = { { "Ua", "V", 0.5 }, { "Ub", "kV", 4 }, { "Uc", "MV", 0 } };
    for (int i = 0; i < analogues.size(); ++i) {
        const auto& [name, unit, cc2] = analogues.at(i);
        QCOMPARE(G_analogueList.at(i).name, name);
        QCOMPARE(G_analogueList.at(i).unit, unit);
        QCOMPARE(G_analogueList.at(i).cc2, cc2);
        QVERIFY(!G_analogueList.at(i).useMultiply);
    }

    QCOMPARE(G_digitalList.size(), 2);
    QCOMPARE(G_digitalList.at(1).name, QString("BI 2"));

    // Relay indexes 1, 2, 4 with A, B, C: position 3 has no name.
    QCOMPARE(G_relayList.size(), 2);
    QCOMPARE(G_relayList.at(0).name1, QString("A"));
    QCOMPARE(G_relayList.at(0).name2, QString("B"));
    QCOMPARE(G_relayList.at(1).name1, QString());
    QCOMPARE(G_relayList.at(1).name2, QString("C"));

    QCOMPARE(G_pulseList.size(), 2);
    QCOMPARE(G_pulseList.at(0).cc2, double(1234567.875f));
    QCOMPARE(G_pulseList.at(1).cc2, 0.0);
    QCOMPARE(G_pulseList.at(1).unit, QString("kvarh"));

    // The first report segment replaces the workbook's records; later ones append.
    QStringList records;
    for (const Record& record : qAsConst(G_recordList))
        records.append(record.name);
    QCOMPARE(records.size(), 16);
    QCOMPARE(records.mid(0, 3), QStringList({ "Trip", "Close", "Report e2" }));
    QCOMPARE(records.last(), QString("Report ef"));

    // Workbook-only tables stay.
    QCOMPARE(G_controlWordColumnHeaders.value("BO"), QStringList({ "Col1", "Col2[0005]" }));

    // After the finish the handlers are gone: a late reply changes nothing.
    m_dispatcher->processData(names(0x00, 0xF2, { "late" }), true);
    QCOMPARE(G_digitalList.size(), 2);
    QCOMPARE(m_requests.size(), expectedRequests.size());
}

void TestDeviceConfiguration::emptyRepliesKeepOrEmptyTables()
{
    install("nosheet1.xlsx", m_model + "_V1_English.xlsx");
    IEC103MessageDispatcher& d = *m_dispatcher;
    // Empty protection names (RII 7) and empty analogue names (RII 0x80): no items. The device
    // then answers nothing more.
    answer(d.protectDescRequest(), names(0x00, 0x04, { "Relay" }));
    answer(d.alarmDescRequest(), names(0x01, 0x05, { "CT supervision" }));
    answer(d.protectNameRequest(), QByteArray::fromHex("0A812A01FEF10700"));
    answer(d.yaoCeNameRequest(), QByteArray::fromHex("0A812A01FEF18000"));
    startDevice();
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);

    // Each read without an answer costs its table; the pulse factors and units are not asked for
    // without the pulse names.
    QCOMPARE(m_requests,
        QList<QByteArray>({ d.protectDescRequest(), d.alarmDescRequest(), d.protectNameRequest(), d.yaoCeNameRequest(),
            d.yaoXinNameRequest(), d.yaoKongNameRequest(), d.pulseNameRequest(), d.reportNameRequest(0xE1) }));
    QCOMPARE(progress(progressSpy), QList<int>({ 10, 20, 30, 100 }));
    // (The dispatcher itself logs the item-less replies.)
    QCOMPARE(log.warnings().filter("Device template upload").first(),
        QString("Device template upload: no reply to the digital names read (step 8); the load goes on without it."));
    QCOMPARE(m_configuration->missingReads(),
        QStringList({ "digital names", "relay names", "pulse names", "report names" }));
    QVERIFY(G_protectList.isEmpty());
    // The workbook's measured values stay, multiplying by their workbook factors.
    QCOMPARE(G_analogueList.size(), 1);
    QCOMPARE(G_analogueList.at(0).name, QString("Ib"));
    QCOMPARE(G_analogueList.at(0).cc2, 2.0);
    QVERIFY(G_analogueList.at(0).useMultiply);
    QCOMPARE(G_digitalList.size(), 2);
}

void TestDeviceConfiguration::lostOrLateReplyCostsItsRead_data()
{
    QTest::addColumn<int>("step"); // index into fullDeviceRequests()
    QTest::addColumn<bool>("late");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QList<int>>("notAsked");
    // The group 5 read follows a lost group 4 answer; the names follow both.
    QTest::newRow("group 4 lost") << 0 << false << QStringList { "group 4 descriptions" } << QList<int> {};
    QTest::newRow("group 5 late") << 1 << true << QStringList { "group 5 descriptions" } << QList<int> {};
    // Units and factors are read by position into the names: without the names they are not asked.
    QTest::newRow("protection names lost") << 2 << false << QStringList { "protection names" } << QList<int> { 3 };
    QTest::newRow("analogue names late") << 4 << true << QStringList { "analogue names" } << QList<int> { 5, 6 };
    QTest::newRow("analogue factors late") << 5 << true << QStringList { "analogue factors" } << QList<int> {};
    QTest::newRow("pulse names lost") << 9 << false << QStringList { "pulse names" } << QList<int> { 10, 11 };
    // The first report segment unanswered: the records keep the workbook's; no other segment is read.
    QList<int> segments;
    for (int i = 13; i <= 27; ++i)
        segments << i;
    QTest::newRow("report names lost") << 12 << false << QStringList { "report names" } << segments;
}

// One reply that does not come in time costs its own read: the load goes on with the next table and
// names what is missing; a late reply, when it comes, is not taken for the step then awaited.
void TestDeviceConfiguration::lostOrLateReplyCostsItsRead()
{
    QFETCH(int, step);
    QFETCH(bool, late);
    QFETCH(QStringList, missing);
    QFETCH(QList<int>, notAsked);
    install("full.xlsx", m_model + "_V1_English.xlsx");
    scriptFullDevice();
    const QByteArray faulted = fullDeviceRequests().at(step);
    if (late)
        m_late.insert(faulted);
    else
        m_replies.remove(faulted);
    startDevice();
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QCOMPARE(m_configuration->missingReads(), missing);
    QVERIFY(!m_configuration->isLoading());
    QList<QByteArray> expected = fullDeviceRequests();
    for (int i = notAsked.size() - 1; i >= 0; --i)
        expected.removeAt(notAsked.at(i));
    QCOMPARE(m_requests, expected);
    QCOMPARE(log.warnings().filter("no reply to the").size(), 1);

    const QString row = QTest::currentDataTag();
    if (row == "analogue names late") {
        // The workbook's measured values stay, multiplying by their workbook factors.
        QVERIFY(!G_analogueList.isEmpty());
        QVERIFY(G_analogueList.at(0).name != QLatin1String("Ua"));
        QVERIFY(G_analogueList.at(0).useMultiply);
    } else if (row == "analogue factors late") {
        // The device's names and units; the factors were not taken from the late reply.
        QCOMPARE(G_analogueList.size(), 3);
        QCOMPARE(G_analogueList.at(1).unit, QString("kV"));
        QCOMPARE(G_analogueList.at(1).cc2, 1.0);
        QVERIFY(G_analogueList.at(1).useMultiply);
    } else if (row == "report names lost") {
        QCOMPARE(G_recordList.size(), 1);
        QCOMPARE(G_recordList.at(0).name, QString("Trip report"));
    }
    // Everything after the faulted read arrived.
    if (step < 12)
        QCOMPARE(G_recordList.size(), 16);

    // A load that gets every answer has nothing missing.
    m_late.clear();
    scriptFullDevice();
    m_requests.clear();
    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 2, 30000);
    QCOMPARE(m_configuration->missingReads(), QStringList());
    QCOMPARE(m_requests, fullDeviceRequests());
}

void TestDeviceConfiguration::secondLoadRunsOneChain()
{
    scriptFullDevice();
    startDevice();
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);

    m_configuration->loadConfiguration(m_model, "V1", "English");
    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    // The first load's group 4 read went out at once; its answer serves the second load.
    QCOMPARE(m_requests, QList<QByteArray>({ m_dispatcher->protectDescRequest() }) + fullDeviceRequests());
    QCOMPARE(progress(progressSpy), fullDeviceProgress());
}

// A device that answers the read of group 0xF0 with names of another group: the chain still
// stops after the fifteenth segment and finishes by its timer.
void TestDeviceConfiguration::reportSegmentsEndAfter0xEF()
{
    scriptFullDevice();
    answer(m_dispatcher->reportNameRequest(0xF0), names(0x00, 0xE1, { "Trip", "Close" }));
    startDevice();
    QSignalSpy progressSpy(m_configuration.get(), &DeviceConfiguration::progressUpdated);
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QCOMPARE(m_requests, fullDeviceRequests());
    QCOMPARE(progress(progressSpy), fullDeviceProgress());
    QCOMPARE(G_recordList.size(), 16);
    QCOMPARE(log.debugs().filter("Report names after the last report segment ignored").size(), 1);
    QCOMPARE(log.debugs().filter("No reply came"), QStringList());
}

void TestDeviceConfiguration::endOfReportSegmentsIsLogged_data()
{
    QTest::addColumn<int>("lastNamed"); // the last segment with names (0xE0: none has)
    QTest::addColumn<bool>("emptyAfter"); // the next segment's read gets an empty list, else no answer
    QTest::addColumn<QString>("endLine");
    QTest::addColumn<int>("noReply"); // "No reply came" lines
    QTest::newRow("empty list after 0xe3")
        << 0xE3 << true << "End of the report segments: segment 0xe4 holds no names." << 0;
    QTest::newRow("empty list at 0xe1") << 0xE0 << true << "End of the report segments: segment 0xe1 holds no names."
                                        << 0;
    QTest::newRow("names in all fifteen")
        << 0xEF << false << "End of the report segments: all of 0xe1 to 0xef hold names." << 0;
    // A device that falls silent after a segment with names: that read truly got no answer.
    QTest::newRow("no answer after 0xe3") << 0xE3 << false << QString() << 1;
}

// The report segments end as the device says: the load finishes by the wait after the last reply
// and logs the end of the segments, not a missing reply, unless a read truly went unanswered.
void TestDeviceConfiguration::endOfReportSegmentsIsLogged()
{
    QFETCH(int, lastNamed);
    QFETCH(bool, emptyAfter);
    QFETCH(QString, endLine);
    QFETCH(int, noReply);
    scriptFullDevice();
    const quint8 after = quint8(lastNamed + 1);
    for (int segment = after; segment <= 0xEF; ++segment)
        m_replies.remove(m_dispatcher->reportNameRequest(quint8(segment)));
    if (emptyAfter)
        answer(m_dispatcher->reportNameRequest(after), names(0x00, after, {}));
    // As on a new link: the reads built for the script above never went out, so an answer without
    // items (known by its RII alone) is taken for the one read that did.
    m_dispatcher->resetConnectionState();
    startDevice();
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    LogCapture log;

    m_configuration->loadConfiguration(m_model, "V1", "English");
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QVERIFY2(m_sinceLastReply.elapsed() >= ReplyWait::ms(DeviceConfiguration::ReportSegmentTimeoutMs) * 95 / 100,
        "the finish comes by the timer after the last report names");
    QCOMPARE(m_requests.last(), m_dispatcher->reportNameRequest(after));
    QCOMPARE(m_configuration->missingReads(), QStringList());
    QCOMPARE(
        log.debugs().filter("End of the report segments"), endLine.isEmpty() ? QStringList() : QStringList { endLine });
    QCOMPARE(log.debugs().filter("No reply came").size(), noReply);
    QCOMPARE(G_recordList.size(), lastNamed >= 0xE1 ? lastNamed - 0xE1 + 2 : 0);
}

// A configuration given a dispatcher but no connection asks nothing, so a reply that reaches it
// answers nothing and is not taken; the load ends with the workbook.
void TestDeviceConfiguration::replyWithoutConnection()
{
    QSignalSpy readySpy(m_configuration.get(), &DeviceConfiguration::deviceConfigurationReady);
    m_configuration->setDispatcher(m_dispatcher.get());
    LogCapture log;
    m_configuration->loadConfiguration(m_model, "V1", "English");
    m_dispatcher->processData(names(0x07, 6, { "Id>" }), true);
    QCOMPARE(G_protectList.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(readySpy.count(), 1, 30000);
    QCOMPARE(log.warnings().filter("no connection").size(), 1);
}

QTEST_GUILESS_MAIN(TestDeviceConfiguration)
#include "tst_deviceconfiguration.moc"
