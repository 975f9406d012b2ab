#pragma once

#include <QHash>
#include <QString>

// The cells of one worksheet as text, read by WorkbookReader. Rows and columns count from 1.
class WorkbookSheet
{
public:
    // A null sheet: no such sheet, or it could not be read.
    bool isNull() const { return m_null; }
    QString name() const { return m_name; }

    // The cell's text: shared and inline strings as written (rich-text runs joined), numbers as
    // QVariant(double) writes them, booleans as "true" or "false", formula results as cached.
    // Empty for a cell without a value.
    QString cellText(int row, int column) const { return m_cells.value(key(row, column)); }
    bool hasValue(int row, int column) const { return m_cells.contains(key(row, column)); }

    // The highest row and column that hold a value (0 for an empty sheet).
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }

private:
    friend class WorkbookReader;

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 16) | quint16(column); }
    void setCell(int row, int column, const QString& text);

    bool m_null = true;
    QString m_name;
    QHash<quint64, QString> m_cells;
    int m_rowCount = 0;
    int m_columnCount = 0;
};
