#include "app/settingsmanager.h"
#include "comtrade/comtrademodel.h"
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/dfrviewwidget.h"
#include "comtrade/recordingloader.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <qcustomplot.h>

class TestDFRViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOneEmptyTab();
    void plusButtonAddsATab();
    void closingTheLastTabLeavesAnEmptyTab();
    void opensARecordingIntoTheCurrentTab();
    void upperCaseCfgFindsItsLowerCaseSiblings();
    void failedOpenLeavesTheTabs();
    void openRunsAwayFromTheWindow();
    void partlyReadRecordingShowsANotice();
    void cancelStopsTheOpenAndFreesWhatItRead();
    void replaceTabIgnoresBadArguments();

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
    QAction* cancel = page.cancelOpenAction();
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

QTEST_MAIN(TestDFRViewWidget)
#include "tst_dfrviewwidget.moc"
