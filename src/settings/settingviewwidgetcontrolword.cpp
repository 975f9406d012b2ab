// SettingViewWidget: the control-word editors, run by the tab's ControlWordEditor. They edit the
// "New Value" column only; nothing is sent to the device until a download.
#include "settings/settingviewwidget.h"

#include "settings/controlwordbits.h"
#include "settings/controlwordeditor.h"
#include "settings/settingworkbookimport.h"

// Passes the tab's control-word calls on and keeps no state here. The static helpers work on their
// arguments through ControlWordBits and SettingWorkbookImport, so they need no tab. The row
// lookups, checks and editors go through controlWords, which setupUI creates on the tab's model
// while the constructor runs, so they share the rows the table shows.
QStringList SettingViewWidget::stripHexSuffixes(const QStringList& headers)
{
    return ControlWordBits::stripHexSuffixes(headers);
}

QHash<int, QSet<int>> SettingViewWidget::hexSuffixSets(const QStringList& headers)
{
    return ControlWordBits::hexSuffixSets(headers);
}

QSet<int> SettingViewWidget::bitsOfHex(const QString& hex)
{
    return ControlWordBits::bitsOfHex(hex);
}

QString SettingViewWidget::hexOfBits(const QSet<int>& bits)
{
    return ControlWordBits::hexOfBits(bits);
}

QStringList SettingViewWidget::splitHexWords(const QString& hex, int count)
{
    return ControlWordBits::splitHexWords(hex, count);
}

// The model is passed in rather than taken from the tab, as a static member has no table of its
// own.
bool SettingViewWidget::settingNamesMatch(const QStringList& names, QAbstractItemModel* m)
{
    return SettingWorkbookImport::namesMatch(names, m);
}

// This count and the three after it call static functions of the editor: they get the unit alone,
// not the tab's model.
int SettingViewWidget::getControlWordColumnCount(const QString& unit)
{
    return ControlWordEditor::getControlWordColumnCount(unit);
}

int SettingViewWidget::getControlWordCountForColumn(const QString& unit)
{
    return ControlWordEditor::getControlWordCountForColumn(unit);
}

int SettingViewWidget::getControlWordRowCount(const QString& unit)
{
    return ControlWordEditor::getControlWordRowCount(unit);
}

int SettingViewWidget::getControlWordCountForRow(const QString& unit)
{
    return ControlWordEditor::getControlWordCountForRow(unit);
}

bool SettingViewWidget::isControlWordCountMatch(const QString& unit, int settingCount)
{
    return controlWords->isControlWordCountMatch(unit, settingCount);
}

bool SettingViewWidget::isControlWordCountMatchForBI(const QString& unit, int settingCount)
{
    return controlWords->isControlWordCountMatchForBI(unit, settingCount);
}

// firstRow and count are passed on by reference, so what the editor writes to them lands in the
// caller's variables.
bool SettingViewWidget::getSettingRangeForUnit(const QString& unit, int& firstRow, int& count)
{
    return controlWords->getSettingRangeForUnit(unit, firstRow, count);
}

// Row numbers hold only until the model is cleared, which a new upload or a connection change
// does.
QVector<int> SettingViewWidget::getSettingRowsForUnit(const QString& unit)
{
    return controlWords->getSettingRowsForUnit(unit);
}

QStringList SettingViewWidget::getSettingRowsName(const QVector<int>& v)
{
    return controlWords->getSettingRowsName(v);
}

QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForColumn(const QString& unit)
{
    return controlWords->getCheckedCellIndexForColumn(unit);
}

QHash<int, QSet<int>> SettingViewWidget::getCheckedCellIndexForRow(const QVector<int>& rows)
{
    return controlWords->getCheckedCellIndexForRow(rows);
}

// Reached from the delegate's bitmaskButtonClicked signal, which setupUI connects for the Value
// and New Value columns.
void SettingViewWidget::onClickNewValueAtRow(int row)
{
    controlWords->onClickNewValueAtRow(row);
}

// Run by the BI button, which shows only after an upload brought a setting whose unit is exactly
// "BI"; the other four buttons follow their own units likewise.
void SettingViewWidget::onBI()
{
    controlWords->onBI();
}

void SettingViewWidget::onBO()
{
    controlWords->onBO();
}

void SettingViewWidget::onLED()
{
    controlWords->onLED();
}

void SettingViewWidget::onFUNC()
{
    controlWords->onFUNC();
}

void SettingViewWidget::onCOMM()
{
    controlWords->onCOMM();
}

void SettingViewWidget::onLED1(int row)
{
    controlWords->onLED1(row);
}

void SettingViewWidget::onControlWord(int row)
{
    controlWords->onControlWord(row);
}

void SettingViewWidget::onControlWordInSummaryTable(const QString& unit)
{
    controlWords->onControlWordInSummaryTable(unit);
}
