// The three manuals beside the executable, read back as a reader's tools read them: pdfinfo for the
// pages and their size, pdftotext for the words and their script, pdfimages for the pictures,
// pdftoppm for each page as an image (none blank). The first page of each goes to <build>/screenshots for people to
// look at.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString binaryDir()
{
    return qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral("."));
}

// Runs a poppler tool; its standard output, or a failure with what it said.
bool run(const QString& program, const QStringList& arguments, QByteArray* output, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + process.errorString() + QLatin1Char(' ')
            + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    *output = process.readAllStandardOutput();
    return true;
}

int countIn(const QString& text, char32_t first, char32_t last)
{
    int count = 0;
    for (char32_t c : text.toUcs4())
        count += c >= first && c <= last;
    return count;
}

// A page with no dark pixel has lost its text.
bool hasInk(const QImage& page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            dark += line[x] < 128;
    }
    return dark > 500;
}

} // namespace

class TestManualPdf : public QObject
{
    Q_OBJECT

private slots:
    void manual_data();
    void manual();
};

void TestManualPdf::manual_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("English") << "en"
                             << "TORV Online Debugging Software: User Manual"
                             << QStringList({ "Discovery", "Serial line", "COMTRADE", "torv-passwd",
                                    "automatic reconnection" });
    QTest::newRow("Chinese") << "zh" << QString::fromUtf8("TORV 在线调试软件：用户手册")
                             << QStringList({ QString::fromUtf8("查找装置"), QString::fromUtf8("串口"),
                                    QString::fromUtf8("故障录波"), "torv-passwd", QString::fromUtf8("自动重新连接") });
    QTest::newRow("Russian") << "ru" << QString::fromUtf8("TORV — программа онлайн-отладки: руководство пользователя")
                             << QStringList({ QString::fromUtf8("Поиск"), QString::fromUtf8("Последовательная линия"),
                                    "COMTRADE", "torv-passwd", QString::fromUtf8("автоматическое переподключение") });
}

void TestManualPdf::manual()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QStringList, words);
    const QString pdf = binaryDir() + QStringLiteral("/bin/manual/manual_%1.pdf").arg(code);
    QVERIFY2(QFileInfo(pdf).isFile(), qPrintable(pdf + " was not built"));

    QByteArray out;
    QString error;
    QVERIFY2(run("pdfinfo", { pdf }, &out, &error), qPrintable(error));
    const QString info = QString::fromUtf8(out);
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    const int pageCount = pages.captured(1).toInt();
    QVERIFY2(pageCount >= 2 && pageCount <= 12, qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression("Page size:\\s+595[.\\d]* x 84[12][.\\d]* pts \\(A4\\)")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Title:")) && info.contains(title), qPrintable(info));

    // The text is there as text, in its language's script: searchable and copyable.
    QVERIFY2(run("pdftotext", { "-enc", "UTF-8", pdf, "-" }, &out, &error), qPrintable(error));
    const QString text = QString::fromUtf8(out);
    QString flat = text;
    flat.replace(QRegularExpression("\\s+"), QStringLiteral(" "));
    // A compound broken at its hyphen at a line's end comes back joined (pdftotext mends the
    // hyphenation it sees).
    for (const QString& word : words)
        QVERIFY2(flat.contains(word) || flat.contains(QString(word).remove(QLatin1Char('-'))),
            qPrintable(word + " is missing from " + pdf));
    for (const char* fact : { "1032", "1048", "1064", "74", "31", "config.ini", "FaultRecord/WaveFiles" })
        QVERIFY2(flat.contains(QLatin1String(fact)), fact);
    const int han = countIn(text, 0x4E00, 0x9FFF);
    const int radicals = countIn(text, 0x2E80, 0x2FDF); // look-alike radicals where Han characters belong
    const int cyrillic = countIn(text, 0x0400, 0x04FF);
    const int latin = countIn(text, 'A', 'Z') + countIn(text, 'a', 'z');
    if (code == "zh") {
        QVERIFY2(han > 1000, qPrintable(QString::number(han)));
        QCOMPARE(radicals, 0);
        QVERIFY(han > latin);
    } else if (code == "ru") {
        QVERIFY2(cyrillic > 2000, qPrintable(QString::number(cyrillic)));
        QVERIFY(cyrillic > latin);
        QVERIFY(han < 10); // the language menu's own names only
    } else {
        QVERIFY2(latin > 4000, qPrintable(QString::number(latin)));
        QCOMPARE(han + cyrillic + radicals, 0);
    }

    // The pictures taken from the program: the connection dialog on the first page, the main window
    // and the viewer after it.
    QVERIFY2(run("pdfimages", { "-list", pdf }, &out, &error), qPrintable(error));
    const QStringList imageRows = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY2(imageRows.size() >= 3, qPrintable(QString::fromUtf8(out)));
    QVERIFY2(imageRows.first().simplified().startsWith(QLatin1String("1 ")), qPrintable(QString::fromUtf8(out)));

    // Every page renders with something on it; the first is kept as a screenshot.
    QTemporaryDir pagesDir;
    QVERIFY(pagesDir.isValid());
    QVERIFY2(run("pdftoppm", { "-r", "50", "-png", pdf, pagesDir.filePath("page") }, &out, &error), qPrintable(error));
    const QFileInfoList images = QDir(pagesDir.path()).entryInfoList({ "page*.png" }, QDir::Files, QDir::Name);
    QCOMPARE(images.size(), pageCount);
    for (const QFileInfo& image : images)
        QVERIFY2(hasInk(QImage(image.filePath())), qPrintable(image.fileName() + " is blank"));

    const QString screenshots = binaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(screenshots);
    const QString first = screenshots + QStringLiteral("/manual_%1_page1").arg(code);
    QVERIFY2(run("pdftoppm", { "-r", "90", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, first }, &out, &error),
        qPrintable(error));
    QVERIFY(!QImage(first + ".png").isNull());
}

QTEST_MAIN(TestManualPdf)
#include "tst_manualpdf.moc"
