#pragma once

#include "device/setting.h"

#include "widgets/edgeelidingdelegate.h"

// Editors of the "New Value" column by setting type: spin boxes for numbers, an option list for
// enumerated settings, a hex field for control words. What is typed is what the model gets: a number
// or a control word outside the range, or a number off the step, is stored as typed (the model shows
// it red and the download refuses it), and a text that is no number or no word is not stored but
// shown with the reason. Control-word cells also get a "..." button whose click is reported, so the
// tab can open the bit editor of the row.
class SettingItemDelegate : public EdgeElidingDelegate
{
    Q_OBJECT

public:
    // Ranges wider than this get a spin box in place of an option list.
    static constexpr int kMaxGeneratedOptions = 1000;

    explicit SettingItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event,
        QAbstractItemModel* model,
        const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

    static Setting settingFromIndex(const QModelIndex& index);
    // The "..." button of a control-word cell: 26 pixels wide, 2 pixels inside the cell's top, left and bottom.
    static QRect buttonRect(const QRect& cell);

signals:
    void bitmaskButtonClicked(int row);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
