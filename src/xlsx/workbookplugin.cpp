/*
 * Builds a workbook in memory with libxlsxwriter from the given sheets, and hands the opening of
 * existing packages to ZipPackage. A write goes in a fixed order: create the workbook, prepare the
 * formats, add each sheet with its cells and then its column widths, and close. The library
 * produces the file at the close, so a refused sheet or cell ends the call before anything reaches
 * the path. The first failure returns false with its text in `error`.
 */
#include "xlsx/workbookplugin.h"

#include "xlsx/zippackage.h"

#include <xlsxwriter.h>

#ifdef QT_STATICPLUGIN
// Linked into a test or a fuzz target, the plugin registers itself, and WorkbookLibrary takes it
// before it looks for the file.
Q_IMPORT_PLUGIN(WorkbookPlugin)
#endif

bool WorkbookPlugin::writeWorkbook(
    const QByteArray& path, const QVector<WorkbookSheetCells>& sheets, const QString& fontName, QString* error)
{
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook) {
        *error = QStringLiteral("Out of memory");
        return false;
    }
    // Null means the library's default format. It also tells the String case below that an empty
    // cell has nothing to carry.
    lxw_format* format = nullptr;
    if (!fontName.isEmpty()) {
        format = workbook_add_format(workbook);
        format_set_font_name(format, fontName.toUtf8().constData());
    }
    // One format per number of decimals in use, in the workbook's font.
    QMap<int, lxw_format*> numberFormats;
    // The map's operator[] inserts a null pointer for a new number of decimals, and `found` refers
    // to that slot, so assigning it also stores the format for the next cell. The workbook owns
    // the formats and frees them. Decimals of 2 give the code "0.00", and 0 gives "0".
    const auto numberFormat = [&](int decimals) {
        lxw_format*& found = numberFormats[decimals];
        if (!found) {
            found = workbook_add_format(workbook);
            if (!fontName.isEmpty())
                format_set_font_name(found, fontName.toUtf8().constData());
            const QByteArray code = decimals > 0 ? "0." + QByteArray(decimals, '0') : QByteArray("0");
            format_set_num_format(found, code.constData());
        }
        return found;
    };

    for (const WorkbookSheetCells& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        // The check comes before adding the sheet because it returns a code that explains a
        // refusal, while adding returns just a pointer.
        lxw_error check = workbook_validate_sheet_name(workbook, name.constData());
        lxw_worksheet* worksheet = check == LXW_NO_ERROR ? workbook_add_worksheet(workbook, name.constData()) : nullptr;
        if (!worksheet) {
            *error = QStringLiteral("Sheet name \"%1\" refused: %2")
                         .arg(sheet.name, QString::fromUtf8(lxw_strerror(check)));
            // Frees the workbook without writing it; closing it here would produce a file.
            lxw_workbook_free(workbook);
            return false;
        }
        for (const WorkbookCell& cell : sheet.cells) {
            // Cells count from 1 and the library from 0: cell (1, 1) goes to row 0, column 0,
            // which is A1.
            const lxw_row_t row = lxw_row_t(cell.row - 1);
            const lxw_col_t column = lxw_col_t(cell.column - 1);
            lxw_error err = LXW_NO_ERROR;
            switch (cell.kind) {
            case WorkbookCell::String:
                // A blank cell exists only to hold a format, so without a font the empty text is
                // skipped and counts as success.
                if (cell.text.isEmpty())
                    err = format ? worksheet_write_blank(worksheet, row, column, format) : LXW_NO_ERROR;
                else
                    err = worksheet_write_string(worksheet, row, column, cell.text.toUtf8().constData(), format);
                break;
            case WorkbookCell::Number:
                // Negative decimals mean that no number format was asked for, and the cell takes
                // the plain text format.
                err = worksheet_write_number(
                    worksheet, row, column, cell.number, cell.decimals < 0 ? format : numberFormat(cell.decimals));
                break;
            case WorkbookCell::Boolean:
                err = worksheet_write_boolean(worksheet, row, column, cell.number != 0, format);
                break;
            }
            if (err != LXW_NO_ERROR) {
                *error = QStringLiteral("Cell (%1, %2): %3")
                             .arg(cell.row)
                             .arg(cell.column)
                             .arg(QString::fromUtf8(lxw_strerror(err)));
                lxw_workbook_free(workbook);
                return false;
            }
        }
        // The widths are keyed by columns counted from 1 too. Each entry sets a range of a single
        // column.
        for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it) {
            const lxw_col_t column = lxw_col_t(it.key() - 1);
            worksheet_set_column(worksheet, column, column, it.value(), nullptr);
        }
    }

    // Closing frees the workbook even when it fails, so the branch below must not free it again.
    const lxw_error err = workbook_close(workbook);
    if (err != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(err));
        return false;
    }
    return true;
}

WorkbookPackage* WorkbookPlugin::openPackage(const QString& path)
{
    return ZipPackage::open(path);
}
