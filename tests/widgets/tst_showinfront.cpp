#include "app/singleinstanceguard.h"
#include "appgui/startup.h"
#include "support/windowwatch.h"
#include "widgets/showinfront.h"

#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// On an X server with a window manager (tests/x11-run.sh): this test holds the single-instance key
// with a window, as the program does, and starts a second copy of itself that knocks as the
// program's second start does (with "--second": take the guard, and end as main() ends then). The window manager
// then tells what the user sees: the window's state (WM_STATE), whether it is the active window
// and whether it is on top of the others.
class TestShowInFront : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void restoresAMinimizedWindow();
    void raisesAWindowBehindOthers();

private:
    void startSecondCopy();
    static QString xprop(const QStringList& arguments);
    QString wmState() const;
    bool onTop() const;

    QTemporaryDir m_dir;
    SingleInstanceGuard* m_guard = nullptr;
    QMainWindow m_window;
    QProcess m_cover;
    // Brought back or forward, the window lies on the screen.
    QScopedPointer<WindowWatch> m_watch;
};

QString TestShowInFront::xprop(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    if (!process.waitForFinished(5000))
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString TestShowInFront::wmState() const
{
    // "WM_STATE(WM_STATE):\n\t\twindow state: Iconic\n..."
    const QString out = xprop({ QStringLiteral("-id"), QString::number(m_window.winId()), QStringLiteral("WM_STATE") });
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("window state: (\\w+)")).match(out);
    return match.hasMatch() ? match.captured(1) : out.trimmed();
}

bool TestShowInFront::onTop() const
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...", bottom to top.
    const QString out = xprop({ QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    const QStringList ids = out.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool ok = false;
    return !ids.isEmpty() && ids.last().trimmed().toULongLong(&ok, 16) == m_window.winId() && ok;
}

void TestShowInFront::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (tests/x11-run.sh)");
    QVERIFY(m_dir.isValid());
    // The key's socket lives in the temporary folder: one of this test's own.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
    qputenv("TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toLocal8Bit());

    m_guard = new SingleInstanceGuard(QString::fromLatin1(Startup::kInstanceKey), this);
    QVERIFY(m_guard->isPrimaryInstance());
    connect(m_guard, &SingleInstanceGuard::secondInstanceStarted, &m_window, [this] { showInFront(&m_window); });
    m_watch.reset(new WindowWatch);
    m_window.setCentralWidget(new QLabel(QStringLiteral("TORV")));
    m_window.resize(600, 400);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestShowInFront::cleanupTestCase()
{
    if (m_cover.state() != QProcess::NotRunning) {
        m_cover.kill();
        m_cover.waitForFinished(5000);
    }
}

void TestShowInFront::cleanup()
{
    const QStringList faults = m_watch->takeFaults();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestShowInFront::startSecondCopy()
{
    QProcess second;
    second.setWorkingDirectory(m_dir.path());
    second.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--second") });
    // Its knock arrives while this event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QString::fromLocal8Bit(second.readAllStandardError()).contains("Another instance is already running."));
}

void TestShowInFront::restoresAMinimizedWindow()
{
    m_window.showMinimized();
    QTRY_VERIFY(m_window.isMinimized());
    QTRY_COMPARE(wmState(), QStringLiteral("Iconic"));
    qInfo().noquote() << "before the second start: WM_STATE" << wmState() << "minimized" << m_window.isMinimized()
                      << "active" << m_window.isActiveWindow();

    startSecondCopy();
    QTRY_COMPARE(wmState(), QStringLiteral("Normal"));
    QTRY_VERIFY(!m_window.isMinimized());
    QTRY_VERIFY(m_window.isActiveWindow());
    qInfo().noquote() << "after the second start: WM_STATE" << wmState() << "minimized" << m_window.isMinimized()
                      << "active" << m_window.isActiveWindow();
}

void TestShowInFront::raisesAWindowBehindOthers()
{
    // Another program's window over the whole screen takes the focus.
    m_cover.start(QStringLiteral("xmessage"),
        { QStringLiteral("-geometry"), QStringLiteral("1300x700+0+0"), QStringLiteral("another program") });
    QVERIFY(m_cover.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window.isActiveWindow() && !onTop(), 10000);
    qInfo().noquote() << "before the second start: WM_STATE" << wmState() << "on top" << onTop() << "active"
                      << m_window.isActiveWindow();

    startSecondCopy();
    QTRY_VERIFY(m_window.isActiveWindow());
    QTRY_VERIFY(onTop());
    qInfo().noquote() << "after the second start: WM_STATE" << wmState() << "on top" << onTop() << "active"
                      << m_window.isActiveWindow();
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--second") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstanceGuard guard(QString::fromLatin1(Startup::kInstanceKey));
        if (guard.isPrimaryInstance())
            return 1;
        qWarning() << "Another instance is already running.";
        return 0;
    }
    QApplication app(argc, argv);
    TestShowInFront test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_showinfront.moc"
