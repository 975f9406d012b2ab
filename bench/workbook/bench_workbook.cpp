// Reading a template workbook and writing a table export, against xlsx2csv on the same files.
//
//   torv-bench-workbook [rows] [runs]     (defaults: 10000 rows, best of 5 runs)

#include "besttime.h"
#include "workbook/tableexport.h"
#include "workbook/workbookreader.h"
#include "workbook/workbookwriter.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Times the workbook reader and the table exporter, and sets each beside xlsx2csv run as a child
// process on the same file. main writes a template workbook and times reading it, then fills a
// model and times exporting it; xlsx2csv gets each file only once it exists. The timed steps
// report success through their return value, and main takes a negative time from bestOf as a
// failed run.
QTextStream out(stdout);

// The measured time includes starting the process. A program that cannot start, runs past five
// minutes, crashes or exits non-zero gives false.
bool xlsx2csv(const QString& file, const QString& csv)
{
    QProcess process;
    process.start(QStringLiteral("xlsx2csv"), { file, csv });
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A template sheet as the device templates have it: key, name, unit and factor in A, C, E, G.
bool writeTemplate(const QString& file, int rows)
{
    WorkbookWriter writer;
    writer.addSheet(QStringLiteral("Sheet1"));
    const char* const keys[] = { "Analogue", "Digital", "Relay", "Pulse", "Records" };
    // Rows count from 1, so row 1 gets keys[1], "Digital", and row 5 is the first with "Analogue".
    // No key is blank, which readTemplate relies on to find the end of the sheet.
    for (int r = 1; r <= rows; ++r) {
        writer.writeString(r, 1, QString::fromLatin1(keys[r % 5]));
        writer.writeString(r, 3, QStringLiteral("Point %1 名称").arg(r));
        writer.writeString(r, 5, QStringLiteral("Unit %1").arg(r % 17));
        writer.writeNumber(r, 7, 0.001 * r);
    }
    return writer.save(file);
}

bool readTemplate(const QString& file, int rows)
{
    WorkbookReader reader;
    if (!reader.open(file))
        return false;
    const WorkbookSheet sheet = reader.sheet(QStringLiteral("Sheet1"));
    int filled = 0;
    // The first blank key in column A ends the loop, not the row count. The total then shows
    // whether cells were missed: 10000 rows must give 30000 filled cells.
    for (int r = 1; !sheet.cellText(r, 1).trimmed().isEmpty(); ++r) {
        for (int c : { 3, 5, 7 })
            filled += sheet.cellText(r, c).trimmed().isEmpty() ? 0 : 1;
    }
    return filled == 3 * rows;
}

void report(const QString& what, double ours, double theirs)
{
    // A ratio below 1 means the code here was faster: 50 ms against 200 ms prints 0.250. A zero
    // time for xlsx2csv prints 0 instead of dividing by it.
    out << QStringLiteral("%1: %2 ms, xlsx2csv on the same file %3 ms, ratio %4\n")
               .arg(what)
               .arg(ours, 0, 'f', 1)
               .arg(theirs, 0, 'f', 1)
               .arg(theirs > 0 ? ours / theirs : 0, 0, 'f', 3);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QGuiApplication, which picks its platform plugin while it is
    // constructed; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 10000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("template.xlsx"));
    const QString exportFile = dir.filePath(QStringLiteral("export.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("out.csv"));

    if (!writeTemplate(templateFile, rows)) {
        out << "cannot write the template workbook\n";
        return 1;
    }
    const double read = bestOf(runs, [&] { return readTemplate(templateFile, rows); });
    const double readByXlsx2csv = bestOf(runs, [&] { return xlsx2csv(templateFile, csv); });

    QStandardItemModel model(rows, 6);
    model.setHorizontalHeaderLabels({ "No.", "Name", "Value", "Unit", "State", "Time" });
    for (int r = 0; r < rows; ++r) {
        model.setData(model.index(r, 0), r + 1);
        model.setData(model.index(r, 1), QStringLiteral("Measured value %1").arg(r));
        model.setData(model.index(r, 2), 0.25 * r);
        model.setData(model.index(r, 3), QStringLiteral("kV"));
        model.setData(model.index(r, 4), r % 2 == 0);
        model.setData(
            model.index(r, 5), QStringLiteral("2026-06-08 09:15:02.%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
    }
    const double write = bestOf(runs, [&] {
        return exportModelToXlsx(&model, exportFile, {}, QStringLiteral("Export"), QStringLiteral("M1"), 4,
            QStringLiteral("On"), QStringLiteral("Off"));
    });
    // Reads the file that the export runs above left behind, so it cannot move ahead of them.
    const double exportByXlsx2csv = bestOf(runs, [&] { return xlsx2csv(exportFile, csv); });

    if (read < 0 || write < 0 || readByXlsx2csv < 0 || exportByXlsx2csv < 0) {
        out << "a run failed (is xlsx2csv installed?)\n";
        return 1;
    }
    out << QStringLiteral("%1 rows, best of %2 runs\n").arg(rows).arg(runs);
    report(QStringLiteral("read the template workbook"), read, readByXlsx2csv);
    report(QStringLiteral("write the table export"), write, exportByXlsx2csv);
    return 0;
}
