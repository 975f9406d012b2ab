#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class SettingsGroupModel;
class WorkbookSheet;

// Takes the new values of a setting tab from a workbook the tab saved (or one written like it): from
// row 3 of the first sheet down to the first empty name, column 1 the name, 2 the value, 4 the
// precision. The names must be the tab's, row by row; each value is read as its setting's type and
// goes into the "New Value" column, where a cell that reads as no value stays its text (the table
// shows it red and the download refuses it). No widgets: the tab shows the outcome.
class SettingWorkbookImport
{
public:
    enum Outcome
    {
        Unreadable, // no workbook, or no first sheet to read
        NamesDiffer, // the sheet's names are not the tab's; nothing was changed
        Imported,
    };

    // Reads the workbook at path into model. error, when given, gets the reader's message of an
    // Unreadable workbook.
    static Outcome importFile(const QString& path, SettingsGroupModel* model, QString* error = nullptr);
    static Outcome importSheet(const WorkbookSheet& sheet, SettingsGroupModel* model);

    // True when model has exactly these names in its first column, row by row.
    static bool namesMatch(const QStringList& names, const QAbstractItemModel* model);
    // The value cell as the setting reads it: the separators of a whole number written in groups
    // of three go where the precision is "1"; any other comma is a decimal point.
    static QString valueText(const QString& cell, const QString& precision);
};
