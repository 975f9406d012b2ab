#include "settings/settingsgroupmodel.h"

#include "device/devicetemplate.h"
#include "workbook/tableexport.h"

#include <QColor>
#include <QIcon>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A precision answer can name any number of decimals; more than a double carries say nothing.
constexpr int kMaxDecimals = 17;

int decimalsOf(double step)
{
    if (!(step > 0))
        return 0;
    return step >= kMaxDecimals ? kMaxDecimals : int(step);
}

// Truncated toward zero; NaN gives 0 and the ends of the range saturate.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.0e18)
        return Q_INT64_C(9000000000000000000);
    if (value <= -9.0e18)
        return -Q_INT64_C(9000000000000000000);
    return qint64(value);
}

bool isControlWordKey(const QString& unit)
{
    return G_controlWordKeyList.contains(unit);
}

} // namespace

SettingsGroupModel::SettingsGroupModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_locale(QLocale())
{
    qRegisterMetaType<Setting>("Setting");
}

int SettingsGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int SettingsGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SettingsGroupModel::numberText(double value, double step) const
{
    QString text = m_locale.toString(value, 'f', decimalsOf(step));
    return text.remove(m_locale.groupSeparator());
}

QString SettingsGroupModel::typedNumberText(const SettingRow& row) const
{
    const double n = newValueNumber(row);
    if (!offStep(row))
        return numberText(n, row.setting.step());
    // A value the step cannot show: every digit of it, so that the cell shows what was typed.
    QString text = m_locale.toString(n, 'f', QLocale::FloatingPointShortest);
    return text.remove(m_locale.groupSeparator());
}

bool SettingsGroupModel::offStep(const SettingRow& row)
{
    const Setting& s = row.setting;
    if (!row.newValue.isValid() || s.type() == Setting::Bitmask)
        return false;
    const double n = newValueNumber(row);
    if (!std::isfinite(n) || n == s.value() || (s.type() == Setting::Float && float(n) == float(s.value())))
        return false;
    if (s.type() != Setting::Float)
        return n != std::trunc(n);
    const double scale = std::pow(10.0, double(decimalsOf(s.step())));
    // The device keeps floats in single precision: a difference below its resolution is no digit,
    // but one that the device would keep is (61667.005 is not 61667.00 in single precision).
    return float(std::round(n * scale) / scale) != float(n);
}

bool SettingsGroupModel::unreadable(const SettingRow& row)
{
    // Editors hand over numbers; a text is a workbook cell that the opener could not read as one.
    return row.newValue.userType() == QMetaType::QString;
}

QString SettingsGroupModel::hexText(double value)
{
    qint64 word = truncated(value);
    // A 32-bit word packed into an int arrives negative when its top bit is set.
    if (word < 0 && word >= std::numeric_limits<qint32>::min())
        word = quint32(qint32(word));
    return QString::number(word, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

QString SettingsGroupModel::wireRefusalText(const QString& shown, const QString& nearest)
{
    return tr("The device cannot hold %1. The nearest value it can hold is %2.").arg(shown, nearest);
}

bool SettingsGroupModel::holdsDeviceValue(const SettingRow& row)
{
    if (row.newValue.userType() != QMetaType::Double)
        return false;
    const double n = row.newValue.toDouble();
    const double value = row.setting.value();
    return std::memcmp(&n, &value, sizeof n) == 0;
}

double SettingsGroupModel::newValueNumber(const SettingRow& row)
{
    bool ok = false;
    const double number = row.newValue.toDouble(&ok);
    if (!ok)
        return 0;
    // A "-0" (from a workbook) is zero: written as it is, the device would get a float with only
    // its sign bit set. The device's own -0 goes back as it came.
    if (number == 0)
        return holdsDeviceValue(row) ? number : 0;
    // Bit editors hand back words as int; a set bit 31 is a large unsigned word, not a negative one.
    if (row.setting.type() == Setting::Bitmask && row.newValue.userType() == QMetaType::Int && number < 0)
        return double(quint32(row.newValue.toInt()));
    return number;
}

SettingsGroupModel::NewValueState SettingsGroupModel::newValueState(const SettingRow& row)
{
    if (!row.newValue.isValid())
        return NewValueState::Absent;
    // A text that is no number (a workbook cell) can never be written.
    if (unreadable(row))
        return NewValueState::Refused;
    const Setting& s = row.setting;
    const double number = newValueNumber(row);
    bool changed = false;
    if (s.type() == Setting::Float) {
        // The device keeps these as single-precision numbers.
        const float n = float(number);
        const float value = float(s.value());
        changed = n != value || std::isnan(n) || std::isnan(value);
    } else {
        // Written as whole numbers, so compared as such: a float would hide changes above 2^24.
        changed = std::isnan(number) || std::isnan(s.value()) || truncated(number) != truncated(s.value());
    }
    // A value with more decimals than the step allows is refused like one outside the range, and so
    // is one that the device's wire type cannot carry as shown. A whole number outside its width is
    // refused even as the device sent it (a float of no decimals, -3.7e19, on a row the precision
    // made whole): it could only be written cut.
    const bool beyondWidth = s.type() != Setting::Float && !std::isnan(number) && !s.holds(number);
    if (s.outOfRange(number) || offStep(row) || beyondWidth || (changed && std::isfinite(number) && !s.holds(number)))
        return NewValueState::Refused;
    return changed ? NewValueState::Changed : NewValueState::Unchanged;
}

QVariant SettingsGroupModel::background(const SettingRow& row)
{
    switch (newValueState(row)) {
    case NewValueState::Refused:
        return QColor(Qt::red);
    case NewValueState::Changed:
        return QColor(Qt::yellow);
    case NewValueState::Absent:
    case NewValueState::Unchanged:
        break;
    }
    return QVariant();
}

QString SettingsGroupModel::unitText(const QString& unit) const
{
    if (isControlWordKey(unit) || unit.startsWith(QLatin1String("NF")))
        return QString();
    for (const QString& key : m_extendedKeys) {
        if (unit.startsWith(key))
            return QString();
    }
    QString text = unit;
    return text.replace(QLatin1Char('@'), QChar(0x00B0));
}

bool SettingsGroupModel::optionNumber(const QString& option, int* number)
{
    const QStringList parts = option.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    bool ok = false;
    *number = parts.at(0).toInt(&ok, 10);
    return ok;
}

QString SettingsGroupModel::enumText(const QString& unit, int value)
{
    const auto entry = G_nfMaps.constFind(unit);
    if (entry != G_nfMaps.constEnd()) {
        for (const QString& option : entry.value()) {
            int number = 0;
            if (optionNumber(option, &number) && number == value)
                return option;
        }
    }
    return QString::number(value);
}

QVariant SettingsGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const SettingRow& row = m_rows.at(index.row());
    const Setting& s = row.setting;
    const int column = index.column();

    switch (role) {
    case Qt::UserRole:
        return QVariant::fromValue(s);
    case TableExport::KeepTextRole:
        // The settings workbook holds the texts the table shows, which the open reads back as
        // such (a control word's hex digits are no number, and a value read back as a number's
        // shortest text could lose its digits to an exponent).
        return true;
    case Qt::DisplayRole:
        switch (column) {
        case NameColumn:
            return s.description();
        case ValueColumn:
            if (std::isnan(s.value()))
                return QStringLiteral("-");
            if (s.type() == Setting::EnumType)
                return enumText(s.unit(), int(truncated(s.value())));
            if (s.type() == Setting::Bitmask)
                return hexText(s.value());
            return numberText(s.value(), s.step());
        case NewValueColumn:
            if (!row.newValue.isValid())
                return QString();
            if (unreadable(row))
                return row.newValue.toString();
            if (s.type() == Setting::EnumType)
                return offStep(row) ? typedNumberText(row) : enumText(s.unit(), row.newValue.toInt());
            if (s.type() == Setting::Bitmask)
                return hexText(newValueNumber(row));
            return typedNumberText(row);
        case UnitColumn:
            return unitText(s.unit());
        case PrecisionColumn:
            if (s.step() > 0)
                return numberText(std::pow(10.0, -double(decimalsOf(s.step()))), s.step());
            return QStringLiteral("1");
        case RangeColumn:
            if (s.type() == Setting::Bitmask)
                return QStringLiteral("[%1, %2]").arg(hexText(s.minimum()), hexText(s.maximum())).toUpper();
            return QStringLiteral("[%1, %2]").arg(numberText(s.minimum(), s.step()), numberText(s.maximum(), s.step()));
        }
        return QVariant();
    case Qt::DecorationRole: {
        if (column != NameColumn)
            return QVariant();
        const QString unit = s.unit().toUpper();
        if (unit == QLatin1String("BI"))
            return QIcon(QStringLiteral(":/icon/word-bi.png"));
        if (unit == QLatin1String("BO") || unit.startsWith(QLatin1String("DO")))
            return QIcon(QStringLiteral(":/icon/word-bo.png"));
        if (unit.contains(QLatin1String("LED")))
            return QIcon(QStringLiteral(":/icon/word-led.png"));
        if (unit == QLatin1String("FUNC"))
            return QIcon(QStringLiteral(":/icon/word-func.png"));
        if (unit == QLatin1String("COMM"))
            return QIcon(QStringLiteral(":/icon/word-comm.png"));
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        switch (column) {
        case NameColumn:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case UnitColumn:
        case RangeColumn:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
    case Qt::BackgroundRole:
        if (column != NewValueColumn)
            return QVariant();
        return background(row);
    case Qt::ToolTipRole:
        if (column != NewValueColumn || !wireRefused(row))
            return QVariant();
        return wireRefusalText(typedNumberText(row), numberText(s.nearestHeld(newValueNumber(row)), s.step()));
    default:
        return QVariant();
    }
}

bool SettingsGroupModel::wireRefused(const SettingRow& row) const
{
    if (newValueState(row) != NewValueState::Refused || unreadable(row) || offStep(row))
        return false;
    const double n = newValueNumber(row);
    return !row.setting.outOfRange(n) && !row.setting.holds(n);
}

bool SettingsGroupModel::showsDeviceValue(const SettingRow& row, const QVariant& value) const
{
    const Setting& s = row.setting;
    if (s.type() != Setting::Float || value.userType() == QMetaType::QString)
        return false;
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok || !std::isfinite(n) || !std::isfinite(s.value()))
        return false;
    // The number the table shows for the device value (a -0.0 for a small negative value is 0).
    const double device = m_locale.toDouble(numberText(s.value(), s.step()), &ok);
    return ok && device == n;
}

bool SettingsGroupModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != NewValueColumn || index.row() >= m_rows.size())
        return false;
    SettingRow& row = m_rows[index.row()];
    // A float shown with fewer decimals than the device keeps reads the same typed or opened again:
    // the device's own value stays, to the bit, rather than the rounded number.
    row.newValue = showsDeviceValue(row, value) ? QVariant(row.setting.value()) : value;
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::BackgroundRole });
    return true;
}

QVariant SettingsGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case NameColumn:
        return tr("Name");
    case ValueColumn:
        return tr("Value");
    case NewValueColumn:
        return tr("New Value");
    case UnitColumn:
        return tr("Unit");
    case PrecisionColumn:
        return tr("Precision");
    case RangeColumn:
        return tr("Value Range");
    default:
        return QVariant();
    }
}

Qt::ItemFlags SettingsGroupModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    if (index.column() != NewValueColumn)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsEditable;
    const NewValueState state = newValueState(m_rows.at(index.row()));
    if (state != NewValueState::Changed && state != NewValueState::Refused)
        flags |= Qt::ItemIsSelectable;
    return flags;
}

void SettingsGroupModel::setSettingsGroup(const SettingsGroup& group)
{
    beginResetModel();
    m_rows.clear();
    const QList<Setting> settings = group.settings();
    m_rows.reserve(settings.size());
    for (const Setting& setting : settings)
        m_rows.append({ setting, QVariant(setting.value()) });
    endResetModel();
}

void SettingsGroupModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void SettingsGroupModel::setControlWordKeyListExtended(const QStringList& keys)
{
    m_extendedKeys = keys;
}

SettingsGroup SettingsGroupModel::settingsGroup() const
{
    SettingsGroup group;
    for (const SettingRow& row : m_rows)
        group.addSetting(row.setting);
    return group;
}

SettingsGroup SettingsGroupModel::newSettingsGroup() const
{
    SettingsGroup group;
    for (const SettingRow& row : m_rows) {
        Setting setting = row.setting;
        setting.setValue(newValueNumber(row));
        group.addSetting(setting);
    }
    return group;
}

QModelIndex SettingsGroupModel::firstModifiedIndex() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const SettingRow& row = m_rows.at(i);
        if (!row.newValue.isValid())
            continue;
        bool modified = false;
        if (unreadable(row)) {
            modified = true;
        } else if (row.setting.type() == Setting::Float) {
            const float a = float(newValueNumber(row)) + 1.0f;
            const float b = float(row.setting.value()) + 1.0f;
            modified = !(std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b)));
        } else {
            // Whole-number settings compare exactly; a float would hide a change above 2^24.
            modified = truncated(newValueNumber(row)) != truncated(row.setting.value());
        }
        if (modified)
            return index(i, NewValueColumn);
    }
    return QModelIndex();
}

bool SettingsGroupModel::mayDownload(int row) const
{
    return row >= 0 && row < m_rows.size() && newValueState(m_rows.at(row)) != NewValueState::Refused;
}

QModelIndex SettingsGroupModel::firstInvalidIndex() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!mayDownload(i))
            return index(i, NewValueColumn);
    }
    return QModelIndex();
}

int SettingsGroupModel::invalidCount() const
{
    int count = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        count += mayDownload(i) ? 0 : 1;
    return count;
}

int SettingsGroupModel::pendingEditCount() const
{
    int count = 0;
    for (const SettingRow& row : m_rows) {
        const NewValueState state = newValueState(row);
        if (state != NewValueState::Changed && state != NewValueState::Refused)
            continue;
        // A value the device gave as NaN shows yellow from the upload on, yet nobody edited it.
        bool number = false;
        const double n = row.newValue.toDouble(&number);
        if (!unreadable(row) && number && std::isnan(n) && std::isnan(row.setting.value()))
            continue;
        ++count;
    }
    return count;
}
