/*
 * Fills the main window's menu bar once, in the constructor, and carries out the language, font
 * and help commands. A new language, font family or font size goes through askToRestart, which
 * stores it only when the user accepts and then emits restartRequested; the running program keeps
 * its present language and font. Names used as stored values stay untranslated, and only the text
 * on screen is translated.
 */
#include "mainwindow/mainmenus.h"

#include "app/settingsmanager.h"
#include "appgui/lazyiconengine.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/fontsizedialog.h"
#include "protocol/languages.h"
#include "widgets/autoclosedialog.h"
#include "widgets/pdfopener.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QtDebug>

// The menus are the main window's: their texts keep its translation context.

namespace {

// Given to each AutoCloseDialog made here, the restart question as well as the notice of a missing
// manual.
constexpr int kQuestionSeconds = 10;

// QT_TRANSLATE_NOOP only marks the names for translation and leaves them as they are. The raw name
// is what gets stored and compared with the application's font; the translated one is just the
// menu text.
const char* const kFontFamilies[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Microsoft YaHei UI"),
    QT_TRANSLATE_NOOP("MainWindow", "SimSun"),
    QT_TRANSLATE_NOOP("MainWindow", "Arial"),
    QT_TRANSLATE_NOOP("MainWindow", "Tahoma"),
    QT_TRANSLATE_NOOP("MainWindow", "Courier New"),
};

// Translates at run time. The translation tools cannot see a string behind a variable, so each one
// passed here has to be marked with QT_TRANSLATE_NOOP in the same "MainWindow" context where it is
// written.
QString text(const char* source)
{
    return QCoreApplication::translate("MainWindow", source);
}

// The stored interface language, first word only ("English (United States)" reads "English").
QString storedLanguage(const QVariant& fallback)
{
    // A value without a space is returned whole. With nothing stored the fallback goes through the
    // same cut, and an invalid QVariant gives an empty string.
    return SettingsManager::instance()
        ->value(SettingKeys::text(SettingKey::Language), fallback)
        .toString()
        .section(' ', 0, 0);
}

// Without a shortcut the action gets none. The icon path and shortcut are read as Latin-1, so they
// have to be plain literals, while the source text goes through text().
QAction* addAction(QMenu* menu, const char* icon, const char* source, const char* shortcut = nullptr)
{
    QAction* action = menu->addAction(LazyIconEngine::fromFile(QString::fromLatin1(icon)), text(source));
    if (shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return action;
}

} // namespace

MainMenus::MainMenus(QMainWindow* window)
    : QObject(window)
    , m_window(window)
{
    // The order of these calls is the order of the menus in the bar. They also have to run before
    // the window takes over the actions below, which are null until then. The actions that depend
    // on a connection start enabled; updateActions fits them to its state.
    createDeviceMenus();
    createViewMenu();
    createLanguageMenu();
    createFontMenu();
    createHelpMenu();
    // Their shortcuts work wherever the focus is in the window.
    window->addAction(m_newConnection);
    window->addAction(m_closeConnection);
    window->addAction(m_deviceUpgrade);
}

QList<QAction*> MainMenus::toolViewActions() const
{
    return { m_udp, m_tcp, m_usb, m_asduParser, m_viewLog };
}

// Actions not named here, such as the label maker's and the communication views', keep their
// state.
void MainMenus::updateActions(bool connected)
{
    m_newConnection->setEnabled(!connected);
    m_closeConnection->setEnabled(connected);
    m_readConfiguration->setEnabled(connected);
    m_timeSync->setEnabled(connected);
    m_reset->setEnabled(connected);
    m_factoryReset->setEnabled(connected);
    m_deviceUpgrade->setEnabled(true);
}

void MainMenus::createDeviceMenus()
{
    // The & makes D the letter that opens this menu with Alt. A translation carries its own & and
    // has to keep the letters of the menus apart.
    QMenu* deviceMenu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Device(&D)"));
    m_newConnection
        = addAction(deviceMenu, ":/icon/connect.png", QT_TRANSLATE_NOOP("MainWindow", "New Connection"), "Ctrl+N");
    m_closeConnection = addAction(
        deviceMenu, ":/icon/disconnect.png", QT_TRANSLATE_NOOP("MainWindow", "Close Connection"), "Ctrl+Shift+C");
    deviceMenu->addSeparator();
    m_readConfiguration
        = addAction(deviceMenu, ":/icon/upload.png", QT_TRANSLATE_NOOP("MainWindow", "Read Configuration"));

    QMenu* toolMenu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Tool(&T)"));
    m_labelMaker = addAction(toolMenu, ":/icon/labels.png", QT_TRANSLATE_NOOP("MainWindow", "Label Maker"));
    toolMenu->addSeparator();
    m_deviceUpgrade
        = addAction(toolMenu, ":/icon/upgrade.png", QT_TRANSLATE_NOOP("MainWindow", "Device Upgrade"), "Ctrl+U");
    m_timeSync = addAction(toolMenu, ":/icon/time.png", QT_TRANSLATE_NOOP("MainWindow", "Time Synchronization"));
    m_reset = addAction(toolMenu, ":/icon/reset.png", QT_TRANSLATE_NOOP("MainWindow", "Reset"));
    m_factoryReset
        = addAction(toolMenu, ":/icon/factory-reset.png", QT_TRANSLATE_NOOP("MainWindow", "Restore Factory Settings"));
}

void MainMenus::createViewMenu()
{
    QMenu* menu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Communication(&C)"));
    m_udp = addAction(menu, ":/icon/ethernet2.png", QT_TRANSLATE_NOOP("MainWindow", "UDP"), "Alt+1");
    m_tcp = addAction(menu, ":/icon/ethernet2.png", QT_TRANSLATE_NOOP("MainWindow", "TCP"), "Alt+2");
    m_usb = addAction(menu, ":/icon/USB.png", QT_TRANSLATE_NOOP("MainWindow", "USB"), "Alt+3");
    m_asduParser = addAction(menu, ":/icon/model.png", QT_TRANSLATE_NOOP("MainWindow", "ASDU Parser"), "Alt+4");
}

void MainMenus::createLanguageMenu()
{
    // Marks the current language by comparing English names. With nothing stored, the language of
    // the default QLocale counts, and languageToString gives that in English, too. If it is one
    // not listed, say "German", all three entries stay enabled.
    QMenu* menu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Language(&L)"));
    // Each language in its own script; the language in use cannot be chosen again.
    const QString current = storedLanguage(QLocale::languageToString(QLocale().language()));
    // The first name of each pair serves as the stored value, the key for the comparison and the
    // icon's file name ("Russian" gives :/icon/Russian.png), so it must not be translated. The
    // second is only shown.
    const QList<QPair<QString, QString>> languages = {
        { QStringLiteral("Chinese"), QStringLiteral("中文") },
        { QStringLiteral("English"), QStringLiteral("English") },
        { QStringLiteral("Russian"), QStringLiteral("Русский") },
    };
    for (const auto& language : languages) {
        const QString icon = QStringLiteral(":/icon/%1.png").arg(language.first);
        QAction* action = menu->addAction(LazyIconEngine::fromFile(icon), language.second);
        action->setEnabled(language.first != current);
        // The lambda runs long after this function has returned and its list is gone, so it holds
        // its own copy of the name.
        const QString name = language.first;
        connect(action, &QAction::triggered, this, [this, name] { changeLanguage(name); });
    }
}

void MainMenus::createFontMenu()
{
    QMenu* fontMenu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Font(&F)"));
    QMenu* familyMenu = fontMenu->addMenu(LazyIconEngine::fromFile(QStringLiteral(":/icon/font.png")),
        QCoreApplication::translate("MainWindow", "Font Family"));
    auto* families = new QActionGroup(m_window);
    families->setExclusive(true);
    // Read from the running application, not from the settings. If the family in use is not in the
    // list, no entry is checked or disabled.
    const QString currentFamily = QApplication::font().family();
    for (const char* family : kFontFamilies) {
        QAction* action = familyMenu->addAction(text(family));
        action->setCheckable(true);
        action->setData(QString::fromLatin1(family));
        families->addAction(action);
        if (currentFamily == QLatin1String(family)) {
            action->setChecked(true);
            action->setEnabled(false);
        }
        const QString name = QString::fromLatin1(family);
        // The stored value is the untranslated family name, captured by value because the action
        // outlives the loop.
        connect(action, &QAction::triggered, this, [this, name] {
            askToRestart(QCoreApplication::translate(
                             "MainWindow", "The font settings will take effect after restart. Restart now?"),
                SettingKeys::text(SettingKey::Font), name, QStringLiteral("Font changed to:"));
        });
    }
    QAction* fontSize = addAction(fontMenu, ":/icon/font-size.png", QT_TRANSLATE_NOOP("MainWindow", "Font Size"));
    connect(fontSize, &QAction::triggered, this, &MainMenus::chooseFontSize);
}

void MainMenus::createHelpMenu()
{
    // About and Manual are connected here. View Log is only made here and handed out through
    // viewLogAction and toolViewActions; its Alt+5 follows the Alt+1 to Alt+4 of createViewMenu.
    QMenu* menu = m_window->menuBar()->addMenu(QCoreApplication::translate("MainWindow", "Help(&H)"));
    QAction* about = addAction(menu, ":/icon/about.png", QT_TRANSLATE_NOOP("MainWindow", "About"));
    connect(about, &QAction::triggered, this, &MainMenus::showAbout);
    QAction* manual = addAction(menu, ":/icon/manual.png", QT_TRANSLATE_NOOP("MainWindow", "Manual"), "Ctrl+H");
    connect(manual, &QAction::triggered, this, &MainMenus::openManual);
    menu->addSeparator();
    m_viewLog = addAction(menu, ":/icon/logs.png", QT_TRANSLATE_NOOP("MainWindow", "View Log"), "Alt+5");
}

// The common end of all three settings changes. The question blocks until it is closed, and any
// result but Accepted leaves the setting as it was and asks for no restart.
void MainMenus::askToRestart(const QString& question, const QString& key, const QVariant& value, const QString& logLine)
{
    AutoCloseDialog box(QCoreApplication::translate("MainWindow", "Restart Required"), question,
        QIcon(":/icon/question.png"), kQuestionSeconds, QString(), QString(), m_window);
    if (box.exec() != QDialog::Accepted)
        return;
    // Stored before the signal goes out: a directly connected slot runs inside the emit, and the
    // restart it begins has to find the new value.
    SettingsManager::instance()->setValue(key, value);
    qInfo().noquote() << logLine << value.toString();
    emit restartRequested();
}

// The name is stored as given, without a check against the menu's list. It should be one of the
// English names there, such as "Russian", or no entry will be disabled as the current one after
// the restart.
void MainMenus::changeLanguage(const QString& language)
{
    askToRestart(
        QCoreApplication::translate("MainWindow", "The language settings will take effect after restart. Restart now?"),
        SettingKeys::text(SettingKey::Language), language, QStringLiteral("Language changed to:"));
}

// Two dialogs in a row: cancelling the first asks nothing further, and declining the second drops
// the size picked. The size is not compared with the present one, so accepting it unchanged also
// leads to the restart question.
void MainMenus::chooseFontSize()
{
    FontSizeDialog dialog(QApplication::font().pointSize(), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    askToRestart(
        QCoreApplication::translate("MainWindow", "The font size will take effect after restart. Restart now?"),
        SettingKeys::text(SettingKey::FontSize), dialog.sizeSpinBox()->value(),
        QStringLiteral("Font size changed to:"));
}

void MainMenus::openManual()
{
    const QString language = storedLanguage(QVariant());
    const QString code = Languages::fileCode(language);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/manual/");
    const QString path = folder + QStringLiteral("manual_%1.pdf").arg(code);
    const QString fallback = folder + QStringLiteral("manual_en.pdf");
    const QString found = QFileInfo::exists(path) ? path : QFileInfo::exists(fallback) ? fallback : QString();
    if (!found.isEmpty()) {
        openPdfFile(m_window, found, QCoreApplication::translate("MainWindow", "Manual Not Opened"),
            QCoreApplication::translate(
                "MainWindow", "No program for PDF files could open the manual. It is the file:\n%1"));
    } else {
        AutoCloseDialog box(QCoreApplication::translate("MainWindow", "File not found"),
            QCoreApplication::translate("MainWindow", "Manual file not found at: %1").arg(path),
            QIcon(":/icon/failure.png"), kQuestionSeconds, QString(), QString(), m_window);
        box.exec();
    }
}

void MainMenus::showAbout()
{
    // The same dialog is shown each time, so it must not delete itself on closing, or m_about
    // would point to a destroyed object. As a child of the window it goes with it. show() returns
    // at once, unlike the exec() of the other dialogs here.
    if (!m_about)
        m_about = new AboutDialog(m_window);
    m_about->show();
}
