#include "app/settingsmanager.h"
#include "comtrade/comtrademodel.h"
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/dfrviewwidget.h"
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
    QVERIFY(page.openRecording(cfg));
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
    QVERIFY(page.openRecording(dir.filePath("REC.CFG")));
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
    QVERIFY(!page.openRecording(dir.filePath("REC.cfg")));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("Failed to load COMTRADE data."));
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->widget(0), before);
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("Tab"));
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
