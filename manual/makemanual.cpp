// torv-makemanual: renders the user manual from its Markdown source into a PDF on A4, with Qt's own
// text layout and PDF writer. Run by the build; needs no display.
//   torv-makemanual <source.md> <output.pdf> <language code: en, zh or ru> [<picture folder>]
// Pictures (![text](name.png)) are read from the picture folder (default: the source's folder) and
// drawn at most as wide as the text. A table row is never split across two pages, and a table's
// heading row never stands alone at the foot of a page: the table goes on on the next page below
// its heading repeated.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>
#include <cstdio>

namespace {

// Tables as a reader expects them: thin rules, some air in the cells, the full line width and
// a shaded, bold heading row.
void styleTables(QTextFrame* frame)
{
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            format.setBorder(0.5);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderBrush(QColor(0x80, 0x80, 0x80));
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // A table that goes on on the next page shows its heading there again.
            format.setHeaderRowCount(1);
            table->setFormat(format);
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                QTextCharFormat heading = cell.format();
                heading.setBackground(QColor(0xe8, 0xe8, 0xe8));
                cell.setFormat(heading);
            }
        }
        styleTables(child);
    }
}

// Every table of the document, in document order.
QList<QTextTable*> tablesOf(QTextFrame* frame)
{
    QList<QTextTable*> tables;
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables << table;
        tables << tablesOf(child);
    }
    return tables;
}

// The top and bottom of a table row as laid out (document coordinates, pages stacked).
QPair<qreal, qreal> rowExtent(QTextTable* table, int row)
{
    QAbstractTextDocumentLayout* layout = table->document()->documentLayout();
    qreal top = 1e12;
    qreal bottom = -1e12;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (!it.currentBlock().isValid())
                continue;
            const QRectF rect = layout->blockBoundingRect(it.currentBlock());
            top = qMin(top, rect.top());
            bottom = qMax(bottom, rect.bottom());
        }
    }
    return { top, bottom };
}

int pageOf(qreal y, qreal pageHeight)
{
    return int(std::floor(y / pageHeight));
}

// Copies the rows from `first` on into a new table that starts on the next page under the same
// heading row, and removes them from this one.
void moveRowsToNextPage(QTextTable* table, int first)
{
    QTextDocument* document = table->document();
    QTextCursor after(document);
    after.setPosition(table->lastPosition() + 1);
    // An empty paragraph between the two tables carries the page break.
    after.insertBlock();
    QTextBlockFormat breakAfter;
    breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    breakAfter.setTopMargin(0);
    breakAfter.setBottomMargin(0);
    after.setBlockFormat(breakAfter);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    after.setBlockCharFormat(tiny);
    after.insertBlock(QTextBlockFormat());

    const int rows = table->rows() - first + 1;
    QTextTable* rest = after.insertTable(rows, table->columns(), table->format());
    const auto copyRow = [&](int from, int to) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell source = table->cellAt(from, column);
            QTextCursor selection(document);
            selection.setPosition(source.firstCursorPosition().position());
            selection.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextTableCell target = rest->cellAt(to, column);
            target.setFormat(source.format());
            QTextCursor into = target.firstCursorPosition();
            into.insertFragment(selection.selection());
        }
    };
    copyRow(0, 0);
    for (int row = first; row < table->rows(); ++row)
        copyRow(row, row - first + 1);
    table->removeRows(first, table->rows() - first);
}

// Lays the document out page by page and moves every table row that would be cut by a page's end
// to the next page; a table whose first row would leave its heading alone moves as a whole.
void keepRowsWhole(QTextDocument* document, qreal pageHeight)
{
    for (int pass = 0; pass < 200; ++pass) {
        bool moved = false;
        const QList<QTextTable*> tables = tablesOf(document->rootFrame());
        for (QTextTable* table : tables) {
            for (int row = 1; row < table->rows() && !moved; ++row) {
                const QPair<qreal, qreal> extent = rowExtent(table, row);
                const QPair<qreal, qreal> heading = rowExtent(table, 0);
                const bool cut = pageOf(extent.first, pageHeight) != pageOf(extent.second, pageHeight);
                const bool headingAlone
                    = row == 1 && pageOf(heading.first, pageHeight) != pageOf(extent.second, pageHeight);
                if (!cut && !headingAlone)
                    continue;
                if (row == 1) {
                    // Nothing of the table would stay on this page but its heading: all of it goes.
                    QTextCursor before(document);
                    before.setPosition(table->firstPosition() - 1);
                    QTextBlockFormat format = before.blockFormat();
                    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                        continue; // it starts a page already, and a row taller than a page stays cut
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                    before.setBlockFormat(format);
                } else {
                    moveRowsToNextPage(table, row);
                }
                moved = true;
            }
            if (moved)
                break;
        }
        // A change lays out again only the part it touched; what follows must move with it.
        document->markContentsDirty(0, document->characterCount());
        if (!moved)
            return;
    }
}

// Gives each picture its file's image, no wider than the text.
bool loadPictures(QTextDocument* document, const QString& folder, qreal textWidth, QString* error)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString file = QDir(folder).filePath(format.name());
            const QImage image(file);
            if (image.isNull()) {
                *error = QStringLiteral("cannot read the picture %1").arg(file);
                return false;
            }
            document->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
            // A window at three quarters of its size reads as on a screen; none is wider than the text.
            const qreal width = qMin<qreal>(textWidth, image.width() * 0.75);
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return true;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "torv-makemanual: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 && args.size() != 5)
        return fail(QStringLiteral("usage: torv-makemanual <source.md> <output.pdf> <en|zh|ru> [<picture folder>]"));
    const QString language = args.at(3);
    if (language != QLatin1String("en") && language != QLatin1String("zh") && language != QLatin1String("ru"))
        return fail(QStringLiteral("unknown language \"%1\"").arg(language));

    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
    const QString markdown = QString::fromUtf8(source.readAll());

    // Chinese needs a font with its characters; the others read best in a plain sans face.
    QFont font(language == QLatin1String("zh") ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    // No ligatures in Latin and Cyrillic text: "fi" stays two letters that a reader can search for.
    if (language != QLatin1String("zh"))
        font.setStyleStrategy(QFont::PreferNoShaping);

    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    styleTables(document.rootFrame());
    document.setMetaInformation(QTextDocument::DocumentTitle, document.begin().text());

    const QString output = args.at(2);
    QPdfWriter writer(output);
    writer.setTitle(document.begin().text());
    writer.setCreator(QStringLiteral("TORV"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));

    // Laid out on the writer's pages as QTextDocument::print lays them (2 cm inside the page's
    // margins, the page number at the foot), but paginated here, so that tables can be mended.
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(QStringLiteral("could not write %1").arg(output));
    // The text is measured on an image of the writer's resolution: what it measures is what the
    // writer draws.
    QImage measure(1, 1, QImage::Format_RGB32);
    measure.setDotsPerMeterX(qRound(writer.logicalDpiX() / 0.0254));
    measure.setDotsPerMeterY(qRound(writer.logicalDpiY() / 0.0254));
    document.documentLayout()->setPaintDevice(&measure);
    // Lengths of formats (margins, paddings, picture sizes) count in pixels of 96 per inch; the
    // layout scales them to the device.
    const qreal scale = writer.logicalDpiY() / 96.0;
    const qreal margin = (2 / 2.54) * writer.logicalDpiY();
    QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
    rootFormat.setMargin(margin / scale);
    document.rootFrame()->setFrameFormat(rootFormat);
    const QSizeF page(writer.width(), writer.height());
    document.setPageSize(page);

    const QString pictures = args.size() == 5 ? args.at(4) : QFileInfo(args.at(1)).absolutePath();
    QString error;
    if (!loadPictures(&document, pictures, (page.width() - 2 * margin) / scale, &error))
        return fail(error);
    document.markContentsDirty(0, document.characterCount());
    keepRowsWhole(&document, page.height());

    const QFont numberFont = document.defaultFont();
    const QFontMetricsF numberMetrics(numberFont, &measure);
    const QPointF numberPos(
        page.width() - margin, page.height() - margin + numberMetrics.ascent() + 5 * writer.logicalDpiY() / 72.0);
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -index * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * page.height(), page.width(), page.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        const QString number = QString::number(index + 1);
        painter.setFont(numberFont);
        painter.drawText(QPointF(numberPos.x() - numberMetrics.horizontalAdvance(number), numberPos.y()), number);
    }
    painter.end();
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("could not write %1").arg(output));
    return 0;
}
