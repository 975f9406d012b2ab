// Every window, dialog, page, tab and dock view of the tool as a user meets it, connected to the
// simulated device with data in its tables, in one interface language at one font size
// (TORV_FIT_LANGUAGE, TORV_FIT_FONT_SIZE), at the default window size. The table runs in two slices
// (TORV_FIT_SLICE "pages": up to the BI page, "others": the reports on; empty runs it whole), and CTest
// runs each slice of each pair in a process and namespace of its own, connected anew. Each state must show all of its
// text and no overlapping widgets (FitCheck), and its picture goes to
// <build>/screenshots/fit_<state>_<language>_<size>.png.
//
// Run on an X server with a window manager (the xcb platform; tests/x11-run.sh starts Xvfb at
// 1366x768 with openbox), the table takes the states that a real screen changes: the top-level
// windows and dialogs as the window manager frames and places them, and the texts that a real
// font and screen show. There each state also checks ScreenCheck's faults (frames on the screen,
// placeholders whole, every text of the program translated), the program keeps its windows on the
// screen as it does when started (ScreenFit), and a picture of the whole screen goes to
// <build>/screenshots/screen_<state>_<language>_<size>.png. There every top-level window shown on
// the way, listed or not, is watched (WindowWatch): each frame lies inside the screen and each
// dialog stands centred over its window, once settled and after each later move or resize. (The
// offscreen screen is smaller than the window, and the program's placement is not in force there.)
#include "support/windowprobe.h"

#include "app/accesscodes.h"
#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/loadingdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/udpdevicefinderwidget.h"
#include "settings/settingitemdelegate.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/buttonwithtext.h"
#include "support/fitcheck.h"
#include "support/modaldialoganswerer.h"
#include "support/netnamespace.h"
#include "support/screencheck.h"
#include "support/srecfixture.h"
#include "support/testappfolder.h"
#include "support/windowwatch.h"
#include "tools/deviceupgradewidget.h"
#include "tools/logviewerwidget.h"
#include "tools/logwidget.h"
#include "views/biviewwidget.h"
#include "views/reportviewwidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/screenfit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <qcustomplot.h>

using namespace WindowProbe;

namespace {
const QString kDeviceAddress = QStringLiteral("127.0.0.2");
constexpr int kConnectMs = 30000;
constexpr int kLoadMs = 60000;
// The first state of the second slice.
constexpr const char* kSecondSlice = "report_trip";
// The states a real screen changes: each top-level window and dialog, as placed by the window
// manager, and the pages whose texts and tables a real font lays out anew, before and after their
// upload. The others look the same on both platforms.
const QStringList kRealScreenStates = { "start", "connection", "connected", "analog_protection", "analog_measurement",
    "analog_pulse", "links_before_upload", "links", "settings_protection", "settings_bi_control_word",
    "settings_bo_control_word", "settings_led_control_word", "settings_func_control_word", "settings_comm_control_word",
    "settings_row_control_word", "settings_device", "settings_system", "bo", "bi", "bi_names", "report_trip",
    "report_supervision", "report_soe", "report_operation", "dfr", "dfr_record_list", "dfr_recording", "dfr_open",
    "dfr_save_image", "dfr_settings", "table_export", "tools_udp", "tools_tcp", "tools_tcp_save_text",
    "tools_tcp_export_html", "tools_dock_every_page", "tools_asdu_parser", "tools_log_viewer", "time_sync_notice",
    "refused_notice", "refused_status_bar", "second_password", "font_size", "about", "operation_code", "device_upgrade",
    "device_upgrade_burn", "discovery" };
// States only a real screen runs: dialogs whose look the offscreen table leaves to others.
const QStringList kRealScreenOnly = { "links_before_upload", "dfr_open", "dfr_save_image", "tools_dock_every_page" };

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

QAction* menuAction(MainWindow& w, const char* text)
{
    return action(w, translated("MainWindow", text));
}

QWidget* topLevel(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className))
            return w;
    }
    return nullptr;
}
// Waits until every visible table of the window has rows with text, or the time is up: the pages
// fill from the device's replies and their polling.
void waitForTables(QWidget* window, int timeoutMs = 8000)
{
    (void)QTest::qWaitFor(
        [window] {
            for (QTableView* table : window->findChildren<QTableView*>()) {
                if (!table->isVisible() || !table->model())
                    continue;
                if (table->model()->rowCount() == 0 || table->model()->index(0, 0).data().toString().isEmpty())
                    return false;
            }
            return true;
        },
        timeoutMs);
}
// The columns of a table that carry its data lie whole in its view as its page opens, unscrolled: the
// panel beside the table moves below it where beside it they would not. All columns where none is
// named.
QStringList columnsInView(QTableView* table, const QString& state, QList<int> columns = {})
{
    QStringList out;
    if (!table || !table->model())
        return out;
    if (columns.isEmpty()) {
        for (int c = 0; c < table->model()->columnCount(); ++c)
            columns << c;
    }
    const QString name = table->objectName().isEmpty() ? QStringLiteral("the table") : table->objectName();
    if (table->horizontalScrollBar()->value() != table->horizontalScrollBar()->minimum())
        out << QStringLiteral("%1: %2 opens scrolled sideways").arg(state, name);
    for (int column : qAsConst(columns)) {
        if (column >= table->model()->columnCount() || table->isColumnHidden(column))
            continue;
        const int left = table->columnViewportPosition(column);
        const int right = left + table->columnWidth(column);
        if (left < 0 || right > table->viewport()->width())
            out << QStringLiteral("%1: column %2 (\"%3\") of %4 spans %5 to %6 of %7 pixels")
                       .arg(state)
                       .arg(column)
                       .arg(table->model()->headerData(column, Qt::Horizontal).toString(), name)
                       .arg(left)
                       .arg(right)
                       .arg(table->viewport()->width());
    }
    return out;
}

// The same for every table shown on the page.
QStringList tablesInView(QWidget* page, const QString& state)
{
    QStringList out;
    for (QTableView* table : page->findChildren<QTableView*>()) {
        if (table->isVisible())
            out << columnsInView(table, state);
    }
    return out;
}

// The tick labels of each visible axis of the window's plots, by the axis's font: two labels of one
// axis drawn over each other are unreadable. Read after the plots have been drawn.
QStringList tickLabelOverlaps(QWidget* window)
{
    QStringList out;
    for (QCustomPlot* plot : window->findChildren<QCustomPlot*>()) {
        if (!plot->isVisible())
            continue;
        for (QCPAxisRect* rect : plot->axisRects()) {
            for (QCPAxis* axis : rect->axes()) {
                if (!axis->visible() || !axis->tickLabels())
                    continue;
                const QVector<double> ticks = axis->tickVector();
                const QVector<QString> labels = axis->tickVectorLabels();
                const QFontMetrics fm(axis->tickLabelFont());
                const bool across = axis->orientation() == Qt::Horizontal;
                struct Span
                {
                    double from;
                    double to;
                    QString label;
                };
                QVector<Span> spans;
                for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
                    if (!axis->range().contains(ticks.at(i)) || labels.at(i).isEmpty())
                        continue;
                    const double at = axis->coordToPixel(ticks.at(i));
                    const QSize size = fm.size(0, labels.at(i));
                    const double half = (across ? size.width() : size.height()) / 2.0;
                    spans.append({ at - half, at + half, labels.at(i) });
                }
                std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
                for (int i = 1; i < spans.size(); ++i) {
                    if (spans.at(i).from < spans.at(i - 1).to - 0.5)
                        out << QStringLiteral("%1: tick labels \"%2\" and \"%3\" of an axis overlap by %4 px")
                                   .arg(plot->objectName().isEmpty() ? QStringLiteral("a plot") : plot->objectName(),
                                       spans.at(i - 1).label, spans.at(i).label)
                                   .arg(spans.at(i - 1).to - spans.at(i).from, 0, 'f', 1);
                }
            }
        }
    }
    out.removeDuplicates();
    return out;
}
} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fit_data();
    void fit();

private:
    // The states of the table, in the order a user meets them; each leaves the window as it found it.
    struct State
    {
        const char* name;
        std::function<QStringList(TestWindowFit*)> open;
    };
    static const QList<State>& states();

    QStringList inspect(QWidget* window, const QString& state);
    // Opens the modal dialog `trigger` brings up, inspects it and rejects it.
    QStringList inspectModal(const QString& state, const std::function<void()>& trigger);
    QWidget* showPage(const char* id);
    QStringList showTool(const char* actionText, const QString& state);
    QStringList showPageTab(const char* id, int tab, const QString& state);
    QStringList showSettings(int tab, const QString& state);
    QStringList showReport(int tab, const QString& state);
    // Clicks the button of this object name on the page, answering its notices, and waits for its data.
    void clickPageButton(const char* id, const char* button);
    void clickByText(const QString& text);
    // Labels typed and exported: the notice is checked, the PDF's page goes to the screenshots.
    QStringList exportLabels();
    // The device found by the broadcast, with its identity.
    QStringList discover();
    // The device's fault records: the list grows to its rows, every Upload button in view.
    QStringList recordList();
    // The first record uploaded from the device into the viewer.
    QStringList uploadRecording();
    // The recording Open dialog, in the folder of the uploaded recordings.
    QStringList openDialog();
    // A dialog of the viewer's toolbar, by the action's text.
    QStringList viewerDialog(const char* actionText, const QString& state);
    // A status table saved to a workbook: the save dialog, then the box telling the outcome.
    QStringList exportTable(bool save, const QString& state);
    // The tools dock opened while connected, over each page in turn: the window keeps a minimum size
    // that fits the screen, and its frame on it.
    QStringList dockOverEveryPage();
    // The TCP traffic log saved by the button of this text: the box telling the outcome.
    QStringList saveTrafficLog(const char* buttonText, const QString& state);
    // The control-word editor of the first row of the protection settings that has one, from its
    // row's "..." button.
    QStringList rowControlWord();
    // Burn in Device Upgrade with no device: the box that says so, over the upgrade window.
    QStringList upgradeBurn();
    // The loading display drawn opaque, as on an X server without a compositing manager.
    QStringList loadingDisplay(bool progress, const QString& state);
    void connectAndLoad();
    bool uploadSettings(SettingViewWidget* view);

    QScopedPointer<TestAppFolder> m_folder;
    QScopedPointer<MainWindow> m_window;
    QScopedPointer<SimDeviceHost> m_device;
    QScopedPointer<ModalDialogAnswerer> m_answerer;
    // Every window shown, from the first on.
    QScopedPointer<WindowWatch> m_watch;
    // On a real screen: the program's own keeper of windows on the screen, and the check of it.
    QScopedPointer<ScreenFit> m_screenFit;
    ScreenCheck m_screen;
    bool m_realScreen = false;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    QString m_language;
    int m_fontSize = Startup::kDefaultFontSize;
    int m_widthBeforeMessage = 0;
    FitCheck m_fit;
};

void TestWindowFit::initTestCase()
{
    m_language = qEnvironmentVariable("TORV_FIT_LANGUAGE", QStringLiteral("English"));
    m_fontSize = qEnvironmentVariableIntValue("TORV_FIT_FONT_SIZE");
    if (m_fontSize <= 0)
        m_fontSize = Startup::kDefaultFontSize;
    // Discovery broadcasts: a veth pair of this namespace carries it to the device.
    QVERIFY2(NetNamespace::isIsolated(), "needs a network namespace of its own");
    QString error;
    QVERIFY2(NetNamespace::addVethPair("torv0", "torv1", &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.1/24", "dev", "torv0" }, &error), qPrintable(error));
    QVERIFY2(NetNamespace::ip({ "addr", "add", "198.51.100.2/24", "dev", "torv1" }, &error), qPrintable(error));
    QVERIFY(startWindowTestFolder(m_folder));
    QVERIFY2(simTemplatesPresent(), "the simulated device's template workbook is missing");
    Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, m_language);
    qApp->setFont(QFont(QString::fromLatin1(Startup::kDefaultFont), m_fontSize));
    m_realScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    if (m_realScreen) {
        m_screenFit.reset(new ScreenFit);
        const QString code
            = m_language == QLatin1String("Chinese") ? QStringLiteral("zh") : m_language.left(2).toLower();
        if (code != QLatin1String("en")) {
            QString error;
            const QString ts = qEnvironmentVariable("TORV_SOURCE_DIR", QStringLiteral("."))
                + QStringLiteral("/resources/translations/app_%1.ts").arg(code);
            QVERIFY2(m_screen.loadTranslations(ts, &error), qPrintable(error));
        }
        qInfo().noquote() << QStringLiteral("Real screen %1x%2, %3 dpi, %4 texts translated")
                                 .arg(QGuiApplication::primaryScreen()->size().width())
                                 .arg(QGuiApplication::primaryScreen()->size().height())
                                 .arg(QGuiApplication::primaryScreen()->logicalDotsPerInch())
                                 .arg(m_screen.translatedCount());
    }

    // The peer address is the one text cut on purpose where the status bar is short of room.
    m_fit.allowEliding("ElidedLabel");
    // A message longer than the status bar has room for, in a window as wide as the screen.
    m_fit.allowEliding("ElidingStatusBar");
    // The save dialog's folder history elides its paths in the middle, as Qt draws it.
    m_fit.allowElidingNamed(QStringLiteral("lookInCombo"));

    if (m_realScreen)
        m_watch.reset(new WindowWatch);

    SettingsManager::instance()->clear();
    SettingsManager::instance()->setValue("Application/Language", m_language);
    // The waits of use: a shortened template load would put the check of the connected window into
    // the few seconds its status message holds the bar.
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    m_answerer.reset(new ModalDialogAnswerer);
    // The second slice starts where the first leaves the window: connected, the pages loaded.
    if (qEnvironmentVariable("TORV_FIT_SLICE") == QLatin1String("others")) {
        m_window->showConnectionDialog();
        connectAndLoad();
    }
}

void TestWindowFit::cleanupTestCase()
{
    if (m_watch)
        qInfo().noquote() << QStringLiteral("%1 windows shown and watched").arg(m_watch->windowsSeen());
    m_answerer.reset();
    m_window.reset();
    m_device.reset();
}

QStringList TestWindowFit::inspect(QWidget* window, const QString& state)
{
    if (!window)
        return { state + QStringLiteral(": the window did not open") };
    QCoreApplication::processEvents();
    QStringList problems = m_fit.problems(window);
    // A view shows or hides its scroll bars in a queued call once its range changed (a page polled
    // while the dock opens): what is found must outlast that.
    if (!problems.isEmpty()) {
        QTest::qWait(100);
        problems = m_fit.problems(window);
    }
    const QString code = m_language == QLatin1String("Chinese") ? QStringLiteral("zh") : m_language.left(2).toLower();
    const QString tag = QStringLiteral("fit_%1_%2_%3").arg(state, code).arg(m_fontSize);
    FitCheck::screenshot(window, tag);
    if (m_realScreen) {
        problems += m_screen.problems(window);
        // The screen as the user sees it, frames and all, once every window has painted itself.
        QTest::qWait(150);
        const QString shot = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral("."))
            + QStringLiteral("/screenshots/") + QStringLiteral("screen_%1_%2_%3.png").arg(state, code).arg(m_fontSize);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
    }
    // Where it and the windows shown with it stand once they settled.
    if (m_watch)
        problems += m_watch->takeFaults();
    // The viewer's plots draw their own texts: the overlapping tick labels are told, not failed, as
    // the plot's owner mends them.
    for (const QString& overlap : tickLabelOverlaps(window))
        qInfo().noquote() << state << overlap;
    return problems;
}

QStringList TestWindowFit::inspectModal(const QString& state, const std::function<void()>& trigger)
{
    QStringList problems;
    bool seen = false;
    const int before = m_answerer->seen().size();
    m_answerer->enqueue([&](QWidget* dialog) {
        seen = true;
        problems = inspect(dialog, state);
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
        else
            dialog->close();
    });
    trigger();
    if (!m_answerer->waitForSeen(before + 1) || !seen)
        problems << state + QStringLiteral(": no dialog came up");
    return problems;
}

QWidget* TestWindowFit::showPage(const char* id)
{
    QToolButton* button = navigationButton(*m_window, QString::fromLatin1(id));
    if (!button)
        return nullptr;
    button->click();
    return m_window->findChild<QStackedWidget*>(QStringLiteral("pages"))->currentWidget();
}

QStringList TestWindowFit::showPageTab(const char* id, int tab, const QString& state)
{
    QWidget* page = showPage(id);
    if (!page)
        return { QStringLiteral("no page ") + id };
    if (auto* tabs = page->findChild<QTabWidget*>())
        tabs->setCurrentIndex(tab);
    waitForTables(m_window.data());
    if (state.isEmpty())
        return {};
    QStringList problems = inspect(m_window.data(), state);
    // The status tables: values, angles, units and states whole in view.
    if (QStringList { "analog", "links", "bi" }.contains(QLatin1String(id)))
        problems << tablesInView(page, state);
    return problems;
}

void TestWindowFit::clickPageButton(const char* id, const char* name)
{
    QWidget* page = showPage(id);
    QPushButton* button = nullptr;
    for (QPushButton* b : page ? page->findChildren<QPushButton*>(QString::fromLatin1(name)) : QList<QPushButton*>()) {
        if (b->isVisible())
            button = b;
    }
    if (!button) {
        qWarning() << "No button" << name << "on" << id;
        return;
    }
    m_answerer->setDefaultAction(ModalDialogAnswerer::accept());
    button->click();
    QTest::qWait(100);
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget() && !topLevel("LoadingDialog"); }, kConnectMs);
    m_answerer->setDefaultAction(nullptr);
    waitForTables(m_window.data());
}

QStringList TestWindowFit::showSettings(int tab, const QString& state)
{
    auto* settings = m_window->findChild<SettingsWidget*>();
    showPage("settings");
    if (settings->tabs()->widget(tab) == settings->factoryView())
        m_answerer->enqueue(ModalDialogAnswerer::typeAndClick(QStringLiteral("31"), QStringLiteral("okButton")));
    settings->tabs()->setCurrentIndex(tab);
    auto* view = qobject_cast<SettingViewWidget*>(settings->tabs()->widget(tab));
    if (!view || !uploadSettings(view))
        return { state + QStringLiteral(": the upload brought no settings") };
    // Name, Value and New Value are in view whole as the tab opens.
    return inspect(m_window.data(), state) << columnsInView(view->tableView(), state, { 0, 1, 2 });
}

QStringList TestWindowFit::showReport(int tab, const QString& state)
{
    showPageTab("report", tab, QString());
    clickPageButton("report", "uploadButton");
    // The name, the status and the time of every report whole in view, and every column of the
    // tables that have no more; the trip table's relative time, value and phase follow where the
    // width allows (at a large font with long titles they scroll, as the settings after New Value).
    QWidget* page = showPage("report");
    auto* reports = qobject_cast<ReportViewWidget*>(page);
    if (!reports && page)
        reports = page->findChild<ReportViewWidget*>();
    QStringList problems = inspect(m_window.data(), state);
    if (!reports)
        problems << QStringLiteral("%1: no report page").arg(state);
    else
        problems << columnsInView(reports->table(Report::ReportType(tab + 1)), state, { 0, 1, 2 });
    // Scrolled sideways, a time cut at the left edge of the view is elided, not shown as its first
    // digits.
    QTableView* table = reports ? reports->table(Report::ReportType(tab + 1)) : nullptr;
    QScrollBar* bar = table ? table->horizontalScrollBar() : nullptr;
    if (bar && bar->maximum() > 0) {
        const int time = table->model()->columnCount() > 2 ? 2 : 1;
        bar->setValue(qMin(bar->maximum(), table->columnViewportPosition(time) + table->columnWidth(time) / 3));
        QCoreApplication::processEvents();
        for (const QString& problem : m_fit.problems(table))
            problems << QStringLiteral("%1, scrolled by %2 px: %3").arg(state).arg(bar->value()).arg(problem);
        bar->setValue(bar->minimum());
    }
    return problems;
}

QStringList TestWindowFit::showTool(const char* actionText, const QString& state)
{
    QAction* a = menuAction(*m_window, actionText);
    if (!a)
        return { state + QStringLiteral(": no action ") + actionText };
    a->trigger();
    const QStringList problems = inspect(m_window.data(), state);
    if (auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("ToolsDock")))
        dock->close();
    return problems;
}

void TestWindowFit::clickByText(const QString& text)
{
    for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == text) {
            b->click();
            return;
        }
    }
    qWarning() << "No visible button" << text;
}

QStringList TestWindowFit::exportLabels()
{
    const QString pdf = m_folder->filePath("labels.pdf");
    QStringList problems;
    bool noticed = false;
    m_answerer->enqueue([](QWidget* dialog) {
        const QStringList texts = { QString::fromUtf8("Выключатель фидера 10 кВ № 2"), QStringLiteral("CB Feeder 2"),
            QString::fromUtf8("线路保护装置") };
        const auto edits = dialog->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^labelEdit")));
        for (int i = 0; i < edits.size(); ++i)
            edits.at(i)->setText(texts.at(i % texts.size()));
        QPushButton* ok = buttonWithText(dialog, translated("LabelMakerDialog", "OK"));
        QTimer::singleShot(0, ok, &QPushButton::click);
    });
    m_answerer->enqueue(ModalDialogAnswerer::chooseFile(pdf));
    m_answerer->enqueue([&](QWidget* notice) {
        noticed = true;
        problems = inspect(notice, QStringLiteral("label_export_notice"));
        qobject_cast<QDialog*>(notice)->reject();
    });
    m_answerer->enqueue(ModalDialogAnswerer::reject());
    const int before = m_answerer->seen().size();
    menuAction(*m_window, "Label Maker")->trigger();
    if (!m_answerer->waitForSeen(before + 4) || !noticed)
        return problems << QStringLiteral("the labels were not exported");
    // The first page as it prints.
    const QString code = m_language == QLatin1String("Chinese") ? QStringLiteral("zh") : m_language.left(2).toLower();
    const QString shot = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots/")
        + QStringLiteral("fit_label_pdf_%1_%2").arg(code).arg(m_fontSize);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), { "-r", "60", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, shot });
    if (!render.waitForFinished(30000) || render.exitCode() != 0 || QFileInfo(shot + ".png").size() == 0)
        problems << QStringLiteral("pdftoppm could not render the labels: ")
                + QString::fromLocal8Bit(render.readAllStandardError());
    return problems;
}

QStringList TestWindowFit::discover()
{
    SimDeviceHost found(simDefaultDevice());
    QString error;
    if (!found.listen(QHostAddress("198.51.100.255"), QHostAddress("198.51.100.2"), &error))
        return { QStringLiteral("the device for discovery did not start: ") + error };
    m_window->showConnectionDialog();
    ConnectionDialog* dialog = connectionDialog();
    if (!dialog)
        return { QStringLiteral("no connection dialog") };
    dialog->findChild<QPushButton*>(QStringLiteral("findButton"))->click();
    auto* finder = m_window->findChild<UdpDeviceFinderWidget*>();
    auto* table = finder ? finder->findChild<QTableWidget*>() : nullptr;
    const bool identified = table
        && QTest::qWaitFor(
            [table] {
                const QTableWidgetItem* identity = table->rowCount() > 0 ? table->item(0, 1) : nullptr;
                return identity && identity->text().contains(QStringLiteral("SIM-R1"));
            },
            kConnectMs);
    if (!identified)
        return { QStringLiteral("discovery found no device") };
    // The longest address a device of this network can have.
    finder->onDeviceConnected(QStringLiteral("198.51.100.123"));
    (void)QTest::qWaitFor([table] { return table->rowCount() >= 2; }, 5000);
    QStringList problems = inspect(finder, QStringLiteral("discovery"));
    if (table->columnWidth(0) < 140)
        problems << QStringLiteral("the address column is %1 wide, less than it starts at").arg(table->columnWidth(0));
    m_answerer->setDefaultAction(ModalDialogAnswerer::accept());
    finder->close();
    (void)QTest::qWaitFor([finder] { return !finder->isVisible(); }, 5000);
    m_answerer->setDefaultAction(nullptr);
    return problems;
}

QStringList TestWindowFit::recordList()
{
    QStringList problems;
    bool seen = false;
    const int before = m_answerer->seen().size();
    m_answerer->enqueue([&](QWidget* widget) {
        seen = true;
        problems = inspect(widget, QStringLiteral("dfr_record_list"));
        auto* dialog = qobject_cast<FaultRecordListDialog*>(widget);
        if (!dialog) {
            problems << QStringLiteral("the record list is a %1").arg(widget->metaObject()->className());
            widget->close();
            return;
        }
        // 600 x 360 is where it starts from, never less.
        if (dialog->width() < 600 || dialog->height() < 360)
            problems << QStringLiteral("the record list is %1 x %2").arg(dialog->width()).arg(dialog->height());
        // Every row and its Upload button in view (sideways only where the list is as wide as the
        // screen, and then it scrolls).
        QTableWidget* table = dialog->table();
        const bool screenWide = dialog->width() >= dialog->screen()->availableSize().width();
        if (table->rowCount() == 0)
            problems << QStringLiteral("the record list is empty");
        // The number and the time of each record whole in view.
        problems << columnsInView(table, QStringLiteral("dfr_record_list"), { 0, 1 });
        for (int row = 0; row < table->rowCount(); ++row) {
            QWidget* button = table->cellWidget(row, 2);
            if (!button)
                continue;
            const QRect inView(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
            const QRect viewport = table->viewport()->rect();
            if (!(screenWide ? inView.top() >= 0 && inView.bottom() <= viewport.bottom() : viewport.contains(inView)))
                problems << QStringLiteral("row %1's Upload button is out of view").arg(row);
            if (button->width() < button->sizeHint().width() || button->height() < button->sizeHint().height())
                problems << QStringLiteral("row %1's Upload button is %2 x %3, needs %4 x %5")
                                .arg(row)
                                .arg(button->width())
                                .arg(button->height())
                                .arg(button->sizeHint().width())
                                .arg(button->sizeHint().height());
        }
        dialog->reject();
    });
    showPage("dfr");
    m_window->findChild<DFRViewWidget*>()->findChild<QAction*>(QStringLiteral("uploadAction"))->trigger();
    if (!m_answerer->waitForSeen(before + 1) || !seen)
        problems << QStringLiteral("dfr_record_list: no dialog came up");
    return problems;
}

QStringList TestWindowFit::uploadRecording()
{
    auto* page = m_window->findChild<DFRViewWidget*>();
    showPage("dfr");
    QSignalSpy opened(page, &DFRViewWidget::recordingOpened);
    const int before = m_answerer->seen().size();
    m_answerer->enqueue([](QWidget* widget) {
        auto* dialog = qobject_cast<FaultRecordListDialog*>(widget);
        QWidget* button = dialog ? dialog->table()->cellWidget(0, 2) : nullptr;
        if (auto* upload = qobject_cast<QPushButton*>(button))
            QTimer::singleShot(0, upload, &QPushButton::click);
        else
            widget->close();
    });
    page->findChild<QAction*>(QStringLiteral("uploadAction"))->trigger();
    if (!m_answerer->waitForSeen(before + 1))
        return { QStringLiteral("no record list came up") };
    if (!opened.wait(kLoadMs) || !opened.first().at(1).toBool())
        return { QStringLiteral("the record did not open in the viewer") };
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget() && !topLevel("LoadingDialog"); }, kConnectMs);
    return inspect(m_window.data(), QStringLiteral("dfr_recording"));
}

QStringList TestWindowFit::openDialog()
{
    showPage("dfr");
    auto* page = m_window->findChild<DFRViewWidget*>();
    // A new tab of its own, as the uploaded recording holds the first.
    auto* tabs = page->findChild<QTabWidget*>();
    auto* newTab = tabs && tabs->cornerWidget() ? tabs->cornerWidget()->findChild<QToolButton*>() : nullptr;
    if (!newTab)
        return { QStringLiteral("dfr_open: no button for a new tab") };
    newTab->click();
    auto* open = tabs->currentWidget()->findChild<QAction*>(QStringLiteral("openAction"));
    if (!open)
        return { QStringLiteral("dfr_open: no Open action") };
    QStringList problems;
    bool seen = false;
    const int before = m_answerer->seen().size();
    m_answerer->enqueue([&](QWidget* widget) {
        seen = true;
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog) {
            dialog->setDirectory(QCoreApplication::applicationDirPath() + QStringLiteral("/FaultRecord/WaveFiles"));
            // The folder's files are listed as the file system's model reads them.
            QTest::qWait(500);
        }
        problems = inspect(widget, QStringLiteral("dfr_open"));
        if (dialog && dialog->findChildren<QAbstractItemView*>().isEmpty())
            problems << QStringLiteral("dfr_open: no file list");
        if (auto* d = qobject_cast<QDialog*>(widget))
            d->reject();
    });
    open->trigger();
    if (!m_answerer->waitForSeen(before + 1) || !seen)
        problems << QStringLiteral("dfr_open: no dialog came up");
    emit tabs->tabCloseRequested(tabs->currentIndex());
    return problems;
}

QStringList TestWindowFit::viewerDialog(const char* actionText, const QString& state)
{
    showPage("dfr");
    const QString text = translated("ComtradePlotWidget", actionText);
    QAction* found = nullptr;
    for (QAction* a : m_window->findChild<DFRViewWidget*>()->findChildren<QAction*>()) {
        if (a->text() == text && a->isEnabled())
            found = a;
    }
    if (!found)
        return { state + QStringLiteral(": no action ") + text };
    return inspectModal(state, [found] { found->trigger(); });
}

QStringList TestWindowFit::exportTable(bool save, const QString& state)
{
    QWidget* page = showPage("analog");
    QPushButton* button = nullptr;
    for (QPushButton* b :
        page ? page->findChildren<QPushButton*>(QStringLiteral("saveButton")) : QList<QPushButton*>()) {
        if (b->isVisible())
            button = b;
    }
    if (!button)
        return { state + QStringLiteral(": no Save button") };
    QStringList problems;
    bool seen = false;
    const int before = m_answerer->seen().size();
    const QString path = m_folder->filePath(QStringLiteral("analog.xlsx"));
    QFile::remove(path);
    m_answerer->enqueue([&, save](QWidget* dialog) {
        if (!save) {
            seen = true;
            problems = inspect(dialog, state);
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
            return;
        }
        ModalDialogAnswerer::chooseFile(path)(dialog);
    });
    if (save) {
        m_answerer->enqueue([&](QWidget* notice) {
            seen = true;
            problems = inspect(notice, state);
            if (auto* d = qobject_cast<QDialog*>(notice))
                d->reject();
            else
                notice->close();
        });
    }
    button->click();
    if (!m_answerer->waitForSeen(before + (save ? 2 : 1)) || !seen)
        problems << state + QStringLiteral(": no dialog came up");
    return problems;
}

QStringList TestWindowFit::dockOverEveryPage()
{
    QStringList problems;
    menuAction(*m_window, "ASDU Parser")->trigger();
    const QSize room = ScreenFit::room(m_window.data());
    for (const char* id : { "analog", "links", "settings", "bo", "bi", "report", "dfr" }) {
        showPage(id);
        QCoreApplication::processEvents();
        const QSize least = m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
        if (least.width() > room.width() || least.height() > room.height())
            problems << QStringLiteral("tools_dock_every_page: over the %1 page the window needs at least %2x%3, the "
                                       "screen has room for %4x%5")
                            .arg(QLatin1String(id))
                            .arg(least.width())
                            .arg(least.height())
                            .arg(room.width())
                            .arg(room.height());
        if (m_watch)
            problems += m_watch->takeFaults();
    }
    problems += inspect(m_window.data(), QStringLiteral("tools_dock_every_page"));
    if (auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("ToolsDock")))
        dock->close();
    showPage("analog");
    return problems;
}

QStringList TestWindowFit::saveTrafficLog(const char* buttonText, const QString& state)
{
    menuAction(*m_window, "TCP")->trigger();
    LogWidget* log = trafficLog(*m_window, 1);
    QAction* save = nullptr;
    for (QAction* a : log ? log->findChildren<QAction*>() : QList<QAction*>()) {
        if (a->text() == translated("LogWidget", buttonText))
            save = a;
    }
    if (!save)
        return { state + QStringLiteral(": no action ") + buttonText };
    QStringList problems;
    bool seen = false;
    const QString path = m_folder->filePath(state + (qstrcmp(buttonText, "Save Text") == 0 ? ".txt" : ".html"));
    m_answerer->enqueue(ModalDialogAnswerer::chooseFile(path));
    m_answerer->enqueue([&](QWidget* box) {
        seen = true;
        problems = inspect(box, state);
        qobject_cast<QDialog*>(box)->reject();
    });
    const int before = m_answerer->seen().size();
    save->trigger();
    if (!m_answerer->waitForSeen(before + 2) || !seen)
        problems << state + QStringLiteral(": no box came up");
    if (auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("ToolsDock")))
        dock->close();
    return problems;
}

QStringList TestWindowFit::rowControlWord()
{
    auto* settings = m_window->findChild<SettingsWidget*>();
    showPage("settings");
    settings->tabs()->setCurrentIndex(0);
    auto* view = qobject_cast<SettingViewWidget*>(settings->tabs()->widget(0));
    QTableView* table = view ? view->tableView() : nullptr;
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, SettingsGroupModel::NewValueColumn);
        if (SettingItemDelegate::settingFromIndex(cell).type() != Setting::Bitmask)
            continue;
        table->scrollTo(cell);
        const QPoint at = SettingItemDelegate::buttonRect(table->visualRect(cell)).center();
        return inspectModal(QStringLiteral("settings_row_control_word"),
            [table, at] { QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
    }
    return { QStringLiteral("settings_row_control_word: no control word among the settings") };
}

QStringList TestWindowFit::upgradeBurn()
{
    m_answerer->enqueue(ModalDialogAnswerer::typeAndClick(QStringLiteral("74"), QStringLiteral("okButton")));
    menuAction(*m_window, "Device Upgrade")->trigger();
    DeviceUpgradeWidget* upgrade = nullptr;
    if (!QTest::qWaitFor(
            [&upgrade] {
                return (upgrade = qobject_cast<DeviceUpgradeWidget*>(topLevel("DeviceUpgradeWidget"))) != nullptr;
            },
            5000))
        return { QStringLiteral("device_upgrade_burn: the upgrade did not open") };
    // Over Ethernet through the upgrade's beacon, with a small file.
    upgrade->findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
    upgrade->findChild<QLineEdit*>(QStringLiteral("ipEdit"))->setText(kDeviceAddress);
    upgrade->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    if (!QTest::qWaitFor([upgrade] { return upgrade->upgradeState() == DeviceUpgradeWidget::Connected; }, kConnectMs))
        return { QStringLiteral("device_upgrade_burn: the upgrade did not connect") };
    const QString file = m_folder->filePath(QStringLiteral("firmware.srec"));
    SrecFixture::write(file, SrecFixture::lines(20));
    m_answerer->enqueue(ModalDialogAnswerer::chooseFile(file));
    upgrade->findChild<QPushButton*>(QStringLiteral("selectFileButton"))->click();
    upgrade->findChild<QPushButton*>(QStringLiteral("downloadButton"))->click();
    if (!QTest::qWaitFor([upgrade] { return upgrade->upgradeState() == DeviceUpgradeWidget::Downloaded; }, kLoadMs))
        return { QStringLiteral("device_upgrade_burn: the download did not end") };
    auto* log = upgrade->findChild<QWidget*>(QStringLiteral("logEdit"));
    const int logHeight = log->height();
    // The device restarts to program the file and drops the link: the box says so.
    QStringList problems = inspectModal(QStringLiteral("device_upgrade_burn"),
        [upgrade] { upgrade->findChild<QPushButton*>(QStringLiteral("burnButton"))->click(); });
    // The connection panel is back; the log keeps its height, unless the window stands as tall as
    // the screen lets it (then it scrolls, the log at no less than its least height).
    QCoreApplication::processEvents();
    const bool screenTall = upgrade->height() >= ScreenFit::room(upgrade).height();
    if (log->height() < (screenTall ? log->minimumHeight() : logHeight))
        problems << QStringLiteral("device_upgrade_burn: the log went from %1 px to %2 px as the panel came back")
                        .arg(logHeight)
                        .arg(log->height());
    upgrade->close();
    return problems;
}

QStringList TestWindowFit::loadingDisplay(bool progress, const QString& state)
{
    auto* loading = m_window->findChild<LoadingDialog*>();
    if (!loading)
        return { state + QStringLiteral(": no loading display") };
    loading->setTranslucent(false);
    loading->setMessage(
        progress ? translated("DFRViewWidget", "Opening the recording...") : translated("MainWindow", "Executing..."));
    loading->progressBar()->setVisible(progress);
    if (progress)
        loading->setProgress(40);
    loading->showLoading(5000);
    (void)QTest::qWaitForWindowExposed(loading);
    QCoreApplication::processEvents();
    // The picture of the window beneath shows the display where it stands.
    inspect(m_window.data(), state);
    const QStringList problems = m_fit.problems(loading);
    loading->hideLoading();
    loading->setTranslucent(true);
    return problems;
}

void TestWindowFit::connectAndLoad()
{
    m_device.reset(new SimDeviceHost(simDefaultDevice()));
    QString error;
    QVERIFY2(m_device->listen(QHostAddress(kDeviceAddress), QHostAddress(kDeviceAddress), &error), qPrintable(error));
    QSignalSpy ready(deviceConfiguration(*m_window), &DeviceConfiguration::deviceConfigurationReady);
    ConnectionDialog* dialog = connectionDialog();
    QVERIFY(dialog);
    dialog->findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
    edit->setText(kDeviceAddress);
    dialog->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isConnected(), kConnectMs);
    QVERIFY(ready.wait(kLoadMs));
    QTRY_VERIFY_WITH_TIMEOUT(!topLevel("LoadingDialog"), kLoadMs);
}

bool TestWindowFit::uploadSettings(SettingViewWidget* view)
{
    QAbstractButton* upload = buttonWithText(view, translated("SettingViewWidget", "Upload"));
    if (!upload)
        return false;
    m_answerer->setDefaultAction(ModalDialogAnswerer::accept());
    upload->click();
    const bool done = QTest::qWaitFor(
        [view] { return view->tableView()->model() && view->tableView()->model()->rowCount() > 0; }, kConnectMs);
    (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget() && !topLevel("LoadingDialog"); }, kConnectMs);
    m_answerer->setDefaultAction(nullptr);
    return done;
}

const QList<TestWindowFit::State>& TestWindowFit::states()
{
    using T = TestWindowFit;
    static const QList<State> table = {
        // Before connecting: the side panel, the status bar and the connection dialog.
        { "start", [](T* t) { return t->inspect(t->m_window.data(), "start"); } },
        { "connection",
            [](T* t) {
                t->m_window->showConnectionDialog();
                return t->inspect(connectionDialog(), "connection");
            } },
        { "connection_advanced",
            [](T* t) {
                ConnectionDialog* d = connectionDialog();
                if (!d)
                    return QStringList("no connection dialog");
                auto* toggle = d->findChild<QToolButton*>(QStringLiteral("advancedToggle"));
                toggle->click();
                const QStringList problems = t->inspect(d, "connection_advanced");
                toggle->click();
                return problems;
            } },
        { "connected",
            [](T* t) {
                t->connectAndLoad();
                if (QTest::currentTestFailed())
                    return QStringList("could not connect");
                return t->inspect(t->m_window.data(), "connected");
            } },
        // The device pages and their tabs, with what the device holds.
        { "analog_protection", [](T* t) { return t->showPageTab("analog", 0, "analog_protection"); } },
        { "analog_measurement", [](T* t) { return t->showPageTab("analog", 1, "analog_measurement"); } },
        { "analog_pulse", [](T* t) { return t->showPageTab("analog", 2, "analog_pulse"); } },
        { "links_before_upload", [](T* t) { return t->showPageTab("links", 0, "links_before_upload"); } },
        { "links",
            [](T* t) {
                t->clickPageButton("links", "uploadButton");
                return t->showPageTab("links", 0, "links");
            } },
        { "settings_protection", [](T* t) { return t->showSettings(0, "settings_protection"); } },
        { "settings_bi_control_word",
            [](T* t) {
                return t->inspectModal("settings_bi_control_word",
                    [t] { t->clickByText(translated("SettingViewWidget", "BI Control Word")); });
            } },
        { "settings_bo_control_word",
            [](T* t) {
                return t->inspectModal("settings_bo_control_word",
                    [t] { t->clickByText(translated("SettingViewWidget", "BO Control Word")); });
            } },
        { "settings_led_control_word",
            [](T* t) {
                return t->inspectModal("settings_led_control_word",
                    [t] { t->clickByText(translated("SettingViewWidget", "LED Control Word")); });
            } },
        { "settings_func_control_word",
            [](T* t) {
                return t->inspectModal("settings_func_control_word",
                    [t] { t->clickByText(translated("SettingViewWidget", "FUNC Control Word")); });
            } },
        { "settings_comm_control_word",
            [](T* t) {
                return t->inspectModal("settings_comm_control_word",
                    [t] { t->clickByText(translated("SettingViewWidget", "COMM Control Word")); });
            } },
        { "settings_row_control_word", [](T* t) { return t->rowControlWord(); } },
        { "settings_device", [](T* t) { return t->showSettings(1, "settings_device"); } },
        { "settings_system", [](T* t) { return t->showSettings(2, "settings_system"); } },
        { "settings_led", [](T* t) { return t->showSettings(3, "settings_led"); } },
        { "settings_factory", [](T* t) { return t->showSettings(4, "settings_factory"); } },
        { "bo", [](T* t) { return t->showPageTab("bo", 0, "bo"); } },
        { "bi", [](T* t) { return t->showPageTab("bi", 0, "bi"); } },
        { "bi_names",
            [](T* t) {
                t->showPageTab("bi", 1, QString());
                t->clickPageButton("bi", "uploadButton");
                return t->showPageTab("bi", 1, "bi_names");
            } },
        { "report_trip", [](T* t) { return t->showReport(0, "report_trip"); } },
        { "report_supervision", [](T* t) { return t->showReport(1, "report_supervision"); } },
        { "report_soe", [](T* t) { return t->showReport(2, "report_soe"); } },
        { "report_operation", [](T* t) { return t->showReport(3, "report_operation"); } },
        { "dfr", [](T* t) { return t->showPageTab("dfr", 0, "dfr"); } },
        { "dfr_record_list", [](T* t) { return t->recordList(); } },
        { "dfr_recording", [](T* t) { return t->uploadRecording(); } },
        { "dfr_open", [](T* t) { return t->openDialog(); } },
        { "dfr_save_image", [](T* t) { return t->viewerDialog("Export Image", "dfr_save_image"); } },
        { "dfr_sort_channels", [](T* t) { return t->viewerDialog("Sort Channels", "dfr_sort_channels"); } },
        { "dfr_settings", [](T* t) { return t->viewerDialog("Settings", "dfr_settings"); } },
        { "table_export", [](T* t) { return t->exportTable(false, "table_export"); } },
        { "table_export_notice", [](T* t) { return t->exportTable(true, "table_export_notice"); } },
        { "loading", [](T* t) { return t->loadingDisplay(false, "loading"); } },
        { "loading_progress", [](T* t) { return t->loadingDisplay(true, "loading_progress"); } },
        // The traffic logs and tools in the dock.
        { "tools_udp", [](T* t) { return t->showTool("UDP", "tools_udp"); } },
        { "tools_tcp", [](T* t) { return t->showTool("TCP", "tools_tcp"); } },
        { "tools_dock_every_page", [](T* t) { return t->dockOverEveryPage(); } },
        { "tools_tcp_save_text", [](T* t) { return t->saveTrafficLog("Save Text", "tools_tcp_save_text"); } },
        { "tools_tcp_export_html", [](T* t) { return t->saveTrafficLog("Export HTML", "tools_tcp_export_html"); } },
        { "tools_usb", [](T* t) { return t->showTool("USB", "tools_usb"); } },
        { "tools_asdu_parser",
            [](T* t) {
                t->m_window->onParseNewSelected(QByteArray::fromHex("0A812A01FEF10402010201030101050103010302012C01"));
                return t->showTool("ASDU Parser", "tools_asdu_parser");
            } },
        { "tools_log_viewer",
            [](T* t) {
                // On a real screen the log holds lines wider than the view, as a traffic dump has
                // them: the view opens at their start.
                if (t->m_realScreen) {
                    QDir().mkpath(QStringLiteral("logs"));
                    QFile log(QStringLiteral("logs/app.log"));
                    if (log.open(QIODevice::Append)) {
                        for (int i = 0; i < 40; ++i)
                            log.write(
                                QStringLiteral("[2026-03-05 14:07:%1.345] [Debug] [Thread:0x7f] IP \"127.0.0.2\" "
                                               "recv 32 \"%2\"\n")
                                    .arg(i, 2, 10, QLatin1Char('0'))
                                    .arg(QStringLiteral("05 81 05 01 FE 04 00 08 01 53 49 4D 2D 52 31 07 01 56 31 "
                                                        "2E 30 30 04 01 2B 1A 03 01 09 03 01 01 ")
                                             .repeated(3))
                                    .toUtf8());
                    }
                }
                menuAction(*t->m_window, "View Log")->trigger();
                if (auto* viewer = t->m_window->findChild<LogViewerWidget*>())
                    viewer->refreshLog();
                return t->showTool("View Log", "tools_log_viewer");
            } },
        // Device actions and what they answer.
        { "time_sync_notice",
            [](T* t) {
                return t->inspectModal(
                    "time_sync_notice", [t] { menuAction(*t->m_window, "Time Synchronization")->trigger(); });
            } },
        { "refused_notice",
            [](T* t) {
                t->m_device->device()->knobs().refuse << QStringLiteral("reset");
                t->m_widthBeforeMessage = t->m_window->frameGeometry().width();
                return t->inspectModal("refused_notice", [t] { menuAction(*t->m_window, "Reset")->trigger(); });
            } },
        { "refused_status_bar",
            [](T* t) {
                t->m_device->device()->knobs().refuse.remove(QStringLiteral("reset"));
                QStringList problems = t->inspect(t->m_window.data(), "refused_status_bar");
                // The message made room for itself, but never by widening the window past the screen.
                const int screen = t->m_window->screen()->availableGeometry().width();
                const int width = t->m_window->frameGeometry().width();
                if (width > qMax(screen, t->m_widthBeforeMessage))
                    problems << QStringLiteral("the message widened the window from %1 to %2 on a screen %3 wide")
                                    .arg(t->m_widthBeforeMessage)
                                    .arg(width)
                                    .arg(screen);
                return problems;
            } },
        // A template load that missed an answer: its notice, and the status bar that says so.
        { "configuration_notice",
            [](T* t) {
                t->m_device->device()->knobs().drop << QStringLiteral("yc-factor");
                t->m_widthBeforeMessage = t->m_window->frameGeometry().width();
                return t->inspectModal(
                    "configuration_notice", [t] { menuAction(*t->m_window, "Read Configuration")->trigger(); });
            } },
        { "configuration_incomplete_status_bar",
            [](T* t) {
                t->m_device->device()->knobs().drop.remove(QStringLiteral("yc-factor"));
                QStringList problems = t->inspect(t->m_window.data(), "configuration_incomplete_status_bar");
                // The mark takes no room: the window, as wide as a large font made it, stays so.
                const int width = t->m_window->frameGeometry().width();
                if (width > t->m_widthBeforeMessage)
                    problems << QStringLiteral("the incomplete configuration widened the window from %1 to %2")
                                    .arg(t->m_widthBeforeMessage)
                                    .arg(width);
                // Read again, complete this time, for the states that follow.
                DeviceConfiguration* configuration = deviceConfiguration(*t->m_window);
                QSignalSpy ready(configuration, &DeviceConfiguration::deviceConfigurationReady);
                menuAction(*t->m_window, "Read Configuration")->trigger();
                (void)ready.wait(30000);
                return problems;
            } },
        // The dialogs of the menus.
        { "second_password",
            [](T* t) {
                return t->inspectModal(
                    "second_password", [t] { menuAction(*t->m_window, "Restore Factory Settings")->trigger(); });
            } },
        { "label_maker",
            [](T* t) {
                return t->inspectModal("label_maker", [t] { menuAction(*t->m_window, "Label Maker")->trigger(); });
            } },
        { "label_maker_long_text",
            [](T* t) {
                QStringList problems;
                bool seen = false;
                const int before = t->m_answerer->seen().size();
                t->m_answerer->enqueue([&](QWidget* dialog) {
                    seen = true;
                    dialog->findChild<QComboBox*>(QStringLiteral("templateCombo"))->setCurrentText("L2");
                    dialog->findChild<QLineEdit*>(QStringLiteral("labelEdit1"))
                        ->setText(QString::fromUtf8("Реле защиты ТОРВ-Р1, зав. № 2026-0001"));
                    problems = t->inspect(dialog, "label_maker_long_text");
                    qobject_cast<QDialog*>(dialog)->reject();
                });
                menuAction(*t->m_window, "Label Maker")->trigger();
                if (!t->m_answerer->waitForSeen(before + 1) || !seen)
                    problems << QStringLiteral("no label maker came up");
                return problems;
            } },
        { "label_export_notice", [](T* t) { return t->exportLabels(); } },
        { "font_size",
            [](T* t) {
                return t->inspectModal("font_size", [t] { menuAction(*t->m_window, "Font Size")->trigger(); });
            } },
        { "about",
            [](T* t) {
                menuAction(*t->m_window, "About")->trigger();
                QWidget* about = topLevel("AboutDialog");
                const QStringList problems = t->inspect(about, "about");
                if (about)
                    about->close();
                return problems;
            } },
        { "operation_code",
            [](T* t) {
                return t->inspectModal(
                    "operation_code", [t] { menuAction(*t->m_window, "Device Upgrade")->trigger(); });
            } },
        // The upgrade takes the link; discovery comes last.
        { "device_upgrade",
            [](T* t) {
                t->m_answerer->enqueue(
                    ModalDialogAnswerer::typeAndClick(QStringLiteral("74"), QStringLiteral("okButton")));
                menuAction(*t->m_window, "Device Upgrade")->trigger();
                QWidget* upgrade = nullptr;
                (void)QTest::qWaitFor(
                    [&upgrade] { return (upgrade = topLevel("DeviceUpgradeWidget")) != nullptr; }, 5000);
                const QStringList problems = t->inspect(upgrade, "device_upgrade");
                if (upgrade)
                    upgrade->close();
                return problems;
            } },
        { "device_upgrade_burn", [](T* t) { return t->upgradeBurn(); } },
        { "discovery", [](T* t) { return t->discover(); } },
    };
    return table;
}

void TestWindowFit::fit_data()
{
    QTest::addColumn<int>("state");
    const QString slice = qEnvironmentVariable("TORV_FIT_SLICE");
    bool others = false;
    const bool realScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    int rows = 0;
    for (int i = 0; i < states().size(); ++i) {
        const QString name = QString::fromLatin1(states().at(i).name);
        others = others || qstrcmp(states().at(i).name, kSecondSlice) == 0;
        if (realScreen ? !kRealScreenStates.contains(name) : kRealScreenOnly.contains(name))
            continue;
        if (realScreen || slice.isEmpty() || slice == QLatin1String(others ? "others" : "pages")) {
            QTest::newRow(states().at(i).name) << i;
            ++rows;
        }
    }
    qInfo().noquote() << QStringLiteral("%1 states").arg(rows);
}

void TestWindowFit::fit()
{
    QFETCH(int, state);
    QStringList problems = states().at(state).open(this);
    // The windows of the state that settled after it was inspected, or that it did not inspect.
    if (m_watch && !m_watch->settle())
        problems << QStringLiteral("a window was still moving after 8 s");
    if (m_watch)
        problems += m_watch->takeFaults();
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
