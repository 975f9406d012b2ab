#pragma once

#include "comtrade/core/plotchannel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>
#include <QMap>
#include <QVector>

// The channel table beside the waveform rows: one PlotChannel per row with its name, the kinds of
// value shown and the values at the cursors T1 and T2.
class ComtradeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ChannelColumn,
        CategoryColumn,
        T1Column,
        T2Column,
        ColumnCount
    };
    static constexpr int DigitalRole = Qt::UserRole + 1;
    static constexpr int CurveBrushRole = Qt::UserRole + 2;

    explicit ComtradeModel(QObject* parent = nullptr);

    const QVector<PlotChannel>& channels() const { return m_channels; }
    void setChannels(const QVector<PlotChannel>& channels);
    void updateChannel(int row, const PlotChannel& channel);
    // The values of one row at the cursors, told to the views for a range of rows at once by
    // cursorValuesChanged.
    void setCursorValues(int row, const QMap<QString, double>& t1, const QMap<QString, double>& t2);
    void cursorValuesChanged(int first, int last);

    // A line the values' tip of every analog row ends with (how many samples a cycle the values at
    // the cursors take); none when empty.
    void setCycleNote(const QString& note) { m_cycleNote = note; }
    QString cycleNote() const { return m_cycleNote; }

    QList<int> kinds() const { return m_kinds; }
    void setKinds(const QList<int>& kinds);

    // The curve colour of a phase text: A/R yellow, B/S green, C/T red, anything else blue.
    QColor phaseColor(const QString& phase) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString valueLines(const PlotChannel& channel, const QMap<QString, double>& values) const;
    QString toolTip(const PlotChannel& channel) const;
    // A value with three decimals, or the words for why there is none (TValueGap).
    QString number(double value) const;
    // number of a value of that kind: a phase a hair below 360 degrees reads 0.000, not 360.000.
    QString kindNumber(int kind, double value) const;

    QVector<PlotChannel> m_channels;
    QMap<QString, QColor> m_phaseColors;
    QLocale m_locale;
    QList<int> m_kinds;
    QString m_cycleNote;
};
