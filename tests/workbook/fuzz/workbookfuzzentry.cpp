#include "workbookfuzzentry.h"

#include "support/fuzz/fuzzcheck.h"
#include "workbook/workbooklimits.h"
#include "workbook/workbookreader.h"

namespace {

} // namespace

void workbookFuzzQuietLog()
{
    fuzzQuietLog();
}

int workbookFuzzOneInput(const uint8_t* data, size_t size)
{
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
