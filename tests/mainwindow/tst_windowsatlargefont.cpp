// Windows that at a large font, or in a longer language, used to cut their texts or squeeze their
// rows: each is opened as the program opens it, at font 11 and 20 in the three languages, and what
// it shows must fit by the font's metrics. Pictures go to <build>/screenshots/.
#include "windowprobe.h"

#include "app/settingsmanager.h"
#include "app/startup.h"
#include "comtrade/faultrecordlistdialog.h"
#include "link/connectioninterface.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "support/textfit.h"
#include "tools/deviceupgradewidget.h"
#include "tools/iec103asduwidget.h"
#include "tools/labelmakerdialog.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"
#include "widgets/connectionwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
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
    void faultRecordListGrowsToItsRows_data() { languagesAndFonts(); }
    void faultRecordListGrowsToItsRows();
    void discoveryShowsAddressAndIdentityWhole_data() { languagesAndFonts(); }
    void discoveryShowsAddressAndIdentityWhole();
    void toolsDockOpensTallEnough_data() { languagesAndFonts(); }
    void toolsDockOpensTallEnough();
    void labelMakerFits_data() { languagesAndFonts(); }
    void labelMakerFits();
    void opaqueLoadingDisplayFits_data() { languagesAndFonts(); }
    void opaqueLoadingDisplayFits();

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
    QVERIFY2(TextFit::faults(&upgrade).isEmpty(), qPrintable(report(TextFit::faults(&upgrade))));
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
    QVERIFY2(TextFit::faults(&upgrade).isEmpty(), qPrintable(report(TextFit::faults(&upgrade))));
    WindowProbe::screenshot(&upgrade, shotName("deviceupgrade"));
}

void TestWindowsAtLargeFont::faultRecordListGrowsToItsRows()
{
    const QStringList numbers { "1", "2", "3", "4" };
    const QStringList times { "2024/03/05 14:22:31.123", "2024/03/05 14:25:02.007", "2024/03/06 08:00:00.000",
        "2024/03/07 23:59:59.999" };
    FaultRecordListDialog dialog(numbers, times);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // 600 x 360 is where it starts from, never less.
    QVERIFY(dialog.width() >= 600 && dialog.height() >= 360);
    QTableWidget* table = dialog.table();
    QVERIFY2(TextFit::faults(&dialog).isEmpty(), qPrintable(report(TextFit::faults(&dialog))));
    // Every row and its Upload button are in view (sideways only where the list is as wide as the
    // screen, and then it scrolls).
    const bool screenWide = dialog.width() >= dialog.screen()->availableSize().width();
    for (int row = 0; row < table->rowCount(); ++row) {
        QWidget* button = table->cellWidget(row, 2);
        QVERIFY(button);
        const QRect inView(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
        const QRect viewport = table->viewport()->rect();
        QVERIFY2(screenWide ? inView.top() >= 0 && inView.bottom() <= viewport.bottom() : viewport.contains(inView),
            qPrintable(QString::number(row)));
        QVERIFY2(button->width() >= button->sizeHint().width() && button->height() >= button->sizeHint().height(),
            qPrintable(QStringLiteral("row %1: button %2 x %3, needs %4 x %5")
                           .arg(row)
                           .arg(button->width())
                           .arg(button->height())
                           .arg(button->sizeHint().width())
                           .arg(button->sizeHint().height())));
    }
    WindowProbe::screenshot(&dialog, shotName("faultrecordlist"));
}

void TestWindowsAtLargeFont::discoveryShowsAddressAndIdentityWhole()
{
    UdpDeviceFinderWidget finder;
    finder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finder));
    finder.onDeviceConnected("127.0.0.1");
    finder.onDeviceConnected("198.51.100.123");
    finder.onDeviceInfoReceived(
        "127.0.0.1", QString::fromUtf8("🌐Device Model:SIM-R1 | 📦Program Version:V2.01 | 🔢CRC:1A2B"));
    auto* table = finder.findChild<QTableWidget*>();
    QTRY_COMPARE(table->rowCount(), 2);
    QTRY_VERIFY(table->item(0, 1)->text().endsWith("1A2B"));
    QCoreApplication::processEvents();
    QVERIFY(table->columnWidth(0) >= 140);
    QVERIFY2(TextFit::faults(&finder).isEmpty(), qPrintable(report(TextFit::faults(&finder))));
    WindowProbe::screenshot(&finder, shotName("discovery"));
}

void TestWindowsAtLargeFont::toolsDockOpensTallEnough()
{
    MainWindow window;
    window.resize(1100, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dock = window.findChild<QDockWidget*>("ToolsDock");
    auto* tabs = window.findChild<QTabWidget*>("toolsTabs");
    auto* parser = window.findChild<Iec103AsduWidget*>();
    QVERIFY(QMetaObject::invokeMethod(&window, "onShowUDPMsg"));
    QTRY_VERIFY(dock->isVisible());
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
    QVERIFY2(TextFit::cutTexts(table).isEmpty(), qPrintable(report(TextFit::cutTexts(table))));
    WindowProbe::screenshot(&window, shotName("toolsdock_asduparser"));
    tabs->setCurrentWidget(window.findChild<LogViewerWidget*>());
    QCoreApplication::processEvents();
    WindowProbe::screenshot(&window, shotName("toolsdock_logviewer"));
}

void TestWindowsAtLargeFont::labelMakerFits()
{
    LabelMakerDialog labels(nullptr);
    labels.findChild<QComboBox*>("templateCombo")->setCurrentText("L2");
    labels.findChild<QLineEdit*>("labelEdit1")->setText(QString::fromUtf8("Реле защиты ТОРВ-Р1, зав. № 2026-0001"));
    labels.show();
    QVERIFY(QTest::qWaitForWindowExposed(&labels));
    QVERIFY2(TextFit::faults(&labels).isEmpty(), qPrintable(report(TextFit::faults(&labels))));
    WindowProbe::screenshot(&labels, shotName("labelmaker"));
}

void TestWindowsAtLargeFont::opaqueLoadingDisplayFits()
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    LoadingDialog loading(&parent);
    // As on an X server without a compositing manager.
    loading.setTranslucent(false);
    loading.setMessage(QCoreApplication::translate("MainWindow", "Executing..."));
    loading.showLoading(5000);
    QVERIFY(QTest::qWaitForWindowExposed(&loading));
    QVERIFY2(TextFit::faults(&loading).isEmpty(), qPrintable(report(TextFit::faults(&loading))));
    // The picture of the window beneath shows the display where it stands.
    WindowProbe::screenshot(&parent, shotName("loading_opaque"));
    loading.hideLoading();
}

QTEST_MAIN(TestWindowsAtLargeFont)
#include "tst_windowsatlargefont.moc"
