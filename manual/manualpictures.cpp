// torv-manualpictures: takes the manual's pictures from the program itself, offscreen, against the
// simulated device running in this process on loopback: the connection dialog, the main window with
// the measured values, and the fault-record viewer with its cursors on an uploaded record. Run by
// the build in a network namespace of its own (the device answers on the protocol's fixed ports),
// with TORV_CONFIG naming a settings file of its own.
//   torv-manualpictures <output folder> <Chinese|English|Russian>
// Writes connection.png, values.png and viewer.png into the folder; exits non-zero, saying which
// step failed, when a picture cannot be taken.
#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "comtrade/dfrviewwidget.h"
#include "comtrade/faultrecordlistdialog.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/navigationbar.h"
#include "protocol/replywait.h"
#include "resources/torvresources.h"
#include "sim/device/simdevicehost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <cstdio>
#include <functional>

// Icons read their files when first drawn (appgui/lazyiconengineplugin.h).
Q_IMPORT_PLUGIN(LazyIconEnginePlugin)

namespace {

constexpr int StepMs = 120000;

bool waitFor(const std::function<bool()>& done, int ms = StepMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// The program's own log lines are kept back, and shown only when a picture could not be taken.
QStringList& keptLines()
{
    static QStringList lines;
    return lines;
}

void keepLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    keptLines() << message;
}

int fail(const char* step)
{
    for (const QString& line : keptLines())
        std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fprintf(stderr, "torv-manualpictures: %s\n", step);
    return 1;
}

template <typename T> T* topLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

QToolButton* pageButton(MainWindow& window, const QString& id)
{
    auto* bar = window.findChild<NavigationBar*>();
    if (!bar)
        return nullptr;
    for (QToolButton* button : bar->pageButtons()) {
        if (button->property("id").toString() == id)
            return button;
    }
    return nullptr;
}

bool save(QWidget* widget, const QString& folder, const char* name)
{
    return widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initTorvResources();
    qInstallMessageHandler(keepLine);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail("usage: torv-manualpictures <output folder> <Chinese|English|Russian>");
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder))
        return fail("cannot make the output folder");

    // As the program starts, in the manual's language.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Startup::applyStyleSheet(app);
    SettingsManager::instance()->setValue(SettingKey::Language, args.at(2));
    const QString language = Startup::settleLanguage();
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(app, appTranslator, qtTranslator, language);
    QApplication::setFont(Startup::settleFont());
    // The protocol's waits, shortened: the pictures show what the waits lead to, not the waiting.
    ReplyWait::setScaleForTesting(0.2);

    SimDeviceHost device(simDefaultDevice());
    QString error;
    if (!device.listen(QHostAddress::LocalHost, QHostAddress::LocalHost, &error))
        return fail(qPrintable(QStringLiteral("the simulated device does not listen: ") + error));

    MainWindow window;
    window.resize(1280, 800);
    window.show();

    window.showConnectionDialog();
    ConnectionDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = topLevel<ConnectionDialog>()) != nullptr; }, 10000))
        return fail("the connection dialog did not open");
    dialog->findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
    auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
    address->setText(QStringLiteral("127.0.0.1"));
    settle(300);
    if (!save(dialog, folder, "connection.png"))
        return fail("cannot write connection.png");

    auto* configuration = window.findChild<DeviceConfiguration*>();
    bool loaded = false;
    QObject::connect(configuration, &DeviceConfiguration::deviceConfigurationReady, [&loaded] { loaded = true; });
    dialog->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
    if (!waitFor([&] { return window.isConnected() && loaded; }))
        return fail("the simulated device did not connect and load");

    QToolButton* values = pageButton(window, QStringLiteral("analog"));
    if (!values)
        return fail("no measured-values page");
    values->click();
    settle(4000); // a poll of the values, and the loading display gone
    if (!save(&window, folder, "values.png"))
        return fail("cannot write values.png");

    QToolButton* records = pageButton(window, QStringLiteral("dfr"));
    auto* page = window.findChild<DFRViewWidget*>();
    if (!records || !page)
        return fail("no fault-record page");
    records->click();
    page->onUpload();
    FaultRecordListDialog* list = nullptr;
    if (!waitFor([&] { return (list = page->findChild<FaultRecordListDialog*>()) && list->table()->rowCount() > 0; }))
        return fail("the device's fault-record list did not come");
    auto* choose = qobject_cast<QPushButton*>(list->table()->cellWidget(0, 2));
    if (!choose)
        return fail("the fault-record list has no button to upload with");
    choose->click();
    // The viewer comes from the viewer library beside the program, as in the program itself: it is
    // reached through its slots.
    QWidget* viewer = nullptr;
    if (!waitFor([&] {
            for (int tab = 0; tab < page->tabWidget()->count() && !viewer; ++tab) {
                QWidget* widget = page->tabWidget()->widget(tab);
                if (widget->inherits("ComtradePlotWidget"))
                    viewer = widget;
            }
            return viewer != nullptr;
        }))
        return fail("the uploaded record did not open");
    page->tabWidget()->setCurrentWidget(viewer);
    settle(1000);
    for (int i = 0; i < 12; ++i)
        QMetaObject::invokeMethod(viewer, "onMoveT1Right");
    for (int i = 0; i < 60; ++i)
        QMetaObject::invokeMethod(viewer, "onMoveT2Right");
    settle(1000);
    if (!save(&window, folder, "viewer.png"))
        return fail("cannot write viewer.png");
    return 0;
}
