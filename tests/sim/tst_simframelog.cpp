#include "simfixture.h"

#include "protocol/bytetext.h"
#include "sim/device/simdevice.h"
#include "sim/device/simframelog.h"
#include "sim/device/simsession.h"

#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

// The frame log is read from the environment once per process, so this test has a process of its own.
class TestSimFrameLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFrameInAndOutIsOneLine();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestSimFrameLog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("frames.log");
    qputenv(SimFrameLog::Variable, m_path.toLocal8Bit());
    QVERIFY(SimFrameLog::enabled());
}

void TestSimFrameLog::everyFrameInAndOutIsOneLine()
{
    SimDevice device(exampleDevice());
    SimSession session(&device, SimSession::Transport::Serial, "test");
    QList<QByteArray> written;
    connect(&session, &SimSession::writeBytes, this, [&](const QByteArray& b) { written << b; });

    // Bytes the device cannot frame are logged as received too: they are what the tool sent.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed request dropped"));
    session.receive(hexTextToBytes("55 55 55"));
    // Two requests in one block: each its own line, each reply after its request.
    session.receive(hexTextToBytes("14 81 05 01 FE 04 01 00 06 81 08 01 FE 00 10 27 05 0E 05 03 18"));
    QTRY_COMPARE(written.size(), 1);

    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last newline
    QCOMPARE(lines[0], QByteArray("<  55 55 55"));
    QCOMPARE(lines[1], QByteArray("<  14 81 05 01 FE 04 01 00"));
    QCOMPARE(lines[2], QByteArray("<  06 81 08 01 FE 00 10 27 05 0E 05 03 18"));
    QCOMPARE(lines[3], ">  " + written.first().toHex(' ').toUpper());
    QVERIFY(lines[4].isEmpty());
}

QTEST_GUILESS_MAIN(TestSimFrameLog)
#include "tst_simframelog.moc"
