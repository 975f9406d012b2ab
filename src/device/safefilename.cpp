#include "device/safefilename.h"

#include <QDir>
#include <QFileInfo>

QString safeFileNameComponent(const QString& text)
{
    QString name = text;
    for (QChar& c : name) {
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = '_';
    }
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("_"));
    bool onlyDots = true;
    for (const QChar c : qAsConst(name))
        onlyDots = onlyDots && c == '.';
    if (onlyDots)
        return QStringLiteral("unknown");
    return name;
}

bool isPathInside(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return cleanPath.startsWith(cleanFolder + '/') && cleanPath.size() > cleanFolder.size() + 1;
}
