#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class ConnectionManager;
class IEC103MessageDispatcher;
class SettingsGroupModel;
class QWidget;

// The control-word editing of a setting tab: picks the editor for a control-word row, builds its
// check grid from the device template's headers, runs it modally and writes the accepted words into
// the "New Value" column of the tab's model. Nothing is sent to the device.
//
// Column-oriented tables (BO, LED, FUNC, COMM) keep each column in W = (rows - 1) / 16 + 1
// consecutive settings; the BI table keeps one setting per row; the extended units (LED1, DO3, ...)
// edit one word per setting.
class ControlWordEditor : public QObject
{
    Q_OBJECT

public:
    // The editor reads and writes model; host parents the message boxes.
    ControlWordEditor(SettingsGroupModel* model, QWidget* host);

    // Handed on to the BI dialog for its caller.
    void setConnection(ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher);

public slots:
    // The editor of a row, chosen by the row's unit.
    void onClickNewValueAtRow(int row);
    void onBI();
    void onBO();
    void onLED();
    void onFUNC();
    void onCOMM();
    void onLED1(int row);
    void onControlWord(int row);
    void onControlWordInSummaryTable(const QString& unit);

public:
    static int getControlWordColumnCount(const QString& unit);
    static int getControlWordCountForColumn(const QString& unit);
    static int getControlWordRowCount(const QString& unit);
    static int getControlWordCountForRow(const QString& unit);
    // Both show the "Error" box and return false when settingCount does not fit the headers.
    bool isControlWordCountMatch(const QString& unit, int settingCount);
    bool isControlWordCountMatchForBI(const QString& unit, int settingCount);
    bool getSettingRangeForUnit(const QString& unit, int& firstRow, int& count) const;
    QVector<int> getSettingRowsForUnit(const QString& unit) const;
    QStringList getSettingRowsName(const QVector<int>& rows) const;
    // Column -> checked rows of a column-oriented table, from the new values.
    QHash<int, QSet<int>> getCheckedCellIndexForColumn(const QString& unit) const;
    // Table row -> the bits set in its new value.
    QHash<int, QSet<int>> getCheckedCellIndexForRow(const QVector<int>& rows) const;

private:
    void editColumnTable(const QString& key, const char* icon, const QString& title);
    // The settings of a key must follow each other: the editors address them from the first one.
    bool keyRowsConsecutive(const QString& unit, int firstRow, int count);
    void showCountMismatch();
    qint64 newValueAt(int row) const;
    void writeNewValue(int row, qint64 value);
    // The row's new value with the editable bits taken from edited; written only when it changes.
    void writeEditedBits(int row, qint64 editable, qint64 edited);

    SettingsGroupModel* m_model;
    QPointer<QWidget> m_host;
    ConnectionManager* m_manager = nullptr;
    QString m_connectionId;
    IEC103MessageDispatcher* m_dispatcher = nullptr;
};
