/*
 * Serves one page of reports to a table view as read-only cells. The report type given at
 * construction fixes the column list, and data() and headerData() both look a column up in that
 * list, so cells and headings cannot drift apart. setGroup() swaps in the rows together with their
 * page number, from which the row headers are counted; clear() empties the rows but leaves the
 * page number.
 */
#include "views/reportgroupmodel.h"

#include "app/localenumber.h"

ReportGroupModel::ReportGroupModel(Report::ReportType type, QObject* parent)
    : QAbstractTableModel(parent)
    , m_type(type)
{
}

// The position in the list is the column number the view uses. Status has to stay at 1: ReportTabs
// puts its delegate on column 1, and the export in ReportViewWidget names the same column.
QList<ReportGroupModel::Column> ReportGroupModel::columns() const
{
    switch (m_type) {
    case Report::TripReport:
        return { Column::Name, Column::Status, Column::AbsoluteTime, Column::RelativeTime, Column::ActionValue,
            Column::Phase };
    case Report::OperationRecord:
        return { Column::Name, Column::AbsoluteTime };
    default:
        return { Column::Name, Column::Status, Column::AbsoluteTime };
    }
}

int ReportGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ReportGroupModel::columnCount(const QModelIndex& parent) const
{
    // A table has no child items, so a valid parent has neither rows nor columns.
    if (parent.isValid())
        return 0;
    switch (m_type) {
    case Report::TripReport:
        return 6;
    case Report::SupervisionReport:
    case Report::SoeReport:
        return 3;
    case Report::OperationRecord:
        return 2;
    default:
        return 4;
    }
}

QString ReportGroupModel::relativeTimeText(float seconds, const QLocale& locale)
{
    // Six digits hide the noise of widening a float: 0.1f is about 0.100000001 as a double and
    // still reads 0.1.
    return LocaleNumber::text(double(seconds), 'g', 6, locale) + QStringLiteral(" s");
}

QString ReportGroupModel::actionValueText(double value, const QString& unit, const QLocale& locale)
{
    if (value == 0)
        return QString();
    const QString shownUnit
        = unit.compare(QLatin1String("va"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Var") : unit;
    return LocaleNumber::text(value, 'g', 6, locale) + QLatin1Char(' ') + shownUnit;
}

QVariant ReportGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QList<Column> shown = columns();
    if (index.column() >= shown.size())
        return QVariant();
    const Report& row = m_rows.at(index.row());
    switch (shown.at(index.column())) {
    case Column::Name:
        return row.description();
    case Column::Status:
        // Stays a bool here; the delegate set by ReportTabs turns it into words.
        return row.occurred();
    case Column::AbsoluteTime:
        return row.absTime().isValid() ? row.absTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) : QString();
    case Column::RelativeTime:
        return relativeTimeText(row.relTime(), m_locale);
    case Column::ActionValue:
        return row.val() == 0 ? QVariant() : QVariant(actionValueText(row.val(), row.unit(), m_locale));
    case Column::Phase:
        return row.phase();
    }
    return QVariant();
}

QVariant ReportGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Handled before the column check because section is a row here: on page 3, section 4 gives 2
    // * 100 + 4 + 1 = 205.
    if (orientation == Qt::Vertical)
        return (m_page - 1) * PageSize + section + 1;
    const QList<Column> shown = columns();
    if (section < 0 || section >= shown.size())
        return QVariant();
    switch (shown.at(section)) {
    case Column::Name:
        return tr("Name");
    case Column::Status:
        return tr("Status");
    case Column::AbsoluteTime:
        return tr("Absolute Time");
    case Column::RelativeTime:
        return tr("Relative Time");
    case Column::ActionValue:
        return tr("Action Value");
    case Column::Phase:
        return tr("Phase");
    }
    return QVariant();
}

Qt::ItemFlags ReportGroupModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ReportGroupModel::setGroup(const ReportGroup& group, int page)
{
    // Set ahead of the reset, so that views reading the row headers afterwards count from the new
    // page.
    m_page = page;
    beginResetModel();
    m_group = group;
    m_rows = group.reports();
    endResetModel();
}

void ReportGroupModel::clear()
{
    beginResetModel();
    m_group.setReports({});
    m_rows.clear();
    endResetModel();
}
