#include "app/startup.h"
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/comtradesettingsdialog.h"
#include "comtrade/comtradesortchanneldialog.h"
#include "comtrade/dfrviewwidget.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Renders the fault-record page (a three-phase fault with T1 before and T2 after the fault, and a
// second, empty tab) and the viewer's two dialogs in each interface language into
// <build>/screenshots/<name>_<en|zh|ru>.png, for people to look at.
class TestComtradeScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();

private:
    void shoot(QWidget* widget, const QString& name, const QSize& size = QSize());

    TestAppFolder m_folder;
    QTemporaryDir m_dir;
    Screenshots m_shots;
};

void TestComtradeScreenshots::initTestCase()
{
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
    QVERIFY(writeFaultRecordFiles(m_dir.path(), "SIM-R1@[3]@20240305-100000-000"));
}

void TestComtradeScreenshots::render_data()
{
    Screenshots::addLanguages();
}

void TestComtradeScreenshots::shoot(QWidget* widget, const QString& name, const QSize& size)
{
    QVERIFY2(!m_shots.shoot(widget, name, size).isEmpty(), qPrintable(name));
}

void TestComtradeScreenshots::render()
{
    QFETCH(QString, language);
    QVERIFY(m_shots.useLanguage(language));

    {
        DFRViewWidget page;
        page.resize(1400, 900);
        QVERIFY(openRecordingAndWait(page, m_dir.filePath("SIM-R1@[3]@20240305-100000-000.cfg")));
        page.addNewTab();
        page.tabWidget()->setCurrentIndex(0);
        auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(0));
        QVERIFY(viewer);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 24; ++i)
            viewer->onMoveT1Right();
        for (int i = 0; i < 72; ++i)
            viewer->onMoveT2Right();
        QCOMPARE(viewer->t1Index(), 24);
        QCOMPARE(viewer->t2Index(), 72);
        shoot(&page, "dfrview_fault", QSize(1400, 900));
        page.tabWidget()->setCurrentIndex(1);
        shoot(&page, "dfrview_emptytab", QSize(1000, 500));
    }
    {
        ComtradeSettingsDialog settings;
        shoot(&settings, "comtradesettingsdialog");
        ComtradeSortChannelDialog sort;
        sort.setChannelNames({ "IA", "IB", "IC", "UA", "UB", "UC", "UAB", "UBC", "UCA", "Start", "Trip" });
        shoot(&sort, "comtradesortchanneldialog");
    }
}

QTEST_MAIN(TestComtradeScreenshots)
#include "tst_comtradescreenshots.moc"
