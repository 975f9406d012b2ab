#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class AboutDialog;
class QAction;
class QMainWindow;

// The main window's menu bar: the six menus and their actions. The language, font and help commands
// run here; a language or font change that the user wants applied at once asks for a restart. The
// other actions are the window's to connect: the menus only keep them for enabling, shortcuts and
// the status bar's menu.
class MainMenus : public QObject
{
    Q_OBJECT

public:
    explicit MainMenus(QMainWindow* window);

    QAction* newConnectionAction() const { return m_newConnection; }
    QAction* closeConnectionAction() const { return m_closeConnection; }
    QAction* readConfigurationAction() const { return m_readConfiguration; }
    QAction* labelMakerAction() const { return m_labelMaker; }
    QAction* deviceUpgradeAction() const { return m_deviceUpgrade; }
    QAction* timeSyncAction() const { return m_timeSync; }
    QAction* resetAction() const { return m_reset; }
    QAction* factoryResetAction() const { return m_factoryReset; }
    QAction* udpAction() const { return m_udp; }
    QAction* tcpAction() const { return m_tcp; }
    QAction* usbAction() const { return m_usb; }
    QAction* asduParserAction() const { return m_asduParser; }
    QAction* viewLogAction() const { return m_viewLog; }
    // The tool views, in the order of the status bar's menu.
    QList<QAction*> toolViewActions() const;

    // New Connection only while disconnected; Read Configuration and the device actions only while
    // connected; Device Upgrade always.
    void updateActions(bool connected);
    // The restart question for a language; on OK the language is stored and a restart asked for.
    void changeLanguage(const QString& language);

signals:
    // A new language, font or font size is stored and takes effect in a fresh copy of the program.
    void restartRequested();

private:
    void createDeviceMenus();
    void createViewMenu();
    void createLanguageMenu();
    void createFontMenu();
    void createHelpMenu();
    void askToRestart(const QString& text, const QString& key, const QVariant& value, const QString& logLine);
    void chooseFontSize();
    void openManual();
    void showAbout();

    QMainWindow* m_window;
    AboutDialog* m_about = nullptr; // made on first use
    QAction* m_newConnection = nullptr;
    QAction* m_closeConnection = nullptr;
    QAction* m_readConfiguration = nullptr;
    QAction* m_labelMaker = nullptr;
    QAction* m_deviceUpgrade = nullptr;
    QAction* m_timeSync = nullptr;
    QAction* m_reset = nullptr;
    QAction* m_factoryReset = nullptr;
    QAction* m_udp = nullptr;
    QAction* m_tcp = nullptr;
    QAction* m_usb = nullptr;
    QAction* m_asduParser = nullptr;
    QAction* m_viewLog = nullptr;
};
