// The label maker: each template as a PDF of its printed size on A4, the texts per column, and the
// dialog's refusal, fields and export.
#include "appgui/startup.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/windowwatch.h"
#include "tools/labelmakerdialog.h"
#include "tools/labelrenderer.h"
#include "widgets/screenfit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTranslator>
#include <QtTest>

namespace {
// Gives an empty string when the program cannot be started or runs longer than 30 seconds. The
// exit code is not looked at, so callers judge the output.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The bounding box, in millimetres from the page's top-left corner, of what is not white.
QRectF inkBox(const QString& pdf)
{
    const QString prefix = pdf + QStringLiteral(".page");
    // With -singlefile no page number is added to the name, and -gray makes it a .pgm file.
    run(QStringLiteral("pdftoppm"), { "-r", "254", "-gray", "-singlefile", pdf, prefix });
    const QImage page(prefix + QStringLiteral(".pgm"));
    if (page.isNull())
        return {};
    // right stays -1 while no ink is found, which is what the return line tests. Both edges are
    // inclusive, hence the + 1: columns 10 to 19 are 10 pixels, or 1.0 mm.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // Shades from 250 up count as paper, so near-white pixels do not widen the box.
            if (line[x] < 250) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // 254 dpi: 10 pixels per millimetre.
    return right < 0 ? QRectF() : QRectF(left / 10.0, top / 10.0, (right - left + 1) / 10.0, (bottom - top + 1) / 10.0);
}

// Pixels that differ between the two pictures, as a mask.
QImage difference(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, since b is read at a's coordinates. The new image
    // holds undefined memory until it is filled.
    QImage mask(a.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                mask.setPixel(x, y, qRgb(255, 255, 255));
    return mask;
}

// True when some pixel of the mask in the columns [x0, x1) lies within the text line whose
// baseline is at y (the line's glyphs sit above their baseline).
bool inkNear(const QImage& mask, int x0, int x1, int y)
{
    for (int row = qMax(0, y - 20); row <= qMin(mask.height() - 1, y + 4); ++row)
        for (int x = x0; x < x1; ++x)
            if (qGray(mask.pixel(x, row)) > 0)
                return true;
    return false;
}

// The counterpart of inkNear(), with the same band: true when the mask has a pixel in a row that
// belongs to none of the given lines.
bool inkOutside(const QImage& mask, const QList<int>& baselines)
{
    for (int y = 0; y < mask.height(); ++y) {
        bool nearLine = false;
        for (int b : baselines)
            nearLine = nearLine || (y >= b - 20 && y <= b + 4);
        if (nearLine)
            continue;
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)) > 0)
                return true;
    }
    return false;
}

// Called with an empty QString it gives the texts of a blank label, the reference picture for
// difference().
QStringList repeated(int count, const QString& text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

// The renderer derives the picture's name from the PDF path: base.pdf gives base_out.png. A failed
// render gives a null image.
QImage renderPng(const LabelTemplate& tpl, const QStringList& texts, const QString& base)
{
    LabelRenderer renderer;
    renderer.setExportPdf(false);
    renderer.setExportPng(true);
    if (!renderer.render(tpl, texts, base + QStringLiteral(".pdf")))
        return {};
    return QImage(base + QStringLiteral("_out.png"));
}
} // namespace

// The checks on PDF output run pdfinfo and pdftoppm, so both have to be on the search path.
class TestLabelMakerDialog : public QObject
{
    Q_OBJECT

private slots:
    void templates();
    void pdfHasThePrintedSize_data();
    void pdfHasThePrintedSize();
    void textsGoPerColumn();
    void singleFieldGoesToItsLine();
    void longTextsStayWithinTheLabel();
    void renderFailures();
    void emptyTextsAreRefused();
    void fieldsFollowTheProduct();
    void exportFromTheDialog();
    void printWithoutAProgramNamesTheFile_data();
    void printWithoutAProgramNamesTheFile();

private:
    // Shared by the tests of a run, which is why they write under different file names.
    TestAppFolder m_folder;
};

void TestLabelMakerDialog::templates()
{
    LabelMakerDialog dialog(nullptr);
    const QVector<LabelTemplate>& t = dialog.labelTemplates();
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[0].name, QStringLiteral("L1"));
    QCOMPARE(t[0].textY, 50);
    QCOMPARE(t[1].columns, 2);
    QCOMPARE(t[2].lines, 10);
    // The pictures are stored a quarter turn round; upright they have these sizes.
    const QList<QSize> sizes { { 135, 499 }, { 127, 335 }, { 135, 632 } };
    for (int i = 0; i < 3; ++i) {
        QImageReader reader(t[i].imagePath);
        // Applies the orientation stored in the file; without it width and height would come out
        // swapped.
        reader.setAutoTransform(true);
        QCOMPARE(reader.read().size(), sizes[i]);
    }
}

void TestLabelMakerDialog::pdfHasThePrintedSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::newRow("L1") << 0 << 17.0 << 65.2;
    // This label is printed as two copies of 16 mm with a gap between them. A copy is 127 pixels
    // wide and the gap 10, so the gap is 10 * 16 / 127, about 1.26 mm, and the whole about 33.26
    // mm.
    QTest::newRow("L2") << 1 << 32.0 + 10.0 * 16 / 127 << 45.0;
    QTest::newRow("L3") << 2 << 17.0 << 83.0;
}

void TestLabelMakerDialog::pdfHasThePrintedSize()
{
    QFETCH(int, index);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    LabelMakerDialog dialog(nullptr);
    const LabelTemplate tpl = dialog.labelTemplates().at(index);
    const QString pdf = m_folder.filePath(tpl.name + ".pdf");
    LabelRenderer renderer;
    QVERIFY(renderer.render(tpl, repeated(tpl.lines, QStringLiteral("SN 0001")), pdf));
    const QString info = run("pdfinfo", { pdf });
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    // A4 is 595.28 x 841.89 points; the pattern takes the height rounded or cut off, with or
    // without decimals.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
        qPrintable(info));
    // The picture lies centred on the page at its printed size.
    const QRectF ink = inkBox(pdf);
    // For L1 this is a box of 17 x 65.2 mm whose corner lies at 96.5 and 115.9 mm.
    const QRectF target((210 - widthMm) / 2, (297 - heightMm) / 2, widthMm, heightMm);
    // The margin of 0.3 mm is 3 pixels at the resolution inkBox() uses. An empty box, as after a
    // failed conversion, is not contained and fails here.
    QVERIFY2(target.adjusted(-0.3, -0.3, 0.3, 0.3).contains(ink),
        qPrintable(QString("%1 %2 %3 %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // The check above sets only an upper limit, which a picture printed too small would also meet.
    // The 80 percent leaves room for white edges in the picture.
    QVERIFY2(ink.width() > widthMm * 0.8 && ink.height() > heightMm * 0.8,
        qPrintable(QString("%1 x %2").arg(ink.width()).arg(ink.height())));
}

void TestLabelMakerDialog::textsGoPerColumn()
{
    LabelMakerDialog dialog(nullptr);
    const LabelTemplate l2 = dialog.labelTemplates().at(1);
    QStringList texts;
    for (int i = 1; i <= 10; ++i)
        texts << QStringLiteral("MMMM%1").arg(i);
    const QImage written = renderPng(l2, texts, m_folder.filePath("l2-text"));
    const QImage blank = renderPng(l2, repeated(10, QString()), m_folder.filePath("l2-blank"));
    // Two copies of 127 pixels and the gap of 10 make 264.
    QCOMPARE(written.size(), QSize(127 * 2 + 10, 335));
    // The label's own artwork is the same in both pictures and cancels out, leaving the pixels of
    // the texts.
    const QImage mask = difference(written, blank);
    QList<int> baselines;
    for (int i = 0; i < 5; ++i) {
        // Baselines at 60, 120, 180, 240 and 300. The right copy starts at 127 + 10 = 137, and the
        // text begins 18 pixels into its copy.
        const int y = 60 + i * 60;
        baselines << y;
        QVERIFY2(inkNear(mask, 18, 127, y), qPrintable(QString("left copy, line %1").arg(i + 1)));
        QVERIFY2(inkNear(mask, 137 + 18, 264, y), qPrintable(QString("right copy, line %1").arg(i + 6)));
    }
    QVERIFY(!inkOutside(mask, baselines));
    // Checked on the second line: neither copy's left inset nor the gap between the copies may
    // hold text.
    QVERIFY(!inkNear(mask, 0, 18, 120) && !inkNear(mask, 127, 137 + 18, 120));
}

void TestLabelMakerDialog::singleFieldGoesToItsLine()
{
    LabelMakerDialog dialog(nullptr);
    const LabelTemplate l1 = dialog.labelTemplates().at(0);
    QStringList texts = repeated(8, QString());
    // Index 2 is the third line. With the first baseline at 50 and a step of 60, it lies at 50 + 2
    // * 60 = 170.
    texts[2] = QStringLiteral("MMMM");
    const QImage written = renderPng(l1, texts, m_folder.filePath("l1-text"));
    const QImage blank = renderPng(l1, repeated(8, QString()), m_folder.filePath("l1-blank"));
    const QImage mask = difference(written, blank);
    QVERIFY(inkNear(mask, 18, 135, 170));
    // The seven empty fields must leave no trace, and the filled one must not slip to another
    // line.
    QVERIFY(!inkOutside(mask, { 170 }));
}

void TestLabelMakerDialog::longTextsStayWithinTheLabel()
{
    LabelMakerDialog dialog(nullptr);
    const LabelTemplate l2 = dialog.labelTemplates().at(1);
    // Up to about a dozen characters fit at the label's own size; longer ones are drawn smaller.
    const QStringList texts { QStringLiteral("SN 2026-0001"),
        QString::fromUtf8("Реле защиты ТОРВ-Р1, зав. № 2026-0001"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("TORV-R1"), QStringLiteral("x") };
    // The five texts fill the left column and then the right one, so both copies face the same
    // lengths.
    QStringList all = texts + texts;
    const QImage written = renderPng(l2, all, m_folder.filePath("l2-long"));
    const QImage blank = renderPng(l2, repeated(10, QString()), m_folder.filePath("l2-long-blank"));
    const QImage mask = difference(written, blank);
    QList<int> baselines;
    for (int i = 0; i < 5; ++i) {
        const int y = 60 + i * 60;
        baselines << y;
        // Each copy's text keeps the left inset on its right too, well inside the copy's border (a
        // glyph may reach a pixel or two past its advance).
        QVERIFY2(inkNear(mask, 18, 127 - 16, y), qPrintable(QString("left copy, line %1").arg(i + 1)));
        // The strip from 111 to 153 spans the right edge of the left copy, the gap and the inset
        // of the right copy. Ink here would mean a text that was not shrunk enough.
        QVERIFY2(!inkNear(mask, 127 - 16, 137 + 16, y), qPrintable(QString("between the copies, line %1").arg(i + 1)));
        QVERIFY2(inkNear(mask, 137 + 18, 264 - 16, y), qPrintable(QString("right copy, line %1").arg(i + 6)));
        QVERIFY2(!inkNear(mask, 264 - 16, 264, y), qPrintable(QString("right border, line %1").arg(i + 6)));
    }
    QVERIFY(!inkOutside(mask, baselines));

    // The same on the printed page, as a person sees it (the middle of the A4 page at 300 dpi).
    const QString pdf = m_folder.filePath("l2-long.pdf");
    LabelRenderer renderer;
    QVERIFY(renderer.render(l2, all, pdf));
    // Without the variable the pictures go to a screenshots folder under the current directory.
    const QString shots = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    // An A4 page at 300 dpi is about 2480 x 3508 pixels; the 480 x 620 cut-out from 1000, 1450 has
    // its centre at 1240, 1760, close to the page's.
    run(QStringLiteral("pdftoppm"),
        { "-r", "300", "-png", "-singlefile", "-x", "1000", "-y", "1450", "-W", "480", "-H", "620", pdf,
            shots + QStringLiteral("/labelpdf_long_texts_ru") });
    // Only the picture's existence is tested; how it looks is left to a person.
    QVERIFY(QFileInfo(shots + QStringLiteral("/labelpdf_long_texts_ru.png")).size() > 0);
}

void TestLabelMakerDialog::renderFailures()
{
    LabelRenderer renderer;
    LabelTemplate missing;
    missing.imagePath = m_folder.filePath("none.jpg");
    // The expected warning has to be announced before the call that prints it. If it does not
    // arrive, the test fails, so these lines also check the reason for the refusal.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("File not found:"));
    QVERIFY(!renderer.render(missing, { "x" }, m_folder.filePath("x.pdf")));
    QFile junk(m_folder.filePath("junk.jpg"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The file exists but cannot be decoded, which takes render() past the missing-file case to
    // the next one.
    junk.write("not an image");
    junk.close();
    missing.imagePath = junk.fileName();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load image:"));
    QVERIFY(!renderer.render(missing, { "x" }, m_folder.filePath("x.pdf")));
    // Now the template is a real one and the target folder does not exist, so it is the writing of
    // the PDF that fails.
    LabelMakerDialog dialog(nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to export PDF:"));
    QVERIFY(!renderer.render(dialog.labelTemplates().at(0), { "x" }, m_folder.filePath("no-folder/x.pdf")));
}

void TestLabelMakerDialog::emptyTextsAreRefused()
{
    LabelMakerDialog dialog(nullptr);
    dialog.show();
    // Blanks alone count as no text.
    QTest::keyClicks(dialog.findChild<QLineEdit*>("labelEdit2"), "   ");
    ModalDialogAnswerer answerer;
    // The box is modal and opens inside click(), so its answer has to be queued first.
    answerer.enqueue(ModalDialogAnswerer::reject());
    dialog.findChild<QPushButton*>("okButton")->click();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Label Maker"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("Please enter at least one label."));
    QVERIFY(dialog.isVisible());
}

void TestLabelMakerDialog::fieldsFollowTheProduct()
{
    LabelMakerDialog dialog(nullptr);
    // isVisible() is false for the children of a window that is not shown, so the checks below
    // need the dialog on screen.
    dialog.show();
    auto* combo = dialog.findChild<QComboBox*>("templateCombo");
    QCOMPARE(combo->currentText(), QStringLiteral("L1"));
    QVERIFY(dialog.findChild<QLineEdit*>("labelEdit8")->isVisible());
    QVERIFY(!dialog.findChild<QLineEdit*>("labelEdit9")->isVisible());
    combo->setCurrentText("L3");
    // The text is trimmed when read. It stays in the field while L1 hides it: labelTexts() then
    // returns 8 entries, and switching back to L3 brings "ten" up again.
    dialog.findChild<QLineEdit*>("labelEdit10")->setText(" ten ");
    QCOMPARE(dialog.labelTexts().size(), 10);
    QCOMPARE(dialog.labelTexts().last(), QStringLiteral("ten"));
    combo->setCurrentText("L1");
    QVERIFY(!dialog.findChild<QLineEdit*>("labelEdit10")->isVisible());
    QCOMPARE(dialog.labelTexts().size(), 8);
    combo->setCurrentText("L3");
    QCOMPARE(dialog.labelTexts().last(), QStringLiteral("ten"));
}

void TestLabelMakerDialog::exportFromTheDialog()
{
    LabelMakerDialog dialog(nullptr);
    dialog.show();
    dialog.findChild<QComboBox*>("templateCombo")->setCurrentText("L3");
    dialog.findChild<QLineEdit*>("labelEdit1")->setText("TORV-R1");
    const QString path = m_folder.filePath("labels.pdf");
    QString proposed;
    ModalDialogAnswerer answerer;
    // Notes the proposed name before chooseFile() replaces it with the test's own path.
    answerer.enqueue([&proposed, path](QWidget* w) {
        if (auto* files = qobject_cast<QFileDialog*>(w))
            proposed = files->selectedFiles().value(0);
        ModalDialogAnswerer::chooseFile(path.chopped(4))(w); // without ".pdf": it is added
    });
    answerer.enqueue(ModalDialogAnswerer::reject()); // "Later"
    // Returns after both dialogs, the file choice and the question that follows the export, have
    // been answered.
    dialog.findChild<QPushButton*>("okButton")->click();
    QVERIFY(answerer.waitForSeen(2));
    // The proposal starts with the name of the selected template, here L3.
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("L3_labels.pdf"));
    QVERIFY(answerer.seen().at(1).labels.join(' ').contains("PDF exported successfully:\n" + path));
    QVERIFY(QFileInfo(path).size() > 0);
    QVERIFY(dialog.isVisible());
}

void TestLabelMakerDialog::printWithoutAProgramNamesTheFile_data()
{
    QTest::addColumn<QString>("language");
    // The row's tag names the language and the font size and also ends up in the screenshot's file
    // name.
    QTest::newRow("en_20") << "English";
    QTest::newRow("ru_20") << "Russian";
}

// "Print" on a machine without a program for PDF files (none on the search path, and the offscreen
// platform opens nothing): the user is told so, with the file's path, in a box that stands whole
// and readable on the screen, centred over the label maker, at a large font.
void TestLabelMakerDialog::printWithoutAProgramNamesTheFile()
{
    QFETCH(QString, language);
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(*qApp, appTranslator, qtTranslator, language);
    const QFont oldFont = qApp->font();
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), 20));
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("empty")));
    const QByteArray searchPath = qgetenv("PATH");
    // The search path now leads to an empty folder, so no viewer can be found by name.
    qputenv("PATH", m_folder.filePath(QStringLiteral("empty")).toLocal8Bit());
    // A failing QVERIFY returns from the function early, so the process-wide path, font and
    // translators are put back by a guard. It is declared after the translators and therefore runs
    // while they still exist.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", searchPath);
        qApp->setFont(oldFont);
        QCoreApplication::removeTranslator(&appTranslator);
        QCoreApplication::removeTranslator(&qtTranslator);
    });
    ScreenFit screenFit;
    const WindowWatch watch(WindowWatch::Screen | WindowWatch::Centre);

    LabelMakerDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QLineEdit*>("labelEdit1")->setText("TORV-R1");
    // One file per language, so the size check at the end cannot be met by the other row's PDF.
    const QString path = m_folder.filePath("print-" + language + ".pdf");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::chooseFile(path));
    answerer.enqueue(ModalDialogAnswerer::accept()); // "Print"
    QStringList faults;
    // Faults are collected instead of checked on the spot: a failing QVERIFY would merely leave
    // this lambda, with the box still open and click() still waiting.
    answerer.enqueue([&](QWidget* box) {
        // Lets pending layout and move events take effect before the box is measured.
        QCoreApplication::processEvents();
        faults << FitCheck().problems(box) << watch.judge(box);
        // The available geometry leaves out areas the desktop reserves, such as a task bar.
        const QRect screen = box->screen()->availableGeometry();
        if (!screen.contains(box->frameGeometry()))
            faults << QStringLiteral("the box %1,%2 %3x%4 leaves the screen")
                          .arg(box->frameGeometry().x())
                          .arg(box->frameGeometry().y())
                          .arg(box->frameGeometry().width())
                          .arg(box->frameGeometry().height());
        if (box->parentWidget() != &dialog)
            faults << QStringLiteral("the box does not belong to the label maker");
        FitCheck::screenshot(box,
            QStringLiteral("labelmaker_print_without_viewer_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Closing comes last, since the measurements and the screenshot need the open box.
        ModalDialogAnswerer::accept()(box);
    });
    dialog.findChild<QPushButton*>("okButton")->click();
    QVERIFY(answerer.waitForSeen(3));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Exactly three dialogs: the file choice, the question whether to print, and this notice.
    QCOMPARE(answerer.seen().size(), 3);
    const ModalDialogAnswerer::Seen& box = answerer.seen().at(2);
    QCOMPARE(box.title, QCoreApplication::translate("LabelMakerDialog", "Labels Not Opened"));
    // translate() falls back to the source text when a translation is missing, so the comparison
    // above would pass in English too. This one demands a title that differs.
    if (language != QLatin1String("English"))
        QVERIFY2(box.title != QLatin1String("Labels Not Opened"), qPrintable(box.title));
    QVERIFY2(box.labels.join(' ').contains(QDir::toNativeSeparators(path)), qPrintable(box.labels.join(' ')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // The labels are saved even though they could not be opened, and the label maker stays open.
    QVERIFY(QFileInfo(path).size() > 0);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestLabelMakerDialog)
#include "tst_labelmakerdialog.moc"
