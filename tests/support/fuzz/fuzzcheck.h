#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every fuzz entry shares. Header only: the corpus replay tests and the fuzz targets link
// nothing but the code under test.

// Aborts when an invariant does not hold, which the fuzzer and the replay test report as a crash.
inline void fuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// Silences the log for the run.
inline void fuzzQuietLog()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The application of kind App (QCoreApplication, QApplication) that the event loop of an entry needs,
// which the fuzzer's own main does not make (the corpus replay has its own). It lives to the end.
template <class App> void fuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static const App* app = new App(argc, argv);
    Q_UNUSED(app)
}

inline void fuzzCoreApplication()
{
    fuzzApplication<QCoreApplication>();
}

// Writes the input to a file named `fileName` in a folder that lives for the run, for the readers
// that take a path, and gives that path.
inline QString writeFuzzInputFile(const QString& fileName, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    fuzzCheck(dir.isValid());
    const QString path = dir.filePath(fileName);
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return path;
}
