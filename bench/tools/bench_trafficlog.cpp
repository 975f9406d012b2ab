// Times appending frames to a traffic log that is empty and to one that already holds its cap of
// 100,000 entries (each further frame drops the oldest), and prints the ratio.
#include "tools/logwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
QByteArray frame(int i)
{
    // A generic ASDU with two items, as a device answers a read.
    QByteArray f = QByteArray::fromHex("0A812A01FEF10402010201030101050102010302012C01");
    f[14] = char(i & 0xFF);
    return f;
}

double appendFrames(LogWidget& log, int count, int start)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        log.appendMessage(frame(start + i), (start + i) % 2 == 0, { 8, 15 });
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2000;
    constexpr int cap = 100000;

    LogWidget empty;
    empty.resize(800, 600);
    empty.show();
    const double emptyMs = appendFrames(empty, frames, 0);

    LogWidget full;
    full.resize(800, 600);
    full.show();
    QElapsedTimer fill;
    fill.start();
    for (int done = 0; done < cap; done += 10000) {
        const double ms = appendFrames(full, 10000, done);
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            std::printf("  entries %6d-%6d appended in %8.1f ms\n", done, done + 10000, ms);
        std::fflush(stdout);
    }
    const double fillMs = fill.nsecsElapsed() / 1e6;
    const double fullMs = appendFrames(full, frames, cap);

    std::printf("Traffic log: %d frames appended\n", frames);
    std::printf("  empty log          %9.1f ms  (%.3f ms a frame)\n", emptyMs, emptyMs / frames);
    std::printf("  log at %d  %9.1f ms  (%.3f ms a frame; filling it took %.1f s)\n", cap, fullMs, fullMs / frames,
        fillMs / 1000);
    std::printf("  ratio full / empty %.3f\n", fullMs / emptyMs);
    return full.entryCount() == cap ? 0 : 1;
}
