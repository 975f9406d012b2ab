#include "app/pathhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>

bool ensureDirectory(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    qDebug() << "Path" << path << "created.";
    return dir.mkpath(QStringLiteral("."));
}

QString dataDirectory()
{
    return QCoreApplication::applicationDirPath() + "/" + "data";
}
