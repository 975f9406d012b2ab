/*
 * Tries to show the file in the file manager and, if that fails, logs the folder and names it in a
 * modal box before returning false.
 */
#include "widgets/folderopener.h"

#include "app/pathhelpers.h"
#include "widgets/autoclosedialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QtDebug>

bool openFolderOf(QWidget* parent, const QString& filePath)
{
    if (revealInFileManager(filePath))
        return true;
    // Native separators, so that the path can be pasted as it stands into the system's own tools.
    const QString folder = QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
    qWarning() << "No file manager opened the folder" << folder;
    AutoCloseDialog box(QCoreApplication::translate("FolderOpener", "Folder Not Opened"),
        QCoreApplication::translate("FolderOpener", "No file manager could open the folder. It is the folder:\n%1")
            .arg(folder),
        QIcon(QStringLiteral(":/icon/failure.png")), 0, QString(), QString(), parent);
    box.exec();
    return false;
}
