#include "app/logger.h"
#include "app/pathhelpers.h"
#include "app/singleinstanceguard.h"
#include "appgui/startup.h"
#include "mainwindow/mainwindow.h"
#include "resources/torvresources.h"
#include "widgets/screenfit.h"
#include "widgets/showinfront.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>
#include <QtDebug>
#include <QtPlugin>

// Icons read their files when first drawn (appgui/lazyiconengineplugin.h).
Q_IMPORT_PLUGIN(LazyIconEnginePlugin)

int main(int argc, char* argv[])
{
    initTorvResources();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    qSetMessagePattern(QStringLiteral("[%{time yyyy-MM-dd hh:mm:ss.zzz}] [%{type}] %{message}"));

    // Nothing here draws with OpenGL: unless the user asks for one, the X11 platform loads no GL
    // integration (and with it no GL driver). It settles that when the first window is made, once
    // for the process; the variable is then taken back, so that the programs this one starts (the
    // manual's viewer; a restarted copy decides again) do not inherit it.
    const bool noGl = qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION");
    if (noGl)
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    installLogger();
    QCoreApplication::setOrganizationName(QString::fromLatin1(Startup::kOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(Startup::kApplication));

    auto* guard = new SingleInstanceGuard(QString::fromLatin1(Startup::kInstanceKey));
    if (!guard->isPrimaryInstance()) {
        qWarning() << "Another instance is already running.";
        delete guard;
        return 0;
    }

    Startup::openSessionBusEarly();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Startup::applyStyleSheet(app);
    qDebug() << "VERSION:" << Startup::kVersion;
    qDebug() << "COMMIT:" << Startup::kCommit;

    const QString dataPath = dataDirectory();
    qDebug() << "Data path" << dataPath;
    ensureDirectory(dataPath);

    const QString language = Startup::settleLanguage();
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(app, appTranslator, qtTranslator, language);
    QApplication::setFont(Startup::settleFont());

    // Every window and dialog opens on the screen, its frame included, and stays there as it grows.
    new ScreenFit(&app);
    MainWindow window;
    // A second start brings this copy's window forward, from behind others or from the task bar.
    QObject::connect(
        guard, &SingleInstanceGuard::secondInstanceStarted, &window, [&window] { showInFront(&window); },
        Qt::DirectConnection);
    window.show();
    if (noGl)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    window.setSingleInstanceGuard(guard); // the window's from here on: it ends with the window
    QTimer::singleShot(100, &window, &MainWindow::showConnectionDialog);
    return app.exec();
}
