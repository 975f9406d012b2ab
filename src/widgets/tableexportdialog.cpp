/*
 * Takes one table export from the choice of a path to the report of its result. The path from the
 * save dialog goes to exportModelToXlsx together with the view's model and the options, and its
 * answer picks the success or the failure box. The boxes only inform: the outcome returned is
 * settled before either opens.
 */
#include "widgets/tableexportdialog.h"

#include "app/pathhelpers.h"
#include "device/deviceglobals.h"
#include "widgets/autoclosedialog.h"
#include "widgets/folderopener.h"
#include "widgets/savefiledialog.h"
#include "workbook/tableexport.h"
#include "workbook/workbooklibrary.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDebug>
#include <QIcon>

namespace TableExportDialog {

Outcome run(QWidget* parent, QAbstractItemView* view, const QString& tabText, const Options& options)
{
    const QString suggested = timestampedFilePath(tabText);
    ensureDirectory(dataDirectory());
    const QString path
        = SaveFileDialog::getSaveFileName(parent, QCoreApplication::translate("TableExportDialog", "Save Excel File"),
            suggested, QCoreApplication::translate("TableExportDialog", "Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return Outcome::Cancelled;

    // Without a view the model is null, which the export answers with false, so that case ends in
    // the failure box.
    const bool saved = exportModelToXlsx(view ? view->model() : nullptr, path, options.hiddenColumns, tabText,
        deviceModel(), options.boolColumn, options.trueText, options.falseText);
    if (saved) {
        AutoCloseDialog box(QCoreApplication::translate("TableExportDialog", "Save"),
            QCoreApplication::translate("TableExportDialog",
                "The file was saved successfully. Do you want to open the folder containing the file?")
                + QLatin1Char('\n') + path,
            QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), parent);
        // Declining or letting the box close leaves the folder unopened, but the outcome is still
        // Saved.
        if (box.exec() == QDialog::Accepted)
            openFolderOf(parent, path);
        return Outcome::Saved;
    }
    qWarning() << "Export of" << tabText << "to" << path << "failed.";
    // When the workbook library did not load, failureText gives that reason instead, since advice
    // about a file in use would send the user the wrong way.
    const QString why = WorkbookLibrary::failureText(QCoreApplication::translate(
        "TableExportDialog", "Failed to save the file. Please check if the file is currently open or in use."));
    AutoCloseDialog box(QCoreApplication::translate("TableExportDialog", "Save"), why,
        QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), parent);
    box.exec();
    return Outcome::Failed;
}

} // namespace TableExportDialog
