/*
 * Turns a list of channel records into table cells: the name, the kinds of value shown, and their
 * values at the two cursors. setChannels replaces the whole list and updateChannel a single row,
 * and both notify the views themselves. setCursorValues just stores, so cursorValuesChanged has to
 * follow it before views show the new numbers. Text is built when data is asked for, through
 * valueLines, toolTip and number, using the kinds last given to setKinds.
 */
#include "viewer/comtrademodel.h"

#include "comtrade/core/wavecalculations.h"

#include <QBrush>

namespace {
const QColor kBackground(QStringLiteral("#CCE8CF"));
// A cell shows at most this many kinds, one per line; the tooltip goes through all of them.
constexpr int kShownKinds = 3;
}

ComtradeModel::ComtradeModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    const QColor yellow(QStringLiteral("#FFFF00"));
    const QColor green(QStringLiteral("#00FF00"));
    const QColor red(QStringLiteral("#FF0000"));
    m_phaseColors = { { QStringLiteral("A"), yellow }, { QStringLiteral("R"), yellow }, { QStringLiteral("B"), green },
        { QStringLiteral("S"), green }, { QStringLiteral("C"), red }, { QStringLiteral("T"), red } };
}

void ComtradeModel::setChannels(const QVector<PlotChannel>& channels)
{
    // A reset invalidates the indexes views hold, so selections are lost; updateChannel keeps them
    // by reporting changed data instead.
    beginResetModel();
    m_channels = channels;
    endResetModel();
}

void ComtradeModel::updateChannel(int row, const PlotChannel& channel)
{
    if (row < 0 || row >= m_channels.size())
        return;
    m_channels[row] = channel;
    // An empty role list tells views that any role may have changed, including the curve's colour.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {});
}

void ComtradeModel::setCursorValues(int row, const QMap<QString, double>& t1, const QMap<QString, double>& t2)
{
    if (row < 0 || row >= m_channels.size())
        return;
    // No signal is sent here, so a caller can fill many rows and report them together.
    m_channels[row].t1Values = t1;
    m_channels[row].t2Values = t2;
}

void ComtradeModel::cursorValuesChanged(int first, int last)
{
    // Limits the span to existing rows: with 5 rows, -1..9 becomes 0..4. An empty model gives last
    // = -1 and sends nothing. The channel's name does not depend on the cursors, so its column is
    // left out.
    first = qMax(first, 0);
    last = qMin(last, int(m_channels.size()) - 1);
    if (first <= last)
        emit dataChanged(index(first, CategoryColumn), index(last, ColumnCount - 1), {});
}

void ComtradeModel::setKinds(const QList<int>& kinds)
{
    m_kinds = kinds;
    if (!m_channels.isEmpty())
        emit dataChanged(index(0, 0), index(m_channels.size() - 1, ColumnCount - 1), {});
}

QColor ComtradeModel::phaseColor(const QString& phase) const
{
    // The map's keys are upper case, so "b" finds green like "B"; a phase not in the map gets
    // blue.
    return m_phaseColors.value(phase.toUpper(), QColor(Qt::blue));
}

int ComtradeModel::rowCount(const QModelIndex& parent) const
{
    // A table: its cells have no children.
    return parent.isValid() ? 0 : m_channels.size();
}

int ComtradeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ComtradeModel::number(double value) const
{
    // A value can stand for a reason why there is no result, which tValueGap reads from it. Those
    // cases return a text, and None goes on to the formatting, where 12.3456 becomes 12.346.
    switch (tValueGap(value)) {
    case TValueGap::None:
        break;
    case TValueGap::NotWholeCycle:
        return tr("no whole cycle");
    case TValueGap::UnknownRate:
        return tr("rate unknown");
    case TValueGap::CycleTooLong:
        return tr("cycle too long");
    case TValueGap::NotTwelvePerCycle:
        return QStringLiteral("-");
    }
    return m_locale.toString(value, 'f', 3);
}

// A phase of 359.9996 would be written as 360.000 and becomes 0.000, while 359.9994 stays 359.999.
QString ComtradeModel::kindNumber(int kind, double value) const
{
    // Phases lie in [0, 360): what rounds to 360 at three decimals is 0.
    if (kind == TValuePhase && value >= 359.9995 && value < 360.0)
        value = 0.0;
    return number(value);
}

QString ComtradeModel::valueLines(const PlotChannel& channel, const QMap<QString, double>& values) const
{
    // A digital channel has one line, its instant value without decimals, whatever kinds are set;
    // a missing value reads 0.
    if (channel.isDigital)
        return QString::number(values.value(tValueKindName(TValueInstant), 0.0));
    QStringList lines;
    for (int kind : m_kinds.mid(0, kShownKinds)) {
        // A kind without a value still takes a line of blanks, so the numbers below it stay level
        // with their names in the category cell.
        const auto it = values.constFind(tValueKindName(kind));
        lines << (it == values.constEnd() ? QStringLiteral("     ") : kindNumber(kind, it.value()));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ComtradeModel::toolTip(const PlotChannel& channel) const
{
    QStringList lines;
    for (int kind : m_kinds) {
        const QString name = tValueKindName(kind);
        const auto it = channel.t1Values.constFind(name);
        // T1 decides which kinds are listed: one missing there is left out, while one missing only
        // at T2 is shown with 0.
        if (it == channel.t1Values.constEnd())
            continue;
        lines << QStringLiteral("%1: T1=%2 • T2=%3")
                     .arg(name, kindNumber(kind, it.value()), kindNumber(kind, channel.t2Values.value(name, 0.0)));
    }
    // The note goes under actual values, so an empty tooltip stays empty.
    if (!lines.isEmpty() && !channel.isDigital && !m_cycleNote.isEmpty())
        lines << m_cycleNote;
    return lines.join(QLatin1Char('\n'));
}

QVariant ComtradeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0
        || index.row() >= m_channels.size() || index.column() >= ColumnCount)
        return QVariant();
    const PlotChannel& channel = m_channels.at(index.row());
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case ChannelColumn:
            return channel.name;
        case CategoryColumn: {
            if (channel.isDigital)
                return tValueKindName(TValueInstant);
            QStringList names;
            for (int kind : m_kinds.mid(0, kShownKinds))
                names << tValueKindName(kind);
            return names.join(QLatin1Char('\n'));
        }
        case T1Column:
            return valueLines(channel, channel.t1Values);
        case T2Column:
            return valueLines(channel, channel.t2Values);
        }
        break;
    case Qt::ToolTipRole:
        if (column != ChannelColumn)
            return toolTip(channel);
        break;
    case Qt::TextAlignmentRole:
        if (column == T1Column || column == T2Column)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case Qt::BackgroundRole:
        return QBrush(kBackground);
    case Qt::UserRole: {
        QVariantMap map;
        const QString phase = tValueKindName(TValuePhase);
        for (auto it = channel.t1Values.constBegin(); it != channel.t1Values.constEnd(); ++it) {
            // The map is keyed by kind names, and phase is the one kind kindNumber treats
            // specially; -1 stands for the others.
            const int kind = it.key() == phase ? int(TValuePhase) : -1;
            // Numbers are padded on the left to seven characters, so 1.500 gets two spaces in
            // front and columns of values line up.
            map.insert(it.key(),
                QStringLiteral("T1=%1 • T2=%2")
                    .arg(kindNumber(kind, it.value()), 7)
                    .arg(kindNumber(kind, channel.t2Values.value(it.key(), 0.0)), 7));
        }
        return map;
    }
    case DigitalRole:
        return channel.isDigital;
    case CurveBrushRole:
        return QBrush(phaseColor(channel.phase));
    }
    return QVariant();
}

QVariant ComtradeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Rows count from 0 in the model and from 1 in the header.
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case ChannelColumn:
        return tr("Channel");
    case CategoryColumn:
        return tr("Category");
    case T1Column:
        return tr("T1");
    case T2Column:
        return tr("T2");
    }
    return QVariant();
}

Qt::ItemFlags ComtradeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The editable flag lets a view open its delegate's editor in this column and in no other.
    if (index.column() == ChannelColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
