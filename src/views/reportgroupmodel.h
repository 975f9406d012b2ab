#pragma once

#include "device/reportgroup.h"

#include <QAbstractTableModel>
#include <QLocale>

// One page of event reports of one category. The columns depend on the category; the row headers
// count on from the page: page 2 starts at 101.
class ReportGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int PageSize = 100;

    explicit ReportGroupModel(Report::ReportType type, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setGroup(const ReportGroup& group, int page);
    void clear();
    int page() const { return m_page; }
    Report::ReportType reportType() const { return m_type; }

    // The texts of the Relative Time and Action Value cells, in the locale every number of the tool
    // is shown in.
    static QString relativeTimeText(float seconds, const QLocale& locale);
    static QString actionValueText(double value, const QString& unit, const QLocale& locale);

private:
    enum class Column
    {
        Name,
        Status,
        AbsoluteTime,
        RelativeTime,
        ActionValue,
        Phase
    };
    QList<Column> columns() const;

    ReportGroup m_group;
    QList<Report> m_rows;
    int m_page = 1;
    Report::ReportType m_type;
    QLocale m_locale;
};
