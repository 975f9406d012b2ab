#pragma once

#include <QSet>
#include <QString>

class QAbstractItemModel;
class QLocale;

namespace TableExport {
// A model answers true under this role for a cell whose text stays text however it reads, such as
// a control word's hex digits ("1000" is no thousand).
constexpr int KeepTextRole = Qt::UserRole + 0x100;

// The number a table shows as text ("12.50", "-3", in Russian "12,50"): its value and its decimals.
// False for anything else: words, a number with a unit in it, leading zeros ("0010"), group
// separators, more digits than a double holds exactly.
bool numberInText(const QString& text, const QLocale& locale, double* value, int* decimals);
} // namespace TableExport

// Writes what the model shows to a one-sheet workbook: A1 the title, B1 the subtitle,
// row 2 the headers and from row 3 one row per model row, hidden columns left out and the rest
// packed from column A. Cells of boolColumn are written as trueText or falseText (-1: none).
// A number stays a number, and so does a text that is a number in the table's (the default)
// locale: it is written as that number with a number format of its decimals, so that the sheet
// shows what the table does and can count with it. Every cell is set in Arial; each column is 3 times as wide as its
// longest text. Returns false when there is no model or the file cannot be written.
bool exportModelToXlsx(const QAbstractItemModel* model,
    const QString& filePath,
    const QSet<int>& hiddenColumns,
    const QString& sheetTitle,
    const QString& subtitle,
    int boolColumn,
    const QString& trueText,
    const QString& falseText);
