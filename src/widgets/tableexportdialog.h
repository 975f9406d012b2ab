#pragma once

#include <QSet>
#include <QString>

class QAbstractItemView;
class QWidget;

// The Excel export of a status page's table, one dialogue for every page: the save dialog suggests
// timestampedFilePath(tabText) (a name chosen without ".xlsx" gets it), the table goes to the chosen file with tabText
// as sheet title and the device model as subtitle, and a box reports the outcome (success offers to open the folder).
namespace TableExportDialog {

struct Options
{
    QSet<int> hiddenColumns;
    int boolColumn = -1;
    QString trueText;
    QString falseText;
};

enum class Outcome
{
    Cancelled,
    Saved,
    Failed
};

Outcome run(QWidget* parent, QAbstractItemView* view, const QString& tabText, const Options& options);

} // namespace TableExportDialog
