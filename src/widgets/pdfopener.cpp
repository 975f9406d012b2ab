/*
 * Hands the file to the desktop and, if that is refused, logs the path and shows it in a modal
 * box.
 */
#include "widgets/pdfopener.h"

#include "widgets/autoclosedialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QUrl>
#include <QtDebug>

bool openPdfFile(QWidget* parent, const QString& filePath, const QString& title, const QString& text)
{
    // True means that the desktop took the request, not that the file was displayed.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)))
        return true;
    qWarning() << "No program opened the PDF file" << filePath;
    AutoCloseDialog box(title, text.arg(QDir::toNativeSeparators(filePath)),
        QIcon(QStringLiteral(":/icon/failure.png")), 0, QString(), QString(), parent);
    box.exec();
    return false;
}
