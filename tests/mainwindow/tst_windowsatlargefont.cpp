// Windows whose size used to depend on how they were opened at a large font, or in a longer
// language: the upgrade window at every opening and the tools dock as it opens and is dragged, at
// font 11 and 20 in the three languages; what they show must fit by the font's metrics (FitCheck).
// The windows in their other states are in the fit table (tst_windowfit). Pictures go to
// <build>/screenshots/.
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "link/connectioninterface.h"
#include "mainwindow/mainwindow.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/deviceupgradewidget.h"
#include "tools/iec103asduwidget.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"
#include "widgets/connectionwidget.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

namespace {
class IdleLink : public ConnectionInterface
{
public:
    void sendData(const QByteArray&) override { }
};

QString report(const QStringList& faults)
{
    return faults.join(QStringLiteral("\n  "));
}
} // namespace

class TestWindowsAtLargeFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void deviceUpgradeFitsEveryOpening_data() { languagesAndFonts(); }
    void deviceUpgradeFitsEveryOpening();
    void toolsDockOpensTallEnough_data() { languagesAndFonts(); }
    void toolsDockOpensTallEnough();

private:
    static void languagesAndFonts();
    QString shotName(const QString& what) const;

    QScopedPointer<TestAppFolder> m_folder;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    QFont m_oldFont;
};

void TestWindowsAtLargeFont::initTestCase()
{
    m_folder.reset(new TestAppFolder);
    WindowProbe::useProgramLook();
    m_oldFont = qApp->font();
}

void TestWindowsAtLargeFont::languagesAndFonts()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("fontSize");
    for (const char* language : { "English", "Chinese", "Russian" }) {
        for (int size : { Startup::kDefaultFontSize, 20 })
            QTest::addRow("%s_%d", language, size) << QString::fromLatin1(language) << size;
    }
}

void TestWindowsAtLargeFont::init()
{
    QFETCH(QString, language);
    QFETCH(int, fontSize);
    SettingsManager::instance()->clear();
    SettingsManager::instance()->setValue("Application/Language", language);
    Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, language);
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), fontSize));
}

void TestWindowsAtLargeFont::cleanup()
{
    QCoreApplication::removeTranslator(&m_appTranslator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    qApp->setFont(m_oldFont);
}

QString TestWindowsAtLargeFont::shotName(const QString& what) const
{
    return QStringLiteral("%1_%2").arg(what, QString::fromLatin1(QTest::currentDataTag()).toLower());
}

void TestWindowsAtLargeFont::deviceUpgradeFitsEveryOpening()
{
    DeviceUpgradeWidget upgrade;
    auto* panel = upgrade.findChild<ConnectionWidget*>();
    upgrade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&upgrade));
    // The connection panel keeps the height its rows need; none is laid over another.
    QVERIFY2(panel->height() >= panel->minimumSizeHint().height(),
        qPrintable(
            QStringLiteral("panel %1 high, needs %2").arg(panel->height()).arg(panel->minimumSizeHint().height())));
    QVERIFY2(FitCheck().problems(&upgrade).isEmpty(), qPrintable(report(FitCheck().problems(&upgrade))));
    const QSize opened = upgrade.size();

    // Connected, the panel gives way to the CPU line; the window shrinks to that. Closed and opened
    // again after the link dropped, it fits the panel again, whatever size it was left at.
    IdleLink link;
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    upgrade.onConnected(ConnectionType::Serial, "link", &link);
    QVERIFY(!panel->isVisible());
    upgrade.hide();
    upgrade.onDisconnected();
    upgrade.resize(opened.width(), opened.height() / 2);
    upgrade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&upgrade));
    QCOMPARE(upgrade.size(), opened);
    QVERIFY2(FitCheck().problems(&upgrade).isEmpty(), qPrintable(report(FitCheck().problems(&upgrade))));
    WindowProbe::screenshot(&upgrade, shotName("deviceupgrade"));
}

void TestWindowsAtLargeFont::toolsDockOpensTallEnough()
{
    MainWindow window;
    window.resize(1100, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dock = window.findChild<QDockWidget*>("ToolsDock");
    QVERIFY(QMetaObject::invokeMethod(&window, "onShowUDPMsg"));
    QTRY_VERIFY(dock->isVisible());
    auto* tabs = window.findChild<QTabWidget*>("toolsTabs");
    auto* parser = window.findChild<Iec103AsduWidget*>();
    QCoreApplication::processEvents();
    const int lineHeight = window.fontMetrics().lineSpacing();
    // A tool opens with room for several lines of its text, not three, and a good part of the window;
    // where the side bar's buttons need the height (a large font on a small screen) it takes all the
    // room they leave, and the pages above scroll.
    const auto pagesAtTheirMinimum
        = [&window] { return window.centralWidget()->height() <= window.centralWidget()->minimumSizeHint().height(); };
    const int toolHeight = tabs->currentWidget()->height();
    QVERIFY2((toolHeight >= 6 * lineHeight && toolHeight >= window.height() / 4)
            || (pagesAtTheirMinimum() && toolHeight >= 3 * lineHeight),
        qPrintable(QStringLiteral("tool %1 high, a line %2, the window %3")
                       .arg(toolHeight)
                       .arg(lineHeight)
                       .arg(window.height())));

    // Dragging the dock's edge moves it both ways: the pages above scroll instead of holding it down.
    const int opened = dock->height();
    if (opened > dock->minimumSizeHint().height()) {
        window.resizeDocks({ dock }, { opened / 2 }, Qt::Vertical);
        QCoreApplication::processEvents();
        QVERIFY2(
            dock->height() < opened, qPrintable(QStringLiteral("dock %1, opened %2").arg(dock->height()).arg(opened)));
    }
    window.resizeDocks({ dock }, { window.height() * 2 / 3 }, Qt::Vertical);
    QCoreApplication::processEvents();
    QVERIFY2(dock->height() >= opened && (dock->height() >= window.height() / 4 || pagesAtTheirMinimum()),
        qPrintable(QStringLiteral("dock %1 of %2").arg(dock->height()).arg(window.height())));

    // The parser with a result shows its header and its rows, every title whole.
    parser->onDataChanged(QByteArray::fromHex("0A812A01FEF10402010201030101050102010302012C01"));
    tabs->setCurrentWidget(parser);
    QCoreApplication::processEvents();
    auto* table = parser->findChild<QTableView*>();
    QVERIFY(table->model()->rowCount() >= 2);
    const int shownRow = pagesAtTheirMinimum() ? 0 : 1;
    QVERIFY2(table->rowViewportPosition(shownRow) + table->rowHeight(shownRow) <= table->viewport()->height(),
        qPrintable(QStringLiteral("table view %1 high").arg(table->viewport()->height())));
    WindowProbe::screenshot(&window, shotName("toolsdock_asduparser"));
    tabs->setCurrentWidget(window.findChild<LogViewerWidget*>());
    QCoreApplication::processEvents();
    WindowProbe::screenshot(&window, shotName("toolsdock_logviewer"));
}

QTEST_MAIN(TestWindowsAtLargeFont)
#include "tst_windowsatlargefont.moc"
