// Connect-to-ready time of the main window over TCP against a device that floods the link with
// spontaneous values (torv-sim --spontaneous 1 and 5), beside a quiet device, in one run.
//
// The device runs as its own process (torv-sim beside this program), so that its timers do not share
// the window's event loop. The figure is the ratio of each flood to the quiet device (goal: at most
// 1.10 at 1 ms), with the frame warnings the flood caused ("Unexpected addr", "Unknown frame type",
// "Invalid") counted over the run: a frame cut in the wrong place shows up there.
#include "windowbench.h"

#include <QApplication>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

QAtomicInt frameWarnings;
QtMessageHandler previousHandler = nullptr;

void countFrameWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("Unexpected addr")) || message.startsWith(QLatin1String("Unknown frame"))
            || message.startsWith(QLatin1String("Invalid")) || message.startsWith(QLatin1String("Frame too short")))) {
        frameWarnings.ref();
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

struct Case
{
    const char* name;
    int spontaneousMs; // 0: quiet
    QList<qint64> times;
    int warnings = 0;
};

// One device process, one connection, the device ended again.
qint64 connectAgainst(const QString& sim, int spontaneousMs, int* warnings)
{
    QProcess device;
    device.setStandardOutputFile(QProcess::nullDevice());
    device.setStandardErrorFile(QProcess::nullDevice());
    device.start(sim, { "--address", "127.0.0.2", "--static", "--spontaneous", QString::number(spontaneousMs) });
    if (!device.waitForStarted(5000))
        return -1;
    QTest::qWait(300); // the beacon listener is up
    const int before = frameWarnings.loadAcquire();
    const WindowBench::Run run = WindowBench::connectToReady(false, QStringLiteral("127.0.0.2"));
    *warnings += frameWarnings.loadAcquire() - before;
    device.terminate();
    if (!device.waitForFinished(5000))
        device.kill();
    device.waitForFinished(5000);
    QTest::qWait(300); // the device port is free again
    return run.ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!WindowBench::prepare(argv[0], folder))
        return 2;
    previousHandler = qInstallMessageHandler(countFrameWarnings);
    const int runs = WindowBench::runCount(argc, argv);
    const QString sim = QCoreApplication::applicationDirPath() + QStringLiteral("/torv-sim");

    QList<Case> cases { { "quiet", 0, {} }, { "every 5 ms", 5, {} }, { "every 1 ms", 1, {} } };
    for (int i = 0; i < runs; ++i) {
        for (Case& c : cases)
            c.times << connectAgainst(sim, c.spontaneousMs, &c.warnings);
    }
    auto best = [](const QList<qint64>& times) {
        qint64 b = -1;
        for (qint64 t : times) {
            if (t >= 0)
                b = b < 0 ? t : std::min(b, t);
        }
        return b;
    };
    const qint64 quiet = best(cases.first().times);
    std::printf("TCP connect-to-ready, best of %d (every run in brackets)\n", runs);
    for (const Case& c : cases) {
        QStringList all;
        for (qint64 t : c.times)
            all << (t < 0 ? QStringLiteral("failed") : QString::number(t));
        const qint64 b = best(c.times);
        std::printf("%-11s %6lld ms  [%s]  ratio to quiet %.3f  frame warnings %d\n", c.name, static_cast<long long>(b),
            qPrintable(all.join(' ')), quiet > 0 && b >= 0 ? double(b) / double(quiet) : 0.0, c.warnings);
    }
    return 0;
}
