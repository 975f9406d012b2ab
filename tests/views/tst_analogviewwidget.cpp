// The values page in the real main window against the simulated device: the three tables fill and
// refresh from the polling, the angle column comes with the angles, the tables export to Excel.
#include "pagefixture.h"
#include "pollingcheck.h"

#include "device/devicetemplate.h"
#include "mainwindow/mainwindow.h"
#include "protocol/bytetext.h"
#include "protocol/iec103messagedispatcher.h"
#include "protocol/replywait.h"
#include "sim/device/simdevice.h"
#include "support/edgesingles.h"
#include "support/modaldialoganswerer.h"
#include "support/seededrun.h"
#include "support/testappfolder.h"
#include "support/windowprobe.h"
#include "views/analoggroupmodel.h"
#include "views/analogviewwidget.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QtTest>

#include <cmath>

class TestAnalogViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    void measuredValuesFillAndRefresh();
    void protectionValuesBringTheirAngles();
    void pulseCountersFreezeReadUnfreeze();
    void lostPulseRepliesStillUnfreeze_data();
    void lostPulseRepliesStillUnfreeze();
    void heldAngleReplyHoldsThePoll();
    void staleValuesAnswerStartsNoAngleRead();
    void noPollingWhileAnotherPageIsShown();
    void pollingFollowsThePageShownAndTheConfiguration();
    void exportsTheTableShown();
    void failedSaveIsReportedAsFailure();
    void rowsTakeTheTemplateByPosition();
    void anglesStayWithTheirEntries();
    void valuesAreTheDevicesSinglesWithTheirFactors();

private:
    AnalogViewWidget* page() { return m_fixture.window().findChild<AnalogViewWidget*>(); }
    void clickSave(int tab);

    TestAppFolder m_folder;
    PageFixture m_fixture;
    QTemporaryDir m_exports;
};

void TestAnalogViewWidget::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WindowProbe::useProgramLook();
    QString error;
    QVERIFY2(m_fixture.start(simDefaultDevice(), &error), qPrintable(error));
    m_fixture.showPage("analog");
}

void TestAnalogViewWidget::measuredValuesFillAndRefresh()
{
    AnalogViewWidget* p = page();
    QCOMPARE(p->tabWidget()->currentIndex(), int(AnalogViewWidget::MeasureTab));
    AnalogGroupModel* model = p->measureModel();
    // An interrogation answered before the device's names were read shows rows without names; the
    // polls after the configuration name them.
    QTRY_COMPARE_WITH_TIMEOUT(model->index(0, 0).data().toString(), QString("Ua"), 10000);
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->index(0, 2).data().toString(), QString("kV"));
    QCOMPARE(model->index(9, 0).data().toString(), QString("F"));
    QCOMPARE(model->index(9, 1).data().toString(), QString("50.000"));
    QVERIFY(qAbs(model->index(3, 1).data().toString().toDouble() - 120.5) < 2.0);
    QVERIFY(m_fixture.requestCount("gi") > 0);

    // The device's values move: the table follows at the next poll.
    const QString before = model->index(0, 1).data().toString();
    for (int i = 0; i < 3; ++i)
        m_fixture.device()->tick();
    QTRY_VERIFY_WITH_TIMEOUT(model->index(0, 1).data().toString() != before, 5000);
    WindowProbe::screenshot(&m_fixture.window(), "views_analog_measured");
}

void TestAnalogViewWidget::protectionValuesBringTheirAngles()
{
    AnalogViewWidget* p = page();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
    AnalogGroupModel* model = p->protectModel();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 10, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(model->columnCount(), 4, 10000);
    // Ib's angle as the device holds it now, rounded halves up.
    const auto angleOfIb
        = [this] { return QString::number(qFloor(m_fixture.device()->data().protection.at(1).angle + 0.5)); };
    QTRY_COMPARE(model->index(1, 3).data().toString(), angleOfIb());
    QCOMPARE(model->index(1, 0).data().toString(), QString("Ib"));
    QCOMPARE(model->index(3, 3).data().toString(), QString("-")); // 3I0 has no angle
    // Every values reply is followed by the angles read.
    QTRY_VERIFY(m_fixture.requestCount("protect-angle") > 0);
    QVERIFY(m_fixture.requestCount("protect-value") >= m_fixture.requestCount("protect-angle"));
    QCOMPARE(bytesToHexText(m_fixture.requests("protect-value").first()), QString("15 81 2A 01 FE F1 07 01 06 00 01"));
    // New values keep the angles of their entries.
    const int values = m_fixture.requestCount("protect-value");
    QTRY_VERIFY(m_fixture.requestCount("protect-value") > values + 1);
    QCOMPARE(model->index(1, 3).data().toString(), angleOfIb());
    WindowProbe::screenshot(&m_fixture.window(), "views_analog_protection");
}

void TestAnalogViewWidget::pulseCountersFreezeReadUnfreeze()
{
    AnalogViewWidget* p = page();
    m_fixture.clearRequests();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
    AnalogGroupModel* model = p->pulseModel();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 4, 10000);
    QCOMPARE(model->index(0, 0).data().toString(), QString("Wh Import"));
    QVERIFY(qAbs(model->index(0, 1).data().toString().toDouble() - 1234.567) < 1.0);
    QTRY_VERIFY(m_fixture.requestCount("pulse-unfreeze") > 0);
    QCOMPARE(bytesToHexText(m_fixture.requests("pulse-freeze").first()),
        QString("0A 81 28 01 FE FA 06 01 00 05 01 03 01 01 01"));
    QCOMPARE(bytesToHexText(m_fixture.requests("pulse-value").first()), QString("15 81 2A 01 FE F1 07 01 0A 00 01"));
    QCOMPARE(bytesToHexText(m_fixture.requests("pulse-unfreeze").first()),
        QString("0A 81 28 01 FE FA 08 01 00 05 01 03 01 01 00"));
    WindowProbe::screenshot(&m_fixture.window(), "views_analog_pulses");
}

void TestAnalogViewWidget::lostPulseRepliesStillUnfreeze_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::newRow("values reply lost") << "pulse-value";
    QTest::newRow("freeze acknowledgement lost") << "pulse-freeze";
}

// Whatever reply is lost, every freeze the device received is followed by an unfreeze, also when the
// user leaves the tab right after.
void TestAnalogViewWidget::lostPulseRepliesStillUnfreeze()
{
    QFETCH(QString, dropped);
    AnalogViewWidget* p = page();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
    QTest::qWait(500);
    m_fixture.device()->knobs().drop.insert(dropped);
    m_fixture.clearRequests();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.requestCount("pulse-freeze") >= 2, 10000);
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.requestCount("pulse-unfreeze"), m_fixture.requestCount("pulse-freeze"), 10000);
    m_fixture.device()->knobs().drop.remove(dropped);
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
}

// The device holds one angle reply for most of its wait: no further protection read goes out until
// it has come, and then the page polls on, one angle read to each values read.
void TestAnalogViewWidget::heldAngleReplyHoldsThePoll()
{
    AnalogViewWidget* p = page();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
    QTRY_COMPARE_WITH_TIMEOUT(p->protectModel()->columnCount(), 4, 10000);
    const int holdMs = ReplyWait::ms(10500); // three and a half polling intervals
    m_fixture.device()->knobs().delayMs.insert("protect-angle", holdMs);
    QTRY_VERIFY(m_fixture.requestCount("protect-angle") > 0);
    m_fixture.clearRequests();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture.requestCount("protect-angle"), 1, 10000); // the one held
    const int values = m_fixture.requestCount("protect-value");
    QTest::qWait(holdMs * 4 / 5);
    QCOMPARE(m_fixture.requestCount("protect-value"), values);
    m_fixture.device()->knobs().delayMs.remove("protect-angle");

    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.requestCount("protect-value") >= values + 2, 10000);
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab); // ends the polling of the angles
    // Every values read after the held angle read had its own angle read.
    QTRY_COMPARE(m_fixture.requestCount("protect-angle") - 1, m_fixture.requestCount("protect-value") - values);
}

// A values answer that comes after its wait is over refreshes the table but starts no angle read:
// once every answer is in, there are fewer angle reads than values reads (each one was followed by
// its own angle read before).
void TestAnalogViewWidget::staleValuesAnswerStartsNoAngleRead()
{
    AnalogViewWidget* p = page();
    // The counters polled: every protection read has had its answer and its angles.
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
    m_fixture.clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.requestCount("pulse-freeze") > 0, 10000);
    const int holdMs = ReplyWait::ms(22500); // half as long again as the 15 s wait
    m_fixture.device()->knobs().delayMs.insert("protect-value", holdMs);
    m_fixture.clearRequests();
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::ProtectTab);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture.requestCount("protect-value") >= 2, 20000);
    m_fixture.device()->knobs().delayMs.remove("protect-value");
    p->tabWidget()->setCurrentIndex(AnalogViewWidget::PulseTab);
    // The held answers come one behind the other, each with its angle read if any.
    QTest::qWait(holdMs * (m_fixture.requestCount("protect-value") + 1) + ReplyWait::ms(3000));
    const int values = m_fixture.requestCount("protect-value");
    const int angles = m_fixture.requestCount("protect-angle");
    QVERIFY2(angles < values, qPrintable(QString("%1 angle reads for %2 values reads").arg(angles).arg(values)));
}

void TestAnalogViewWidget::noPollingWhileAnotherPageIsShown()
{
    m_fixture.showPage("links");
    QVERIFY(!page()->pollingEnabled);
    QTest::qWait(500); // a tick may have been under way
    m_fixture.clearRequests();
    QTest::qWait(1000); // three polling intervals
    QCOMPARE(m_fixture.requestCount("pulse-freeze"), 0);
    m_fixture.showPage("analog");
    QTRY_VERIFY(m_fixture.requestCount("pulse-freeze") > 0);
}

void TestAnalogViewWidget::clickSave(int tab)
{
    page()->tabWidget()->setCurrentIndex(tab);
    auto* save = page()->tabWidget()->widget(tab)->findChild<QPushButton*>("saveButton");
    QVERIFY(save);
    save->click();
}

void TestAnalogViewWidget::exportsTheTableShown()
{
    struct Case
    {
        int tab;
        QString title;
        QStringList headers;
        QString firstName;
        int rows;
    };
    const QList<Case> cases = {
        { AnalogViewWidget::ProtectTab, "PROT VAL", { "Name", "Value", "Unit", "Angle" }, "Ia", 10 },
        { AnalogViewWidget::MeasureTab, "MEA VAL", { "Name", "Value", "Unit" }, "Ua", 10 },
        { AnalogViewWidget::PulseTab, "PULS VAL", { "Name", "Value", "Unit" }, "Wh Import", 4 },
    };
    for (const Case& c : cases) {
        const QString chosen = m_exports.filePath(c.title); // the page adds the ending
        ModalDialogAnswerer answerer;
        answerer.enqueue(PageFixture::chooseFile(chosen));
        answerer.enqueue(ModalDialogAnswerer::reject()); // do not open the folder
        clickSave(c.tab);
        QVERIFY(answerer.waitForSeen(2));
        QCOMPARE(answerer.seen().at(1).title, QString("Save"));
        QVERIFY(answerer.seen().at(1).labels.join(' ').contains("The file was saved successfully."));
        QVERIFY(answerer.seen().at(1).labels.join(' ').contains(chosen + ".xlsx"));

        PageFixture::Sheet sheet;
        QString error;
        QVERIFY2(PageFixture::readSheet(chosen + ".xlsx", &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.title, c.title);
        QCOMPARE(sheet.cells.value({ 1, 1 }), c.title);
        QCOMPARE(sheet.cells.value({ 1, 2 }), QString("SIM-R1"));
        QStringList headers;
        for (int column = 1; column <= sheet.maxColumn; ++column)
            headers << sheet.cells.value({ 2, column });
        QCOMPARE(headers, c.headers);
        QCOMPARE(sheet.cells.value({ 3, 1 }), c.firstName);
        QCOMPARE(sheet.maxRow, 2 + c.rows);
    }
}

void TestAnalogViewWidget::failedSaveIsReportedAsFailure()
{
    // Nothing can be created in /proc, not even by root.
    ModalDialogAnswerer answerer;
    answerer.enqueue(PageFixture::chooseFile("/proc/values.xlsx"));
    answerer.enqueue(ModalDialogAnswerer::accept());
    clickSave(AnalogViewWidget::MeasureTab);
    QVERIFY(answerer.waitForSeen(2));
    QCOMPARE(answerer.seen().at(1).title, QString("Save"));
    QVERIFY(answerer.seen().at(1).labels.join(' ').contains("Failed to save the file."));
    QVERIFY(!QFile::exists("/proc/values.xlsx"));
}

void TestAnalogViewWidget::rowsTakeTheTemplateByPosition()
{
    // A page of its own: the replies come straight from a dispatcher's signals.
    AnalogViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    standalone.setConnection(nullptr, QString(), &dispatcher);
    const QList<Analogue> savedAnalogues = G_analogueList;
    const QList<Pulse> savedPulses = G_pulseList;
    G_analogueList = { { "Ua", "kV", 2.0, true }, { "Ib", "A", 4.0, false } };
    G_pulseList = { { "Wh", "kWh", 0.0 } };

    // Entry numbers out of order, more values than template entries.
    emit dispatcher.yaoCeValuesReady({ "7", "3", "9" }, { "1.5", "8", "no number" });
    AnalogGroupModel* m = standalone.measureModel();
    QCOMPARE(m->rowCount(), 3);
    const QStringList row0 = { "Ua", "3.000", "kV" };
    const QStringList row1 = { "Ib", "2.000", "A" };
    const QStringList row2 = { "", "0.000", "" }; // no template entry: factor 1, multiply
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(m->index(0, c).data().toString(), row0.at(c));
        QCOMPARE(m->index(1, c).data().toString(), row1.at(c));
        QCOMPARE(m->index(2, c).data().toString(), row2.at(c));
    }
    QCOMPARE(m->group().analogs().at(1).ioa(), 3u);
    // A reply with no measured values (binary inputs only) keeps the table.
    emit dispatcher.yaoCeValuesReady({}, {});
    QCOMPARE(m->rowCount(), 3);

    // Pulses divide; factor 0 shows the raw count; without a template entry the factor is 1000.
    emit dispatcher.pulseValueReady({ "1", "2" }, { "1234", "5000" });
    QCOMPARE(standalone.pulseModel()->index(0, 1).data().toString(), QString("1234.000"));
    QCOMPARE(standalone.pulseModel()->index(1, 1).data().toString(), QString("5.000"));
    emit dispatcher.pulseValueReady({}, {});
    QCOMPARE(standalone.pulseModel()->rowCount(), 0);

    G_analogueList = savedAnalogues;
    G_pulseList = savedPulses;
}

void TestAnalogViewWidget::anglesStayWithTheirEntries()
{
    AnalogViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    standalone.setConnection(nullptr, QString(), &dispatcher);
    AnalogGroupModel* m = standalone.protectModel();
    emit dispatcher.protectValueReady({ "1", "2" }, { "1", "2" });
    QCOMPARE(m->columnCount(), 3);
    emit dispatcher.protectAngleReady({ "1", "2" }, { "10" }); // lists of different lengths: dropped
    QCOMPARE(m->columnCount(), 3);
    emit dispatcher.protectAngleReady({ "9" }, { "10" }); // no such entry: the column still comes
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->index(0, 3).data().toString(), QString("-"));
    emit dispatcher.protectAngleReady({ "2", "1" }, { "-2.5", "119.5" });
    QCOMPARE(m->index(0, 3).data().toString(), QString("120"));
    QCOMPARE(m->index(1, 3).data().toString(), QString("-2"));
    // New values keep the angle of an unchanged entry; a new entry has none until the next angles.
    emit dispatcher.protectValueReady({ "1", "5" }, { "3", "4" });
    QCOMPARE(m->index(0, 3).data().toString(), QString("120"));
    QCOMPARE(m->index(1, 3).data().toString(), QString("-"));
    standalone.clearAllTable();
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->rowCount(), 0);
}

// Seeded: TORV_SEED=<n> replays a run. The device's singles at random (many digits, the smallest and
// largest exponents, zeros, infinities, NaNs) come as the device's bytes through the dispatcher, the
// factors are singles too: each row's value is the double of the raw single times or over the double
// of the factor single, shown with the page's three decimals; each angle is the angle single.
void TestAnalogViewWidget::valuesAreTheDevicesSinglesWithTheirFactors()
{
    AnalogViewWidget standalone;
    IEC103MessageDispatcher dispatcher;
    dispatcher.setDeviceAddress(1);
    standalone.setConnection(nullptr, QString(), &dispatcher);
    // The window's own page reads the same tables: they are back as they were however the test ends.
    struct SavedTables
    {
        const QList<Analogue> protect = G_protectList;
        const QList<Analogue> analogues = G_analogueList;
        const QList<Pulse> pulses = G_pulseList;
        ~SavedTables()
        {
            G_protectList = protect;
            G_analogueList = analogues;
            G_pulseList = pulses;
        }
    } saved;
    const QLocale locale;

    // A frame of float items, one per single, entries from 1.
    const auto frame = [](quint8 cot, quint8 group, quint8 kod, const QList<quint32>& singles, QRandomGenerator& r) {
        QByteArray bytes = QByteArray::fromHex("0A81");
        bytes.append(char(cot));
        bytes.append(QByteArray::fromHex("01FEF100"));
        bytes.append(char(singles.size()));
        for (int i = 0; i < singles.size(); ++i) {
            bytes.append(char(group));
            bytes.append(char(i + 1));
            bytes.append(char(kod));
            bytes.append(char(r.bounded(2) ? 7 : 6));
            bytes.append(QByteArray::fromHex("0401"));
            bytes.append(EdgeSingles::bytes(singles.at(i)));
        }
        return bytes;
    };

    const quint32 runSeed = SeededRun::seed(20260614u);
    QRandomGenerator random(runSeed);
    for (int round = 0; round < 3000; ++round) {
        const int tab = random.bounded(3);
        const int count = 1 + random.bounded(6);
        QList<quint32> raws, factors, angles;
        QList<bool> multiply;
        G_protectList.clear();
        G_analogueList.clear();
        G_pulseList.clear();
        for (int i = 0; i < count; ++i) {
            raws << EdgeSingles::next(random);
            factors << EdgeSingles::next(random);
            angles << EdgeSingles::next(random);
            multiply << (tab != AnalogViewWidget::PulseTab && random.bounded(2) == 0);
            const double factor = double(EdgeSingles::single(factors.last()));
            if (tab == AnalogViewWidget::PulseTab)
                G_pulseList.append({ "P", "kWh", factor });
            else
                (tab == AnalogViewWidget::ProtectTab ? G_protectList : G_analogueList)
                    .append({ "V", "kV", factor, multiply.last() });
        }
        AnalogGroupModel* model = standalone.measureModel();
        if (tab == AnalogViewWidget::ProtectTab) {
            model = standalone.protectModel();
            dispatcher.processData(frame(0x2A, 0x06, 0x01, raws, random), true);
            dispatcher.processData(frame(0x2A, 0x06, 0x04, angles, random), true);
        } else if (tab == AnalogViewWidget::MeasureTab) {
            dispatcher.processData(frame(0x09, 0x07, 0x01, raws, random), true);
        } else {
            model = standalone.pulseModel();
            dispatcher.processData(frame(0x2A, 0x0A, 0x01, raws, random), true);
        }
        QCOMPARE(model->rowCount(), count);
        for (int i = 0; i < count; ++i) {
            const Analog& row = model->group().analogs().at(i);
            const double raw = double(EdgeSingles::single(raws.at(i)));
            const double factor = double(EdgeSingles::single(factors.at(i)));
            const double expected = multiply.at(i) ? raw * factor : (factor != 0 ? raw / factor : raw);
            const QString expectedText = std::isnan(expected) ? QStringLiteral("-") : QString::number(expected, 'f', 3);
            const QString shown = model->index(i, 1).data().toString();
            const QString where = QStringLiteral("seed %1 (TORV_SEED=%1), round %2, tab %3, row %4: raw %5, factor "
                                                 "%6 (%7), angle %8: value %9 shown \"%10\"")
                                      .arg(runSeed)
                                      .arg(round)
                                      .arg(tab)
                                      .arg(i)
                                      .arg(EdgeSingles::describe(raws.at(i)), EdgeSingles::describe(factors.at(i)),
                                          multiply.at(i) ? QStringLiteral("times") : QStringLiteral("over"),
                                          EdgeSingles::describe(angles.at(i)))
                                      .arg(row.value(), 0, 'g', 17)
                                      .arg(shown);
            QVERIFY2(EdgeSingles::isSingle(row.raw(), raws.at(i)), qPrintable(where));
            QVERIFY2((std::isnan(expected) && std::isnan(row.value())) || row.value() == expected, qPrintable(where));
            QVERIFY2(shown == expectedText, qPrintable(where));
            if (tab != AnalogViewWidget::ProtectTab)
                continue;
            QVERIFY2(row.hasAngle() && EdgeSingles::isSingle(row.angle(), angles.at(i)), qPrintable(where));
            const double angle = double(EdgeSingles::single(angles.at(i)));
            const double rounded = std::floor(angle + 0.5);
            const QString angleText = !std::isfinite(angle) ? QStringLiteral("-")
                : std::fabs(rounded) < 1e18                 ? locale.toString(qlonglong(rounded))
                                                            : locale.toString(rounded, 'f', 0);
            QVERIFY2(model->index(i, 3).data().toString() == angleText, qPrintable(where));
        }
    }
}

// The page starts as the window starts (polling on) and follows what the window tells it.
void TestAnalogViewWidget::pollingFollowsThePageShownAndTheConfiguration()
{
    AnalogViewWidget standalone;
    QCOMPARE(standalone.pollingEnabled, true);
    checkPollingFollowsThePageShownAndTheConfiguration(standalone);
}

QTEST_MAIN(TestAnalogViewWidget)
#include "tst_analogviewwidget.moc"
