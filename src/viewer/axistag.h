#pragma once

#include <QLocale>
#include <QObject>
#include <QRectF>

class ColumnCurve;
class QBrush;
class QCPAxisRect;
class QCPGraph;
class QCPItemLine;
class QCPItemText;
class QCPItemTracer;
class QMouseEvent;
class QPen;

// The value of one plot row's curve at a cursor: an arrow to the sample nearest to the cursor's time
// and a framed label with the sample's value, left or right of the cursor. Owned by its axis rect.
class AxisTag : public QObject
{
    Q_OBJECT

public:
    AxisTag(QCPAxisRect* axisRect, bool labelRight);

    void setGraph(QCPGraph* graph);
    // Takes the tag's items off the plot, before the tag goes with a row that is released.
    void removeItems();
    void setFollowMouse(bool on);
    void setVisible(bool visible);
    void setPen(const QPen& pen);
    void setBrush(const QBrush& brush);
    void setText(const QString& text);
    // For a curve that holds only the samples around its changes (a status channel): between two
    // held samples the value stands still, so the tag marks the key itself with the value held there.
    void setHeldValues(bool held);
    // Marks the visible sample nearest to key (ties go to the earlier one); hides the tag when key
    // lies outside the visible part of the curve.
    void moveToKey(double key);

    // Places the label beside its arrow on its own side of the cursor, or on the other side where it
    // would leave the plot row, and never beyond the row; where it would cover avoid (the other
    // cursor's label) it moves above or below it. Needs the row's current layout. Returns the
    // label's rectangle in the plot, empty while the tag is hidden.
    QRectF placeLabel(const QRectF& avoid = QRectF());
    // The label's rectangle in the plot as last placed or drawn.
    QRectF labelRect() const;

    bool isVisible() const;
    QString text() const;
    QCPItemTracer* tracerItem() const { return m_tracer; }
    QCPItemText* labelItem() const { return m_label; }
    QCPItemLine* arrowItem() const { return m_arrow; }

private:
    void onMouseMove(QMouseEvent* event);
    // moveToKey for a line read from the recording's columns.
    void moveToColumnKey(const ColumnCurve& curve, double key);

    QCPAxisRect* m_axisRect;
    QCPGraph* m_graph = nullptr;
    QCPItemTracer* m_tracer;
    QCPItemLine* m_arrow;
    QCPItemText* m_label;
    bool m_followMouse = false;
    bool m_heldValues = false;
    bool m_labelRight = false;
    QLocale m_locale;
};
