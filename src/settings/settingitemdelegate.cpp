#include "settings/settingitemdelegate.h"

#include "device/devicetemplate.h"
#include "settings/settinghexedit.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingspinbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <cmath>
#include <limits>

namespace {

// A range bound as the editor steps to it: NaN as 0, truncated toward zero for whole numbers.
double editorBound(double value, bool whole)
{
    if (std::isnan(value))
        return 0;
    return whole ? std::trunc(value) : value;
}

int intBound(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

void showNotANumber(SettingSpinBox* spin);

// A number editor that says why it does not step a text that is no number.
SettingSpinBox* numberEditor(QWidget* parent)
{
    auto* spin = new SettingSpinBox(parent);
    QObject::connect(spin, &SettingSpinBox::stepRefused, spin, [spin] { showNotANumber(spin); });
    return spin;
}

// A number inside the range that the device's wire type cannot carry as the editor shows it is not
// taken: the editor says which value nearest to it the device can hold. Outside the range (or off
// the step) a number stays as typed, red in the table; the device value's own text is always taken.
void refuseWhatTheWireCannotCarry(SettingSpinBox* spin, const Setting& s)
{
    spin->setRefusal([spin, s](double value) -> QString {
        if (s.outOfRange(value) || s.holds(value) || spin->textFromValue(value) == spin->textFromValue(s.value()))
            return QString();
        return SettingsGroupModel::wireRefusalText(spin->text().trimmed(), spin->textFromValue(s.nearestHeld(value)));
    });
}

SettingSpinBox* wholeNumberEditor(const Setting& s, QWidget* parent)
{
    auto* spin = numberEditor(parent);
    spin->setDecimals(0);
    spin->setSingleStep(1);
    spin->setRange(editorBound(s.minimum(), true), editorBound(s.maximum(), true));
    refuseWhatTheWireCannotCarry(spin, s);
    return spin;
}

// A number as the model takes it: an int where it is a whole number an int holds, otherwise a double
// (a fraction or a number beyond int stays what it is, and the model shows it red where it is refused).
QVariant typedNumber(double value, bool whole)
{
    if (whole && value == std::trunc(value) && value >= double(std::numeric_limits<int>::min())
        && value <= double(std::numeric_limits<int>::max()))
        return int(value);
    return value;
}

int decimalsOf(double step)
{
    if (!(step > 0))
        return 0;
    // The editor caps its decimals itself; this only keeps the conversion defined.
    return step >= 1000 ? 1000 : int(step);
}

// Number of "i:i" options a range generates, or -1 when it is more than the cap.
qint64 generatedOptionCount(double minimum, double maximum)
{
    if (std::isnan(minimum) || std::isnan(maximum))
        return 0;
    const double first = std::trunc(minimum);
    if (maximum < first)
        return 0;
    const double count = std::floor(maximum - first) + 1;
    return count > SettingItemDelegate::kMaxGeneratedOptions ? -1 : qint64(count);
}

// A number editor closed or confirmed with a text it does not take (no number, or one the device
// cannot hold): the reason, over the editor.
void showNotANumber(SettingSpinBox* spin)
{
    const QString range
        = QStringLiteral("[%1, %2]").arg(spin->textFromValue(spin->minimum()), spin->textFromValue(spin->maximum()));
    QString text = spin->refusal();
    if (text.isEmpty())
        text = SettingItemDelegate::tr("\"%1\" is not a number. Enter a number in %2.").arg(spin->text(), range);
    QWidget* anchor = spin->parentWidget() ? spin->parentWidget() : spin;
    QToolTip::showText(anchor->mapToGlobal(spin->geometry().bottomLeft()), text, anchor);
}

} // namespace

SettingItemDelegate::SettingItemDelegate(QObject* parent)
    : EdgeElidingDelegate(parent)
{
}

Setting SettingItemDelegate::settingFromIndex(const QModelIndex& index)
{
    const auto* model = qobject_cast<const QAbstractTableModel*>(index.model());
    if (!model)
        return Setting();
    const QVariant v = index.sibling(index.row(), 0).data(Qt::UserRole);
    if (v.userType() != qMetaTypeId<Setting>())
        return Setting();
    return v.value<Setting>();
}

bool SettingItemDelegate::holdsValue(const QWidget* editor)
{
    if (const auto* spin = qobject_cast<const SettingSpinBox*>(editor))
        return spin->hasValue();
    if (const auto* hex = qobject_cast<const SettingHexEdit*>(editor))
        return hex->hasWord();
    return true;
}

void SettingItemDelegate::explainNoValue(QWidget* editor)
{
    if (auto* spin = qobject_cast<SettingSpinBox*>(editor))
        showNotANumber(spin);
    else if (auto* hex = qobject_cast<SettingHexEdit*>(editor))
        hex->explainRefusal();
}

QWidget* SettingItemDelegate::openEditor(const QAbstractItemView* view, int* row)
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        if (QWidget* editor = view->indexWidget(model->index(r, SettingsGroupModel::NewValueColumn))) {
            if (row)
                *row = r;
            return editor;
        }
    }
    return nullptr;
}

bool SettingItemDelegate::commitOpenEditor(QAbstractItemView* view)
{
    int row = 0;
    QWidget* editor = openEditor(view, &row);
    if (!editor || view->itemDelegateForColumn(SettingsGroupModel::NewValueColumn) != this)
        return true;
    if (!holdsValue(editor)) {
        view->scrollTo(view->model()->index(row, SettingsGroupModel::NewValueColumn));
        editor->setFocus();
        explainNoValue(editor);
        return false;
    }
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

QRect SettingItemDelegate::buttonRect(const QRect& cell)
{
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 27, cell.bottom() - 2));
}

void SettingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    EdgeElidingDelegate::paint(painter, option, index);
    // The button stays where clicks find it, at the cell's own left edge.
    if (index.column() != SettingsGroupModel::NewValueColumn || settingFromIndex(index).type() != Setting::Bitmask)
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.state = QStyle::State_Enabled;
    button.text = QStringLiteral("...");
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

QWidget* SettingItemDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    const Setting s = settingFromIndex(index);
    switch (s.type()) {
    case Setting::Integer:
        return wholeNumberEditor(s, parent);
    case Setting::Float: {
        auto* spin = numberEditor(parent);
        spin->setDecimals(decimalsOf(s.step()));
        spin->setSingleStep(std::pow(10.0, -double(decimalsOf(s.step()))));
        spin->setRange(editorBound(s.minimum(), false), editorBound(s.maximum(), false));
        refuseWhatTheWireCannotCarry(spin, s);
        return spin;
    }
    case Setting::Bitmask: {
        auto* edit = new SettingHexEdit(parent);
        edit->setRangeText(QStringLiteral("[%1, %2]")
                               .arg(SettingsGroupModel::hexText(s.minimum()), SettingsGroupModel::hexText(s.maximum()))
                               .toUpper());
        return edit;
    }
    case Setting::EnumType: {
        QStringList options = G_nfMaps.value(s.unit());
        if (options.isEmpty()) {
            const qint64 count = generatedOptionCount(s.minimum(), s.maximum());
            if (count < 0) {
                // Too many numbers for a list (a default range reaches 99999999): a spin box instead.
                return wholeNumberEditor(s, parent);
            }
            const int first = intBound(s.minimum());
            for (qint64 i = 0; i < count; ++i)
                options.append(QStringLiteral("%1:%1").arg(first + i));
        }
        auto* combo = new QComboBox(parent);
        int widest = 0;
        const QFontMetrics metrics(combo->font());
        for (const QString& option : qAsConst(options)) {
            int number = 0;
            if (!SettingsGroupModel::optionNumber(option, &number))
                continue;
            combo->addItem(option, number);
            widest = qMax(widest, metrics.horizontalAdvance(option));
        }
        combo->view()->setMinimumWidth(widest + 40);
        return combo;
    }
    }
    return QStyledItemDelegate::createEditor(parent, QStyleOptionViewItem(), index);
}

void SettingItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const Setting s = settingFromIndex(index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int number = 0;
        if (!text.contains(QLatin1Char(':')))
            number = text.toInt();
        else if (!SettingsGroupModel::optionNumber(text, &number))
            return;
        // A value that is none of the options (one opened from a workbook) selects nothing, so that
        // closing the list writes no option the user did not pick.
        combo->setCurrentIndex(combo->findData(number, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    if (auto* spin = qobject_cast<SettingSpinBox*>(editor)) {
        // The cell's text as it stands: the editor starts from exactly what the table shows.
        int option = 0;
        if (s.type() == Setting::EnumType && SettingsGroupModel::optionNumber(text, &option))
            spin->setText(QString::number(option));
        else
            spin->setText(text);
        spin->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (s.type() == Setting::Bitmask)
            edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SettingItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const Setting s = settingFromIndex(index);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (s.type() == Setting::EnumType && combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(Qt::UserRole).toInt(), Qt::EditRole);
        return;
    }
    if (auto* spin = qobject_cast<SettingSpinBox*>(editor)) {
        if (s.type() != Setting::Integer && s.type() != Setting::EnumType && s.type() != Setting::Float)
            return;
        bool ok = false;
        const double value = spin->value(&ok);
        if (!ok || !spin->hasValue()) {
            // Nothing that reads as a number, or one the device cannot hold: the cell keeps its
            // value, and says why.
            showNotANumber(spin);
            return;
        }
        model->setData(index, typedNumber(value, s.type() != Setting::Float), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<SettingHexEdit*>(editor)) {
        if (s.type() != Setting::Bitmask)
            return;
        bool ok = false;
        const uint word = edit->word(&ok);
        if (ok)
            model->setData(index, word, Qt::EditRole);
        else
            edit->explainRefusal(); // no word: the cell keeps what it holds, and says why
    }
}

bool SettingItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Return, Enter and Tab do not close a number editor whose text is no number: it stays open with
    // the reason shown, for the user to finish the number.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool leaving
            = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        auto* spin = qobject_cast<SettingSpinBox*>(object);
        if (leaving && spin && !spin->hasValue()) {
            showNotANumber(spin);
            return true;
        }
        // Likewise a control-word field that holds no word (empty, or a workbook's text), also for the
        // keys that would move the table to another row and so close it.
        auto* hex = qobject_cast<SettingHexEdit*>(object);
        const bool moving
            = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if ((leaving || moving) && hex && !hex->hasWord()) {
            hex->explainRefusal();
            return true;
        }
    }
    // Leaving a number or word editor that holds none keeps it open with what was typed: closing it
    // would drop the text, and a click on Download or Save would then go on with the old value.
    if (event->type() == QEvent::FocusOut) {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && !holdsValue(editor))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool SettingItemDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model)
    if (event->type() != QEvent::MouseButtonRelease || index.column() != SettingsGroupModel::NewValueColumn
        || settingFromIndex(index).type() != Setting::Bitmask)
        return false;
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    if (!buttonRect(option.rect).contains(pos))
        return false;
    emit bitmaskButtonClicked(index.row());
    return true;
}

QString SettingItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(value, locale);
}
