// The recordings page of the real main window at scale, with the program's log and its viewer.
// Usage (in a namespace of its own, on a display or offscreen):
//   torv-bench-comtradepage [cycles] [long-samples]
// For each shape (64 analog + 128 status channels x 50,000 samples, 1 analog channel x long-samples,
// 20,000 analog channels x 100 samples) it prints:
//   open:   from the page's openRecording to the viewer standing in its tab, beside the reader
//           alone in the same process;
//   stall:  the longest the GUI thread did not answer during any open (a timer every 5 ms), and
//           the longest the close of the recording's tab held it;
//   memory: the resident memory an open recording adds beside its samples as doubles, and the
//           process's resident memory after the last of the open-and-close cycles beside after the
//           first.
#include "app/logger.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/dfrviewwidget.h"
#include "mainwindow/mainwindow.h"
#include "residentmemory.h"
#include "stallmeter.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// The figures and errors; the log's console copy goes nowhere (the log file keeps it).
FILE* g_out = stdout;
FILE* g_err = stderr;

struct Shape
{
    int analog;
    int digital;
    int samples;
};

bool writeRecording(const QString& base, const Shape& shape)
{
    QFile cfg(base + ".cfg");
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream c(&cfg);
    c << "BENCH,1\n" << shape.analog + shape.digital << ',' << shape.analog << "A," << shape.digital << "D\n";
    for (int i = 0; i < shape.analog; ++i) {
        const bool current = i % 2 == 0;
        c << i + 1 << ',' << (current ? "I" : "U") << char('A' + i % 3) << i / 6 + 1 << ',' << char('A' + i % 3)
          << ",XX," << (current ? "A" : "V") << ',' << (current ? "0.01" : "0.1") << ",0,0,-32768,32767\n";
    }
    for (int k = 0; k < shape.digital; ++k)
        c << shape.analog + k + 1 << ",BI" << k + 1 << ",0\n";
    c << "50\n1\n1000," << shape.samples << "\n3/05/24,10:00:00.000000\n3/05/24,10:00:00.000000\nASCII\n";
    QFile dat(base + ".dat");
    if (!dat.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream d(&dat);
    for (int j = 0; j < shape.samples; ++j) {
        d << j + 1 << ',' << qint64(j) * 1000;
        for (int i = 0; i < shape.analog; ++i)
            d << ',' << qRound(20000 * std::sin(2 * M_PI * j / 20.0 - (i % 3) * 2.0944));
        for (int k = 0; k < shape.digital; ++k)
            d << ',' << ((j / (500 + 37 * k)) % 2);
        d << '\n';
    }
    QFile hdr(base + ".hdr");
    if (!hdr.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    hdr.write("[DFR]\nComtradeAlgorithm=DFT\n");
    return c.status() == QTextStream::Ok && d.status() == QTextStream::Ok;
}

// Opens the recording into the page's current tab; the milliseconds until it stands there, or -1.
double open(DFRViewWidget& page, const QString& cfg)
{
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    QElapsedTimer clock;
    clock.start();
    page.openRecording(cfg);
    if (!opened.wait(600000) || !opened.first().at(1).toBool())
        return -1;
    const double ms = clock.nsecsElapsed() / 1e6;
    // The viewer's first paint.
    QCoreApplication::processEvents();
    return ms;
}

void closeCurrentTab(DFRViewWidget& page)
{
    page.onTabCloseRequested(page.tabWidget()->currentIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool runShape(MainWindow& window, DFRViewWidget& page, const QString& folder, const Shape& shape, int cycles)
{
    const QString base
        = QStringLiteral("%1/S%2x%3x%4").arg(folder).arg(shape.analog).arg(shape.digital).arg(shape.samples);
    if (!writeRecording(base, shape)) {
        std::fprintf(g_err, "cannot write the recording\n");
        return false;
    }
    const double samplesMiB = double(shape.analog + shape.digital) * shape.samples * 8 / 1048576.0;
    std::fprintf(g_out,
        "\n%d analog + %d status x %d samples (.cfg %.1f MiB, .dat %.1f MiB, samples as doubles %.1f MiB)\n",
        shape.analog, shape.digital, shape.samples, QFileInfo(base + ".cfg").size() / 1048576.0,
        QFileInfo(base + ".dat").size() / 1048576.0, samplesMiB);
    std::fflush(g_out);

    QElapsedTimer clock;
    clock.start();
    {
        ComtradeReader reader;
        if (!reader.parse(base + ".cfg", base + ".dat", base + ".hdr")) {
            std::fprintf(g_err, "the reader refuses it: %s\n", qPrintable(reader.errorString()));
            return false;
        }
    }
    const double readMs = clock.nsecsElapsed() / 1e6;
    malloc_trim(0);
    QCoreApplication::processEvents();

    const double before = residentMiB();
    StallMeter stall(5);
    double longestStall = 0;
    double longestClose = 0;
    double openMs = 0;
    double afterFirst = 0;
    double openMiB = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        stall.start();
        const double ms = open(page, base + ".cfg");
        longestStall = qMax(longestStall, stall.stop());
        if (ms < 0) {
            std::fprintf(g_err, "the page did not open it\n");
            return false;
        }
        if (cycle == 1) {
            openMs = ms;
            malloc_trim(0);
            openMiB = residentMiB() - before;
        }
        QElapsedTimer closing;
        closing.start();
        closeCurrentTab(page);
        longestClose = qMax(longestClose, closing.nsecsElapsed() / 1e6);
        if (cycle == 1)
            afterFirst = residentMiB();
    }
    const double afterLast = residentMiB();
    Q_UNUSED(window)
    std::fprintf(g_out, "  reader alone:                 %9.1f ms\n", readMs);
    std::fprintf(g_out, "  open through the page:        %9.1f ms  ratio %.2f\n", openMs, openMs / readMs);
    std::fprintf(g_out, "  longest GUI stall, %2d opens:  %9.1f ms  (goal <= 100)\n", cycles, longestStall);
    std::fprintf(g_out, "  longest close of its tab:     %9.1f ms  (goal <= 100)\n", longestClose);
    std::fprintf(g_out, "  resident while open:          %9.1f MiB beside %.1f MiB of samples: ratio %.2f\n", openMiB,
        samplesMiB, openMiB / samplesMiB);
    std::fprintf(g_out,
        "  resident after %2d cycles:     %9.1f MiB beside %.1f MiB after the first: %+.1f %% (goal within "
        "10 %%)\n",
        cycles, afterLast, afterFirst, (afterLast / afterFirst - 1) * 100);
    std::fflush(g_out);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!WindowBench::prepare("build/bin/torv-bench-comtradepage", folder))
        return 1;
    // The program's own log, which the main window's log viewer follows: what an open logs is kept
    // there as in the real program. Its console copy would bury the figures.
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    g_err = fdopen(dup(STDERR_FILENO), "w");
    const int nowhere = open("/dev/null", O_WRONLY);
    if (!g_out || !g_err || nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0 || dup2(nowhere, STDERR_FILENO) < 0)
        return 1;
    installLogger();
    const int cycles = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 20;
    const int longSamples = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 10000000;
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    QCoreApplication::processEvents();
    auto* page = window.findChild<DFRViewWidget*>();
    if (!page) {
        std::fprintf(g_err, "no recordings page\n");
        return 1;
    }
    const Shape shapes[] = { { 64, 128, 50000 }, { 1, 0, longSamples }, { 20000, 0, 100 } };
    bool ok = true;
    for (const Shape& shape : shapes)
        ok = runShape(window, *page, folder.path(), shape, cycles) && ok;
    return ok ? 0 : 1;
}
