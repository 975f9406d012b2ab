#include "comtrade/dfrviewwidget.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/waveformimage.h"
#include "viewer/waveformtablepicture.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <qcustomplot.h>

// The composed image: the table at the left below the strip's height plus the 30-pixel header, the
// time strip at the top right, the plot rows below it, as on the screen.
class TestComtradeImageExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void composedLayout();
    void writesPngAndJpg_data();
    void writesPngAndJpg();
    void stepwiseExportIsTheComposedPicture();
    void tableInBandsIsTheTableDrawnWhole();
    void unwritablePathShowsTheFailureBox();
    void otherSuffixOnlyWarns();
    void pictureTooLargeToMakeIsRefused();
    void dialogGivesTheNameItsSuffix();

private:
    ComtradePlotWidget* viewer() const { return qobject_cast<ComtradePlotWidget*>(m_page->tabWidget()->widget(0)); }

    TestAppFolder m_folder;
    QTemporaryDir m_dir;
    std::unique_ptr<DFRViewWidget> m_page;
};

void TestComtradeImageExport::init()
{
    QVERIFY(writeRecordingFiles(m_dir.path(), "REC"));
    m_page.reset(new DFRViewWidget);
    QVERIFY(openRecordingAndWait(*m_page, m_dir.filePath("REC.cfg")));
    m_page->resize(1400, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    ComtradePlotWidget* v = viewer();
    QVERIFY(v);
    for (int i = 0; i < 5; ++i)
        v->onMoveT1Right();
    for (int i = 0; i < 15; ++i)
        v->onMoveT2Right();
}

void TestComtradeImageExport::cleanup()
{
    m_page.reset();
}

void TestComtradeImageExport::composedLayout()
{
    ComtradePlotWidget* v = viewer();
    const QImage image
        = ComtradePlotWidget::composeImage(v->channelTable(), v->timeAxisPlot(), v->mainPlot()).toImage();
    const int stripW = v->timeAxisPlot()->width();
    const int stripH = v->timeAxisPlot()->height();
    const int plotW = v->mainPlot()->width();
    const int plotH = v->mainPlot()->height();
    const int rows = v->channelTable()->model()->rowCount();
    const int tableW = image.width() - qMax(stripW, plotW);
    QVERIFY(tableW > 100);
    QCOMPARE(stripH, 99);
    QCOMPARE(image.height(), stripH + qMax(plotH, 80 * rows));

    const QColor background("#CCE8CF");
    // Above the table (strip height plus the header row) nothing is drawn.
    QCOMPARE(image.pixelColor(5, 5), background);
    QCOMPARE(image.pixelColor(tableW - 5, stripH + 25), background);
    // The table's first row holds dark text somewhere.
    bool text = false;
    for (int x = 0; x < tableW && !text; ++x)
        for (int y = stripH + 30; y < stripH + 110 && !text; ++y)
            text = image.pixelColor(x, y).lightness() < 100;
    QVERIFY(text);
    // Below the last row's text the table holds nothing but its grid: no scroll bar.
    const int tableBottom = stripH + 30 + 80 * rows;
    for (int y = tableBottom - 16; y < tableBottom - 2; ++y) {
        int drawn = 0;
        for (int x = 0; x < tableW; ++x)
            drawn += image.pixelColor(x, y) != background;
        QVERIFY2(drawn < tableW / 4, qPrintable(QStringLiteral("line %1: %2 of %3").arg(y).arg(drawn).arg(tableW)));
    }
    // The cursor lines cross row 0 of the plot at their times.
    const QCPAxisRect* row0 = v->axisRects().first();
    const int y = stripH + row0->center().y();
    const int x1 = tableW + qRound(row0->axis(QCPAxis::atBottom)->coordToPixel(v->t1Key()));
    const int x2 = tableW + qRound(row0->axis(QCPAxis::atBottom)->coordToPixel(v->t2Key()));
    // Lines are antialiased: look for the cursor's hue within two pixels.
    auto reddish = [](const QColor& c) { return c.red() > 150 && c.green() < 150 && c.blue() < 150; };
    auto bluish = [](const QColor& c) { return c.blue() > 150 && c.red() < 120 && c.green() < 180; };
    auto near = [&](int x, const std::function<bool(const QColor&)>& hue) {
        for (int dx = -2; dx <= 2; ++dx)
            if (hue(image.pixelColor(x + dx, y)))
                return true;
        return false;
    };
    QVERIFY(near(x1, reddish));
    QVERIFY(near(x2, bluish));
    QVERIFY(!near((x1 + x2) / 2, bluish));
    // The T1 mark of the time strip stands at the same time in the strip.
    const int stubX = tableW + qRound(v->timeAxisPlot()->axisRect()->axis(QCPAxis::atTop)->coordToPixel(v->t1Key()));
    bool stub = false;
    for (int yy = 0; yy < stripH && !stub; ++yy)
        for (int dx = -1; dx <= 1 && !stub; ++dx)
            stub = reddish(image.pixelColor(stubX + dx, yy));
    QVERIFY(stub);
}

void TestComtradeImageExport::writesPngAndJpg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "wave.png" << QByteArray("png");
    QTest::newRow("PNG") << "wave.PNG" << QByteArray("png");
    QTest::newRow("jpg") << "wave.jpg" << QByteArray("jpeg");
}

void TestComtradeImageExport::writesPngAndJpg()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    ComtradePlotWidget* v = viewer();
    const QString path = m_dir.filePath(name);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    v->exportImageTo(path);
    // The image is made a few rows a turn and written on another thread: nothing is there yet, and
    // a second export meanwhile is not begun.
    QVERIFY(v->isExporting());
    QVERIFY(!QFile::exists(path));
    v->exportImageTo(m_dir.filePath("second.png"));
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY(!v->isExporting());
    QVERIFY(!QFile::exists(m_dir.filePath("second.png")));
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Save"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("The file was saved successfully."));
    QVERIFY(answerer.seen().first().labels.join(' ').contains(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage written = reader.read();
    const QImage composed
        = ComtradePlotWidget::composeImage(v->channelTable(), v->timeAxisPlot(), v->mainPlot()).toImage();
    QCOMPARE(written.size(), composed.size());
    const QColor corner = written.pixelColor(5, 5);
    QVERIFY(qAbs(corner.red() - 0xCC) < 8 && qAbs(corner.green() - 0xE8) < 8 && qAbs(corner.blue() - 0xCF) < 8);
}

void TestComtradeImageExport::stepwiseExportIsTheComposedPicture()
{
    // Made a few rows a turn and put together on another thread, the picture is the one drawn at
    // once, pixel for pixel.
    ComtradePlotWidget* v = viewer();
    const QString path = m_dir.filePath("steps.png");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    v->exportImageTo(path);
    QTRY_COMPARE(answerer.seen().size(), 1);
    const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QImage composed = ComtradePlotWidget::composeImage(v->channelTable(), v->timeAxisPlot(), v->mainPlot())
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), composed.size());
    QVERIFY(written == composed);
}

void TestComtradeImageExport::tableInBandsIsTheTableDrawnWhole()
{
    QTableView* table = viewer()->channelTable();
    QVERIFY(table->model()->rowCount() > 2);
    WaveformTablePicture whole(table);
    QVERIFY(whole.drawRows(0));
    QVERIFY(whole.isDone());
    WaveformTablePicture banded(table);
    QCOMPARE(banded.size(), whole.size());
    for (int band = 0; band < table->model()->rowCount() && !banded.isDone(); ++band)
        QVERIFY(banded.drawRows(band % 2 + 1));
    QVERIFY(banded.isDone());
    QVERIFY(banded.bands().size() > 1);
    const QColor background(QStringLiteral("#CCE8CF"));
    const QImage a = WaveformTablePicture::assemble(whole.size(), QImage::Format_RGB32, background, whole.bands());
    const QImage b = WaveformTablePicture::assemble(banded.size(), QImage::Format_RGB32, background, banded.bands());
    QVERIFY(!a.isNull());
    QVERIFY(a == b);
}

void TestComtradeImageExport::unwritablePathShowsTheFailureBox()
{
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = m_dir.filePath("blocker/wave.png");
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());
    viewer()->exportImageTo(path);
    QTRY_COMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Save"));
    const QString text = answerer.seen().first().labels.join(' ');
    QVERIFY(text.contains("Failed to save the file."));
    QVERIFY(!text.contains("successfully"));
    QVERIFY(!QFile::exists(path));
}

void TestComtradeImageExport::otherSuffixOnlyWarns()
{
    const QString path = m_dir.filePath("wave.bmp");
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    viewer()->exportImageTo(path);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Unsupported Format"));
    QVERIFY(answerer.seen().first().labels.contains("Only PNG and JPG supported."));
    QVERIFY(!QFile::exists(path));
}

void TestComtradeImageExport::pictureTooLargeToMakeIsRefused()
{
    // A plot of tens of thousands of rows is more than one picture can hold: the export says so and
    // writes nothing, rather than a picture without the plot reported as saved.
    ComtradePlotWidget* v = viewer();
    QVERIFY(composeWaveformImage(v->channelTable(), v->timeAxisPlot(), QPixmap()).isNull());
    const QString path = m_dir.filePath("huge.png");
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());
    QVERIFY(!saveWaveformImage([] { return QPixmap(); }, path));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().labels.join(' ').contains("The image is too large to be made"));
    QVERIFY(!QFile::exists(path));
}

void TestComtradeImageExport::dialogGivesTheNameItsSuffix()
{
    // The dialog proposes a name of the selected type; one chosen without a suffix gets it.
    QString proposed;
    ModalDialogAnswerer answerer;
    answerer.enqueue([this, &proposed](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w))
            proposed = dialog->selectedFiles().value(0);
        ModalDialogAnswerer::chooseFile(m_dir.filePath("chosen"))(w);
    });
    answerer.enqueue(ModalDialogAnswerer::reject());
    viewer()->onExportImage();
    QVERIFY(answerer.waitForSeen(2));
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("REC.png"));
    QVERIFY(answerer.seen().at(1).labels.join(' ').contains("The file was saved successfully."));
    QCOMPARE(QImageReader(m_dir.filePath("chosen.png")).format(), QByteArray("png"));
    QVERIFY(!QFile::exists(m_dir.filePath("chosen")));
}

QTEST_MAIN(TestComtradeImageExport)
#include "tst_comtradeimageexport.moc"
