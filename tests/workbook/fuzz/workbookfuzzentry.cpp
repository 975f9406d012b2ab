#include "workbookfuzzentry.h"

#include "workbook/workbooklimits.h"
#include "workbook/workbookreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString inputPath()
{
    static QTemporaryDir dir;
    check(dir.isValid());
    return dir.filePath(QStringLiteral("workbook.xlsx"));
}

} // namespace

void workbookFuzzQuietLog()
{
    qInstallMessageHandler(ignoreMessage);
}

int workbookFuzzOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputPath();
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    WorkbookReader reader;
    if (!reader.open(path)) {
        check(reader.error() != WorkbookReader::NoError);
        check(!reader.errorString().isEmpty());
        return 0;
    }
    check(reader.error() == WorkbookReader::NoError);
    const QStringList names = reader.sheetNames();
    check(reader.sheet(-1).isNull());
    check(reader.sheet(names.size()).isNull());
    for (int index = 0; index < names.size() && index < 32; ++index) {
        const WorkbookSheet sheet = reader.sheet(index);
        if (sheet.isNull()) {
            check(!reader.errorString().isEmpty());
            continue;
        }
        check(sheet.rowCount() >= 0 && sheet.rowCount() <= WorkbookLimits::MaxRows);
        check(sheet.columnCount() >= 0 && sheet.columnCount() <= WorkbookLimits::MaxColumns);
        // The settings page reads names, values and precisions from row 3 down to the first empty
        // name; the templates read rows of values beside a key in column 1.
        for (int row = 1; row <= qMin(sheet.rowCount(), 2000); ++row) {
            for (int column = 1; column <= qMin(sheet.columnCount(), 64); ++column)
                check(sheet.hasValue(row, column) || sheet.cellText(row, column).isEmpty());
        }
        // Nothing lies beyond the extent the sheet gives.
        check(!sheet.hasValue(sheet.rowCount() + 1, 1) && !sheet.hasValue(1, sheet.columnCount() + 1));
    }
    return 0;
}
