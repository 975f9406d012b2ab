// The settings page's Open of three workbooks of a few hundred kilobytes whose parts inflate to
// about 60 MB each, below the reader's part limit (make_inflated_workbooks.py): a sheet of millions
// of cells, millions of shared strings, and both. For each it prints the CPU time of the GUI
// thread's longest event-loop turn from the open's start to its message box (TurnMeter: the
// thread's own CPU clock, so a busy machine does not change it), the wall time to the box, and the
// process's peak resident memory during the open (VmHWM, reset before each file) above what it
// held before. Then the same for the reader alone on the calling thread with the template's limit,
// as the device template's load at connect reads its workbook.
//
//   torv-bench-workbookopen
#include "device/deviceconfiguration.h"
#include "residentmemory.h"
#include "settings/settingviewwidget.h"
#include "support/modaldialoganswerer.h"
#include "support/pythonscript.h"
#include "turnmeter.h"
#include "workbook/workbookreader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QString error;
    if (!folder.isValid()
        || !PythonScript::run(
            PythonScript::scriptPath("workbook/make_inflated_workbooks.py"), { folder.path() }, nullptr, &error)) {
        std::fprintf(stderr, "cannot write the workbooks: %s\n", qPrintable(error));
        return 1;
    }
    SettingViewWidget view(0x00, true);
    view.setTabName(QStringLiteral("PROT SET"));
    // Loads the workbook library before the figures, as an earlier save or open would have.
    {
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        QTimer::singleShot(
            0, &view, [&view, &folder] { view.openWorkbook(folder.filePath(QStringLiteral("none.xlsx"))); });
        answerer.waitForSeen(1, 60000);
    }
    std::printf("%-22s %8s %14s %10s %13s  %s\n", "workbook", "KiB", "longest turn", "wall", "peak memory", "outcome");
    TurnMeter turns;
    for (const char* name : { "inflatedcells.xlsx", "inflatedstrings.xlsx", "inflatedboth.xlsx" }) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const double before = residentMiB();
        resetPeakResident();
        ModalDialogAnswerer answerer;
        answerer.enqueue(ModalDialogAnswerer::accept());
        QElapsedTimer wall;
        wall.start();
        turns.start();
        QTimer::singleShot(0, &view, [&view, path] { view.openWorkbook(path); });
        const bool seen = answerer.waitForSeen(1, 120000);
        const double longest = turns.stop();
        const qint64 ms = wall.elapsed();
        const double peak = peakResidentMiB() - before;
        const QString outcome = seen ? answerer.seen().first().labels.join(QLatin1Char(' ')) : QStringLiteral("no box");
        std::printf("%-22s %8.0f %11.1f ms %7lld ms %9.0f MiB  %s\n", name, QFileInfo(path).size() / 1024.0, longest,
            static_cast<long long>(ms), peak, qPrintable(outcome.left(70)));
    }
    // The device template's load at connect reads its workbook on the GUI thread, through the
    // same reader with the template's limit: its CPU time there.
    std::printf("\n%-22s %14s %13s  %s\n", "read in place", "cpu", "peak memory", "outcome");
    for (const char* name : { "inflatedcells.xlsx", "inflatedstrings.xlsx", "inflatedboth.xlsx" }) {
        const double before = residentMiB();
        resetPeakResident();
        const double start = TurnMeter::threadCpuMs();
        WorkbookReader reader;
        reader.setEntryLimit(DeviceConfiguration::TemplateEntryLimit);
        if (reader.open(folder.filePath(QString::fromLatin1(name))))
            reader.sheet(0);
        const double cpu = TurnMeter::threadCpuMs() - start;
        std::printf("%-22s %11.1f ms %9.0f MiB  %s\n", name, cpu, peakResidentMiB() - before,
            qPrintable(reader.errorString().left(70)));
    }
    return 0;
}
