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
#include "workbook/workbookload.h"

#include <QAction>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QTableView>

#include <utility>

namespace {
// How long the loading display stands at most; a workbook the page takes reads in well under it.
constexpr int OpenDisplayMs = 60000;
} // namespace

// Refuses to save while a new value differs from the uploaded one, so a saved workbook never holds
// values that are still waiting for a download.
void SettingViewWidget::onSave()
{
    // A value still being typed is not in the model yet, so it is committed first for the modified
    // check below to see it. If the commit fails, the save is dropped.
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
    // The file is already written here; any answer but Accepted just leaves the folder unopened.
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

// Starts the load and returns at once; the result arrives in onWorkbookLoaded(). A non-null
// m_workbookLoad marks a load in progress: it is set here and emptied there.
void SettingViewWidget::openWorkbook(const QString& path)
{
    // A request made during a load is dropped silently, and workbookOpened() is not emitted for
    // it.
    if (m_workbookLoad)
        return;
    // The reader's own bound on the entries read is made for a setting group's workbook.
    m_workbookLoad = new WorkbookLoad(path, this);
    // Connected before start(), so that even an early finish reaches the slot.
    connect(m_workbookLoad, &WorkbookLoad::finished, this, &SettingViewWidget::onWorkbookLoaded);
    m_workbookLoad->start();
    setCursor(Qt::BusyCursor);
    emit loading(tr("Opening the workbook..."), OpenDisplayMs);
    // The cancel action is optional, hence the null test, and is enabled only for as long as a
    // load runs.
    if (m_cancelOpen)
        m_cancelOpen->setEnabled(true);
}

// Only asks the load to stop. The busy cursor, the display and the pointer stay as they are until
// onWorkbookLoaded() clears them.
void SettingViewWidget::cancelOpen()
{
    if (m_workbookLoad)
        m_workbookLoad->cancel();
}

void SettingViewWidget::setCancelOpenAction(QAction* action)
{
    m_cancelOpen = action;
    if (action)
        connect(action, &QAction::triggered, this, &SettingViewWidget::cancelOpen);
}

void SettingViewWidget::onWorkbookLoaded()
{
    // Emptying the member lets openWorkbook() accept the next file, while the local pointer serves
    // the rest of this method.
    WorkbookLoad* load = std::exchange(m_workbookLoad, nullptr);
    // It is the sender: gone once its signal has returned.
    load->deleteLater();
    if (m_cancelOpen)
        m_cancelOpen->setEnabled(false);
    unsetCursor();
    // The loading display disables the window, and with it a box shown inside: end it first.
    emit doneLoading();
    const QString path = load->path();
    bool taken = false;
    switch (load->error()) {
    // The user asked for this, so it is logged without a box, and taken stays false.
    case WorkbookReader::Cancelled:
        qInfo() << "Open cancelled:" << path;
        break;
    // Handled apart from the default case, whose hint at a file in use would mislead here.
    case WorkbookReader::TooManyEntries:
        qWarning() << "Workbook refused:" << path << load->errorString();
        showBox(tr("Open"),
            tr("The workbook holds more cells than a setting workbook can (%1 at most), so it was not opened.")
                .arg(WorkbookReader::DefaultEntryLimit),
            ":/icon/failure.png", 10);
        break;
    case WorkbookReader::NoError:
        taken = takeWorkbookValues(load->sheet());
        break;
    default:
        qWarning() << "Failed to load the Excel file." << load->errorString();
        showBox(tr("Open"),
            WorkbookLibrary::failureText(
                tr("Failed to open the file. Please check if the file is currently open or in use.")),
            ":/icon/failure.png", 10);
        break;
    }
    // Emitted for every outcome, cancelling included. taken is true even when some of the imported
    // values are invalid.
    emit workbookOpened(path, taken);
}

// Returns false only when the setting names differ, in which case the table is unchanged.
bool SettingViewWidget::takeWorkbookValues(const WorkbookSheet& sheet)
{
    if (SettingWorkbookImport::importSheet(sheet, model) == SettingWorkbookImport::NamesDiffer) {
        showBox(tr("Open"), tr("Setting names do not match."), ":/icon/failure.png", 10);
        return false;
    }
    const QModelIndex modified = model->firstModifiedIndex();
    if (modified.isValid())
        table->scrollTo(modified);
    // A cell such as "abc" was imported as its text and counts here. The import still succeeds,
    // since onDownload() stops at the first invalid value.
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
