#pragma once

#include "device/setting.h"

#include "widgets/edgeelidingdelegate.h"

class QAbstractItemView;

// Editors of the "New Value" column by setting type: spin boxes for numbers, an option list for
// enumerated settings, a hex field for control words. What is typed is what the model gets: a number
// or a control word outside the range, or a number off the step, is stored as typed (the model shows
// it red and the download refuses it), and a text that is no number or no word is not stored but
// shown with the reason; such an editor stays open when the focus leaves it, so that an action
// that takes the table (download, save) can stop on it. Control-word cells also get a "..." button whose click is
// reported, so the tab can open the bit editor of the row.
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
    // True when the editor holds a value its setting can take: a number, a word or an option.
    static bool holdsValue(const QWidget* editor);
    // Shows, over the editor, why its text is not taken.
    static void explainNoValue(QWidget* editor);
    // Commits the editor open in the view's "New Value" column and closes it, as leaving it would;
    // true also when none is open. An editor whose text is no value stays open with the reason shown
    // and gets the focus back, and false is returned: the caller stops what it was about to do.
    bool commitOpenEditor(QAbstractItemView* view);
    // The editor open in the view's "New Value" column, or nullptr.
    static QWidget* openEditor(const QAbstractItemView* view, int* row = nullptr);
    // The "..." button of a control-word cell: 26 pixels wide, 2 pixels inside the cell's top, left and bottom.
    static QRect buttonRect(const QRect& cell);

signals:
    void bitmaskButtonClicked(int row);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
