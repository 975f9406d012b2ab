/*
 * Tests how output file names are put together from a name, the device's model, version and CRC,
 * and the current time, and that no such text leads out of the data folder. The device identity is
 * global: a test sets it, timestampedFilePath reads it, and cleanup resets it afterwards. The
 * containment tests use pathLiesInside on the results, and that function has a table of its own at
 * the end.
 */
#include "app/pathhelpers.h"
#include "device/deviceglobals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

class TestPathHelpers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void timestamped_data();
    void timestamped();
    void sameSecondSameName();
    void deviceTextBecomesOneComponent_data();
    void deviceTextBecomesOneComponent();
    void nameLeavingTheFolderIsContained();
    void liesInside_data();
    void liesInside();
};

// Runs after every row too, even a failed one, so no model or version carries over into the next
// name.
void TestPathHelpers::cleanup()
{
    resetGlobals();
}

void TestPathHelpers::timestamped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("crc");
    QTest::addColumn<QString>("middle");
    QTest::newRow("full identity") << "Settings"
                                   << "A1"
                                   << "2.3"
                                   << "0F3C"
                                   << "Settings_A1_2.3_0F3C";
    // Parts that are not known yet drop out together with their underscore.
    QTest::newRow("before identification") << "Settings" << QString() << QString() << QString() << "Settings";
    QTest::newRow("version only") << "Report" << QString() << "2.3" << QString() << "Report_2.3";
    QTest::newRow("model and crc") << "BI"
                                   << "A1" << QString() << "0F3C"
                                   << "BI_A1_0F3C";
    QTest::newRow("translated name") << "保护定值"
                                     << "A1" << QString() << QString() << "保护定值_A1";
}

void TestPathHelpers::timestamped()
{
    QFETCH(QString, name);
    QFETCH(QString, model);
    QFETCH(QString, version);
    QFETCH(QString, crc);
    QFETCH(QString, middle);
    setDeviceModel(model);
    setProgramVersion(version);
    setProgramCrc(crc);

    // Taken on both sides of the call, so the time in the name can be checked without a fixed
    // clock.
    const QDateTime before = QDateTime::currentDateTime();
    const QString path = timestampedFilePath(name);
    const QDateTime after = QDateTime::currentDateTime();

    const QString prefix = QCoreApplication::applicationDirPath() + "/data/" + middle + "_";
    QVERIFY2(path.startsWith(prefix), qPrintable(path));
    const QString stamp = path.mid(prefix.size());
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d$").match(stamp).hasMatch(),
        qPrintable(stamp));
    const QDateTime when = QDateTime::fromString(stamp, "yyyy-MM-dd_hh.mm.ss");
    // The stamp has whole seconds, so `before` is cut down to its second. Without that, a call at
    // 12:00:05.700 would give 12:00:05 and seem to come from before the test.
    QVERIFY(when >= before.addMSecs(-before.time().msec()) && when <= after);
    QVERIFY(!path.contains("__"));
}

void TestPathHelpers::sameSecondSameName()
{
    setDeviceModel("A1");
    // Two calls a few microseconds apart share the second almost always; retry across a boundary.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString a = timestampedFilePath("Report");
        const QString b = timestampedFilePath("Report");
        if (a == b)
            return;
    }
    // Reached only when three pairs in a row differ, which the turn of a second hardly explains.
    QFAIL("two names within one second differ");
}

void TestPathHelpers::deviceTextBecomesOneComponent_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("component");
    QTest::newRow("plain") << "PRS-7367"
                           << "PRS-7367";
    // Each pair of dots and each slash becomes one underscore, which makes four before "etc".
    QTest::newRow("climbs up") << "../../etc"
                               << "____etc";
    QTest::newRow("backslash and drive") << "C:\\Windows"
                                         << "C__Windows";
    QTest::newRow("slash") << "A1/B2"
                           << "A1_B2";
    // The NUL is added as a QChar because a string literal would end there. NUL, newline and DEL
    // each turn into an underscore.
    QTest::newRow("control and NUL") << QString("A1") + QChar(0) + "\n\x7f"
                                     << "A1___";
    // The pair of dots is replaced and so leaves an underscore. The single dot in the next row is
    // trimmed away, and the empty rest becomes "unknown".
    QTest::newRow("two dots") << ".."
                              << "_";
    QTest::newRow("one dot") << "."
                             << "unknown";
    QTest::newRow("empty") << ""
                           << "unknown";
    // Blanks and dots go from both ends only; the dot inside the version number stays.
    QTest::newRow("blanks and dots at the ends") << " .V2.1. "
                                                 << "V2.1";
    QTest::newRow("windows reserved chars") << "a*b?c\"d<e>f|g"
                                            << "a_b_c_d_e_f_g";
    QTest::newRow("cjk kept") << "线路保护"
                              << "线路保护";
}

void TestPathHelpers::deviceTextBecomesOneComponent()
{
    QFETCH(QString, reported);
    QFETCH(QString, component);
    QCOMPARE(safeFileNameComponent(reported), component);

    setDeviceModel(reported);
    // The version needs cleaning as well: "../v" becomes "__v", and the joining underscore makes
    // it the "___v" expected below.
    setProgramVersion("../v");
    const QString path = timestampedFilePath("Settings");
    QVERIFY2(pathLiesInside(dataDirectory(), path), qPrintable(path));
    // Stricter than the check above, which would also accept a subfolder: the file has to lie
    // directly in the data folder.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(dataDirectory()));
    // An empty model is left out, not named "unknown".
    const QString middle = reported.isEmpty() ? QString("/Settings___v_") : "/Settings_" + component + "___v_";
    QVERIFY2(path.contains(middle), qPrintable(path));
}

void TestPathHelpers::nameLeavingTheFolderIsContained()
{
    // Here the climbing text is the caller's own name, with no device identity set, so the name
    // needs the same treatment as the device's texts.
    const QString path = timestampedFilePath("../../outside");
    QVERIFY2(pathLiesInside(dataDirectory(), path), qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(dataDirectory()));
}

void TestPathHelpers::liesInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("file in it") << "/srv/data/a.xlsx" << true;
    // A relative path is taken from the folder itself, not from the working directory.
    QTest::newRow("relative file") << "a.xlsx" << true;
    QTest::newRow("the folder") << "/srv/data" << true;
    QTest::newRow("parent") << "/srv" << false;
    // The path starts inside but resolves to /srv/x, so the dots must be resolved before
    // comparing.
    QTest::newRow("climbs out") << "/srv/data/../x" << false;
    // Shares the characters "/srv/data" with the folder. A plain comparison of beginnings would
    // accept it; the match has to end at a separator.
    QTest::newRow("sibling with the same prefix") << "/srv/database/x" << false;
}

void TestPathHelpers::liesInside()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(pathLiesInside("/srv/data", path), inside);
}

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
