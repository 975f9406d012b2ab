#include "app/settingsmanager.h"
#include "comtrade/dfrviewwidget.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "viewer/comtrademodel.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/recordingloader.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <qcustomplot.h>

class TestDFRViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOneEmptyTab();
    void toolsStandAboveTheHintInEveryTab();
    void plusButtonAddsATab();
    void closingTheLastTabLeavesAnEmptyTab();
    void opensARecordingIntoTheCurrentTab();
    void upperCaseCfgFindsItsLowerCaseSiblings();
    void failedOpenLeavesTheTabs();
    void openRunsAwayFromTheWindow();
    void partlyReadRecordingShowsANotice();
    void cancelStopsTheOpenAndFreesWhatItRead();
    void replaceTabIgnoresBadArguments();
    void otherRecordersShownAsTheFileMeansThem_data();
    void otherRecordersShownAsTheFileMeansThem();
    void refusalNamesTheFileOverTheWindow();
    void otherRecordersShapes_data();
    void otherRecordersShapes();

private:
    static ComtradePlotWidget* viewerAt(DFRViewWidget& page, int index)
    {
        return qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(index));
    }

    TestAppFolder m_folder;
};

void TestDFRViewWidget::startsWithOneEmptyTab()
{
    DFRViewWidget page;
    QTabWidget* tabs = page.tabWidget();
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Tab"));
    QVERIFY(tabs->tabsClosable());
    QVERIFY(tabs->isMovable());
    const auto labels = tabs->widget(0)->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("Please open the recording or upload the recording."));
    QVERIFY(tabs->widget(0)->findChild<QAction*>(QStringLiteral("openAction")));
    QVERIFY(tabs->widget(0)->findChild<QAction*>(QStringLiteral("uploadAction")));
}

void TestDFRViewWidget::toolsStandAboveTheHintInEveryTab()
{
    // The first tab gets its tool bar as the page first shows, the others as they are made: each
    // shows the bar at its top and the hint below it.
    DFRViewWidget page;
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto toolsAboveHint = [&page] {
        QWidget* tab = page.tabWidget()->currentWidget();
        auto* bar = tab->findChild<QToolBar*>();
        auto* hint = tab->findChild<QLabel*>();
        return bar && hint && bar->isVisible() && bar->geometry().bottom() < hint->geometry().top();
    };
    QTRY_VERIFY(toolsAboveHint()); // the first tab
    page.addNewTab();
    QTRY_VERIFY(toolsAboveHint());
    page.onTabCloseRequested(1);
    page.onTabCloseRequested(0);
    QCOMPARE(page.tabWidget()->count(), 1);
    QTRY_VERIFY(toolsAboveHint()); // the tab that takes the last one's place
}

void TestDFRViewWidget::plusButtonAddsATab()
{
    DFRViewWidget page;
    auto* plus = page.findChild<QToolButton*>(QStringLiteral("newTabButton"));
    QVERIFY(plus);
    QCOMPARE(plus->toolTip(), QStringLiteral("New Tab"));
    plus->click();
    QCOMPARE(page.tabWidget()->count(), 2);
    QCOMPARE(page.tabWidget()->currentIndex(), 1);
}

void TestDFRViewWidget::closingTheLastTabLeavesAnEmptyTab()
{
    DFRViewWidget page;
    page.addNewTab();
    QPointer<QWidget> first = page.tabWidget()->widget(0);
    emit page.tabWidget()->tabCloseRequested(0);
    QCOMPARE(page.tabWidget()->count(), 1);
    QTRY_VERIFY(first.isNull());
    QPointer<QWidget> last = page.tabWidget()->widget(0);
    emit page.tabWidget()->tabCloseRequested(0);
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("Tab"));
    QVERIFY(page.tabWidget()->widget(0) != last);
    QTRY_VERIFY(last.isNull());
}

void TestDFRViewWidget::opensARecordingIntoTheCurrentTab()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    DFRViewWidget page;
    page.addNewTab();
    page.tabWidget()->setCurrentIndex(0);
    const QString cfg = dir.filePath("REC.cfg");
    QVERIFY(openRecordingAndWait(page, cfg));
    QCOMPARE(page.tabWidget()->count(), 2);
    QCOMPARE(page.tabWidget()->currentIndex(), 0);
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("REC.cfg"));
    QCOMPARE(page.tabWidget()->tabToolTip(0), cfg);
    QVERIFY(!page.tabWidget()->tabIcon(0).isNull());
    ComtradePlotWidget* viewer = viewerAt(page, 0);
    QVERIFY(viewer);
    // The three voltages of group 1 yield UAB, UBC and UCA before the status channels.
    auto* model = qobject_cast<ComtradeModel*>(viewer->channelTable()->model());
    QStringList names;
    for (const PlotChannel& c : model->channels())
        names << c.name;
    QCOMPARE(names, QStringList({ "Ua", "U B", "UC", "UAB", "UBC", "UCA", "Trip", "Start" }));
    QCOMPARE(viewer->graphs().size(), 8);
    QCOMPARE(viewer->graphs().at(3)->dataCount(), 24);
    QCOMPARE(viewer->t1Text(), QStringLiteral("T1: 10:00:00.000.000"));
    // The second tab is still the empty one.
    QVERIFY(!viewerAt(page, 1));
}

void TestDFRViewWidget::upperCaseCfgFindsItsLowerCaseSiblings()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC", ".CFG"));
    DFRViewWidget page;
    QVERIFY(openRecordingAndWait(page, dir.filePath("REC.CFG")));
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("REC.CFG"));
    QVERIFY(viewerAt(page, 0));
}

void TestDFRViewWidget::failedOpenLeavesTheTabs()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    QVERIFY(QFile::remove(dir.filePath("REC.dat")));
    DFRViewWidget page;
    QWidget* before = page.tabWidget()->widget(0);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    QVERIFY(!openRecordingAndWait(page, dir.filePath("REC.cfg")));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("Failed to load COMTRADE data."));
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->widget(0), before);
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("Tab"));
}

void TestDFRViewWidget::openRunsAwayFromTheWindow()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    DFRViewWidget page;
    QSignalSpy loading(&page, &DevicePage::progressLoading);
    QSignalSpy done(&page, &DevicePage::doneLoading);
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    page.openRecording(dir.filePath("REC.cfg"));
    // The call returns at once with the loading display and a busy cursor; the tab is replaced later.
    QCOMPARE(loading.size(), 1);
    QVERIFY(page.isOpening());
    QCOMPARE(page.cursor().shape(), Qt::BusyCursor);
    QVERIFY(!viewerAt(page, 0));
    QVERIFY(opened.wait(30000));
    QCOMPARE(opened.first().at(1).toBool(), true);
    QCOMPARE(done.size(), 1);
    QVERIFY(!page.isOpening());
    QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(viewerAt(page, 0));

    // A tab closed while its recording is read stays closed; the other tabs are left alone.
    page.addNewTab();
    QWidget* other = page.tabWidget()->widget(0);
    opened.clear();
    page.openRecording(dir.filePath("REC.cfg"));
    page.onTabCloseRequested(1);
    QVERIFY(opened.wait(30000));
    QCOMPARE(opened.first().at(1).toBool(), false);
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->widget(0), other);
}

void TestDFRViewWidget::cancelStopsTheOpenAndFreesWhatItRead()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    DFRViewWidget page;
    QAction* cancel = page.cancelAction();
    QVERIFY(!cancel->isEnabled());
    QSignalSpy done(&page, &DevicePage::doneLoading);
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    QWidget* empty = page.tabWidget()->widget(0);
    page.openRecording(dir.filePath("REC.cfg"));
    QVERIFY(cancel->isEnabled());
    cancel->trigger();
    // The open ends at once, the tab as it was, the display gone and the action off again.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(1).toBool(), false);
    QCOMPARE(done.size(), 1);
    QVERIFY(!page.isOpening());
    QVERIFY(!cancel->isEnabled());
    QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);
    // The loader, with what it read, goes once its thread has ended; the tab never turns into a viewer.
    QTRY_VERIFY(page.findChildren<RecordingLoader*>().isEmpty());
    QTest::qWait(50);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(page.tabWidget()->widget(0), empty);
    QVERIFY(!page.findChild<ComtradePlotWidget*>());

    // The next open goes through.
    page.openRecording(dir.filePath("REC.cfg"));
    QVERIFY(opened.wait(30000));
    QCOMPARE(opened.last().at(1).toBool(), true);
    QVERIFY(viewerAt(page, 0));
}

void TestDFRViewWidget::partlyReadRecordingShowsANotice()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    // The .dat loses its last 14 of 24 lines.
    QFile dat(dir.filePath("REC.dat"));
    QVERIFY(dat.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = dat.readAll().split('\n');
    dat.close();
    QVERIFY(dat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dat.write(lines.mid(0, 10).join('\n') + '\n');
    dat.close();
    DFRViewWidget page;
    page.resize(1400, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(openRecordingAndWait(page, dir.filePath("REC.cfg")));
    ComtradePlotWidget* viewer = viewerAt(page, 0);
    QVERIFY(viewer);
    // What could be read stands, with the notice of what is missing above it, in full.
    QCOMPARE(viewer->graphs().first()->dataCount(), 10);
    QLabel* notice = viewer->noticeLabel();
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains("14"), qPrintable(notice->text()));
    QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));

    // A complete recording has none.
    QVERIFY(writeRecordingFiles(dir.path(), "FULL"));
    page.addNewTab();
    QVERIFY(openRecordingAndWait(page, dir.filePath("FULL.cfg")));
    QVERIFY(!viewerAt(page, 1)->noticeLabel()->isVisible());
}

void TestDFRViewWidget::replaceTabIgnoresBadArguments()
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, "a");
    auto* page = new QWidget(&tabs);
    DFRViewWidget::replaceTab(nullptr, 0, page, "x");
    DFRViewWidget::replaceTab(&tabs, 1, page, "x");
    DFRViewWidget::replaceTab(&tabs, -1, page, "x");
    DFRViewWidget::replaceTab(&tabs, 0, nullptr, "x");
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.tabText(0), QStringLiteral("a"));
    DFRViewWidget::replaceTab(&tabs, 0, page, "x");
    QCOMPARE(tabs.tabText(0), QStringLiteral("x"));
    QCOMPARE(tabs.widget(0), page);
}

namespace {
// A recording of one analog channel X (factor a, offset b) from another recorder's hand: the .cfg
// from its line frequency on, the values raw(i) and the time stamps (a null one left empty).
struct OtherRecording
{
    QByteArray name = "X";
    double a = 1.0;
    double b = 0.0;
    QByteArray tail;
    QVector<double> raw;
    QVector<double> stamps;
};

QByteArray cfgOf(const OtherRecording& r)
{
    return "OTHER,1999\n1,1A,0D\n1," + r.name + ",,," + "V," + QByteArray::number(r.a, 'g', 17) + ','
        + QByteArray::number(r.b, 'g', 17) + ",0,-99999,99999,1,1,P\n" + r.tail;
}

QByteArray datOf(const OtherRecording& r)
{
    QByteArray dat;
    for (int i = 0; i < r.raw.size(); ++i) {
        const double stamp = r.stamps.value(i, -1.0);
        dat += QByteArray::number(i + 1) + ',' + (stamp < 0 ? QByteArray() : QByteArray::number(stamp, 'f', 0)) + ','
            + QByteArray::number(r.raw.at(i), 'g', 17) + "\n";
    }
    return dat;
}

// peak * cos(2 pi i / n) for count samples.
QVector<double> cosine(double peak, int n, int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << peak * std::cos(6.283185307179586 * i / n);
    return values;
}

// Why a T1 cell's lines differ from the expected ones (numbers to 0.002, a text as it stands, "*"
// not compared); empty when they match.
QString cellMismatch(const QString& shown, const QStringList& expected)
{
    const QStringList cell = shown.split('\n');
    if (cell.size() != expected.size())
        return QStringLiteral("%1 lines, expected %2").arg(cell.size()).arg(expected.size());
    for (int i = 0; i < cell.size(); ++i) {
        if (expected.at(i) == "*")
            continue;
        bool expectedNumber = false;
        const double value = expected.at(i).toDouble(&expectedNumber);
        bool ok = false;
        const double number = QLocale().toDouble(cell.at(i), &ok);
        const bool same = expectedNumber ? ok && std::fabs(number - value) < 0.002 + 1e-9 * std::fabs(value)
                                         : cell.at(i) == expected.at(i);
        if (!same)
            return QStringLiteral("line %1: %2, expected %3").arg(i).arg(cell.at(i), expected.at(i));
    }
    return QString();
}

QVector<double> spaced(double step, int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << std::round(i * step);
    return values;
}
} // namespace

void TestDFRViewWidget::otherRecordersShownAsTheFileMeansThem_data()
{
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<QString>("suffix");
    // Refused recordings: the words the refusal holds; others: the channel's name, the T1 cell with
    // the cursor on the first sample (RMS, phase and instant value; numbers compared to 0.002, "*"
    // not compared), the time of the last sample in microseconds and the T1 time.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("t1Cell");
    QTest::addColumn<double>("lastTime");
    QTest::addColumn<QString>("t1Text");

    const QByteArray date = "25/12/2013,10:11:12.500000\n25/12/2013,10:11:12.500000\n";
    const QString t1 = "T1: 10:11:12.500.000";
    OtherRecording r;

    // The offset: 2 * (100 cos) + 10; a full cycle holds no offset in its RMS.
    r = OtherRecording();
    r.a = 2.0;
    r.b = 10.0;
    r.raw = cosine(100, 12, 24);
    r.stamps = spaced(1666.667, 24);
    r.tail = "50\n1\n600,24\n" + date + "ASCII\n1\n";
    QTest::newRow("offset") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                            << QStringList { "141.421", "90", "210" } << 23 * 1e6 / 600 << t1;
    // A channel with the offset -280,834 (a recorder's power channel).
    r.a = 0.5;
    r.b = -280834.0;
    r.raw = QVector<double>(24, 1005999.94);
    QTest::newRow("large offset") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                  << QStringList { "*", "*", "222165.97" } << 23 * 1e6 / 600 << t1;

    // 24 and 256 samples a cycle: amplitude 20 is 14.142 RMS; 100 is 70.711.
    r = OtherRecording();
    r.raw = cosine(20, 24, 48);
    r.stamps = spaced(1e6 / 1200, 48);
    r.tail = "50\n1\n1200,48\n" + date + "ASCII\n1\n";
    QTest::newRow("24 a cycle") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                << QStringList { "14.142", "90", "20" } << 47 * 1e6 / 1200 << t1;
    r.raw = cosine(100, 256, 512);
    r.stamps = spaced(1e6 / 12800, 512);
    r.tail = "50\n1\n12800.000000,512\n" + date + "ASCII\n1\n";
    QTest::newRow("256 a cycle") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                 << QStringList { "70.711", "90", "100" } << 511 * 1e6 / 12800 << t1;
    // 1000 Hz at 60 Hz is 16.67 samples a cycle; without a rate it is not known.
    r.raw = cosine(100, 12, 24);
    r.stamps = spaced(1000, 24);
    r.tail = "60\n1\n1000,24\n" + date + "ASCII\n1\n";
    QTest::newRow("no whole cycle") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                    << QStringList { "no whole cycle", "no whole cycle", "100" } << 23000.0 << t1;

    // The device's own convention: the interval in microseconds, 12 a cycle at 50 Hz, two-digit year.
    r.stamps = spaced(1667, 24);
    r.tail = "50\n1\n1667,24\n12/25/13,10:11:12.500000\n12/25/13,10:11:12.500000\nASCII\n";
    QTest::newRow("own, two-digit year") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                         << QStringList { "70.711", "90", "100" } << 23 * 1667.0 << t1;

    // Two rates: 24 samples at 1200 Hz, then 12 at 600 Hz.
    r.raw = cosine(20, 24, 36);
    r.stamps = spaced(1, 36);
    r.tail = "50\n2\n1200,24\n600,36\n" + date + "ASCII\n1\n";
    QTest::newRow("nrates 2") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                              << QStringList { "14.142", "90", "20" } << 24 * 1e6 / 1200 + 11 * 1e6 / 600 << t1;

    // No fixed rate: the stamps times the multiplier; no rate, no cycle.
    r.raw = cosine(100, 12, 24);
    r.stamps = spaced(1000, 24);
    r.tail = "50\n0\n0,24\n" + date + "ASCII\n0.5\n";
    QTest::newRow("timemult") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                              << QStringList { "rate unknown", "rate unknown", "100" } << 11500.0 << t1;

    // With a rate, empty and running-backwards stamps give way to it.
    r.stamps.clear();
    r.tail = "50\n1\n600,24\n" + date + "ASCII\n1\n";
    QTest::newRow("empty stamps") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                  << QStringList { "70.711", "90", "100" } << 23 * 1e6 / 600 << t1;
    for (int i = 0; i < 24; ++i)
        r.stamps << double((i * 7919) % 24 * 700000);
    QTest::newRow("stamps backwards") << cfgOf(r) << datOf(r) << ".cfg" << QString() << "X"
                                      << QStringList { "70.711", "90", "100" } << 23 * 1e6 / 600 << t1;

    // Names in the recorder's single-byte code page.
    r.stamps.clear();
    r.name = "Str\xf6m L1";
    QTest::newRow("Latin-1 name") << cfgOf(r) << datOf(r) << ".cfg" << QString() << QString::fromUtf8("Ström L1")
                                  << QStringList { "70.711", "90", "100" } << 23 * 1e6 / 600 << t1;
    r.name = "\xd2\xee\xea \xf4\xe0\xe7\xfb A";
    QTest::newRow("CP1251 name") << cfgOf(r) << datOf(r) << ".cfg" << QString() << QString::fromUtf8("Ток фазы A")
                                 << QStringList { "70.711", "90", "100" } << 23 * 1e6 / 600 << t1;

    // Refused: binary data in lower case, and the single-file form by its name.
    r.name = "X";
    r.tail = "50\n1\n600,24\n" + date + "binary\n1\n";
    QTest::newRow("lower-case binary") << cfgOf(r) << datOf(r) << ".cfg"
                                       << "binary is not supported" << QString() << QStringList() << 0.0 << QString();
    r.tail = "50\n1\n600,24\n" + date + "ASCII\n1\n";
    QTest::newRow("cff") << cfgOf(r) << datOf(r) << ".cff"
                         << "single-file form (.cff), which is not read" << QString() << QStringList() << 0.0
                         << QString();
}

void TestDFRViewWidget::otherRecordersShownAsTheFileMeansThem()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QByteArray, dat);
    QFETCH(QString, suffix);
    QFETCH(QString, refusal);
    QFETCH(QString, name);
    QFETCH(QStringList, t1Cell);
    QFETCH(double, lastTime);
    QFETCH(QString, t1Text);
    QTemporaryDir dir;
    for (const auto& file :
        { qMakePair(QStringLiteral("REC") + suffix, cfg), qMakePair(QStringLiteral("REC.dat"), dat) }) {
        QFile out(dir.filePath(file.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    DFRViewWidget page;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    const bool opened = openRecordingAndWait(page, dir.filePath("REC" + suffix));
    if (!refusal.isEmpty()) {
        QVERIFY(!opened);
        QCOMPARE(answerer.seen().size(), 1);
        const QString text = answerer.seen().first().labels.join(' ');
        QVERIFY2(text.contains(refusal), qPrintable(text));
        // The box names the file once.
        QCOMPARE(text.count(QDir::toNativeSeparators(dir.filePath("REC" + suffix))), 1);
        return;
    }
    QVERIFY(opened);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.seen().value(0).labels.join(' ')));
    ComtradePlotWidget* viewer = viewerAt(page, 0);
    QVERIFY(viewer);
    // Nothing to report of a sound recording: the date and every time stamp were understood.
    QVERIFY2(viewer->noticeLabel()->text().isEmpty(), qPrintable(viewer->noticeLabel()->text()));
    ComtradeModel* model = viewer->model();
    QCOMPARE(model->data(model->index(0, ComtradeModel::ChannelColumn)).toString(), name);
    QCOMPARE(viewer->t1Index(), 0);
    const QString why = cellMismatch(model->data(model->index(0, ComtradeModel::T1Column)).toString(), t1Cell);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const QCPGraph* graph = viewer->graphs().at(0);
    QVERIFY(graph);
    const double last = (graph->data()->constEnd() - 1)->key;
    QVERIFY2(std::fabs(last - lastTime) < 1e-3, qPrintable(QString::number(last, 'f', 6)));
    QCOMPARE(viewer->t1Text(), t1Text);
}

void TestDFRViewWidget::refusalNamesTheFileOverTheWindow()
{
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    QVERIFY(QFile::remove(dir.filePath("REC.dat")));
    QWidget window;
    auto* page = new DFRViewWidget(&window);
    window.setGeometry(300, 200, 1000, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* parent = nullptr;
    QPoint centre;
    ModalDialogAnswerer answerer;
    answerer.enqueue([&](QWidget* box) {
        parent = box->parentWidget();
        centre = box->frameGeometry().center();
        ModalDialogAnswerer::reject()(box);
    });
    QVERIFY(!openRecordingAndWait(*page, dir.filePath("REC.cfg")));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.seen().first().labels.join(' ').contains(QDir::toNativeSeparators(dir.filePath("REC.cfg"))));
    // Over the window, not at the screen's corner (the screen may push a wide box aside).
    QCOMPARE(parent, &window);
    QVERIFY2(
        window.frameGeometry().contains(centre), qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

namespace {
// A recording of one analog channel as other recorders (and this tool) write them: its name's bytes,
// factor 1, the rates with the last sample of each, the line frequency, the two date/time lines,
// the values, a blank line after every sample or not, and the .hdr (none when empty).
struct Shape
{
    QByteArray name = "X";
    QVector<double> rates;
    QVector<int> lastSamples;
    QByteArray frequency = "50";
    QByteArray first;
    QByteArray second;
    QVector<double> raw;
    bool blankLines = false;
    QByteArray hdr;
    // Stamps in microseconds apart by this much (this tool's interval); 0: empty stamps.
    int interval = 0;
};

QByteArray cfgOf(const Shape& r)
{
    QByteArray cfg = "REC,1999\n1,1A,0D\n1," + r.name + ",,,V,1,0,0,-99999,99999,1,1,P\n" + r.frequency + "\n"
        + QByteArray::number(r.rates.size()) + "\n";
    for (int i = 0; i < r.rates.size(); ++i)
        cfg += QByteArray::number(r.rates.at(i), 'f', 4) + ',' + QByteArray::number(r.lastSamples.at(i)) + "\n";
    return cfg + r.first + "\n" + r.second + "\nASCII\n1\n";
}

QByteArray datOf(const Shape& r)
{
    QByteArray dat;
    for (int i = 0; i < r.raw.size(); ++i) {
        dat += QByteArray::number(i + 1) + ',' + (r.interval > 0 ? QByteArray::number(i * r.interval) : QByteArray())
            + ',' + QByteArray::number(r.raw.at(i), 'f', 6) + "\r\n";
        if (r.blankLines)
            dat += "\r\n";
    }
    return dat;
}

// The time of sample index in microseconds, from the rates.
double timeOf(const Shape& r, int index)
{
    double time = 0.0;
    int from = 0;
    for (int k = 0; k < r.rates.size(); ++k) {
        const int to = k + 1 < r.rates.size() ? r.lastSamples.at(k) : INT_MAX;
        const int upTo = qMin(index, to);
        time += (upTo - from) * 1e6 / r.rates.at(k);
        if (index <= to)
            break;
        from = to;
    }
    return time;
}

QVector<double> wave(double peak, double samplesPerCycle, double degrees, int count)
{
    QVector<double> values;
    for (int i = 0; i < count; ++i)
        values << peak * std::sin(6.283185307179586 * i / samplesPerCycle + degrees * 3.141592653589793 / 180.0);
    return values;
}
} // namespace

void TestDFRViewWidget::otherRecordersShapes_data()
{
    QTest::addColumn<QByteArray>("cfg");
    QTest::addColumn<QByteArray>("dat");
    QTest::addColumn<QByteArray>("hdr");
    // The channel's name; where the axis starts (the time of sample 0); the trigger's mark on the
    // time strip in microseconds (-1: none); the cursor's sample, its time and the T1 cell (RMS,
    // phase, instant value; numbers to 0.002, a text as it stands); a line the values' tip holds.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<double>("trigger");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<double>("cursorTime");
    QTest::addColumn<QStringList>("t1Cell");
    QTest::addColumn<QString>("tip");

    // Another recorder: the first sample at the first line, the trigger 77.5 ms later at the second.
    Shape r;
    r.rates = { 1200 };
    r.lastSamples = { 240 };
    r.first = "25/12/2013,10:11:12.400250";
    r.second = "25/12/2013,10:11:12.477750";
    r.raw = wave(100, 24, 90, 240);
    QTest::newRow("first line before the trigger")
        << cfgOf(r) << datOf(r) << QByteArray() << "X"
        << "10:11:12.400.250" << 77500.0 << 18 << timeOf(r, 18) << QStringList { "70.711", "0", "0" } << QString();
    // Names in the recorder's code page, on the same shape.
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QTextCodec* cp1251 = QTextCodec::codecForName("windows-1251");
    QVERIFY(gbk && cp1251);
    r.name = gbk->fromUnicode(QString::fromUtf8("220kV母线_Ua"));
    QTest::newRow("GBK name") << cfgOf(r) << datOf(r) << QByteArray() << QString::fromUtf8("220kV母线_Ua")
                              << "10:11:12.400.250" << 77500.0 << 0 << 0.0 << QStringList { "70.711", "90", "100" }
                              << QString();
    r.name = cp1251->fromUnicode(QString::fromUtf8("Напряжение фазы A"));
    QTest::newRow("Windows-1251 name") << cfgOf(r) << datOf(r) << QByteArray() << QString::fromUtf8("Напряжение фазы A")
                                       << "10:11:12.400.250" << 77500.0 << 0 << 0.0
                                       << QStringList { "70.711", "90", "100" } << QString();

    // A recorder that follows the line frequency: 83 rates from 2394.9 to 2410.7 Hz at 50 Hz (47.90
    // to 48.21 samples a cycle), 64 samples each, a blank line after every sample. The signal has 48
    // samples a cycle as the recorder takes them; one cycle of 48 gives the values.
    r = Shape();
    for (int k = 0; k < 83; ++k) {
        r.rates << 2394.9 + (2410.7 - 2394.9) * k / 82;
        r.lastSamples << 64 * (k + 1);
    }
    r.first = "03/02/2011,08:00:00.000000";
    r.second = "03/02/2011,08:00:00.065700";
    r.raw = wave(82.163, 48, 0, 83 * 64);
    r.blankLines = true;
    QTest::newRow("83 rates around 48 a cycle, blank lines")
        << cfgOf(r) << datOf(r) << QByteArray() << "X"
        << "08:00:00.000.000" << 65700.0 << 780 << timeOf(r, 780) << QStringList { "58.098", "90", "82.163" }
        << QString::fromUtf8("T1: one cycle taken as 48 samples (47.94 at the recording's rate)");
    // Beyond 1 % of a whole number there is no cycle: 1000 Hz at 60 Hz is 16.67 samples.
    r = Shape();
    r.rates = { 1000 };
    r.lastSamples = { 100 };
    r.frequency = "60";
    // Its trigger at the last sample: the word stands left of the mark.
    r.first = "03/02/2011,08:00:00.000000";
    r.second = "03/02/2011,08:00:00.099000";
    r.raw = wave(100, 16.67, 90, 100);
    QTest::newRow("no whole cycle beyond 1 %")
        << cfgOf(r) << datOf(r) << QByteArray() << "X"
        << "08:00:00.000.000" << 99000.0 << 0 << 0.0 << QStringList { "no whole cycle", "no whole cycle", "100" }
        << QString();
    // Its trigger at the first sample: the word stands right of the mark.
    r.second = r.first;
    QTest::newRow("trigger at the first sample")
        << cfgOf(r) << datOf(r) << QByteArray() << "X"
        << "08:00:00.000.000" << 0.0 << 0 << 0.0 << QStringList { "no whole cycle", "no whole cycle", "100" }
        << QString();

    // This tool's own recording: the interval in microseconds and its .hdr; the first sample at the
    // second line (the first, 40 ms later, is no trigger).
    r = Shape();
    r.rates = { 1667 };
    r.lastSamples = { 48 };
    r.first = "3/05/24,9:08:00.015000";
    r.second = "3/05/24,9:07:59.975000";
    r.raw = wave(100, 12, 0, 48);
    r.interval = 1667;
    r.hdr = "[DFR]\nComtradeAlgorithm=DFT\n";
    QTest::newRow("own recording") << cfgOf(r) << datOf(r) << r.hdr << "X"
                                   << "09:07:59.975.000" << -1.0 << 3 << 3 * 1667.0
                                   << QStringList { "70.711", "90", "100" } << QString();

    // Values of ±10,000 at 7,678 Hz (a cycle of 153.56 samples at 50 Hz, taken as 154): the value
    // axis labels stand whole beside the rows.
    r = Shape();
    r.rates = { 7678 };
    r.lastSamples = { 400 };
    r.first = "03/02/2011,08:00:00.000000";
    r.second = "03/02/2011,08:00:00.010000";
    r.raw = wave(10000, 154, 90, 400);
    QTest::newRow("7678 Hz, 10,000") << cfgOf(r) << datOf(r) << QByteArray() << "X"
                                     << "08:00:00.000.000" << 10000.0 << 0 << 0.0
                                     << QStringList { "7071.068", "90", "10000" }
                                     << QString::fromUtf8(
                                            "T1: one cycle taken as 154 samples (153.56 at the recording's rate)");
}

void TestDFRViewWidget::otherRecordersShapes()
{
    QFETCH(QByteArray, cfg);
    QFETCH(QByteArray, dat);
    QFETCH(QByteArray, hdr);
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(double, trigger);
    QFETCH(int, cursor);
    QFETCH(double, cursorTime);
    QFETCH(QStringList, t1Cell);
    QFETCH(QString, tip);
    QTemporaryDir dir;
    for (const auto& file : { qMakePair(QStringLiteral("REC.cfg"), cfg), qMakePair(QStringLiteral("REC.dat"), dat),
             qMakePair(QStringLiteral("REC.hdr"), hdr) }) {
        if (file.second.isEmpty())
            continue;
        QFile out(dir.filePath(file.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    DFRViewWidget page;
    page.resize(1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    QVERIFY(openRecordingAndWait(page, dir.filePath("REC.cfg")));
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.seen().value(0).labels.join(' ')));
    ComtradePlotWidget* viewer = viewerAt(page, 0);
    QVERIFY(viewer);
    // Every sample the .cfg announces was read, blank lines or not: nothing to report.
    QVERIFY2(viewer->noticeLabel()->text().isEmpty(), qPrintable(viewer->noticeLabel()->text()));
    ComtradeModel* model = viewer->model();
    QCOMPARE(model->data(model->index(0, ComtradeModel::ChannelColumn)).toString(), name);

    // The axis: sample 0 at the start, the trigger marked where it lies after it.
    QCOMPARE(viewer->formatTime(0), start);
    QCOMPARE(viewer->t1Text(), "T1: " + start);
    if (trigger < 0) {
        QVERIFY(!viewer->triggerMark());
    } else {
        QVERIFY(viewer->triggerMark());
        QCOMPARE(viewer->triggerMark()->start->coords().x(), trigger);
        QCOMPARE(viewer->triggerMark()->end->coords().x(), trigger);
        // Its word stands whole inside the strip, beside the mark, on the side that has room: as
        // the strip was drawn (the picture minus the same picture without the word).
        QCustomPlot* stripPlot = viewer->timeAxisPlot();
        QTest::qWait(50); // the queued pictures
        const QImage drawn = stripPlot->grab().toImage();
        QCPItemText* word = viewer->triggerLabel();
        word->setVisible(false);
        stripPlot->replot();
        const QImage without = stripPlot->grab().toImage();
        word->setVisible(true);
        stripPlot->replot();
        QRect ink;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != without.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const QRect strip = stripPlot->axisRect()->rect();
        const double mark = stripPlot->axisRect()->axis(QCPAxis::atTop)->coordToPixel(trigger);
        // The word's ink drawn alone, as the strip draws it (into a pixmap).
        QPixmap alone(200, 60);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            painter.setFont(word->font());
            painter.setPen(Qt::black);
            painter.drawText(20, 40, word->text());
        }
        QRect aloneInk;
        const QImage aloneImage = alone.toImage();
        for (int y = 0; y < aloneImage.height(); ++y) {
            for (int x = 0; x < aloneImage.width(); ++x) {
                if (aloneImage.pixel(x, y) != qRgb(255, 255, 255))
                    aloneInk |= QRect(x, y, 1, 1);
            }
        }
        const int whole = aloneInk.width();
        const bool roomRight = mark + 4 + whole + 4 <= strip.right();
        const QString where = QStringLiteral("the word drawn over %1..%2 (%3 px, whole %4), the mark at %5, the strip "
                                             "%6..%7")
                                  .arg(ink.left())
                                  .arg(ink.right())
                                  .arg(ink.width())
                                  .arg(whole)
                                  .arg(mark)
                                  .arg(strip.left())
                                  .arg(strip.right());
        QVERIFY2(!ink.isEmpty() && strip.contains(ink) && ink.width() >= whole - 2, qPrintable(where));
        if (roomRight)
            QVERIFY2(ink.left() >= mark && ink.left() <= mark + 6, qPrintable(where));
        else
            QVERIFY2(ink.right() <= mark && ink.right() >= mark - 6, qPrintable(where));
    }

    // The cursor's time and values.
    for (int i = 0; i < cursor; ++i)
        viewer->onMoveT1Right();
    QCOMPARE(viewer->t1Index(), cursor);
    QVERIFY2(std::fabs(viewer->t1Key() - cursorTime) < 0.01, qPrintable(QString::number(viewer->t1Key(), 'f', 3)));
    QCOMPARE(viewer->t1Text(), "T1: " + viewer->formatTime(qint64(viewer->t1Key())));
    const QString why = cellMismatch(model->data(model->index(0, ComtradeModel::T1Column)).toString(), t1Cell);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const QString shownTip = model->data(model->index(0, ComtradeModel::T1Column), Qt::ToolTipRole).toString();
    if (tip.isEmpty())
        QVERIFY2(!shownTip.contains("one cycle taken"), qPrintable(shownTip));
    else
        QVERIFY2(shownTip.contains(tip), qPrintable(shownTip));

    // The value labels stand whole in the margins beside the rows.
    viewer->mainPlot()->replot();
    QCPAxisRect* rect = viewer->axisRects().at(0);
    QCPAxis* axis = rect->axis(QCPAxis::atRight);
    const QFontMetrics metrics(axis->tickLabelFont());
    QVERIFY(!axis->tickVectorLabels().isEmpty());
    for (const QString& label : axis->tickVectorLabels())
        QVERIFY2(metrics.horizontalAdvance(label) + axis->tickLabelPadding() <= rect->margins().right(),
            qPrintable(QStringLiteral("%1 in %2 pixels").arg(label).arg(rect->margins().right())));
    QCOMPARE(viewer->timeAxisPlot()->axisRect()->margins().left(), rect->margins().left());
}

QTEST_MAIN(TestDFRViewWidget)
#include "tst_dfrviewwidget.moc"
