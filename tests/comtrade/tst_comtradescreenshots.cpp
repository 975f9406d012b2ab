#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/modaldialoganswerer.h"
#include "support/screenshots.h"
#include "support/testappfolder.h"
#include "viewer/comtradeplotwidget.h"
#include "viewer/comtradesettingsdialog.h"
#include "viewer/comtradesortchanneldialog.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Renders the fault-record page (a three-phase fault with T1 before and T2 after the fault, and a
// second, empty tab; T1 on the first sample with negative values at the plot's left edge; the two
// cursors one sample apart; "Raw Value" among the shown kinds; the bottom of a recording of many
// channels; the exported image; both cursors at the start; T2 at the right edge; the notice of a
// recording read in part) and the viewer's two dialogs in each interface language into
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
    static bool writeLongRecording(const QString& base);

    TestAppFolder m_folder;
    QTemporaryDir m_dir;
    Screenshots m_shots;
};

void TestComtradeScreenshots::initTestCase()
{
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), Startup::kDefaultFontSize));
    QVERIFY(writeFaultRecordFiles(m_dir.path(), "SIM-R1@[3]@20240305-100000-000"));
    QVERIFY(writeLongRecording(m_dir.filePath("LONG")));
    // The fault recording with its .dat cut after 100 of its 120 samples.
    QVERIFY(writeFaultRecordFiles(m_dir.path(), "CUT"));
    QFile dat(m_dir.filePath("CUT.dat"));
    QVERIFY(dat.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = dat.readAll().split('\n').mid(0, 100);
    dat.close();
    QVERIFY(dat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dat.write(lines.join('\n') + '\n');
}

bool TestComtradeScreenshots::writeLongRecording(const QString& base)
{
    // 30 currents and voltages in ten groups and 12 status channels by 240 samples.
    QStringList cfg = { "SIM-R1,1", "42,30A,12D" };
    for (int i = 0; i < 30; ++i)
        cfg << QStringLiteral("%1,%2%3%4,%3,XX,%5,%6,0,0,-32768,32767")
                   .arg(i + 1)
                   .arg(i % 6 < 3 ? "I" : "U")
                   .arg(QChar("ABC"[i % 3]))
                   .arg(i / 6 + 1)
                   .arg(i % 6 < 3 ? "A" : "V")
                   .arg(i % 6 < 3 ? "0.01" : "0.1");
    for (int k = 0; k < 12; ++k)
        cfg << QStringLiteral("%1,BI%2,0").arg(31 + k).arg(k + 1);
    cfg << "50"
        << "1"
        << "1667,240"
        << "3/05/24,10:00:00.000000"
        << "3/05/24,10:00:00.000000"
        << "ASCII";
    QStringList dat;
    for (int j = 0; j < 240; ++j) {
        QStringList fields = { QString::number(j + 1), QString::number(j * 1667) };
        for (int i = 0; i < 30; ++i)
            fields << QString::number(
                qRound((i % 6 < 3 ? 1000.0 : 5000.0) * std::sin(2 * M_PI * j / 12.0 - (i % 3) * 2.0944)));
        for (int k = 0; k < 12; ++k)
            fields << QString::number(j >= 60 + 10 * k ? 1 : 0);
        dat << fields.join(',');
    }
    for (const auto& file : { qMakePair(QStringLiteral(".cfg"), cfg), qMakePair(QStringLiteral(".dat"), dat),
             qMakePair(QStringLiteral(".hdr"), QStringList { "[DFR]", "ComtradeAlgorithm=DFT" }) }) {
        QFile out(base + file.first);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        out.write(file.second.join('\n').toLatin1() + '\n');
    }
    return true;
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
        // T1 on the first sample, where the values are negative, and T2 one sample later.
        viewer->onInitialState();
        viewer->onMoveT2Right();
        shoot(&page, "dfrview_t1leftedge", QSize(1400, 900));
        // Close cursors in the fault.
        for (int i = 0; i < 50; ++i)
            viewer->onMoveT1Right();
        for (int i = 0; i < 50; ++i)
            viewer->onMoveT2Right();
        shoot(&page, "dfrview_closecursors", QSize(1400, 900));
        // Both cursors at the start, then T2 on the last sample at the plot's right edge.
        viewer->onInitialState();
        shoot(&page, "dfrview_cursorsatstart", QSize(1400, 900));
        for (int i = 0; i < 119; ++i)
            viewer->onMoveT2Right();
        QCOMPARE(viewer->t2Index(), 119);
        shoot(&page, "dfrview_t2rightedge", QSize(1400, 900));
        // The exported image of the same view.
        {
            ModalDialogAnswerer answerer;
            answerer.setDefaultAction(ModalDialogAnswerer::reject());
            const QString image = m_dir.filePath(QStringLiteral("export_%1.png").arg(language));
            viewer->exportImageTo(image);
            QTRY_COMPARE(answerer.seen().size(), 1);
            QLabel shown;
            const QPixmap picture(image);
            QVERIFY(!picture.isNull());
            shown.setPixmap(picture);
            shoot(&shown, "dfrview_exportedimage", picture.size());
        }
        // "Raw Value" first among the kinds: the raw values in the thousands keep to one line.
        {
            ModalDialogAnswerer answerer;
            answerer.enqueue([](QWidget* w) {
                auto* dialog = qobject_cast<ComtradeSettingsDialog*>(w);
                auto* model = qobject_cast<QStandardItemModel*>(dialog->listView()->model());
                model->insertRow(0, model->takeRow(12));
                dialog->accept();
            });
            viewer->onSetting();
        }
        shoot(&page, "dfrview_rawvalues", QSize(1400, 900));
        page.tabWidget()->setCurrentIndex(1);
        shoot(&page, "dfrview_emptytab", QSize(1000, 500));
    }
    {
        // The bottom of a recording of many channels, scrolled from the plot.
        DFRViewWidget page;
        page.resize(1400, 900);
        QVERIFY(openRecordingAndWait(page, m_dir.filePath("LONG.cfg")));
        auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(0));
        QVERIFY(viewer);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 70; ++i)
            viewer->onMoveT2Right();
        for (QScrollArea* area : viewer->findChildren<QScrollArea*>())
            if (area->widget() && area->widget()->objectName() == QLatin1String("plotHost"))
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(viewer->channelTable()->verticalScrollBar()->value(),
            viewer->channelTable()->verticalScrollBar()->maximum());
        shoot(&page, "dfrview_bottom", QSize(1400, 900));
    }
    {
        // A recording read in part: its notice above the viewer.
        DFRViewWidget page;
        page.resize(1400, 900);
        QVERIFY(openRecordingAndWait(page, m_dir.filePath("CUT.cfg")));
        auto* viewer = qobject_cast<ComtradePlotWidget*>(page.tabWidget()->widget(0));
        QVERIFY(viewer);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(viewer->noticeLabel()->isVisible());
        shoot(&page, "dfrview_notice", QSize(1400, 900));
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
