// SettingViewWidget: saving the uploaded group as a workbook and taking new values from one.
#include "settings/settingviewwidget.h"

#include "app/pathhelpers.h"
#include "device/deviceglobals.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingworkbookimport.h"
#include "widgets/autoclosedialog.h"
#include "widgets/folderopener.h"
#include "widgets/savefiledialog.h"
#include "workbook/tableexport.h"
#include "workbook/workbooklibrary.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QTableView>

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
        showBox(tr("Save"),
            WorkbookLibrary::failureText(
                tr("Failed to save the file. Please check if the file is currently open or in use.")),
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
    QString error;
    switch (SettingWorkbookImport::importFile(path, model, &error)) {
    case SettingWorkbookImport::Unreadable:
        qWarning() << "Failed to load the Excel file." << error;
        showBox(tr("Open"),
            WorkbookLibrary::failureText(
                tr("Failed to open the file. Please check if the file is currently open or in use.")),
            ":/icon/failure.png", 10);
        return false;
    case SettingWorkbookImport::NamesDiffer:
        showBox(tr("Open"), tr("Setting names do not match."), ":/icon/failure.png", 10);
        return false;
    case SettingWorkbookImport::Imported:
        break;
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
