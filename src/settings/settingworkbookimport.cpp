#include "settings/settingworkbookimport.h"

#include "settings/settingsgroupmodel.h"
#include "workbook/workbookreader.h"

#include <QAbstractItemModel>
#include <QRegularExpression>

#include <cmath>

namespace {

// A whole number with group separators: one to three digits, then groups of three, all separated by
// the same one of "," and ".".
bool groupedWholeNumber(const QString& text)
{
    static const QRegularExpression grouped(QStringLiteral("^\\s*[+-]?[0-9]{1,3}([,.])[0-9]{3}(\\1[0-9]{3})*\\s*$"));
    return grouped.match(text).hasMatch();
}

} // namespace

SettingWorkbookImport::Outcome SettingWorkbookImport::importFile(
    const QString& path, SettingsGroupModel* model, QString* error)
{
    WorkbookReader reader;
    WorkbookSheet sheet;
    if (reader.open(path))
        sheet = reader.sheet(0);
    if (sheet.isNull()) {
        if (error)
            *error = reader.errorString();
        return Unreadable;
    }
    return importSheet(sheet, model);
}

SettingWorkbookImport::Outcome SettingWorkbookImport::importSheet(const WorkbookSheet& sheet, SettingsGroupModel* model)
{
    if (sheet.isNull())
        return Unreadable;
    QStringList names, cells, precisions;
    for (int row = 3; !sheet.cellText(row, 1).isEmpty(); ++row) {
        names << sheet.cellText(row, 1);
        cells << sheet.cellText(row, 2);
        precisions << sheet.cellText(row, 4);
    }
    if (!namesMatch(names, model))
        return NamesDiffer;
    const QList<Setting> settings = model->settingsGroup().settings();
    for (int j = 0; j < model->rowCount() && j < settings.size() && j < cells.size(); ++j) {
        const QString text = valueText(cells.at(j), precisions.at(j)).trimmed();
        bool ok = false;
        QVariant value;
        switch (settings.at(j).type()) {
        case Setting::Bitmask:
            value = text.toUInt(&ok, 16);
            break;
        case Setting::EnumType:
            value = text.section(QLatin1Char(':'), 0, 0).trimmed().toUInt(&ok);
            break;
        default: {
            const double number = text.toDouble(&ok);
            ok = ok && std::isfinite(number);
            value = number;
            break;
        }
        }
        // A cell that is no value (empty, a word, two decimal points) stays the cell's text: the table
        // shows it red and the download refuses it, where a 0 in its place could go to the device.
        if (!ok)
            value = cells.at(j);
        model->setData(model->index(j, SettingsGroupModel::NewValueColumn), value, Qt::EditRole);
    }
    return Imported;
}

bool SettingWorkbookImport::namesMatch(const QStringList& names, const QAbstractItemModel* model)
{
    if (!model || model->rowCount() != names.size())
        return false;
    for (int row = 0; row < names.size(); ++row) {
        if (model->data(model->index(row, 0), Qt::DisplayRole).toString() != names.at(row))
            return false;
    }
    return true;
}

QString SettingWorkbookImport::valueText(const QString& cell, const QString& precision)
{
    // "1" marks a setting without decimals: separators of a whole number written in groups of
    // three (1,000 or 1.000.000) go. Any other separator is a decimal point, and a fraction stays
    // a fraction: the table shows it as it is in the file, red.
    QString text = cell;
    if (precision == QLatin1String("1") && groupedWholeNumber(text))
        text.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}
