/*
 * Turns an item model into a one-sheet workbook, gathering the cells in a WorkbookWriter and
 * saving at the end. The header pass settles which model columns appear and in what order, and the
 * row pass follows that list. Text cells go through numberInText, which decides whether they may
 * become numbers without changing what the reader sees. Column widths grow along the way and are
 * set once all rows are known.
 */
#include "workbook/tableexport.h"

#include "workbook/workbookwriter.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QVector>
#include <QtDebug>

namespace {
// A double holds 15 significant decimal digits exactly; a longer number (an id, a serial) stays text.
constexpr int kExactDigits = 15;
} // namespace

namespace TableExport {

// Scans once from left to right: sign, whole digits, decimal point, fraction. The outputs are set
// only on success, so after false they hold what the caller put there.
bool numberInText(const QString& text, const QLocale& locale, double* value, int* decimals)
{
    const QChar point = locale.decimalPoint();
    const QChar minus = locale.negativeSign();
    int i = 0;
    const int size = text.size();
    // Some locales have a minus sign other than the ASCII hyphen, so either is taken.
    const bool negative = i < size && (text.at(i) == minus || text.at(i) == QLatin1Char('-'));
    if (negative)
        ++i;
    const int wholeStart = i;
    while (i < size && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    const int wholeDigits = i - wholeStart;
    // "0" and "0.5" are numbers; "0010" is a word of hex digits or a code.
    if (wholeDigits == 0 || (wholeDigits > 1 && text.at(wholeStart) == QLatin1Char('0')))
        return false;
    int fractionDigits = 0;
    if (i < size && text.at(i) == point) {
        ++i;
        const int fractionStart = i;
        while (i < size && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            ++i;
        fractionDigits = i - fractionStart;
        // A point needs digits after it: "12." stays text.
        if (fractionDigits == 0)
            return false;
    }
    // A unit, a space or a group separator stops the scan before the end. Whole and fraction
    // digits count together: "1234567890.12345" has 10 + 5 = 15 and passes, one digit more does
    // not.
    if (i != size || wholeDigits + fractionDigits > kExactDigits)
        return false;
    QString plain = text;
    plain.replace(point, QLatin1Char('.')).replace(minus, QLatin1Char('-'));
    bool ok = false;
    const double number = plain.toDouble(&ok);
    // Excel shows no "-0.00": such a cell stays the text the table shows.
    if (!ok || (negative && number == 0))
        return false;
    *value = number;
    *decimals = fractionDigits;
    return true;
}

} // namespace TableExport

bool exportModelToXlsx(const QAbstractItemModel* model,
    const QString& filePath,
    const QSet<int>& hiddenColumns,
    const QString& sheetTitle,
    const QString& subtitle,
    int boolColumn,
    const QString& trueText,
    const QString& falseText)
{
    if (!model)
        return false;
    const int rowCount = model->rowCount();
    const int columnCount = model->columnCount();

    WorkbookWriter writer;
    writer.addSheet(sheetTitle);
    writer.setFontName(QStringLiteral("Arial"));
    writer.writeString(1, 1, sheetTitle);
    writer.writeString(1, 2, subtitle);

    const QLocale locale;
    // Maps output position to model column: of four columns with 1 hidden it holds 0, 2, 3, so
    // model column 2 lands in the sheet's second column. widths runs parallel to it.
    QVector<int> columns;
    QVector<int> widths;
    for (int i = 0; i < columnCount; ++i) {
        if (hiddenColumns.contains(i))
            continue;
        const QString header = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        columns.append(i);
        widths.append(header.size());
        // The column was appended just before, so the size is already its position counted from 1.
        writer.writeString(2, columns.size(), header);
    }

    for (int r = 0; r < rowCount; ++r) {
        for (int out = 0; out < columns.size(); ++out) {
            const int i = columns.at(out);
            const QVariant value = model->data(model->index(r, i), Qt::DisplayRole);
            QString text;
            // boolColumn is a model column, hence the comparison with i and not with out.
            if (i == boolColumn) {
                text = value.toBool() ? trueText : falseText;
                writer.writeString(r + 3, out + 1, text);
            } else {
                text = value.toString();
                double number = 0;
                int decimals = 0;
                const bool keepText = model->data(model->index(r, i), TableExport::KeepTextRole).toBool();
                // Only strings are parsed; a value that is already a number goes to write() with
                // its own type.
                if (value.type() == QVariant::String && !keepText
                    && TableExport::numberInText(text, locale, &number, &decimals))
                    writer.writeNumber(r + 3, out + 1, number, decimals);
                else
                    writer.write(r + 3, out + 1, value);
            }
            // Measured on the text as shown, also where a number was written.
            widths[out] = qMax(widths.at(out), int(text.size()));
        }
    }

    for (int out = 0; out < columns.size(); ++out)
        writer.setColumnWidth(out + 1, 3 * widths.at(out));

    if (!writer.save(filePath)) {
        qWarning() << "Export failed:" << writer.errorString();
        return false;
    }
    return true;
}
