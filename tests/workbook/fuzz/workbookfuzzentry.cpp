#include "workbookfuzzentry.h"

#include "device/deviceconfiguration.h"
#include "device/devicetemplate.h"
#include "support/fuzz/fuzzcheck.h"
#include "workbook/workbooklimits.h"
#include "workbook/workbookreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The input as the template workbook of a device: the template load takes its entry sheet, the
// control-word sheets and the sheets of the other tables, and pairs the relay names by index.
// Whatever the sheets hold, the tables stay within what the sheets can give.
void loadAsTemplate(const uint8_t* data, size_t size)
{
    // A model of its own per process: runs side by side never share the template file.
    const QString model = QStringLiteral("FUZZTEMPLATE%1").arg(QCoreApplication::applicationPid());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx/") + model;
    fuzzCheck(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + model + QStringLiteral("_Chinese.xlsx");
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fuzzCheck(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    clearTemplateConfiguration();
    DeviceConfiguration configuration;
    configuration.loadConfiguration(model, QStringLiteral("1.0"), QStringLiteral("Chinese"));
    configuration.cancelLoad();
    const int cells = WorkbookLimits::MaxRows;
    for (const int count : { G_protectList.size(), G_analogueList.size(), G_digitalList.size(), G_relayList.size(),
             G_pulseList.size(), G_recordList.size() })
        fuzzCheck(count >= 0 && count <= cells);
    QFile::remove(path);
    QDir().rmdir(folder);
    QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx"));
}

} // namespace

void workbookFuzzQuietLog()
{
    fuzzQuietLog();
    // The template load looks for its workbook beside the executable.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_workbook";
        static char* argv[] = { name, nullptr };
        static QCoreApplication app(argc, argv);
    }
}

int workbookFuzzOneInput(const uint8_t* data, size_t size)
{
    loadAsTemplate(data, size);
    const QString path = writeFuzzInputFile(QStringLiteral("workbook.xlsx"), data, size);
    WorkbookReader reader;
    if (!reader.open(path)) {
        fuzzCheck(reader.error() != WorkbookReader::NoError);
        fuzzCheck(!reader.errorString().isEmpty());
        return 0;
    }
    fuzzCheck(reader.error() == WorkbookReader::NoError);
    const QStringList names = reader.sheetNames();
    fuzzCheck(reader.sheet(-1).isNull());
    fuzzCheck(reader.sheet(names.size()).isNull());
    for (int index = 0; index < names.size() && index < 32; ++index) {
        const WorkbookSheet sheet = reader.sheet(index);
        if (sheet.isNull()) {
            fuzzCheck(!reader.errorString().isEmpty());
            continue;
        }
        fuzzCheck(sheet.rowCount() >= 0 && sheet.rowCount() <= WorkbookLimits::MaxRows);
        fuzzCheck(sheet.columnCount() >= 0 && sheet.columnCount() <= WorkbookLimits::MaxColumns);
        // The settings page reads names, values and precisions from row 3 down to the first empty
        // name; the templates read rows of values beside a key in column 1.
        for (int row = 1; row <= qMin(sheet.rowCount(), 2000); ++row) {
            for (int column = 1; column <= qMin(sheet.columnCount(), 64); ++column)
                fuzzCheck(sheet.hasValue(row, column) || sheet.cellText(row, column).isEmpty());
        }
        // Nothing lies beyond the extent the sheet gives.
        fuzzCheck(!sheet.hasValue(sheet.rowCount() + 1, 1) && !sheet.hasValue(1, sheet.columnCount() + 1));
    }
    return 0;
}
