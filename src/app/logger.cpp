/*
 * Routes Qt's diagnostics to a shared log file and the console. installLogger prepares the folder
 * and file and then installs the handler, which formats each message, takes the mutex, rotates the
 * file if it has grown too large, appends the line and finally prints it. The open QFile is one
 * shared object, and rotation relies on its caller holding the mutex.
 */
#include "app/logger.h"

#include "platform/systemthreadid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kLogDir = "logs";
const char* const kLogPath = "logs/app.log";
// 5242879 bytes, one short of 5 MiB. The size is tested before a line is written, so the file may
// pass the limit by that last line.
const qint64 kRotateAbove = 0x4FFFFF;
const int kKeepRotated = 10;

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

// Set while a thread is inside the handler: anything Qt might log from within the handler
// (file errors, for instance) must not come back into it while the lock is held.
thread_local bool t_inHandler = false;

bool openLog()
{
    QFile& file = logFile();
    file.setFileName(QString::fromLatin1(kLogPath));
    return file.open(QIODevice::Append | QIODevice::Text);
}

// A rotated name that no file has yet: two rotations within one second get "_1", "_2", ...
QString freeRotatedName()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString name = QStringLiteral("%1/app_%2.log").arg(QLatin1String(kLogDir), stamp);
    // Stops at the first free name: with app_X.log and app_X_1.log present, n reaches 2 and
    // app_X_2.log is returned.
    for (int n = 1; QFile::exists(name); ++n)
        name = QStringLiteral("%1/app_%2_%3.log").arg(QLatin1String(kLogDir), stamp).arg(n);
    return name;
}

void rotate()
{
    QFile& file = logFile();
    // Closed before the rename, as Windows refuses to rename an open file. If the rename fails,
    // openLog appends to the old file and no line is lost.
    file.close();
    QFile::rename(QString::fromLatin1(kLogPath), freeRotatedName());
    openLog();

    QDir dir(QString::fromLatin1(kLogDir));
    // QDir::Time sorts newest first, so takeLast removes the oldest. The pattern needs the
    // underscore, which keeps the live app.log out of the list.
    QStringList rotated = dir.entryList({ QStringLiteral("app_*.log") }, QDir::Files, QDir::Time);
    while (rotated.size() > kKeepRotated)
        dir.remove(rotated.takeLast());
}

} // namespace

QFile& logFile()
{
    static QFile file;
    return file;
}

QString logTypeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        return QStringLiteral("Info");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QString formatLogLine(QtMsgType type, const QString& message)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const auto tid = qulonglong(currentSystemThreadId());
    // Pads to at least eight hex digits: 0x1a2b shows as 0x00001a2b, and a longer id is shown
    // whole.
    const QString thread = QStringLiteral("0x%1").arg(tid, 8, 16, QLatin1Char('0'));
    return QStringLiteral("[%1] [%2] [Thread:%3] %4").arg(time, logTypeName(type), thread, message);
}

void installLogger()
{
    // Opening a file does not create its folder, so this comes first. If the open fails, the
    // handler still prints to the console.
    QDir::current().mkpath(QString::fromLatin1(kLogDir));
    openLog();
    qInstallMessageHandler(logMessageHandler);
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    const QByteArray line = formatLogLine(type, message).toLocal8Bit();
    FILE* console = type == QtWarningMsg ? stderr : stdout;

    // A nested message goes to the console alone: the mutex is not recursive, and locking it again
    // on this thread would deadlock.
    if (t_inHandler) {
        std::fprintf(console, "%s\n", line.constData());
        std::fflush(console);
        return;
    }
    t_inHandler = true;
    {
        QMutexLocker lock(&logMutex());
        QFile& file = logFile();
        // A fresh QFileInfo each time reads the current size instead of a cached one.
        if (file.isOpen() && QFileInfo(file.fileName()).size() > kRotateAbove)
            rotate();
        if (file.isOpen()) {
            file.write(line);
            file.write("\n", 1);
            // Flushed per line so that the text has left the process's buffer before a crash or
            // the abort below.
            file.flush();
        }
    }
    t_inHandler = false;

    std::fprintf(console, "%s\n", line.constData());
    std::fflush(console);
    if (type == QtFatalMsg)
        std::abort();
}
