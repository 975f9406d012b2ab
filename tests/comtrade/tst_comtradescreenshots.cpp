#include "app/startup.h"
#include "comtrade/comtradeplotwidget.h"
#include "comtrade/comtradesettingsdialog.h"
#include "comtrade/comtradesortchanneldialog.h"
#include "comtrade/dfrviewwidget.h"
#include "recordingfiles.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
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
    QString m_outDir;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};

void TestComtradeScreenshots::initTestCase()
{
    QString build = qEnvironmentVariable("TORV_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    m_outDir = QDir(build).absoluteFilePath("screenshots");
    QVERIFY(QDir().mkpath(m_outDir));
    if (QFile::exists(QString::fromLatin1(Startup::kStyleSheet)))
        QVERIFY(Startup::applyStyleSheet(*qApp));
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
    QVERIFY(writeFaultRecordFiles(m_dir.path(), "SIM-R1@[3]@20240305-100000-000"));
}

void TestComtradeScreenshots::render_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "English";
    QTest::newRow("zh") << "Chinese";
    QTest::newRow("ru") << "Russian";
}

void TestComtradeScreenshots::shoot(QWidget* widget, const QString& name, const QSize& size)
{
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    widget->resize(size.isValid() ? size : widget->size().expandedTo(widget->sizeHint()));
    QCoreApplication::processEvents();
    const QPixmap pixmap = widget->grab();
    QVERIFY2(!pixmap.isNull() && pixmap.width() > 0, qPrintable(name));
    const QString file
        = QStringLiteral("%1/%2_%3.png").arg(m_outDir, name, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(pixmap.save(file, "PNG"), qPrintable(file));
    widget->hide();
}

void TestComtradeScreenshots::render()
{
    QFETCH(QString, language);
    QCoreApplication::removeTranslator(&m_appTranslator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);

    {
        DFRViewWidget page;
        page.resize(1400, 900);
        QVERIFY(page.openRecording(m_dir.filePath("SIM-R1@[3]@20240305-100000-000.cfg")));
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
