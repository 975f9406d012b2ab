/*
 * Runs the log message handler against a real file and checks the line layout, the rotation, the
 * output of many threads and the choice of console stream. The log file is one object shared by
 * all tests and stays open between them, so the logger is installed once at the start and the
 * later tests begin by resetting the folder. Most tests call the handler directly to control the
 * message type; the thread test goes through qDebug and so through the installed handler.
 */
#include "app/logger.h"
#include "support/testappfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineFormat_data();
    void lineFormat();
    void rotatesOnlyAboveThreshold();
    void keepsTenRotatedFiles();
    void concurrentWritersGiveWholeLines();
    void consoleStreamByType_data();
    void consoleStreamByType();

private:
    QStringList logLines() const;
    void resetLogFolder();

    TestAppFolder m_folder;
};

void TestLogger::initTestCase()
{
    // Opens the log file that the other tests close and reopen, so it has to come first.
    installLogger();
    QVERIFY(logFile().isOpen());
    QCOMPARE(QFileInfo(logFile().fileName()).absoluteFilePath(), m_folder.filePath("logs/app.log"));
}

// Reads through a second file object, so it sees only what the handler has already flushed. A file
// that cannot be opened gives an empty list, which the callers' line counts then reject.
QStringList TestLogger::logLines() const
{
    QFile f(m_folder.filePath("logs/app.log"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestLogger::resetLogFolder()
{
    // Closed first, because a file that is still open would go on receiving lines after its folder
    // is deleted, and setFileName needs a closed file. The name set below is relative and works
    // because the test folder is the working directory.
    logFile().close();
    QDir logs(m_folder.filePath("logs"));
    logs.removeRecursively();
    QDir(m_folder.path()).mkpath("logs");
    logFile().setFileName("logs/app.log");
    // A failure here returns from this helper only. The calling test runs on, but QtTest already
    // counts it as failed.
    QVERIFY(logFile().open(QIODevice::Append | QIODevice::Text));
}

void TestLogger::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("debug") << int(QtDebugMsg) << "plain text"
                           << "Debug";
    QTest::newRow("info") << int(QtInfoMsg) << "an info"
                          << "Info";
    QTest::newRow("warning") << int(QtWarningMsg) << "careful"
                             << "Warning";
    QTest::newRow("critical") << int(QtCriticalMsg) << "bad"
                              << "Critical";
    // The message has the same markers that QString::arg replaces. They must survive even if the
    // handler builds its line with arg.
    QTest::newRow("placeholders kept") << int(QtDebugMsg) << "value %1 and %4 stay"
                                       << "Debug";
}

void TestLogger::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, typeName);

    resetLogFolder();
    QMessageLogContext context;
    logMessageHandler(QtMsgType(type), context, message);

    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    // The handler runs in this thread, so the expected id is this thread's kernel id in hex,
    // padded to eight digits: 4660 gives 0x00001234.
    const QString tid = QStringLiteral("0x%1").arg(qulonglong(::syscall(SYS_gettid)), 8, 16, QLatin1Char('0'));
    const QRegularExpression re(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[%1\] \[Thread:%2\] (.*)$)")
            .arg(typeName, QRegularExpression::escape(tid)));
    const QRegularExpressionMatch m = re.match(lines.first());
    QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(m.captured(1), message);
}

void TestLogger::rotatesOnlyAboveThreshold()
{
    resetLogFolder();
    QMessageLogContext context;
    // 0x4FFFFF is 5242879 bytes, one short of 5 MiB. The handler checks the size before it writes,
    // so the first message still goes into this file and pushes it over the limit for the second.
    logFile().write(QByteArray(0x4FFFFF, 'x'));
    // Brings the bytes to disk, so the size the handler sees does not depend on buffering.
    logFile().flush();

    logMessageHandler(QtDebugMsg, context, "at the threshold");
    QCOMPARE(QDir(m_folder.filePath("logs")).entryList({ "app_*.log" }, QDir::Files).size(), 0);

    // Now above it: the next line rotates first and opens the new file.
    logMessageHandler(QtDebugMsg, context, "first of the new file");
    QCOMPARE(QDir(m_folder.filePath("logs")).entryList({ "app_*.log" }, QDir::Files).size(), 1);
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith("first of the new file"));
}

void TestLogger::keepsTenRotatedFiles()
{
    resetLogFolder();
    QDir logs(m_folder.filePath("logs"));
    // Ten old rotated files, oldest first by modification time.
    for (int i = 0; i < 10; ++i) {
        // The names run from app_20200100 to app_20200109 and the times from 20 to 11 days ago, so
        // both orders agree on which file is the oldest.
        QFile f(logs.filePath(QStringLiteral("app_2020010%1_000000.log").arg(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        // Flushed before the time is set, since a later write of buffered data would renew the
        // modification time.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-20 + i), QFileDevice::FileModificationTime);
    }
    QMessageLogContext context;
    // Two rotations within one second must not clash on the name.
    for (int round = 0; round < 2; ++round) {
        // 0x500000 bytes is just above the limit, so the message that follows rotates in each
        // round.
        logFile().write(QByteArray(0x500000, 'x'));
        logFile().flush();
        logMessageHandler(QtDebugMsg, context, "rotate");
    }
    const QStringList rotated = logs.entryList({ "app_*.log" }, QDir::Files);
    // Ten old files and two new ones make twelve. The limit of ten costs the two oldest, numbers
    // 00 and 01, and 02 stays.
    QCOMPARE(rotated.size(), 10);
    QVERIFY(!rotated.contains("app_20200100_000000.log"));
    QVERIFY(!rotated.contains("app_20200101_000000.log"));
    QVERIFY(rotated.contains("app_20200102_000000.log"));
    // Counts the files that came from the two rotations. If the second had replaced the first
    // under the same name, only one would be large.
    int big = 0;
    for (const QString& name : rotated)
        big += QFileInfo(logs.filePath(name)).size() > 0x4FFFFF ? 1 : 0;
    QCOMPARE(big, 2);
}

void TestLogger::concurrentWritersGiveWholeLines()
{
    resetLogFolder();
    constexpr int threads = 8;
    constexpr int perThread = 500;
    QList<QThread*> workers;
    for (int t = 0; t < threads; ++t) {
        // Takes `t` by value because the loop changes it before the threads start. `perThread` is
        // a constant and needs no capture.
        workers << QThread::create([t] {
            for (int i = 0; i < perThread; ++i)
                qDebug("worker %d line %d with a tail to make it long enough to interleave", t, i);
        });
    }
    for (QThread* w : workers)
        w->start();
    for (QThread* w : workers) {
        // A QThread must have finished before it is deleted, so each one is waited for, up to a
        // minute.
        QVERIFY(w->wait(60000));
        delete w;
    }
    const QStringList lines = logLines();
    // 8 threads with 500 lines each give 4000, well under the rotation limit in bytes, so all of
    // them are in one file. The count finds lost or split lines, and the pattern finds mixed ones.
    QCOMPARE(lines.size(), threads * perThread);
    const QRegularExpression re(
        R"(^\[[^\]]+\] \[Debug\] \[Thread:0x[0-9a-f]{8}\] worker \d line \d+ with a tail to make it long enough to interleave$)");
    for (const QString& line : lines)
        QVERIFY2(re.match(line).hasMatch(), qPrintable(line));
}

void TestLogger::consoleStreamByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("toStderr");
    // Of the four types listed, the warning alone is expected on standard error.
    QTest::newRow("warning") << int(QtWarningMsg) << true;
    QTest::newRow("critical") << int(QtCriticalMsg) << false;
    QTest::newRow("debug") << int(QtDebugMsg) << false;
    QTest::newRow("info") << int(QtInfoMsg) << false;
}

void TestLogger::consoleStreamByType()
{
    QFETCH(int, type);
    QFETCH(bool, toStderr);
    resetLogFolder();

    // Points standard output and standard error at files of their own for one message.
    const auto capture = [this](int fd, const QString& name) {
        // Empties the stdio buffers first, so that earlier output does not end up in the capture
        // file. The duplicate made next keeps the original stream reachable for `restore`.
        std::fflush(nullptr);
        const int saved = ::dup(fd);
        const QByteArray path = QFile::encodeName(m_folder.filePath(name));
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, fd);
        ::close(file);
        return saved;
    };
    const auto restore = [](int fd, int saved) {
        // Pushes the captured message into its file before the descriptor points back to the
        // original stream.
        std::fflush(nullptr);
        ::dup2(saved, fd);
        ::close(saved);
    };
    // No check may stand between capturing and restoring: a failed one would return early and
    // leave both streams redirected.
    const int savedOut = capture(STDOUT_FILENO, "stdout.txt");
    const int savedErr = capture(STDERR_FILENO, "stderr.txt");
    QMessageLogContext context;
    logMessageHandler(QtMsgType(type), context, "which stream");
    restore(STDOUT_FILENO, savedOut);
    restore(STDERR_FILENO, savedErr);

    const auto read = [this](const QString& name) {
        QFile f(m_folder.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    };
    const QString out = read("stdout.txt");
    const QString err = read("stderr.txt");
    QCOMPARE(err.contains("which stream"), toStderr);
    // Together with the line above, this demands the message on exactly one of the two streams.
    QCOMPARE(out.contains("which stream"), !toStderr);
    QVERIFY((toStderr ? err : out).endsWith("] which stream\n"));
    // The log file gets the line whichever console stream was chosen.
    QCOMPARE(logLines().size(), 1);
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
