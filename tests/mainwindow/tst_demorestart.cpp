// The demo across a change of language, as a user meets it: tests/mainwindow/demo-restart.sh runs
// this program under scripts/demo-net.sh in the tool's place, with the tool's own start-up (the
// settings of the demo's file, the language settled from them, the single-instance guard). The first
// copy starts in English although Chinese was stored, connects, and switches to Russian; the restart
// starts this program again, and that copy, in Russian, connects to the same simulated device, which
// the demo kept running. The script checks that both copies passed and that no sanitizer reported
// in either (the restarted copy's exit code reaches no one).
#include "support/windowprobe.h"

#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"
#include "appgui/startup.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "resources/torvresources.h"
#include "support/modaldialoganswerer.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

using namespace WindowProbe;

namespace {
constexpr int ConnectMs = 30000;
constexpr int LoadMs = 90000;

// New Connection, Ethernet, the address, Connect: by the widgets' names, in whatever language.
void connectTo(MainWindow& window, const QString& address)
{
    window.showConnectionDialog();
    ConnectionDialog* dialog = connectionDialog();
    QVERIFY(dialog);
    dialog->findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("ipEdit"));
    edit->clear();
    QTest::keyClicks(edit, address);
    dialog->findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
}
} // namespace

class TestDemoRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartIsEnglishAndSwitchesToRussian();
    void restartedCopyIsRussianAndReconnects();

private:
    void connectAndLoad();

    QString m_device;
    QString m_marker;
    bool m_restarted = false;
    QString m_language;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    QScopedPointer<MainWindow> m_window;
};

void TestDemoRestart::initTestCase()
{
    m_device = qEnvironmentVariable("TORV_DEMO_DEVICE");
    m_marker = qEnvironmentVariable("TORV_DEMO_RESTART_MARKER");
    if (m_device.isEmpty() || m_marker.isEmpty())
        QSKIP("runs under tests/mainwindow/demo-restart.sh");
    m_restarted = QFile::exists(m_marker);
    qInfo() << (m_restarted ? "restarted copy" : "first copy") << "settings in"
            << SettingsManager::instance()->fileName();
    QVERIFY(!qEnvironmentVariableIsEmpty("TORV_CONFIG"));
    QCOMPARE(SettingsManager::instance()->fileName(), qEnvironmentVariable("TORV_CONFIG"));

    // As main() starts the program.
    useProgramLook();
    QScopedPointer<SingleInstanceGuard> guard(new SingleInstanceGuard(QString::fromLatin1(Startup::kInstanceKey)));
    QVERIFY2(guard->isPrimaryInstance(), "another copy holds the instance name");
    m_language = Startup::settleLanguage();
    Startup::installTranslators(*qApp, m_appTranslator, m_qtTranslator, m_language);
    m_window.reset(new MainWindow);
    m_window->setSingleInstanceGuard(guard.take()); // the window's from here on
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

void TestDemoRestart::cleanupTestCase()
{
    m_window.reset();
}

void TestDemoRestart::connectAndLoad()
{
    MainWindow& w = *m_window;
    QSignalSpy ready(deviceConfiguration(w), &DeviceConfiguration::deviceConfigurationReady);
    connectTo(w, m_device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), ConnectMs);
    QTRY_VERIFY_WITH_TIMEOUT(stateLabel(w)->text().contains(QStringLiteral("SIM-R1")), ConnectMs);
    QCOMPARE(peerLabel(w)->text(), QStringLiteral("[%1:1]").arg(m_device));
    QVERIFY(ready.count() == 1 || ready.wait(LoadMs));
}

void TestDemoRestart::firstStartIsEnglishAndSwitchesToRussian()
{
    if (m_restarted)
        QSKIP("the first copy's part");
    // Chinese was stored before; the demo starts in English all the same (the C locale).
    QCOMPARE(m_language, QStringLiteral("English"));
    QCOMPARE(SettingsManager::instance()->value("Application/Language").toString(), QStringLiteral("English"));
    connectAndLoad();
    QVERIFY(stateLabel(*m_window)->text().contains(QStringLiteral("Device Model")));

    // The marker first: the new copy may look for it before this one has ended.
    QFile marker(m_marker);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept()); // "Restart Required"
    action(*m_window, QString::fromUtf8("Русский"))->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Restart Required"));
    QCOMPARE(SettingsManager::instance()->value("Application/Language").toString(), QStringLiteral("Russian"));
}

void TestDemoRestart::restartedCopyIsRussianAndReconnects()
{
    if (!m_restarted)
        QSKIP("the restarted copy's part");
    QCOMPARE(m_language, QStringLiteral("Russian"));
    QVERIFY(!action(*m_window, QString::fromUtf8("Русский"))->isEnabled());
    connectAndLoad();
    QVERIFY2(stateLabel(*m_window)->text().contains(QString::fromUtf8("Модель устройства")),
        qPrintable(stateLabel(*m_window)->text()));
    screenshot(m_window.data(), "demo_after_restart_ru");
}

QTEST_MAIN(TestDemoRestart)
#include "tst_demorestart.moc"
