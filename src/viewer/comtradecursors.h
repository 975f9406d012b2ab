#pragma once

#include "viewer/sampletimes.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

class AxisTag;
class QCPAxisRect;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPRange;
class QCustomPlot;
class QFont;

// The waveform viewer's two cursors, T1 (red) and T2 (blue): the sample each stands on (index and
// time), its line across the plot rows in the layout, its mark and time label on the time strip
// with the distance Td between the two, and its value tag in every plot row. The viewer tells them
// where to stand and which rows are in its layout; they draw on the plot's overlay layer.
class ComtradeCursors : public QObject
{
public:
    enum Cursor
    {
        T1 = 0,
        T2 = 1
    };

    ComtradeCursors(QCustomPlot* plot, QCustomPlot* strip, QObject* parent = nullptr);

    // The rows: count of them, each without tags until it is added; a row added gets a tag of each
    // cursor on its curve.
    void clearRows();
    void setRowCount(int count);
    void addRow(int row, QCPAxisRect* rect, QCPGraph* graph);
    // A row released by the viewer loses its tags until it is added again.
    void removeRow(int row);
    // The lines from the first to the last row, the strip's marks and labels in textFont.
    void createItems(QCPAxisRect* first, QCPAxisRect* last, const QFont& textFont);
    bool hasItems() const;

    int index(Cursor cursor) const { return m_cursors[cursor].index; }
    double key(Cursor cursor) const { return m_cursors[cursor].key; }
    void setPosition(Cursor cursor, int index, double key);
    // The cursor stepped by step samples within keys, which it then stands on.
    void step(Cursor cursor, const SampleTimes& keys, int step);

    const QVector<AxisTag*>& tags(Cursor cursor) const { return m_cursors[cursor].tags; }
    QCPItemLine* line(Cursor cursor) const { return m_cursors[cursor].line; }
    // The strip's mark and time label of a cursor, and the label of the distance between them.
    QCPItemLine* mark(Cursor cursor) const { return m_cursors[cursor].stub; }
    QCPItemText* label(Cursor cursor) const { return m_cursors[cursor].label; }
    QCPItemText* distanceLabel() const { return m_distanceLabel; }
    QString text(Cursor cursor) const;
    QString distanceText() const;
    // The strip's texts: each cursor's time and the distance between them.
    void setTexts(const QString& t1, const QString& t2, const QString& distance);

    // Moves the cursor's mark and line to its time, and its tags in the rows first..last (added).
    void move(Cursor cursor, int first, int last);
    // A cursor shows where its time lies within range, its tags only in the rows first..last.
    void showWithin(const QCPRange& range, int first, int last);
    // Places every shown row's T1 and T2 labels inside the row, T2 clear of T1.
    void placeTags(int first, int last);
    // A row leaving the layout hides its tags; one coming in gets them at the cursors.
    void hideRow(int row);
    void enterRow(int row);
    // The lines run from the first to the last row in the layout.
    void spanRows(int first, int last);
    // A status row's tags read the value held between its changes.
    void setHeldValues(int row, bool held);
    // Repaints the overlay layer the cursors stand on, over the curves already drawn.
    void replot();
    // Keeps the strip's texts whole and clear of the marks: a cursor's time beside its mark on the
    // side where it fits, Td at the strip's left foot unless a mark runs through it, then beside
    // the marks. Follows every layout of the strip.
    void placeStripLabels();

private:
    struct State
    {
        int index = -1;
        double key = 0.0;
        QColor colour;
        QCPItemLine* line = nullptr;
        QCPItemLine* stub = nullptr;
        QCPItemText* label = nullptr;
        QVector<AxisTag*> tags;
    };

    QCustomPlot* m_plot;
    QCustomPlot* m_strip;
    State m_cursors[2];
    QVector<QCPAxisRect*> m_rects;
    QCPItemText* m_distanceLabel = nullptr;
};
