#pragma once

#include "device/settingsgroup.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QVariant>

// The table behind a setting tab: one row per uploaded setting, columns "Name", "Value", "New Value",
// "Unit", "Precision", "Value Range". Only "New Value" is editable; a new value outside the range,
// off the step or beyond what the device's wire type carries as shown is red (the last with the
// nearest value it carries as tool tip), one that differs from the device value yellow. A row keeps
// the device value exactly until it is edited. Qt::UserRole hands out the row's Setting.
class SettingsGroupModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0,
        ValueColumn = 1,
        NewValueColumn = 2,
        UnitColumn = 3,
        PrecisionColumn = 4,
        RangeColumn = 5,
        ColumnCount = 6,
    };

    explicit SettingsGroupModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces every row; each new value starts equal to the device value.
    void setSettingsGroup(const SettingsGroup& group);
    void clear();
    // Unit prefixes of the extended control words; their rows show no unit text.
    void setControlWordKeyListExtended(const QStringList& keys);

    SettingsGroup settingsGroup() const;
    // The rows with each value replaced by its new value (0 where there is none).
    SettingsGroup newSettingsGroup() const;
    // The "New Value" cell of the first row whose new value differs from the device value.
    QModelIndex firstModifiedIndex() const;
    // False when the row's new value is one the device would refuse (outside the range, off the
    // step, or a text that reads as no value): such a row is never written, and shows red.
    bool mayDownload(int row) const;
    // The "New Value" cell of the first row that may not be downloaded.
    QModelIndex firstInvalidIndex() const;
    // How many rows may not be downloaded.
    int invalidCount() const;
    // How many rows hold a new value that the table marks (yellow or red), which a fresh upload
    // would replace: the edits not yet downloaded.
    int pendingEditCount() const;

    // The option of an enumerated unit whose number is value, or value as a decimal text.
    static QString enumText(const QString& unit, int value);
    // The number in front of the ":" of an enum option, when the option is exactly number:text.
    static bool optionNumber(const QString& option, int* number);
    // A control word as the table shows it: at least four upper-case hex digits.
    static QString hexText(double value);
    // Why a value is refused that the device's wire type cannot carry as shown, naming the nearest it
    // can: the table's tool tip and the editor's say the same.
    static QString wireRefusalText(const QString& shown, const QString& nearest);

private:
    struct SettingRow
    {
        Setting setting;
        QVariant newValue;
    };

    QString numberText(double value, double step) const;
    // The "New Value" text of a number row: the step's decimals, or all digits when it is off the step.
    QString typedNumberText(const SettingRow& row) const;
    // True when a changed number has more decimals than the step allows (an integer with a fraction).
    static bool offStep(const SettingRow& row);
    static double newValueNumber(const SettingRow& row);
    // True while the new value is the device value itself, bit for bit.
    static bool holdsDeviceValue(const SettingRow& row);
    // True when value is the number the row shows for the device value (a float with the text of the
    // device value at the setting's decimals).
    bool showsDeviceValue(const SettingRow& row, const QVariant& value) const;
    // True when the row is red only because the device's wire type cannot carry its number as shown.
    bool wireRefused(const SettingRow& row) const;
    // True when the new value is a text (a workbook cell that reads as no value of the setting):
    // shown as it stands, red, never written.
    static bool unreadable(const SettingRow& row);
    enum class NewValueState
    {
        Absent, // no new value
        Unchanged,
        Changed, // differs from the device value, and may be written
        Refused, // the device would refuse it
    };
    static NewValueState newValueState(const SettingRow& row);
    // Qt::red for a refused value, Qt::yellow for a changed one, otherwise an invalid colour.
    static QVariant background(const SettingRow& row);
    QString unitText(const QString& unit) const;

    QStringList m_extendedKeys;
    QList<SettingRow> m_rows;
    QLocale m_locale;
};
