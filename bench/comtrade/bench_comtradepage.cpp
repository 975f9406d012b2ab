// The recordings page of the real main window at scale, with the program's log and its viewer.
// Usage (in a namespace of its own, on a real X screen as tests/x11-run.sh gives one, or offscreen):
//   torv-bench-comtradepage [cycles] [long-samples]
// For each shape (64 analog + 128 status channels x 50,000 samples, 1 analog channel x long-samples,
// 20,000 analog channels x 100 samples, and the first shape again with its .dat cut to half while it
// is read) it prints:
//   open:   from the page's openRecording to the viewer standing in its tab, beside the reader
//           alone in the same process;
//   turns:  the CPU time of the GUI thread's longest turn of its event loop while the recording is
//           opened, scrolled, zoomed, stepped with the cursors, exported and closed, and over every
//           open and close of the cycles: the thread's own CPU clock, so the machine's load does not
//           change it;
//   memory: the peak resident memory during the first open beside the fixed part (the process
//           before it) and twice the samples as doubles, the resident memory while open, and after
//           each close of the open-and-close cycles: after the first, after the last and their spread;
//   export: the image export in every cycle: its longest GUI turn and the most resident memory
//           while it runs, against the same bound, over all cycles.
#include "app/logger.h"
#include "comtrade/core/comtradereader.h"
#include "comtrade/dfrviewwidget.h"
#include "mainwindow/mainwindow.h"
#include "residentmemory.h"
#include "turnmeter.h"
#include "viewer/comtradeplotwidget.h"
#include "windowbench.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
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

// Runs the event loop for a while: what a step queued (replots, deferred deletes, a lazy row's
// build) is done within it.
void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs work in a turn of the event loop, as a click would, then lets what it queued run.
void inTurn(const std::function<void()>& work, int settleMs = 300)
{
    QTimer::singleShot(0, qApp, work);
    settle(settleMs);
}

// Answers every box that the export shows (its outcome) as soon as it stands.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->reject();
                ++m_answered;
            }
        });
        m_timer.start();
    }
    int answered() const { return m_answered; }

private:
    QTimer m_timer;
    int m_answered = 0;
};

// Opens the recording into the page's current tab from a turn of the event loop, as the Open
// dialog does; the viewer once it stands there and has been painted, or null. shrink, when given,
// runs at the first progress of the open.
ComtradePlotWidget* open(DFRViewWidget& page, const QString& cfg, const std::function<void()>& shrink = {})
{
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    QMetaObject::Connection shrinking;
    if (shrink) {
        shrinking = QObject::connect(&page, &DFRViewWidget::progressChange, &page, [&] {
            QObject::disconnect(shrinking);
            shrink();
        });
    }
    QTimer::singleShot(0, &page, [&page, cfg] { page.openRecording(cfg); });
    const bool done = opened.wait(600000) && opened.first().at(1).toBool();
    QObject::disconnect(shrinking);
    if (!done)
        return nullptr;
    // The viewer's first paint.
    settle();
    return qobject_cast<ComtradePlotWidget*>(page.tabWidget()->currentWidget());
}

// Closes the current tab from a turn of the event loop, as its close button does, and waits for
// its viewer to be gone.
void closeCurrentTab(DFRViewWidget& page)
{
    QWidget* viewer = page.tabWidget()->currentWidget();
    QSignalSpy gone(viewer, &QObject::destroyed);
    QTimer::singleShot(0, &page, [&page] { page.onTabCloseRequested(page.tabWidget()->currentIndex()); });
    gone.wait(600000);
    settle();
}

struct Figures
{
    double openTurn = 0; // CPU ms of the longest turn: the first open
    double scrollTurn = 0;
    double zoomTurn = 0;
    double stepTurn = 0;
    double exportTurn = 0; // the longest turn of every export of the cycles
    double exportMs = 0; // until its outcome box, the longest of the cycles
    double exportPeak = 0; // the most resident MiB during an export, over the cycles
    double exportPeakLowest = 0; // the least of those peaks
    double closeTurn = 0;
    double cyclesOpenTurn = 0; // every open of the cycles
    double cyclesCloseTurn = 0; // every close of the cycles
    double openWallMs = 0;
    double before = 0; // resident MiB before the first open
    double peak = 0; // the most resident MiB during the first open
    double whileOpen = 0;
    double afterFirst = 0; // resident MiB after the first close
    double afterLast = 0;
    double lowestAfter = 0;
    double highestAfter = 0;
};

// Scrolls, zooms and steps the cursors, each from turns of the event loop.
void exercise(ComtradePlotWidget& viewer, TurnMeter& turns, Figures& figures)
{
    // The plot scrolls with the table.
    QScrollBar* bar = viewer.channelTable()->verticalScrollBar();
    turns.start();
    for (int step = 1; step <= 4; ++step)
        inTurn([bar, step] { bar->setValue(bar->maximum() * step / 4); }, 150);
    inTurn([bar] { bar->setValue(0); }, 150);
    figures.scrollTurn = turns.stop();

    turns.start();
    for (int step = 0; step < 3; ++step)
        inTurn([&viewer] { viewer.onZoomIn(); }, 150);
    inTurn([&viewer] { viewer.onDragRight(); }, 150);
    for (int step = 0; step < 3; ++step)
        inTurn([&viewer] { viewer.onZoomOut(); }, 150);
    figures.zoomTurn = turns.stop();

    turns.start();
    for (int step = 0; step < 10; ++step)
        inTurn([&viewer] { viewer.onMoveT1Right(); }, 50);
    for (int step = 0; step < 10; ++step)
        inTurn([&viewer] { viewer.onMoveT2Right(); }, 50);
    inTurn([&viewer] { viewer.onMoveT1Left(); }, 150);
    figures.stepTurn = turns.stop();
}

// Exports the image from a turn of the event loop, as its button does, until its outcome box has
// come and gone; its longest turn and its peak resident memory join the figures.
void exportImage(ComtradePlotWidget& viewer, TurnMeter& turns, Figures& figures, const QString& imagePath, bool first)
{
    malloc_trim(0);
    const bool peakKnown = resetPeakResident();
    BoxCloser boxes;
    turns.start();
    inTurn([&viewer, imagePath] { viewer.exportImageTo(imagePath); }, 0);
    QElapsedTimer clock;
    clock.start();
    while (boxes.answered() == 0 && clock.elapsed() < 120000)
        settle(50);
    settle();
    QThreadPool::globalInstance()->waitForDone();
    const double turn = turns.stop();
    const double peak = peakKnown ? peakResidentMiB() : 0.0;
    figures.exportTurn = qMax(figures.exportTurn, turn);
    figures.exportMs = qMax(figures.exportMs, clock.nsecsElapsed() / 1e6);
    figures.exportPeak = qMax(figures.exportPeak, peak);
    figures.exportPeakLowest = first ? peak : qMin(figures.exportPeakLowest, peak);
    QFile::remove(imagePath);
}

bool runShape(DFRViewWidget& page, const QString& folder, const Shape& shape, int cycles, bool shrinking)
{
    const QString base = QStringLiteral("%1/S%2x%3x%4%5")
                             .arg(folder)
                             .arg(shape.analog)
                             .arg(shape.digital)
                             .arg(shape.samples)
                             .arg(shrinking ? "shrinking" : "");
    if (!writeRecording(base, shape)) {
        std::fprintf(g_err, "cannot write the recording\n");
        return false;
    }
    const qint64 datSize = QFileInfo(base + ".dat").size();
    const double samplesMiB = double(shape.analog + shape.digital) * shape.samples * 8 / 1048576.0;
    std::fprintf(g_out,
        "\n%d analog + %d status x %d samples%s (.cfg %.1f MiB, .dat %.1f MiB, samples as doubles %.1f MiB)\n",
        shape.analog, shape.digital, shape.samples, shrinking ? ", the .dat cut to half while it is read" : "",
        QFileInfo(base + ".cfg").size() / 1048576.0, datSize / 1048576.0, samplesMiB);
    std::fflush(g_out);

    double readMs = 0;
    if (!shrinking) {
        QElapsedTimer clock;
        clock.start();
        ComtradeReader reader;
        if (!reader.parse(base + ".cfg", base + ".dat", base + ".hdr")) {
            std::fprintf(g_err, "the reader refuses it: %s\n", qPrintable(reader.errorString()));
            return false;
        }
        readMs = clock.nsecsElapsed() / 1e6;
    }
    malloc_trim(0);
    settle();

    TurnMeter turns;
    Figures figures;
    figures.before = residentMiB();
    const bool peakKnown = resetPeakResident();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // A shrinking .dat is written anew for each open and cut while it is read.
        if (shrinking && cycle > 1 && !writeRecording(base, shape))
            return false;
        const auto shrink = [&] { QFile::resize(base + ".dat", datSize / 2); };
        QElapsedTimer clock;
        clock.start();
        turns.start();
        ComtradePlotWidget* viewer = open(page, base + ".cfg", shrinking ? std::function<void()>(shrink) : nullptr);
        const double openTurn = turns.stop();
        if (!viewer) {
            std::fprintf(g_err, "the page did not open it\n");
            return false;
        }
        if (cycle == 1) {
            figures.openWallMs = clock.nsecsElapsed() / 1e6;
            figures.openTurn = openTurn;
            figures.peak = peakResidentMiB();
            malloc_trim(0);
            figures.whileOpen = residentMiB();
            if (shrinking)
                std::fprintf(g_out, "  notice shown:                 %s\n",
                    viewer->noticeLabel() && !viewer->noticeLabel()->text().isEmpty()
                        ? qPrintable(viewer->noticeLabel()->text().simplified())
                        : "none (the read ended before the cut)");
            if (!shrinking)
                exercise(*viewer, turns, figures);
        }
        if (!shrinking)
            exportImage(*viewer, turns, figures, base + ".png", cycle == 1);
        figures.cyclesOpenTurn = qMax(figures.cyclesOpenTurn, openTurn);
        turns.start();
        closeCurrentTab(page);
        const double closeTurn = turns.stop();
        figures.cyclesCloseTurn = qMax(figures.cyclesCloseTurn, closeTurn);
        // What the close gave back to the system, once the pool's threads have freed it.
        QThreadPool::globalInstance()->waitForDone();
        const double after = residentMiB();
        if (cycle == 1) {
            figures.closeTurn = closeTurn;
            figures.afterFirst = after;
            figures.lowestAfter = after;
            figures.highestAfter = after;
        }
        figures.afterLast = after;
        figures.lowestAfter = qMin(figures.lowestAfter, after);
        figures.highestAfter = qMax(figures.highestAfter, after);
    }
    const double bound = figures.before + 2 * samplesMiB;
    if (!shrinking) {
        std::fprintf(g_out, "  reader alone:                 %9.1f ms\n", readMs);
        std::fprintf(g_out, "  open through the page:        %9.1f ms  ratio %.2f\n", figures.openWallMs,
            figures.openWallMs / readMs);
    } else {
        std::fprintf(g_out, "  open through the page:        %9.1f ms\n", figures.openWallMs);
    }
    std::fprintf(g_out, "  longest GUI turn, CPU ms (goal <= 50):\n");
    std::fprintf(g_out, "    open %.1f", figures.openTurn);
    if (!shrinking)
        std::fprintf(g_out, ", scroll %.1f, zoom %.1f, cursor steps %.1f", figures.scrollTurn, figures.zoomTurn,
            figures.stepTurn);
    std::fprintf(g_out, ", close %.1f; over %d cycles: opens %.1f, closes %.1f\n", figures.closeTurn, cycles,
        figures.cyclesOpenTurn, figures.cyclesCloseTurn);
    if (peakKnown)
        std::fprintf(g_out,
            "  peak resident during the open:%9.1f MiB beside %.1f fixed + 2 x %.1f of samples = %.1f: %s\n",
            figures.peak, figures.before, samplesMiB, bound, figures.peak <= bound ? "within" : "BEYOND");
    else
        std::fprintf(g_out, "  peak resident during the open: not known (no /proc/self/clear_refs)\n");
    if (!shrinking && peakKnown)
        std::fprintf(g_out,
            "  image export over %d cycles:  longest turn %.1f CPU ms (goal <= 50), up to %.0f ms to its box;\n"
            "                                peak resident %.1f to %.1f MiB beside the bound %.1f: %s\n",
            cycles, figures.exportTurn, figures.exportMs, figures.exportPeakLowest, figures.exportPeak, bound,
            figures.exportPeak <= bound ? "within" : "BEYOND");
    std::fprintf(g_out, "  resident while open:          %9.1f MiB (%.1f beside the fixed part)\n", figures.whileOpen,
        figures.whileOpen - figures.before);
    std::fprintf(g_out,
        "  resident after close:         %9.1f MiB after the first, %.1f after the last of %d; %.1f to %.1f: spread "
        "%.1f MiB (goal <= 2)\n",
        figures.afterFirst, figures.afterLast, cycles, figures.lowestAfter, figures.highestAfter,
        figures.highestAfter - figures.lowestAfter);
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
        ok = runShape(*page, folder.path(), shape, cycles, false) && ok;
    ok = runShape(*page, folder.path(), shapes[0], cycles, true) && ok;
    return ok ? 0 : 1;
}
