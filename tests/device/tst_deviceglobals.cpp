/*
 * Checks that language and algorithm numbers turn into the right texts, and that one reset call
 * undoes what the setters stored. The table is filled with texts already looked up, so its test
 * function just compares two strings, while the reset test works on state shared by the whole
 * process.
 */
#include "device/deviceglobals.h"
#include "support/logcapture.h"

#include <QtTest>

class TestDeviceGlobals : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void resetRestoresDefaults();
};

void TestDeviceGlobals::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("language 0") << languageName(0) << "Chinese";
    QTest::newRow("language 1") << languageName(1) << "English";
    QTest::newRow("language 2") << languageName(2) << "Russian";
    QTest::newRow("language -1") << languageName(-1) << "English";
    QTest::newRow("language 7") << languageName(7) << "English";

    // Flags add up, so 8 + 2 must give ALGO_DCFILTERING4_90DEG. The last three rows are sums or
    // numbers without a name of their own and expect the fallback ALGO_DFT.
    const QList<QPair<int, QString>> algorithms = {
        { 1, "ALGO_DFT" },
        { 2, "ALGO_90DEG" },
        { 4, "ALGO_DCFILTERING" },
        { ALGO_DCFILTERING + ALGO_DFT, "ALGO_DCFILTERING_DFT" },
        { ALGO_DCFILTERING + ALGO_90DEG, "ALGO_DCFILTERING_90DEG" },
        { 8, "ALGO_DCFILTERING4" },
        { ALGO_DCFILTERING4 + ALGO_DFT, "ALGO_DCFILTERING4_DFT" },
        { ALGO_DCFILTERING4 + ALGO_90DEG, "ALGO_DCFILTERING4_90DEG" },
        { ALGO_DFT + ALGO_90DEG, "ALGO_DFT" },
        { 0, "ALGO_DFT" },
        { -1, "ALGO_DFT" },
    };
    for (const auto& [flags, name] : algorithms)
        QTest::addRow("algorithm %d", flags) << algorithmName(flags) << name;
}

void TestDeviceGlobals::names()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

void TestDeviceGlobals::resetRestoresDefaults()
{
    // These values differ from the defaults checked below, such as language 2 against 1; otherwise
    // a reset that did nothing could pass.
    setDeviceModel("M1");
    setProgramVersion("2.3");
    setProgramCrc("0F3C");
    setDeviceLanguage(2);
    setDeviceComtradeAlgorithm(ALGO_DCFILTERING4 + ALGO_90DEG);
    QCOMPARE(deviceModel(), QString("M1"));
    QCOMPARE(deviceComtradeAlgorithm(), 10);

    // Created after the setters, so that nothing they log gets into the exact one-message
    // comparison.
    LogCapture log;
    resetGlobals();
    QCOMPARE(log.debugs(), QStringList({ "Reset all global variables to their default values." }));
    QCOMPARE(deviceModel(), QString());
    QCOMPARE(programVersion(), QString());
    QCOMPARE(programCrc(), QString());
    QCOMPARE(deviceLanguage(), 1);
    QCOMPARE(deviceComtradeAlgorithm(), ALGO_DFT);
}

QTEST_GUILESS_MAIN(TestDeviceGlobals)
#include "tst_deviceglobals.moc"
