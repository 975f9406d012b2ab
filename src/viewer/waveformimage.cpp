/*
 * Draws a table, a strip plot and a main plot into one picture and saves it as PNG or JPG, telling
 * the user how it went. Each part is rendered on its own, then the parts are painted onto one
 * canvas. A null pixmap or image is the failure signal throughout: each stage passes it on, and
 * the save step turns it into a dialog and a false result. The file format is settled from the
 * path before any drawing starts.
 */
#include "viewer/waveformimage.h"

#include "viewer/viewergeometry.h"
#include "viewer/waveformtablepicture.h"
#include "widgets/autoclosedialog.h"
#include "widgets/folderopener.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTableView>
#include <QtDebug>
#include <qcustomplot.h>

namespace {
const QColor kBackground(QStringLiteral("#CCE8CF"));
}

QPixmap composeWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot)
{
    const int ratio = int(qApp->devicePixelRatio());
    plot->replot(QCustomPlot::rpRefreshHint);
    return composeWaveformImage(table, strip, plot->toPixmap(ratio * plot->width(), ratio * plot->height(), ratio));
}

// Takes a plot already rendered, so a null one ends the work before the table or strip is drawn.
QPixmap composeWaveformImage(QTableView* table, QCustomPlot* strip, const QPixmap& plotImage)
{
    // A picture of tens of thousands of rows is beyond what can be drawn: none is made.
    if (plotImage.isNull())
        return QPixmap();
    QPixmap tableImage;
    QPixmap stripImage;
    if (!drawWaveformImageParts(table, strip, &tableImage, &stripImage))
        return QPixmap();
    const QImage canvas = composeWaveformParts(tableImage.toImage(), stripImage.toImage(), plotImage.toImage());
    return canvas.isNull() ? QPixmap() : QPixmap::fromImage(canvas);
}

// False can leave the outputs half filled: if the strip fails, tableImage already holds its
// picture.
bool drawWaveformImageParts(QTableView* table, QCustomPlot* strip, QPixmap* tableImage, QPixmap* stripImage)
{
    WaveformTablePicture picture(table);
    // The bands are read only after drawRows succeeds, because constFirst needs a list that is not
    // empty.
    if (!picture.drawRows(0))
        return false;
    *tableImage = QPixmap::fromImage(picture.bands().constFirst().image);
    if (tableImage->isNull())
        return false;
    return drawWaveformStrip(strip, stripImage);
}

bool drawWaveformStrip(QCustomPlot* strip, QPixmap* stripImage)
{
    const int ratio = int(qApp->devicePixelRatio());
    strip->replot(QCustomPlot::rpRefreshHint);
    *stripImage = strip->toPixmap(ratio * strip->width(), ratio * strip->height(), ratio);
    return !stripImage->isNull();
}

QImage composeWaveformParts(const QImage& tableImage, const QImage& stripImage, const QImage& plotImage)
{
    if (tableImage.isNull() || stripImage.isNull() || plotImage.isNull())
        return QImage();
    // With a 300x500 table, an 800x100 strip and an 800x600 plot, the canvas is 300 + 800 = 1100
    // wide and 100 + 600 = 700 high.
    QImage canvas(tableImage.width() + qMax(plotImage.width(), stripImage.width()),
        stripImage.height() + qMax(plotImage.height(), tableImage.height()), QImage::Format_ARGB32_Premultiplied);
    // QImage gives a null image when the size is too large or its memory cannot be allocated.
    if (canvas.isNull())
        return QImage();
    canvas.setDevicePixelRatio(stripImage.devicePixelRatio());
    // A new QImage holds uninitialised pixels, and no part covers the corner left of the strip, so
    // the background must be filled first.
    canvas.fill(kBackground);
    QPainter painter(&canvas);
    painter.drawImage(0, stripImage.height() + ViewerGeometry::HeaderHeight, tableImage);
    painter.drawImage(tableImage.width(), 0, stripImage);
    painter.drawImage(tableImage.width(), stripImage.height(), plotImage);
    // The painter lets go of the canvas before it is returned.
    painter.end();
    return canvas;
}

bool saveWaveformImage(QTableView* table, QCustomPlot* strip, QCustomPlot* plot, const QString& path)
{
    // The lambda copies only the pointers and runs before this call returns, so the widgets need
    // to live no longer than that.
    return saveWaveformImage([=] { return composeWaveformImage(table, strip, plot); }, path);
}

// Calls compose at most once, and not at all for an unsupported extension.
bool saveWaveformImage(const std::function<QPixmap()>& compose, const QString& path)
{
    const char* format = waveformImageFormat(path);
    if (!format)
        return false;
    const QPixmap image = compose();
    // A null picture never reaches save, so no file is written for it.
    if (image.isNull()) {
        reportWaveformImageTooLarge(path);
        return false;
    }
    return reportWaveformImage(image.save(path, format), path);
}

// Goes by the ending of the path in either case: "a.PNG" gives "PNG", while "a.jpeg" gets the
// warning and nullptr. The names returned are string literals, so the caller frees nothing.
const char* waveformImageFormat(const QString& path, QWidget* parent)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return "PNG";
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return "JPG";
    QMessageBox::warning(parent, QObject::tr("Unsupported Format"), QObject::tr("Only PNG and JPG supported."));
    return nullptr;
}

void reportWaveformImageTooLarge(const QString& path, QWidget* parent)
{
    qWarning() << "The waveform image is too large to be made:" << path;
    AutoCloseDialog failed(QObject::tr("Save"),
        QObject::tr("The image is too large to be made: the recording has too many rows for one picture."),
        QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), parent);
    failed.exec();
}

// Hands back written unchanged, whatever the user answers about opening the folder.
bool reportWaveformImage(bool written, const QString& path, QWidget* parent)
{
    if (!written) {
        qWarning() << "Failed to write the waveform image:" << path;
        AutoCloseDialog failed(QObject::tr("Save"),
            QObject::tr("Failed to save the file. Please check if the file is currently open or in use."),
            QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), parent);
        failed.exec();
        return false;
    }
    AutoCloseDialog question(QObject::tr("Save"),
        QObject::tr("The file was saved successfully. Do you want to open the folder containing the file?") + "\n"
            + path,
        QIcon(QStringLiteral(":/icon/about.png")), 10, QString(), QString(), parent);
    if (question.exec() == QDialog::Accepted)
        openFolderOf(parent, path);
    return true;
}
