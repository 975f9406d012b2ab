#pragma once

#include <QMap>
#include <QPair>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

// Draws a push button in column 2 that offers the opposite of the row's state (column 1): "Disable"
// for a true state, "Enable" for a false one, and reports a release on the button drawn last in that
// cell. It never edits the model.
class BoolButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BoolButtonDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event,
        QAbstractItemModel* model,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    static constexpr int ButtonColumn = 2;
    static constexpr int StateColumn = 1;
    // The command the button of a row in this state offers.
    static QString buttonText(bool state);
    // The button's rectangle inside its cell.
    static QRect buttonRect(const QRect& cell);
    // The narrowest cell that shows either of the two buttons whole at these metrics.
    static int minimumCellWidth(const QFontMetrics& metrics);

signals:
    void buttonClicked(const QModelIndex& index);

private:
    // paint is const but records where each cell's button was drawn, for editorEvent. Keyed by the
    // cell's row and column: persistent indexes all turn invalid (and equal) when the model resets,
    // which would break the map's order, and the table is reset on every upload.
    mutable QMap<QPair<int, int>, QStyleOptionButton> buttonOptions;
};
