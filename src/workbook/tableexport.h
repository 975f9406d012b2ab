#pragma once

#include <QSet>
#include <QString>

class QAbstractItemModel;

// Writes what the model shows to a one-sheet workbook: A1 the title, B1 the subtitle,
// row 2 the headers and from row 3 one row per model row, hidden columns left out and the rest
// packed from column A. Cells of boolColumn are written as trueText or falseText (-1: none).
// Every cell is set in Arial; each column is 3 times as wide as its longest text. Returns false
// when there is no model or the file cannot be written.
bool exportModelToXlsx(const QAbstractItemModel* model,
    const QString& filePath,
    const QSet<int>& hiddenColumns,
    const QString& sheetTitle,
    const QString& subtitle,
    int boolColumn,
    const QString& trueText,
    const QString& falseText);
