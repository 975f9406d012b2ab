// The compiled resource bundle: every resource the program names opens, the sounds and label images
// have the formats the player and the label maker rely on, the style sheet parses and applies, and the
// translation catalogues cover every text.
#include "appgui/startup.h"
#include "resources/torvresources.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QSpinBox>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

// Every resource name the program uses, written out here rather than read from the bundle, so that a
// file dropped from the bundle fails the test.
const char* const kIcons[] = { "about.png", "all.png", "analog-data.png", "analog.png", "arrow-down.png",
    "arrow-up.png", "auto-scroll.png", "BI.png", "BO.png", "burn-chip.png", "check.png", "checked.png", "Chinese.png",
    "clear.png", "close-dock.png", "close.png", "comtrade-setting.png", "comtrade-sort.png", "comtrade-sort2.png",
    "comtrade.png", "connect.png", "connection.png", "copy.png", "device.png", "disconnect.png", "download.png",
    "drag-left.png", "drag-right.png", "end.png", "English.png", "ethernet.png", "ethernet2.png", "export.png",
    "factory-reset.png", "failure.png", "fault.png", "find-device.png", "find.png", "float.png", "fomu.png",
    "font-size.png", "font.png", "full-view.png", "function.png", "information.png", "interface.png",
    "kaichu-chuandong.png", "kaichu.png", "kairu.png", "labels.png", "led.png", "list.png", "logs.png", "manual.png",
    "model.png", "next.png", "open.png", "parse.png", "password.png", "pause.png", "prev.png", "question.png",
    "receive.png", "refresh.png", "rename.png", "report-jilu.png", "report-log.png", "report-tiaozha.png",
    "report-yaoxin.png", "report-zijian.png", "reset.png", "resume.png", "Russian.png", "save.png", "select-all.png",
    "send.png", "serial.png", "serialport-setting.png", "settings-device.png", "settings-factory.png",
    "settings-management.png", "settings-system.png", "settings.png", "splitter-horizontal.png",
    "splitter-vertical.png", "start-finding.png", "start.png", "stop-finding.png", "stop-refresh.png", "success.png",
    "swap.png", "switch.png", "switch2.png", "system-setting.png", "time.png", "tool.png", "uncheck.png", "upgrade.png",
    "upload.png", "USB.png", "value-measure.png", "value-protect.png", "value-pulse.png", "warning.png", "warning2.png",
    "word-bi.png", "word-bo.png", "word-comm.png", "word-func.png", "word-led.png", "yaban.png", "zoom-in.png",
    "zoom-out.png" };

// The first three are the program's own catalogues, the last three Qt's. Each becomes a row of
// everyNamedResourceOpens, where the .qm ending also brings the check for an uncompressed entry.
const char* const kTranslations[] = { "app_zh.qm", "app_en.qm", "app_ru.qm", "qt_zh.qm", "qt_en.qm", "qt_ru.qm" };

// One text of a catalogue source. Context and source together are its key, since the same source
// may occur in several contexts, as "Restarting..." does.
struct Message
{
    QString context;
    QString source;
    QString translation;
};

// Reads the messages of a translation source (.ts), skipping those lrelease would not compile.
QList<Message> readTs(const QString& path)
{
    // A file that cannot be opened gives an empty list and no error, so a caller that compares
    // lists has to check for itself that something was read.
    QList<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    // The reader hands out elements one at a time, so context and msg live outside the loop: a
    // context's name comes before its messages, and a message's source before its translation.
    QString context;
    Message msg;
    bool compiled = true;
    // atEnd() is also true after a parse error, so a malformed file ends the loop with the
    // messages read up to that point.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // readElementText() moves on to the closing tag and accepts plain text only; a child
            // element inside would raise a reader error and end the loop.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // A new message starts with empty source and translation so that nothing carries over
            // from the one before. The context stays, as many messages share it.
            msg = Message { context, {}, {} };
        } else if (xml.name() == QLatin1String("source")) {
            msg.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start tag, so the type is judged before
            // readElementText() moves the reader on. A message with no type, or one marked
            // "unfinished", counts as compiled.
            const QStringRef type = xml.attributes().value("type");
            compiled = type != QLatin1String("vanished") && type != QLatin1String("obsolete");
            msg.translation = xml.readElementText();
            if (compiled)
                out << msg;
        }
    }
    return out;
}

// Words of four or more letters: a text with two of them is prose that a translation must carry over.
int wordCount(const QString& text)
{
    // The match is greedy, so a run of letters counts once however long it is. "Select font size:"
    // gives 3; "PROT SET" gives 1, because SET is too short, and so does not count as prose.
    static const QRegularExpression word("[A-Za-z]{4,}");
    int n = 0;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// With TORV_SOURCE_DIR unset the path starts at the file system root; initTestCase() stops the run
// when app_en.ts is not found this way.
QString tsPath(const QString& name)
{
    return qEnvironmentVariable("TORV_SOURCE_DIR") + "/resources/translations/" + name;
}

// A message handler is a plain function and can carry no state of its own, so the texts it gathers
// go into this global. A test clears it before installing the handler.
QStringList g_warnings;
// Holds what qInstallMessageHandler() returned, both to pass messages on and to put the old
// handler back afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Keeps warnings and critical messages and passes every message on, so the test log still shows
// what it would have shown without the capture.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << text;
    g_previousHandler(type, context, text);
}

} // namespace

// QtTest calls initTestCase() first and then the private slots in the order of their declaration;
// a slot ending in _data fills the table whose rows the slot of the same name runs through. All
// tests share one QApplication, so those that set the style sheet clear it again at their end, and
// a new one should do the same.
class TestResourceBundle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyNamedResourceOpens_data();
    void everyNamedResourceOpens();
    void loadingAnimations_data();
    void loadingAnimations();
    void missingIconIsEmptyAndQuiet();
    void sounds_data();
    void sounds();
    void labelImagesAreUprightAfterOrientation_data();
    void labelImagesAreUprightAfterOrientation();

    void styleSheetParsesAndApplies();
    void styleSheetImagesExist();
    void pressedButtonKeepsTheHoverBorder();
    void spinBoxDrawsBothCaretsAtItsEnds();

    void catalogueSourcesAgree();
    void chineseAndRussianTranslateEveryText_data();
    void chineseAndRussianTranslateEveryText();
    void englishCarriesItsReplacements();
    void restartNoticeReadsAlikeInBothContexts_data();
    void restartNoticeReadsAlikeInBothContexts();
    void startupInstallsTheChosenLanguage_data();
    void startupInstallsTheChosenLanguage();
    void qtCataloguesTranslateQtTexts();
};

void TestResourceBundle::initTestCase()
{
    initTorvResources();
    // The compiled .qm files come from the bundle, but the .ts sources are read from disk. Failing
    // here stops the whole run, instead of letting later tests work on empty lists.
    QVERIFY2(QFile::exists(tsPath("app_en.ts")), "TORV_SOURCE_DIR must name the source tree");
}

void TestResourceBundle::everyNamedResourceOpens_data()
{
    QTest::addColumn<QString>("path");
    // The file name serves as the row's tag, so a failure names the resource that is at fault.
    for (const char* icon : kIcons)
        QTest::newRow(icon) << QString(":/icon/%1").arg(icon);
    for (const char* label : { "L1.jpg", "L2.jpg", "L3.jpg" })
        QTest::newRow(label) << QString(":/label/%1").arg(label);
    // These constants are complete resource paths already, so no prefix is put before them.
    for (const char* logo : { TorvResources::kLogoStandard, TorvResources::kLogoEnglish, TorvResources::kLogoRussian,
             TorvResources::kLogoPlain })
        QTest::newRow(logo) << QString(logo);
    for (const char* gif : { "loading.gif", "loading2.gif", "loading3.gif" })
        QTest::newRow(gif) << QString(":/icon/%1").arg(gif);
    QTest::newRow("style.qss") << ":/qss/style.qss";
    QTest::newRow("connected.wav") << ":/sound/connected.wav";
    QTest::newRow("disconnected.wav") << ":/sound/disconnected.wav";
    for (const char* qm : kTranslations)
        QTest::newRow(qm) << QString(":/translations/%1").arg(qm);
}

void TestResourceBundle::everyNamedResourceOpens()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // An entry can be present and open and still hold nothing, which the open check alone would
    // let through.
    QVERIFY(file.size() > 0);
    // A catalogue is read where it lies in the program; a compressed one is inflated at every start.
    if (path.endsWith(".qm"))
        QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);
    if (path.endsWith(".png") || path.endsWith(".jpg")) {
        // The picture is decoded in full, so a damaged one fails although it opens. GIF and WAV
        // files get only the open and size checks here; loadingAnimations() and sounds() look into
        // them.
        QImageReader reader(path);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QVERIFY(!QIcon(path).isNull());
    }
}

void TestResourceBundle::loadingAnimations_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("loading") << ":/icon/loading.gif" << QSize(100, 100);
    QTest::newRow("loading2") << ":/icon/loading2.gif" << QSize(140, 140);
    QTest::newRow("loading3") << ":/icon/loading3.gif" << QSize(142, 142);
}

void TestResourceBundle::loadingAnimations()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QMovie movie(path);
    QVERIFY(movie.isValid());
    // frameCount() is 0 when the format cannot tell the number of frames, so this fails both for
    // that case and for a still picture.
    QVERIFY(movie.frameCount() > 1);
    // The movie is never started, so it has no current image until a frame is asked for by number.
    QVERIFY(movie.jumpToFrame(0));
    QCOMPARE(movie.currentImage().size(), size);
}

void TestResourceBundle::missingIconIsEmptyAndQuiet()
{
    g_warnings.clear();
    // The capture covers both making the icon and asking it for a pixmap, since an icon may put
    // off reading its file until it is drawn.
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    const QIcon icon(":/icon/no-such-icon.png");
    const QPixmap pixmap = icon.pixmap(16, 16);
    // The old handler goes back before the first check: a failing QVERIFY returns from the
    // function at once and would leave collectWarnings() installed for the tests that follow.
    qInstallMessageHandler(g_previousHandler);
    QVERIFY(icon.availableSizes().isEmpty());
    QVERIFY(pixmap.isNull());
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
}

void TestResourceBundle::sounds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    // The two files differ on purpose in the table: one is mono at 22050 Hz, the other stereo at
    // 44100 Hz, and sounds() holds each to its own values.
    QTest::newRow("connected") << ":/sound/connected.wav" << 1 << 22050;
    QTest::newRow("disconnected") << ":/sound/disconnected.wav" << 2 << 44100;
}

void TestResourceBundle::sounds()
{
    QFETCH(QString, path);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // 44 bytes are the smallest usual header: 12 for RIFF and WAVE, 8 + 16 for the format chunk
    // and 8 for the head of the data chunk. Anything longer has room for samples.
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

    // Walk the chunks: "fmt " holds the format, "data" the samples.
    int pos = 12;
    bool haveFormat = false;
    quint32 dataSize = 0;
    // These two read at an absolute offset without a bounds check. The loop condition covers the
    // size field, and the checks on the chunk's size cover the format fields, the last of which
    // ends at pos + 24.
    const auto u16 = [&wav](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    const auto u32 = [&wav](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    // A chunk head takes 8 bytes, four of id and four of size; a shorter remainder ends the walk.
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 size = u32(pos + 4);
        // The sum is made in 64 bits, because a size near 4 GiB would wrap round in 32 and pass.
        // Once it holds, size also fits the int conversion that moves pos on.
        QVERIFY2(pos + 8 + qint64(size) <= wav.size(), "chunk runs past the end of the file");
        if (id == "fmt ") {
            // 16 bytes is the plain PCM format; a longer chunk with extra fields is accepted too,
            // since the walk goes by the chunk's own size.
            QVERIFY(size >= 16);
            QCOMPARE(u16(pos + 8), quint16(1)); // PCM
            QCOMPARE(int(u16(pos + 10)), channels);
            QCOMPARE(int(u32(pos + 12)), rate);
            // One 16-bit sample for each channel: 2 bytes for the mono file, 4 for the stereo one.
            QCOMPARE(int(u16(pos + 20)), channels * 2); // block align
            QCOMPARE(u16(pos + 22), quint16(16));
            haveFormat = true;
        } else if (id == "data") {
            dataSize = size;
        }
        // RIFF chunks start at even offsets, so an odd size is followed by a pad byte that the
        // size does not count: a chunk of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + int(size) + int(size & 1);
    }
    QVERIFY(haveFormat);
    QVERIFY(dataSize > 0);
    // The samples must make up whole blocks, with no channel cut off at the end.
    QCOMPARE(dataSize % quint32(channels * 2), 0u);
}

void TestResourceBundle::labelImagesAreUprightAfterOrientation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("upright");
    QTest::newRow("L1") << ":/label/L1.jpg" << QSize(135, 499);
    QTest::newRow("L2") << ":/label/L2.jpg" << QSize(127, 335);
    QTest::newRow("L3") << ":/label/L3.jpg" << QSize(135, 632);
}

void TestResourceBundle::labelImagesAreUprightAfterOrientation()
{
    QFETCH(QString, path);
    QFETCH(QSize, upright);

    QImageReader stored(path);
    QCOMPARE(stored.format(), QByteArray("jpeg"));
    // Without the transform the reader gives the pixels as they are stored, lying on their side:
    // L1, 135 by 499 when upright, must come out as 499 by 135.
    stored.setAutoTransform(false);
    QCOMPARE(stored.read().size(), upright.transposed());

    QImageReader turned(path);
    turned.setAutoTransform(true);
    const QImage image = turned.read();
    // The size alone would not do: a turn by 90 degrees gives the same width and height with the
    // label upside down.
    QCOMPARE(turned.transformation(), QImageIOHandler::TransformationRotate270); // EXIF orientation 8
    QCOMPARE(image.size(), upright);
}

void TestResourceBundle::styleSheetParsesAndApplies()
{
    QFile file(QString::fromLatin1(Startup::kStyleSheet));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A floor on the number of lines, so that a truncated or placeholder sheet does not pass
    // merely because it parses.
    QVERIFY(file.readAll().count('\n') > 300);

    g_warnings.clear();
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    const bool applied = Startup::applyStyleSheet(*qApp);
    QPushButton button("OK");
    QGroupBox box("Group");
    // Polishing makes the style work out the sheet's rules for a widget that is never shown. It
    // has to happen while warnings are being collected and before the palettes are read.
    button.ensurePolished();
    box.ensurePolished();
    qInstallMessageHandler(g_previousHandler);

    QVERIFY(applied);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    // These colours show that the rules reach the widgets; a sheet can parse without a complaint
    // and still match nothing.
    QCOMPARE(button.palette().color(QPalette::ButtonText), QColor(17, 17, 17));
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
    qApp->setStyleSheet(QString());
}

void TestResourceBundle::styleSheetImagesExist()
{
    QFile file(QString::fromLatin1(Startup::kStyleSheet));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(file.readAll());
    // The first capture is whatever stands between the parentheses, and it is used as a path
    // unchanged, so the sheet has to write its paths without quotes.
    QRegularExpressionMatchIterator it = QRegularExpression(R"(url\(([^)]+)\))").globalMatch(sheet);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++count;
    }
    // The exact count also guards the loop above, which would pass with nothing checked if the
    // pattern stopped matching. Adding an image to the sheet means raising this number.
    QCOMPARE(count, 5); // spin-box and combo-box arrows, the two splitter grips
}

// A spin box at the end of its range (CPU number 1 of 1 to 255) steps no further that way, but
// shows both its carets: the upper and the lower half of its button column each draw an arrow.
void TestResourceBundle::spinBoxDrawsBothCaretsAtItsEnds()
{
    QVERIFY(Startup::applyStyleSheet(*qApp));
    // At 1 the spin box cannot step down and at 255 it cannot step up, so each arrow is looked at
    // once in its disabled state.
    for (const int value : { 1, 255 }) {
        QSpinBox spin;
        // The range has to come before the value: a new spin box ends at 99 and would cut 255 down
        // to that.
        spin.setRange(1, 255);
        spin.setValue(value);
        spin.resize(120, 40);
        const QImage image = spin.grab().toImage();
        // The button column: 16 px at the right edge inside the border.
        const auto darkPixels = [&image](int top, int bottom) {
            // Counts the pixels darker than grey 160 in rows top to bottom - 1. In an image 120
            // wide the columns run from 103 to 118, which leaves out the border in column 119.
            int dark = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = image.width() - 17; x < image.width() - 1; ++x)
                    dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
            }
            return dark;
        };
        // In an image 40 high, rows 1 to 19 belong to the up arrow and rows 20 to 38 to the down
        // arrow; the border rows 0 and 39 stay out.
        const int middle = image.height() / 2;
        QVERIFY2(darkPixels(1, middle) > 0, qPrintable(QString("no up caret at %1").arg(value)));
        QVERIFY2(darkPixels(middle, image.height() - 1) > 0, qPrintable(QString("no down caret at %1").arg(value)));
    }
    qApp->setStyleSheet(QString());
}

void TestResourceBundle::pressedButtonKeepsTheHoverBorder()
{
    // Pressed, a button keeps the orange border of hover and default (light at the top, dark at the
    // bottom, down the left and right sides too); only the background gradient turns round.
    QVERIFY(Startup::applyStyleSheet(*qApp));
    QPushButton button("Pressed");
    button.resize(120, 60);
    // setDown() gives the pressed look without a mouse event and without a click being signalled.
    button.setDown(true);
    const QImage image = button.grab().toImage();
    // The picture is taken, so the sheet goes before the checks, and a failing one cannot leave it
    // set for later tests.
    qApp->setStyleSheet(QString());

    // Column 0 is the left border. Rows 15 and 44 of 60 lie equally far from the top and the
    // bottom edge, and well away from the corners.
    const QColor top = image.pixelColor(0, 15);
    const QColor bottom = image.pixelColor(0, 44);
    // The light orange rgb(255,150,60) has far more green than the dark rgb(200,70,20).
    QVERIFY2(top.green() > bottom.green() + 30,
        qPrintable(QStringLiteral("left border top %1, bottom %2").arg(top.name(), bottom.name())));
    // The background: grey at the top, white at the bottom.
    QVERIFY(image.pixelColor(60, 8).lightness() < image.pixelColor(60, 51).lightness());
}

void TestResourceBundle::catalogueSourcesAgree()
{
    // The three files must list the same texts, or one of them would escape the check below.
    const auto keys = [](const QString& name) {
        // A set, so neither the order of the messages nor a repeated text makes two catalogues
        // differ. The zero character between context and source keeps "AB" + "C" apart from "A" +
        // "BC".
        QSet<QString> out;
        for (const Message& m : readTs(tsPath(name)))
            out.insert(m.context + QChar(0) + m.source);
        return out;
    };
    const QSet<QString> english = keys("app_en.ts");
    // readTs() returns an empty list for a file it cannot read, and three empty sets would agree;
    // the floor rules that out.
    QVERIFY(english.size() > 400);
    QCOMPARE(keys("app_zh.ts"), english);
    QCOMPARE(keys("app_ru.ts"), english);
}

void TestResourceBundle::chineseAndRussianTranslateEveryText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("script");
    QTest::newRow("Chinese") << ":/translations/app_zh.qm"
                             << "\\p{Han}";
    QTest::newRow("Russian") << ":/translations/app_ru.qm"
                             << "\\p{Cyrillic}";
}

void TestResourceBundle::chineseAndRussianTranslateEveryText()
{
    QFETCH(QString, file);
    QFETCH(QString, script);
    QTranslator translator;
    QVERIFY(translator.load(file));
    const QRegularExpression native(script);
    const QStringList keptByDesign = { "Microsoft YaHei UI" }; // a font's own name

    QStringList missing;
    QStringList untouched;
    // The list of texts comes from the English source and the translations from the compiled
    // catalogue, so a stale or incomplete .qm shows up as well.
    for (const Message& m : readTs(tsPath("app_en.ts"))) {
        // The translator is asked directly, without being installed: a text it lacks comes back
        // empty, where QCoreApplication::translate() would fall back on the source and hide the
        // gap.
        const QString text = translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
        if (keptByDesign.contains(m.source))
            continue;
        if (text.isEmpty())
            missing << m.context + ": " + m.source;
        // A text with real words must come out in the language's own script; codes, units, file
        // filters of one word and names of fonts or protocols may stay as they are.
        else if (text == m.source && wordCount(m.source) > 1)
            untouched << m.context + ": " + m.source;
        else if (text != m.source && !text.contains(native) && wordCount(m.source) > 1)
            untouched << m.context + ": " + m.source;
    }
    // The texts are gathered first and reported together, so one run lists every gap instead of
    // stopping at the first.
    QVERIFY2(missing.isEmpty(), qPrintable("not translated:\n" + missing.join('\n')));
    QVERIFY2(untouched.isEmpty(), qPrintable("left in English:\n" + untouched.join('\n')));
}

void TestResourceBundle::englishCarriesItsReplacements()
{
    QTranslator english;
    QVERIFY(english.load(":/translations/app_en.qm"));
    QCOMPARE(english.translate("FontSizeDialog", "Select font size:"), QString("Please select font size:"));
    QCOMPARE(english.translate("LabelMakerDialog", "Product Name:"), QString("Product Series:"));
    QCOMPARE(english.translate("ReportGroupModel", "Action Value"), QString("Trip value"));

    QStringList replaced;
    for (const Message& m : readTs(tsPath("app_en.ts"))) {
        if (m.translation != m.source)
            replaced << m.context + ": " + m.source;
    }
    // The three texts checked above are the only ones whose English differs from the source. An
    // empty translation counts as a difference too, so an entry left unfilled also fails here.
    QCOMPARE(replaced.size(), 3);
}

void TestResourceBundle::restartNoticeReadsAlikeInBothContexts_data()
{
    QTest::addColumn<QString>("file");
    for (const char* qm : { "app_zh.qm", "app_en.qm", "app_ru.qm" })
        QTest::newRow(qm) << QString(":/translations/%1").arg(qm);
}

// The main window knows a setting tab's restart notice by its text: the tab's "Restarting..." must
// read as the window's in every language, or a restart would be taken for a lost link.
void TestResourceBundle::restartNoticeReadsAlikeInBothContexts()
{
    QFETCH(QString, file);
    QTranslator translator;
    QVERIFY(translator.load(file));
    const QString window = translator.translate("MainWindow", "Restarting...");
    const QString tab = translator.translate("SettingViewWidget", "Restarting...");
    // Two missing translations would both be empty and compare equal, so the window's text must be
    // there first.
    QVERIFY(!window.isEmpty());
    QCOMPARE(tab, window);
}

void TestResourceBundle::startupInstallsTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Chinese") << "Chinese"
                             << "MainWindow"
                             << "TORV Online Debugging Software"
                             << "TORV在线调试软件";
    QTest::newRow("Russian") << "Russian"
                             << "SettingsWidget"
                             << "PROT SET"
                             << "Уставки";
    QTest::newRow("English") << "English"
                             << "FontSizeDialog"
                             << "Select font size:"
                             << "Please select font size:";
    // The language name is matched with regard to case: "english" is not "English", and an unknown
    // name ends in Chinese.
    QTest::newRow("lower case takes Chinese") << "english"
                                              << "SettingsWidget"
                                              << "DEV SET"
                                              << "装置参数";
}

void TestResourceBundle::startupInstallsTheChosenLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, shown);
    // Both translators are local to the row. A QTranslator takes itself off the application when
    // it is destroyed, so one row's language does not reach the next.
    QTranslator app;
    QTranslator qt;
    Startup::installTranslators(*qApp, app, qt, language);
    QVERIFY(!app.isEmpty());
    // This goes through the application, as the program's own texts do, and so proves that the
    // catalogue was installed and not merely loaded.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), shown);
}

void TestResourceBundle::qtCataloguesTranslateQtTexts()
{
    QTranslator zh;
    QVERIFY(zh.load(":/translations/qt_zh.qm"));
    // The & marks the shortcut letter, so its place belongs to the translation: Chinese keeps the
    // Latin Y in brackets, while Russian marks a letter of its own word.
    QCOMPARE(zh.translate("QPlatformTheme", "&Yes"), QString("是(&Y)"));
    QTranslator ru;
    QVERIFY(ru.load(":/translations/qt_ru.qm"));
    QCOMPARE(ru.translate("QPlatformTheme", "&Yes"), QString("&Да"));
    QTranslator en;
    en.load(":/translations/qt_en.qm"); // an empty catalogue: Qt's texts are English already
    // An empty answer is what makes Qt show its own source text.
    QVERIFY(en.translate("QPlatformTheme", "&Yes").isEmpty());
}

// Creates the QApplication before any test runs. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestResourceBundle)
#include "tst_resourcebundle.moc"
