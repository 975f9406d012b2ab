#pragma once

#include "tools/labeloptions.h"
#include "tools/labeltemplate.h"

#include <QStringList>

class QFont;
class QImage;
class QPaintDevice;

// Draws label texts onto a template image, in one or more columns of copies, and writes the picture
// as a PDF (centred on an A4 page at its printed size) and optionally as a PNG.
class LabelRenderer
{
public:
    LabelRenderer();

    void setExportPng(bool on) { options.exportPng = on; }
    void setExportPdf(bool on) { options.exportPdf = on; }
    bool exportPng() const { return options.exportPng; }
    bool exportPdf() const { return options.exportPdf; }
    const LabelOptions& labelOptions() const { return options; }

    bool render(const LabelTemplate& tpl, const QStringList& texts, const QString& outputPath);
    bool render(const LabelTemplate& tpl, const QStringList& texts);
    bool render(const QString& imagePath, const QStringList& texts, double widthMm, double heightMm);
    void applyTemplate(const LabelTemplate& tpl);

    // The font, made smaller where needed so that the text is at most `width` pixels wide on the device.
    static QFont fittedFont(const QFont& font, const QString& text, int width, QPaintDevice* device);
    static bool saveAsPdf(const QImage& image, const QString& fileName, double widthMm, double heightMm);

private:
    LabelOptions options;
};
