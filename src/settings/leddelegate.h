#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws a check-grid cell as a round LED, lit in its colour when checked and red otherwise; a
// double click opens a combo box over the cell to pick the state by name.
class LEDDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LEDDelegate(QObject* parent = nullptr);

    // Colour and combo text of the checked state.
    void setOnColor(const QColor& color, const QString& text);
    void setOffText(const QString& text);
    // 0: bands by row; 1: bands by the column's bit position.
    void setMode(int mode);

    QColor onColor() const { return m_onColor; }
    QString onText() const { return m_onText; }
    QString offText() const { return m_offText; }

    static void drawLed(QPainter* painter, const QRect& rect, const QColor& color);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event,
        QAbstractItemModel* model,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QColor m_onColor;
    QString m_onText;
    QString m_offText;
    int m_mode = 0;
};
