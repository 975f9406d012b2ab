#include "settings/settingitemdelegate.h"

#include "device/devicetemplate.h"
#include "settings/settingsgroupmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QStyle>

#include <cmath>
#include <limits>

namespace {

// A range bound as a spin box can hold it: truncated toward zero, within the int range, NaN as 0.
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

int decimalsOf(double step)
{
    if (!(step > 0))
        return 0;
    // QDoubleSpinBox caps its decimals itself; this only keeps the conversion defined.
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

} // namespace

SettingItemDelegate::SettingItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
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

QRect SettingItemDelegate::buttonRect(const QRect& cell)
{
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 27, cell.bottom() - 2));
}

void SettingItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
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
    case Setting::Integer: {
        auto* spin = new QSpinBox(parent);
        spin->setMinimum(intBound(s.minimum()));
        spin->setMaximum(intBound(s.maximum()));
        return spin;
    }
    case Setting::Float: {
        auto* spin = new QDoubleSpinBox(parent);
        spin->setDecimals(decimalsOf(s.step()));
        spin->setSingleStep(std::pow(10.0, -double(decimalsOf(s.step()))));
        spin->setMinimum(s.minimum());
        spin->setMaximum(s.maximum());
        return spin;
    }
    case Setting::Bitmask: {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9A-Fa-f]{1,4}")), edit));
        return edit;
    }
    case Setting::EnumType: {
        QStringList options = G_nfMaps.value(s.unit());
        if (options.isEmpty()) {
            const qint64 count = generatedOptionCount(s.minimum(), s.maximum());
            if (count < 0) {
                // Too many numbers for a list (a default range reaches 99999999): a spin box instead.
                auto* spin = new QSpinBox(parent);
                spin->setMinimum(intBound(s.minimum()));
                spin->setMaximum(intBound(s.maximum()));
                return spin;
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
    const QLocale locale = editor->locale();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int number = 0;
        if (!text.contains(QLatin1Char(':')))
            number = text.toInt();
        else if (!SettingsGroupModel::optionNumber(text, &number))
            return;
        const int item = combo->findData(number, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            combo->setCurrentIndex(item);
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        // Read wide, so that a value beyond the int range lands on the clamped bound, not on 0.
        const qlonglong wide = locale.toLongLong(text, &ok);
        int value
            = ok ? int(qBound<qlonglong>(std::numeric_limits<int>::min(), wide, std::numeric_limits<int>::max())) : 0;
        // An enumerated value shows as number:text.
        if (!ok && s.type() == Setting::EnumType)
            ok = SettingsGroupModel::optionNumber(text, &value);
        spin->setValue(ok ? value : 0);
        return;
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        bool ok = false;
        const double value = locale.toDouble(text, &ok);
        spin->setValue(ok ? value : 0);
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
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        if (s.type() == Setting::Integer || s.type() == Setting::EnumType) {
            spin->interpretText();
            model->setData(index, spin->value(), Qt::EditRole);
        }
        return;
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        if (s.type() == Setting::Float) {
            spin->interpretText();
            model->setData(index, spin->value(), Qt::EditRole);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (s.type() != Setting::Bitmask)
            return;
        bool ok = false;
        const uint word = edit->text().toUInt(&ok, 16);
        if (ok)
            model->setData(index, word, Qt::EditRole);
    }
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
