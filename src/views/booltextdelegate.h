#pragma once

#include <QIcon>
#include <QString>
#include <QStyledItemDelegate>

// Draws a boolean cell as one of two texts with an optional icon in the cell's left 16 pixels; the
// text always starts 19 pixels from the left edge, icon or not.
class BoolTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    BoolTextDelegate(const QString& trueText,
        const QString& falseText,
        const QIcon& trueIcon,
        const QIcon& falseIcon,
        QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int IconWidth = 16;
    static constexpr int TextOffset = 19;

private:
    const QString trueText;
    const QString falseText;
    const QIcon trueIcon;
    const QIcon falseIcon;
};
