// torv-makemanual: renders the user manual from its Markdown source into a PDF on A4, with Qt's own
// text layout and PDF writer. Run by the build; needs no display.
//   torv-makemanual <source.md> <output.pdf> <language code: en, zh or ru>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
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
    if (args.size() != 4)
        return fail(QStringLiteral("usage: torv-makemanual <source.md> <output.pdf> <en|zh|ru>"));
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
    document.print(&writer);
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("could not write %1").arg(output));
    return 0;
}
