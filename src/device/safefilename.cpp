/*
 * Turns text into a file-name component and tests whether a path lies under a folder; the path
 * test compares cleaned text and does not resolve symbolic links.
 */
#include "device/safefilename.h"

#include <QDir>
#include <QFileInfo>

QString safeFileNameComponent(const QString& text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c) || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            out.append(QLatin1Char('_'));
        else
            out.append(c);
    }
    // Pairs are replaced from the left: "a...b" becomes "a_.b".
    out.replace(QLatin1String(".."), QLatin1String("_"));
    // Windows drops trailing dots and blanks; a leading dot would hide the file on Linux.
    while (!out.isEmpty() && (out.front() == QLatin1Char(' ') || out.front() == QLatin1Char('.')))
        out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('.')))
        out.chop(1);
    // Text made of blanks and dots, such as " . ", has been trimmed to nothing by now.
    return out.isEmpty() ? QStringLiteral("unknown") : out;
}

bool isPathInside(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps siblings out: "/data/logs2/x" starts with "/data/logs" but not with
    // "/data/logs/".
    return cleanPath.startsWith(cleanFolder + '/') && cleanPath.size() > cleanFolder.size() + 1;
}
