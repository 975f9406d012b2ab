/*
 * Paints texts over side-by-side copies of a template image in memory, then writes that one
 * picture to the files asked for. The shorter render overloads only fill in a template or an empty
 * output path and pass on to the three-argument one, which does the work. It copies the template's
 * layout into the options first, since the painting reads it from there. A failed step is logged,
 * returns false and ends the run, so a PNG that cannot be saved also means no PDF.
 */
#include "tools/labelrenderer.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>
#include <cmath>

LabelRenderer::LabelRenderer() = default;

// Replaces the layout but leaves the export switches alone. At least one column is needed because
// render divides by the number; a gap below zero becomes 0, so the copies cannot overlap.
void LabelRenderer::applyTemplate(const LabelTemplate& tpl)
{
    options.textX = tpl.textX;
    options.textY = tpl.textY;
    options.lineStep = tpl.lineStep;
    options.columns = qMax(1, tpl.columns);
    options.columnGap = qMax(0, tpl.columnGap);
}

bool LabelRenderer::render(const LabelTemplate& tpl, const QStringList& texts)
{
    return render(tpl, texts, QString());
}

// The layout comes from the defaults of LabelTemplate: one column, the first line at 18, 60 and 60
// pixels between lines.
bool LabelRenderer::render(const QString& imagePath, const QStringList& texts, double widthMm, double heightMm)
{
    LabelTemplate tpl;
    tpl.imagePath = imagePath;
    tpl.widthMm = widthMm;
    tpl.heightMm = heightMm;
    return render(tpl, texts, QString());
}

namespace {
// The folder and name of `path` without its last suffix, then `tail`.
QString besidePath(const QString& path, const QString& tail)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    // Only the last suffix goes: "/a/b.c.jpg" with the tail "_out.pdf" gives "/a/b.c_out.pdf".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return info.path() + QLatin1Char('/') + name + tail;
}
} // namespace

bool LabelRenderer::render(const LabelTemplate& tpl, const QStringList& texts, const QString& outputPath)
{
    applyTemplate(tpl);
    // A size of zero or less counts as not given and becomes 50 by 30 mm.
    const double widthMm = tpl.widthMm > 0 ? tpl.widthMm : 50;
    const double heightMm = tpl.heightMm > 0 ? tpl.heightMm : 30;
    const QFileInfo imageInfo(tpl.imagePath);
    if (!imageInfo.exists() || !imageInfo.isFile()) {
        qWarning() << "File not found:" << tpl.imagePath;
        return false;
    }
    QImageReader reader(tpl.imagePath);
    // Turns the picture as its stored orientation says, so the size read below and the text
    // positions refer to the upright image.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        qWarning() << "Failed to load image:" << tpl.imagePath;
        return false;
    }
    if (texts.isEmpty()) {
        qWarning() << QString::fromUtf8("文字内容为空");
        return false;
    }

    const int c = options.columns;
    const int w = image.width();
    const int h = image.height();
    const int g = c >= 2 ? options.columnGap : 0;
    // Gaps lie only between copies: two copies 300 pixels wide with a gap of 10 make a canvas of
    // 610.
    QImage canvas(g * (c - 1) + c * w, h, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    if (!painter.isActive()) {
        qWarning() << "Failed to initialize painter";
        return false;
    }
    const QFont font(QStringLiteral("Arial"), 12);
    // A line may use the copy's width less the text's left inset on either side.
    const int room = qMax(1, w - 2 * options.textX);
    painter.setPen(Qt::black);
    const int n = texts.size();
    // Rounded up, so earlier columns fill first: 9 texts in 2 columns give 5 and 4. A column left
    // without texts still gets its picture.
    const int per = (n + c - 1) / c;
    for (int k = 0; k < c; ++k) {
        const int offset = k * (g + w);
        painter.drawImage(QPoint(offset, 0), image);
        const int last = qMin((k + 1) * per, n);
        for (int i = k * per; i < last; ++i) {
            painter.setFont(fittedFont(font, texts.at(i), room, &canvas));
            // The point is the left end of the text's baseline, not its top. The row count starts
            // again in each column, so text 5 of 10 in two columns, counted from 0, stands at the
            // top of the second.
            painter.drawText(
                QPoint(offset + options.textX, options.textY + (i - k * per) * options.lineStep), texts.at(i));
        }
    }
    painter.end();

    if (options.exportPng) {
        // The suffix is added even to a path given by the caller, so "labels.pdf" puts the PNG
        // into "labels_out.png" beside it.
        const QString pngPath
            = besidePath(outputPath.isEmpty() ? tpl.imagePath : outputPath, QStringLiteral("_out.png"));
        if (!canvas.save(pngPath)) {
            qWarning() << "Failed to save PNG:" << pngPath;
            return false;
        }
        qDebug() << "PNG saved to:" << pngPath;
    }
    if (!options.exportPdf)
        return true;
    const QString pdfPath = outputPath.isEmpty() ? besidePath(tpl.imagePath, QStringLiteral("_out.pdf")) : outputPath;
    double pdfWidth = widthMm * c;
    // The gap is given in pixels and is scaled like the picture. For two copies 16 mm and 320
    // pixels wide, a gap of 10 pixels is 0.5 mm and the whole is 32.5 mm wide.
    if (w >= 1 && c >= 2)
        pdfWidth += (g * widthMm / w) * (c - 1);
    const bool ok = saveAsPdf(canvas, pdfPath, pdfWidth, heightMm);
    if (ok)
        qDebug() << "PDF exported to:" << pdfPath;
    else
        qWarning() << "Failed to export PDF:" << pdfPath;
    return ok;
}

// Goes down in half points and measures with the device's own metrics, since the pixel width of a
// text depends on the resolution. The font must be sized in points: one sized in pixels reports
// -1, which skips the loop and gives 1 point.
QFont LabelRenderer::fittedFont(const QFont& font, const QString& text, int width, QPaintDevice* device)
{
    // A text too long for the label is drawn smaller until it fits, never over the label's edge.
    QFont fitted = font;
    for (double size = font.pointSizeF(); size > 1; size -= 0.5) {
        fitted.setPointSizeF(size);
        if (QFontMetricsF(fitted, device).horizontalAdvance(text) <= width)
            return fitted;
    }
    fitted.setPointSizeF(1);
    return fitted;
}

// Stretches the image to the given size without keeping its proportions, so the caller has to pass
// a matching width and height.
bool LabelRenderer::saveAsPdf(const QImage& image, const QString& fileName, double widthMm, double heightMm)
{
    if (image.isNull())
        return false;
    // An A4 page without margins at 1200 dpi, the PDF a high-resolution printer would write.
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double r = writer.resolution();
    // Millimetres to device pixels by way of inches: 17 mm is 17 / 25.4 * 1200, about 803.
    const double targetWidth = widthMm / 25.4 * r;
    const double targetHeight = heightMm / 25.4 * r;
    const QRectF page = writer.pageLayout().fullRectPixels(r);
    const QRectF target(
        (page.width() - targetWidth) / 2, (page.height() - targetHeight) / 2, targetWidth, targetHeight);
    painter.drawImage(target, image);
    // Ending the painter completes the PDF, so its result is the result of the export.
    return painter.end();
}
