// Restart after a language change, as processes: the test runs itself as a child that shows the real
// main window, picks "Русский" and agrees to restart. The child must start a detached copy of itself
// with the same arguments and leave with 0; the copy finds "Russian" stored, takes the single-instance
// key the first copy released, and writes down what it was started with and whether its window
// comes back maximized, as the first one was left.
#include "app/settingsmanager.h"
#include "app/singleinstanceguard.h"
#include "mainwindow/mainwindow.h"
#include "widgets/screenfit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const char* const kChildFlag = "--restart-child";
const char* const kFolderVariable = "TORV_RESTART_FOLDER";
const char* const kGuardKey = "torv-restart-test";
// Smaller than the screen (the offscreen one is 800 x 600), larger than the window's least size.
const QSize kNormalSize(760, 540);
// How long a window manager may take to map, frame, maximize or restore a window.
const int kSettleMs = 500;

QByteArray sizeText(const QSize& size)
{
    return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}

int runChild(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // As the program keeps its windows on the screen.
    new ScreenFit(&app);
    const QString folder = qEnvironmentVariable(kFolderVariable);
    SettingsManager::setFilePathForTesting(folder + "/config.ini");
    QDir::setCurrent(folder);

    auto* guard = new SingleInstanceGuard(QString::fromLatin1(kGuardKey));
    if (SettingsManager::instance()->value("Application/Language").toString() == QLatin1String("Russian")) {
        // The restarted copy: say how it was started and end.
        QFile marker(folder + "/restarted.tmp");
        marker.open(QIODevice::WriteOnly);
        marker.write(QCoreApplication::arguments().mid(1).join(' ').toUtf8() + '\n');
        marker.write(guard->isPrimaryInstance() ? "primary\n" : "secondary\n");
        {
            // The window as it comes back, and as it stands once the user un-maximizes it: at the
            // size it had before it was maximized, which closing then stores.
            MainWindow restored;
            restored.show();
            (void)QTest::qWaitForWindowExposed(&restored);
            QTest::qWait(kSettleMs);
            marker.write(restored.windowState().testFlag(Qt::WindowMaximized) ? "maximized\n" : "not maximized\n");
            restored.showNormal();
            (void)QTest::qWaitFor([&restored] { return !restored.isMaximized(); }, kSettleMs);
            QTest::qWait(kSettleMs);
            marker.write(sizeText(restored.size()) + '\n');
            restored.close();
        }
        {
            MainWindow reopened;
            marker.write(sizeText(reopened.normalGeometry().size()) + '\n');
        }
        marker.close();
        marker.rename(folder + "/restarted.txt"); // appears whole
        delete guard;
        return 0;
    }

    MainWindow window;
    // Maximized as the user left it, the new copy opens so too; its size before, the normal one, is
    // what it comes back to when the user un-maximizes it.
    window.resize(kNormalSize);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(kSettleMs);
    {
        QFile normal(folder + "/normal.txt");
        normal.open(QIODevice::WriteOnly);
        normal.write(sizeText(window.size()) + '\n');
    }
    window.showMaximized();
    (void)QTest::qWaitFor([&window] { return window.isMaximized(); }, kSettleMs);
    QTest::qWait(kSettleMs);
    window.setSingleInstanceGuard(guard);
    // Agree to every question, as the user would.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &window, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answerer.start(20);
    QTimer::singleShot(100, &window, [&window] {
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->text() == QString::fromUtf8("Русский"))
                action->trigger();
        }
    });
    return app.exec();
}

} // namespace

class TestMainWindowRestart : public QObject
{
    Q_OBJECT

private slots:
    void languageChangeRestartsWithTheSameArguments();
};

void TestMainWindowRestart::languageChangeRestartsWithTheSameArguments()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir(folder.path()).mkpath("tmp");
    QDir(folder.path()).mkpath("logs");
    QFile log(folder.filePath("logs/app.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.close();
    {
        QSettings ini(folder.filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("Application/Language", "English");
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, folder.path());
    env.insert("TMPDIR", folder.filePath("tmp"));
    // Offscreen, or on the X server (with its window manager) the test itself runs on.
    if (env.value("QT_QPA_PLATFORM") != QLatin1String("xcb"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { kChildFlag, "--extra", "value with blanks" });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QCOMPARE(QSettings(folder.filePath("config.ini"), QSettings::IniFormat).value("Application/Language").toString(),
        QString("Russian"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("restarted.txt")), 30000);
    QFile marker(folder.filePath("restarted.txt"));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(marker.readLine()).trimmed(), QString("--restart-child --extra value with blanks"));
    QCOMPARE(QString::fromUtf8(marker.readLine()).trimmed(), QString("primary"));
    QCOMPARE(QString::fromUtf8(marker.readLine()).trimmed(), QString("maximized"));
    // Un-maximized, the window has its normal size again, not the screen's, and stores it so.
    QFile normal(folder.filePath("normal.txt"));
    QVERIFY(normal.open(QIODevice::ReadOnly));
    const QString normalSize = QString::fromUtf8(normal.readLine()).trimmed();
    QCOMPARE(QString::fromUtf8(marker.readLine()).trimmed(), normalSize);
    QCOMPARE(QString::fromUtf8(marker.readLine()).trimmed(), normalSize);
}

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    TestMainWindowRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowrestart.moc"
