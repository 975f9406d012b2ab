/*
 * Drives the main window in tests: it finds widgets by class, object name, text or id, and
 * operates the connection dialog with clicks and key presses. The connect helpers build on the
 * fill helpers, which open the dialog through its action and then look it up among the
 * application's top-level widgets. Call startWindowTestFolder before showEnglishWindow, because
 * the latter clears the settings, and the folder decides which file those live in.
 */
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "appgui/startup.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/navigationbar.h"
#include "mainwindow/statusindicator.h"
#include "mainwindow/toolsdock.h"
#include "resources/torvresources.h"
#include "support/testappfolder.h"
#include "tools/logwidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QtDebug>

namespace WindowProbe {

QAction* action(MainWindow& window, const QString& text)
{
    const auto actions = window.findChildren<QAction*>();
    for (QAction* a : actions) {
        // The whole text must match, so the result depends on the interface language; the fill
        // helpers below search for the English one.
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QLabel* stateLabel(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("stateLabel"));
}

QLabel* peerLabel(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("peerLabel"));
}

int lampStatus(MainWindow& window)
{
    const StatusIndicator* lamp = window.findChild<StatusIndicator*>();
    // Here -1 means that no lamp was found.
    return lamp ? lamp->status() : -1;
}

QToolButton* navigationButton(MainWindow& window, const QString& id)
{
    const NavigationBar* bar = window.findChild<NavigationBar*>();
    if (!bar)
        return nullptr;
    // Page buttons come first, so one of them wins over a shortcut with the same id.
    for (QToolButton* button : bar->pageButtons() + bar->shortcutButtons()) {
        if (button->property("id").toString() == id)
            return button;
    }
    return nullptr;
}

QString statusMessage(MainWindow& window)
{
    return window.statusBar()->currentMessage();
}

ConnectionDialog* connectionDialog()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (auto* dialog = qobject_cast<ConnectionDialog*>(w))
            return dialog;
    }
    return nullptr;
}

DeviceConfiguration* deviceConfiguration(MainWindow& window)
{
    return window.findChild<DeviceConfiguration*>();
}

LogWidget* trafficLog(MainWindow& window, int tab)
{
    // The dock makes its tools when they are first asked for.
    window.findChild<ToolsDock*>()->udpLog();
    // Gives null when the tab holds some other kind of widget.
    return qobject_cast<LogWidget*>(window.findChild<QTabWidget*>(QStringLiteral("toolsTabs"))->widget(tab));
}

ConnectionDialog* fillEthernetDialog(MainWindow& window, const QString& address)
{
    // trigger() runs directly connected slots before it returns, and the dialog must be open by
    // then for the lookup that follows.
    action(window, QStringLiteral("New Connection"))->trigger();
    ConnectionDialog* dialog = connectionDialog();
    dialog->findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
    // Removes any address already there, which the typed one would otherwise be added to.
    edit->clear();
    QTest::keyClicks(edit, address);
    return dialog;
}

ConnectionDialog* fillSerialDialog(MainWindow& window, const QString& port, int baudRate)
{
    action(window, QStringLiteral("New Connection"))->trigger();
    ConnectionDialog* dialog = connectionDialog();
    dialog->findChild<QRadioButton*>(QStringLiteral("serialButton"))->click();
    // Pseudo-terminals are not listed: the path is typed in.
    auto* ports = dialog->findChild<QComboBox*>(QStringLiteral("portCombo"));
    // With everything selected, the first typed character replaces the preset port.
    ports->lineEdit()->selectAll();
    QTest::keyClicks(ports->lineEdit(), port);
    // In a combo box that is not editable, a rate missing from the list leaves the selection as it
    // was.
    dialog->findChild<QComboBox*>(QStringLiteral("baudCombo"))->setCurrentText(QString::number(baudRate));
    return dialog;
}

void connectOverEthernet(MainWindow& window, const QString& address)
{
    fillEthernetDialog(window, address)->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
}

void connectOverSerial(MainWindow& window, const QString& port, int baudRate)
{
    fillSerialDialog(window, port, baudRate)->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
}

void useProgramLook()
{
    initTorvResources();
    Startup::applyStyleSheet(*qApp);
}

bool startWindowTestFolder(QScopedPointer<TestAppFolder>& folder)
{
    folder.reset(new TestAppFolder);
    useProgramLook();
    QDir().mkpath(folder->filePath(QStringLiteral("logs")));
    // Opening for writing creates the file, or empties an existing one; the destructor closes it
    // on return.
    QFile log(folder->filePath(QStringLiteral("logs/app.log")));
    return log.open(QIODevice::WriteOnly);
}

bool showEnglishWindow(QScopedPointer<MainWindow>& window, const QSize& size)
{
    // The settings are in place before the window is built, so whatever its constructor reads is
    // already the cleared state with English.
    SettingsManager::instance()->clear();
    SettingsManager::instance()->setValue(QStringLiteral("Application/Language"), QStringLiteral("English"));
    window.reset(new MainWindow);
    // A default QSize is -1 x -1 and invalid, so the window then keeps its own size.
    if (size.isValid())
        window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window.data());
}

bool simTemplatesPresent()
{
    return QFile::exists(
        QCoreApplication::applicationDirPath() + QStringLiteral("/xlsx/SIM-R1/SIM-R1_V1.00_English.xlsx"));
}

void screenshot(QWidget* widget, const QString& name)
{
    // Without the variable the path is relative to the working directory, which is the temporary
    // folder while a TestAppFolder exists.
    const QString folder
        = qEnvironmentVariable("TORV_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Dialogs, menus and popups are windows of their own: paint the visible ones over the picture
    // where they stand, so the shot shows what a user sees.
    QPixmap picture = widget->grab();
    QPainter painter(&picture);
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* other : windows) {
        // A window containing the widget is skipped because its picture would cover the widget's
        // own; other main windows are left out too.
        if (other == widget || !other->isVisible() || other->isAncestorOf(widget) || qobject_cast<QMainWindow*>(other))
            continue;
        // Global positions are turned into picture coordinates: with the widget at (100, 50), a
        // dialog at (160, 90) is drawn at (60, 40). Whatever reaches past the picture's edge is
        // clipped.
        painter.drawPixmap(other->mapToGlobal(QPoint(0, 0)) - origin, other->grab());
    }
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    if (!picture.save(path))
        qWarning() << "Could not write screenshot" << path;
}

} // namespace WindowProbe
