#pragma once

#include <QScopedPointer>
#include <QSize>
#include <QString>

class ConnectionDialog;
class DeviceConfiguration;
class LogWidget;
class MainWindow;
class QAction;
class QLabel;
class QToolButton;
class QWidget;
class TestAppFolder;

// Finds the main window's own widgets the way a user sees them: actions by their text, labels by
// their role in the status bar, page buttons by their id.
namespace WindowProbe {

QAction* action(MainWindow& window, const QString& text);
QLabel* stateLabel(MainWindow& window);
QLabel* peerLabel(MainWindow& window);
int lampStatus(MainWindow& window);
QToolButton* navigationButton(MainWindow& window, const QString& id);
QString statusMessage(MainWindow& window);
ConnectionDialog* connectionDialog();
DeviceConfiguration* deviceConfiguration(MainWindow& window);
// Traffic log tab 0 UDP, 1 TCP, 2 serial.
LogWidget* trafficLog(MainWindow& window, int tab);

// As a user would: New Connection, Ethernet, the address typed; the dialog is left open for Connect.
ConnectionDialog* fillEthernetDialog(MainWindow& window, const QString& address);
// New Connection, Serial Port, the port typed in (pseudo-terminals are not listed), the baud rate; the
// dialog is left open for Connect.
ConnectionDialog* fillSerialDialog(MainWindow& window, const QString& port, int baudRate);
// The dialog filled in as above, then Connect.
void connectOverEthernet(MainWindow& window, const QString& address);
void connectOverSerial(MainWindow& window, const QString& port, int baudRate);

// Icons, sounds and the style sheet of the program, so that windows look as they do in use.
void useProgramLook();

// What a test of the whole window starts from: a new private application folder (see TestAppFolder)
// with an empty logs/app.log for the log page, in the program's look. False when the log cannot be
// made.
bool startWindowTestFolder(QScopedPointer<TestAppFolder>& folder);
// The settings cleared to English only, then a new main window in window, at size when one is given,
// shown; false when it was never exposed.
bool showEnglishWindow(QScopedPointer<MainWindow>& window, const QSize& size = QSize());
// Whether the simulated device's template workbooks lie in "xlsx" beside this executable.
bool simTemplatesPresent();

// Writes a PNG of the widget to <build>/screenshots/<name>.png for people to look at.
void screenshot(QWidget* widget, const QString& name);

} // namespace WindowProbe
