/*
 * Runs a copy of the helper as a separate process, feeds it through standard input and judges it
 * by exit code, error output and the config.ini it leaves. The tests share one folder and run in
 * the order of their slots. The refusals must come first: once a password is stored, their check
 * that config.ini has no SecondPassword would fail.
 */
#include "app/accesscodes.h"
#include "app/settingsmanager.h"
#include "support/testappfolder.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

// The helper that administrators run to set the second password in the config.ini beside it.
class TestTorvPasswd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesMismatchAndEmpty_data();
    void refusesMismatchAndEmpty();
    void storesTheDigestTheProgramChecks();

private:
    int run(const QByteArray& input, QByteArray* errors = nullptr);

    TestAppFolder m_folder;
    QString m_helper;
};

void TestTorvPasswd::initTestCase()
{
    // A copy beside the test's own config.ini, as the helper works on the file beside itself.
    m_helper = m_folder.filePath("torv-passwd");
    QVERIFY(QFile::copy(QStringLiteral(TORV_PASSWD_EXECUTABLE), m_helper));
}

// Gives the helper's own exit code, or a negative number when there is none: -1 if it did not
// start, -2 if it did not end in time, -3 if it crashed.
int TestTorvPasswd::run(const QByteArray& input, QByteArray* errors)
{
    QProcess process;
    process.start(m_helper, QStringList());
    if (!process.waitForStarted(30000))
        return -1;
    process.write(input);
    // Ends the helper's input. Without this, a read past the given bytes would wait until the
    // timeout, as in the row without input.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return -2;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

void TestTorvPasswd::refusesMismatchAndEmpty_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("entries differ") << QByteArray("Feld#42\nFeld#43\n");
    QTest::newRow("empty") << QByteArray("\n\n");
    QTest::newRow("no input") << QByteArray();
}

void TestTorvPasswd::refusesMismatchAndEmpty()
{
    QFETCH(QByteArray, input);
    QCOMPARE(run(input), 1);
    QFile file(m_folder.filePath("config.ini"));
    QVERIFY(!file.exists() || (file.open(QIODevice::ReadOnly) && !file.readAll().contains("SecondPassword")));
}

void TestTorvPasswd::storesTheDigestTheProgramChecks()
{
    QByteArray errors;
    QCOMPARE(run("Feld#42\r\nFeld#42\r\n", &errors), 0);
    QVERIFY(!errors.contains("Feld#42"));

    QFile file(m_folder.filePath("config.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    QVERIFY(ini.contains("SecondPassword=pbkdf2-sha256$100000$"));
    QVERIFY(!ini.contains("Feld#42"));

    // Another process wrote the file, so the settings held in this one are read again before the
    // check.
    SettingsManager::instance()->sync();
    QVERIFY(AccessCodes::verifySecondPassword("Feld#42"));
    QVERIFY(!AccessCodes::verifySecondPassword("31"));
}

QTEST_GUILESS_MAIN(TestTorvPasswd)
#include "tst_torvpasswd.moc"
