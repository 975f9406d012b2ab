#include "workbook/tableexport.h"

#include "workbook/workbookwriter.h"

#include <QAbstractItemModel>
#include <QVector>
#include <QtDebug>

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

    QVector<int> columns;
    QVector<int> widths;
    for (int i = 0; i < columnCount; ++i) {
        if (hiddenColumns.contains(i))
            continue;
        const QString header = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        columns.append(i);
        widths.append(header.size());
        writer.writeString(2, columns.size(), header);
    }

    for (int r = 0; r < rowCount; ++r) {
        for (int out = 0; out < columns.size(); ++out) {
            const int i = columns.at(out);
            const QVariant value = model->data(model->index(r, i), Qt::DisplayRole);
            QString text;
            if (i == boolColumn) {
                text = value.toBool() ? trueText : falseText;
                writer.writeString(r + 3, out + 1, text);
            } else {
                text = value.toString();
                writer.write(r + 3, out + 1, value);
            }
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
