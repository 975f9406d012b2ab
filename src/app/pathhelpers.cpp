/*
 * Builds the paths for exports and logs, creates folders and opens them on the desktop.
 * timestampedFilePath starts from dataDirectory, uses pathLiesInside to decide whether the name
 * must be sanitised, and leaves creating the folder to its caller.
 */
#include "app/pathhelpers.h"

#include "device/deviceglobals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

bool ensureDirectory(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    qDebug() << "Path" << path << "created.";
    // "." makes the directory itself along with its missing parents.
    return dir.mkpath(QStringLiteral("."));
}

QString dataDirectory()
{
    return QCoreApplication::applicationDirPath() + "/" + "data";
}

bool pathLiesInside(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The slash keeps a sibling out: for base /a/data, /a/database does not match. A root folder
    // already ends in one.
    return target == base || target.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

QString timestampedFilePath(const QString& name)
{
    const QString folder = dataDirectory();
    QString path = folder + "/" + name;
    // A name with subfolders passes unchanged while it stays inside; "../x" would climb out and is
    // reduced to one component.
    if (!pathLiesInside(folder, path))
        path = folder + "/" + safeFileNameComponent(name);
    for (const QString& part : { deviceModel(), programVersion(), programCrc() }) {
        if (!part.isEmpty())
            path += "_" + safeFileNameComponent(part);
    }
    path += "_" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
    return path;
}

bool revealInFileManager(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    qDebug() << "cmd" << folder;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
