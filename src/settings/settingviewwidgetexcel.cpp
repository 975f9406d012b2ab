// SettingViewWidget: saving the uploaded group as a workbook and taking new values from one.
#include "settings/settingviewwidget.h"

#include "app/pathhelpers.h"
#include "device/deviceglobals.h"
#include "settings/settingsgroupmodel.h"
#include "widgets/autoclosedialog.h"
#include "widgets/folderopener.h"
#include "widgets/savefiledialog.h"
#include "workbook/tableexport.h"
#include "workbook/workbookreader.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QTableView>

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

void SettingViewWidget::onSave()
{
    if (!commitOpenEdit())
        return;
    const QModelIndex modified = model->firstModifiedIndex();
    if (modified.isValid()) {
        qDebug() << "First modified at row:" << modified.row();
        table->scrollTo(modified);
        showBox(tr("Save"), tr("The new settings have been modified. Please download them before saving."),
            ":/icon/failure.png", 10);
        return;
    }
    qDebug() << "All values are identical.";
    qDebug() << "Saving settings to Excel file.";
    const QString path = SaveFileDialog::getSaveFileName(this, tr("Save Excel File"),
        timestampedFilePath(tabName) + QStringLiteral(".xlsx"), tr("Excel Files (*.xlsx)"),
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (!exportModelToXlsx(table->model(), path, { 2 }, tabName, deviceModel(), -1, QString(), QString())) {
        showBox(tr("Save"), tr("Failed to save the file. Please check if the file is currently open or in use."),
            ":/icon/failure.png", 10);
        return;
    }
    AutoCloseDialog box(tr("Save"),
        tr("The file was saved successfully. Do you want to open the folder containing the file?") + QLatin1Char('\n')
            + path,
        QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), this);
    if (box.exec() == QDialog::Accepted)
        openFolderOf(this, path);
}

void SettingViewWidget::onOpen()
{
    qDebug() << "Open setting Excel file.";
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Excel File"), dataDirectory(),
        tr("Excel Files (*.xlsx)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    openWorkbook(path);
}

bool SettingViewWidget::openWorkbook(const QString& path)
{
    WorkbookReader reader;
    WorkbookSheet sheet;
    if (reader.open(path))
        sheet = reader.sheet(0);
    if (sheet.isNull()) {
        qWarning() << "Failed to load the Excel file." << reader.errorString();
        showBox(tr("Open"), tr("Failed to open the file. Please check if the file is currently open or in use."),
            ":/icon/failure.png", 10);
        return false;
    }
    QStringList names, values, precisions;
    for (int row = 3; !sheet.cellText(row, 1).isEmpty(); ++row) {
        names << sheet.cellText(row, 1);
        values << sheet.cellText(row, 2);
        precisions << sheet.cellText(row, 4);
    }
    const QStringList cells = values;
    for (int i = 0; i < values.size(); ++i) {
        // "1" marks a setting without decimals: separators of a whole number written in groups of
        // three (1,000 or 1.000.000) go. Any other separator is a decimal point, and a fraction stays
        // a fraction: the table shows it as it is in the file, red.
        if (precisions.at(i) == QLatin1String("1") && groupedWholeNumber(values.at(i)))
            values[i].remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        else
            values[i].replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (!settingNamesMatch(names, model)) {
        showBox(tr("Open"), tr("Setting names do not match."), ":/icon/failure.png", 10);
        return false;
    }
    const QList<Setting> settings = model->settingsGroup().settings();
    for (int j = 0; j < model->rowCount() && j < settings.size() && j < values.size(); ++j) {
        const QString text = values.at(j).trimmed();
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
        model->setData(model->index(j, 2), value, Qt::EditRole);
    }
    const QModelIndex modified = model->firstModifiedIndex();
    if (modified.isValid())
        table->scrollTo(modified);
    const int refused = model->invalidCount();
    if (refused > 0)
        showBox(tr("Open"),
            tr("Open success. Red values, which the device would refuse: %1. Download stops until they are corrected.")
                .arg(refused),
            ":/icon/warning.png", 10);
    else
        showBox(tr("Open"), tr("Open success."), ":/icon/success.png", 3);
    return true;
}
