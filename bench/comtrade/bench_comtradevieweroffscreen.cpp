// Waveform viewer at scale, the recordings page alone without the main window, offscreen.
// Usage: QT_QPA_PLATFORM=offscreen torv-bench-comtradeviewer-offscreen [samples] [steps]
//   cold:   the first open in a fresh process (read, prepare, fill the viewer, up to the first
//           painted plot) beside ComtradeReader::parse alone in a fresh process, each the median of
//           three processes started by this one, with the files in the page cache;
//   stall:  the longest the GUI thread did not answer during an open (a timer every 2 ms measures
//           the gaps between its turns);
//   step:   one cursor step (Ctrl+Right) with its value table and the repaint, mean over the steps;
//   memory: resident memory the opened viewer adds, beside 8 bytes per sample and channel, and the
//           process's resident memory after 10 open-and-close cycles beside after the first.
#include "comtrade/core/comtradereader.h"
#include "comtrade/dfrviewwidget.h"
#include "residentmemory.h"
#include "stallmeter.h"
#include "viewer/comtradeplotwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <qcustomplot.h>

namespace {
constexpr int kAnalog = 64;
constexpr int kDigital = 128;
constexpr int kInterval = 1000;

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

// Opens the recording into the current tab and waits for its first painted plot; the viewer or null.
ComtradePlotWidget* openAndPaint(DFRViewWidget& page, const QString& cfg)
{
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    page.openRecording(cfg);
    if (!opened.wait(600000) || !opened.first().at(1).toBool())
        return nullptr;
    auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->currentWidget());
    if (viewer)
        PaintWaiter(viewer->mainPlot()).wait();
    return viewer;
}

void closeCurrentTab(DFRViewWidget& page)
{
    page.onTabCloseRequested(page.tabWidget()->currentIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs this program again as "--child <what> <base>" and reads the milliseconds it prints.
double childMs(const QString& what, const QString& base)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), what, base });
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

double medianOfThree(const QString& what, const QString& base)
{
    QVector<double> runs;
    for (int run = 0; run < 3; ++run)
        runs << childMs(what, base);
    std::sort(runs.begin(), runs.end());
    return runs.at(1);
}

// A fresh process: the reader alone, or the whole open up to the first painted plot.
int runChild(const QString& what, const QString& base)
{
    QElapsedTimer clock;
    if (what == QLatin1String("read")) {
        clock.start();
        ComtradeReader reader;
        if (!reader.parse(base + ".cfg", base + ".dat", base + ".hdr"))
            return 1;
        std::printf("%.1f\n", clock.nsecsElapsed() / 1e6);
        return 0;
    }
    DFRViewWidget page;
    page.resize(1600, 1000);
    page.show();
    QCoreApplication::processEvents();
    clock.start();
    if (!openAndPaint(page, base + ".cfg"))
        return 1;
    std::printf("%.1f\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QLatin1String("propagateSizeHints"))
        && !message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietDebug);
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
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
    std::fflush(stdout);

    // Fresh processes first, the files already in the page cache from writing them.
    const double coldReadMs = medianOfThree(QStringLiteral("read"), base);
    const double coldOpenMs = medianOfThree(QStringLiteral("open"), base);
    if (coldReadMs < 0 || coldOpenMs < 0) {
        std::fprintf(stderr, "cannot open the recording\n");
        return 1;
    }

    // Memory, in this process that has not yet read the recording.
    DFRViewWidget page;
    page.resize(1600, 1000);
    page.show();
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double before = residentMiB();
    StallMeter stall(2);
    stall.start();
    ComtradePlotWidget* viewer = openAndPaint(page, base + ".cfg");
    const double stallMs = stall.stop();
    if (!viewer) {
        std::fprintf(stderr, "cannot open the recording\n");
        return 1;
    }
    malloc_trim(0);
    const double after = residentMiB();
    const double samplesMiB = double(kAnalog + kDigital) * samples * 8 / 1048576.0;

    // Open-and-close cycles in a second tab beside the first recording.
    double afterFirstCycle = 0;
    double longestStallMs = stallMs;
    for (int cycle = 1; cycle <= 10; ++cycle) {
        page.addNewTab();
        stall.start();
        if (!openAndPaint(page, base + ".cfg"))
            return 1;
        longestStallMs = qMax(longestStallMs, stall.stop());
        closeCurrentTab(page);
        if (cycle == 1)
            afterFirstCycle = residentMiB();
    }
    const double afterTenCycles = residentMiB();

    // Cursor steps on the first recording, with the table update and the repaint.
    page.tabWidget()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    PaintWaiter waiter(viewer->mainPlot());
    QElapsedTimer clock;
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

    std::printf("reader alone, fresh process:   %9.1f ms\n", coldReadMs);
    std::printf(
        "first open in a fresh process: %9.1f ms  ratio %.2f (goal <= 2)\n", coldOpenMs, coldOpenMs / coldReadMs);
    std::printf(
        "longest GUI stall in an open:  %9.1f ms  (first open %.1f ms; goal <= 100)\n", longestStallMs, stallMs);
    std::printf("cursor step with table+paint:  %9.2f ms mean, %.2f ms max over %d steps (goal < 16)\n",
        stepTotal / steps, stepMax, steps);
    std::printf("viewer resident memory:        %9.1f MiB beside %.1f MiB of samples as doubles: ratio %.2f "
                "(goal <= 1.5)\n",
        after - before, samplesMiB, (after - before) / samplesMiB);
    std::printf("resident after 10 cycles:      %9.1f MiB beside %.1f MiB after the first: %+.1f %% (goal within "
                "10 %%)\n",
        afterTenCycles, afterFirstCycle, (afterTenCycles / afterFirstCycle - 1) * 100);
    return 0;
}
