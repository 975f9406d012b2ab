#pragma once

#include "workbook/workbookbackend.h"
#include "workbook/workbooklimits.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Builds an .xlsx workbook in memory and writes it on save(), with the workbook library
// (WorkbookLibrary) that save() loads at the first workbook.
// Rows and columns count from 1 (cell A1 is row 1, column 1).
class WorkbookWriter
{
public:
    // Excel's limits.
    static constexpr int MaxRows = WorkbookLimits::MaxRows;
    static constexpr int MaxColumns = WorkbookLimits::MaxColumns;
    // The most decimals a number format of Excel's shows.
    static constexpr int MaxNumberDecimals = 30;

    // The name Excel accepts for a proposed sheet name: / \ ? * [ ] : become blanks, the name is
    // cut to 31 characters, and a leading or trailing apostrophe becomes a blank. An empty name
    // becomes "Sheet1".
    static QString safeSheetName(const QString& proposal);

    // Appends a sheet and makes it current; returns the name it got. Writing without a sheet
    // adds "Sheet1" first.
    QString addSheet(const QString& name);
    QStringList sheetNames() const;

    // Every cell of the workbook is written with this font (empty: the default font).
    void setFontName(const QString& family) { m_fontName = family; }

    // The write functions return false for a cell outside the sheet; a later write to a cell
    // replaces an earlier one.
    bool writeString(int row, int column, const QString& text);
    bool writeNumber(int row, int column, double number);
    // A number shown with so many decimals (number format "0.00" for 2; 0: "0").
    bool writeNumber(int row, int column, double number, int decimals);
    bool writeBoolean(int row, int column, bool value);
    // Numbers stay numbers, booleans booleans; anything else is written as its text. A null
    // value writes nothing.
    bool write(int row, int column, const QVariant& value);

    // Width in Excel's character units.
    void setColumnWidth(int column, double width);

    // Writes the workbook, replacing filePath only once the new file is complete. False (and
    // errorString) when the file cannot be written, or the workbook library cannot be loaded.
    bool save(const QString& filePath);
    QString errorString() const { return m_error; }

private:
    using Cell = WorkbookCell;
    using Sheet = WorkbookSheetCells;

    Sheet& current();
    bool addCell(const Cell& cell);

    QVector<Sheet> m_sheets;
    QString m_fontName;
    QString m_error;
};
