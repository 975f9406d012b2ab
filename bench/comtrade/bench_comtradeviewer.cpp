// Waveform viewer at scale. Usage: torv-bench-comtradeviewer [samples] [steps]
//   open:   openRecording (read, build the channels, fill the viewer) up to the first painted plot,
//           beside ComtradeReader::parse of the same files alone, best of three each in the same
//           warm process (the first open in the fresh process is printed as well);
//   step:   one cursor step (Ctrl+Right) with its value table and the repaint, mean over the steps;
//   memory: resident memory the opened viewer adds, beside 8 bytes per sample and channel.
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/dfrviewwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <qcustomplot.h>

namespace {
constexpr int kAnalog = 64;
constexpr int kDigital = 128;
constexpr int kInterval = 1000;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool writeRecording(const QString& base, int samples)
{
    QFile cfg(base + ".cfg");
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream c(&cfg);
    c << "BENCH,1\n" << kAnalog + kDigital << ',' << kAnalog << "A," << kDigital << "D\n";
    for (int i = 0; i < kAnalog; ++i) {
        const bool current = i % 2 == 0;
        c << i + 1 << ',' << (current ? "I" : "U") << char('A' + i % 3) << i / 6 + 1 << ',' << char('A' + i % 3)
          << ",XX," << (current ? "A" : "V") << ',' << (current ? "0.01" : "0.1") << ",0,0,-32768,32767\n";
    }
    for (int k = 0; k < kDigital; ++k)
        c << kAnalog + k + 1 << ",BI" << k + 1 << ",0\n";
    c << "50\n1\n" << kInterval << ',' << samples << "\n3/05/24,10:00:00.000000\n3/05/24,10:00:00.000000\nASCII\n";

    QFile dat(base + ".dat");
    if (!dat.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream d(&dat);
    for (int j = 0; j < samples; ++j) {
        d << j + 1 << ',' << qint64(j) * kInterval;
        for (int i = 0; i < kAnalog; ++i)
            d << ','
              << qRound(20000 * std::sin(2 * M_PI * j / 20.0 - (i % 3) * 2.0944) * (j > samples / 2 ? 1.0 : 0.2));
        for (int k = 0; k < kDigital; ++k)
            d << ',' << ((j / (500 + 37 * k)) % 2);
        d << '\n';
    }
    QFile hdr(base + ".hdr");
    if (!hdr.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    hdr.write("[DFR]\nComtradeAlgorithm=DFT\n");
    return c.status() == QTextStream::Ok && d.status() == QTextStream::Ok;
}

// Processes events until widget has been painted once more.
class PaintWaiter : public QObject
{
public:
    explicit PaintWaiter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    void wait()
    {
        m_painted = false;
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            m_widget->removeEventFilter(this);
            QCoreApplication::sendEvent(m_widget, event);
            m_widget->installEventFilter(this);
            m_painted = true;
            return true;
        }
        return false;
    }

private:
    QWidget* m_widget;
    bool m_painted = false;
};
}

void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietDebug);
    QApplication app(argc, argv);
    const int samples = argc > 1 ? QByteArray(argv[1]).toInt() : 50000;
    const int steps = argc > 2 ? QByteArray(argv[2]).toInt() : 50;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("BENCH"));
    std::printf("recording: %d analog + %d status channels x %d samples\n", kAnalog, kDigital, samples);
    if (!writeRecording(base, samples)) {
        std::fprintf(stderr, "cannot write the recording\n");
        return 1;
    }
    std::printf(".dat size: %.1f MiB\n", QFileInfo(base + ".dat").size() / 1048576.0);

    // Memory first, in a process that has not yet read the recording.
    DFRViewWidget page;
    page.resize(1600, 1000);
    page.show();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double before = residentMiB();

    QElapsedTimer clock;
    clock.start();
    if (!page.openRecording(base + ".cfg")) {
        std::fprintf(stderr, "cannot open the recording\n");
        return 1;
    }
    auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->currentWidget());
    PaintWaiter waiter(viewer->mainPlot());
    waiter.wait();
    const double coldOpenMs = clock.nsecsElapsed() / 1e6;
    double openMs = coldOpenMs;
    malloc_trim(0);
    const double after = residentMiB();
    const double samplesMiB = double(kAnalog + kDigital) * samples * 8 / 1048576.0;

    // Times in the same warm process for both: the reader alone, then the whole open, best of three
    // each; every extra viewer is closed again before the next run.
    double readMs = 1e12;
    for (int run = 0; run < 3; ++run) {
        clock.restart();
        ComtradeReader reader;
        if (!reader.parse(base + ".cfg", base + ".dat", base + ".hdr"))
            return 1;
        readMs = qMin(readMs, clock.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 3; ++run) {
        page.addNewTab();
        clock.restart();
        page.openRecording(base + ".cfg");
        auto* again = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->currentWidget());
        PaintWaiter w(again->mainPlot());
        w.wait();
        openMs = qMin(openMs, clock.nsecsElapsed() / 1e6);
        page.onTabCloseRequested(page.tabWidget()->currentIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Cursor steps on the first recording, with the table update and the repaint.
    page.tabWidget()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    double stepTotal = 0;
    double stepMax = 0;
    for (int i = 0; i < steps; ++i) {
        clock.restart();
        viewer->onMoveT1Right();
        waiter.wait();
        const double ms = clock.nsecsElapsed() / 1e6;
        stepTotal += ms;
        stepMax = qMax(stepMax, ms);
    }

    std::printf("reader alone:                %9.1f ms\n", readMs);
    std::printf("open to first painted viewer:%9.1f ms  ratio %.2f (goal <= 3)\n", openMs, openMs / readMs);
    std::printf("first open in a fresh process:%8.1f ms\n", coldOpenMs);
    std::printf("cursor step with table+paint:%9.2f ms mean, %.2f ms max over %d steps (goal < 16)\n",
        stepTotal / steps, stepMax, steps);
    std::printf(
        "viewer resident memory:      %9.1f MiB beside %.1f MiB of samples as doubles: ratio %.2f (goal <= 3)\n",
        after - before, samplesMiB, (after - before) / samplesMiB);
    std::printf("process resident memory:     %9.1f MiB\n", residentMiB());
    return 0;
}
