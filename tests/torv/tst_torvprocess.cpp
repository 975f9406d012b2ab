// Runs the real program from a copy in a temporary folder, since config.ini and data/ live beside
// the executable and logs/ under the working directory.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestTorvProcess : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts with a new folder, so no settings, logs or data of an earlier one are
    // found.
    void init();
    void cleanup();
    void startsAndWritesBackSettings();
    void secondInstanceExitsAndFirstStays();

private:
    QProcess* start(const QStringList& args = {});
    bool waitForLog(const QString& text, int ms = 20000);

    QScopedPointer<QTemporaryDir> m_dir;
    QList<QProcess*> m_processes;
};

void TestTorvProcess::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QFile::copy(TORV_EXECUTABLE, m_dir->filePath("torv")));
    // start() names this folder as TMPDIR, which must exist by then. Both instances of a test
    // share it, apart from the system's own temporary folder.
    QDir(m_dir->path()).mkpath("tmp");
}

void TestTorvProcess::cleanup()
{
    // The processes are ended here, before init() replaces the folder they run in.
    for (QProcess* p : m_processes) {
        p->kill();
        p->waitForFinished(5000);
        delete p;
    }
    m_processes.clear();
}

// Returns without waiting for the start; callers wait themselves. The process belongs to
// m_processes and is deleted in cleanup(), so callers must not delete it.
QProcess* TestTorvProcess::start(const QStringList& args)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", m_dir->filePath("tmp"));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_dir->path());
    p->start(m_dir->filePath("torv"), args);
    m_processes << p;
    return p;
}

// Reads the whole log again every 50 ms until the text is in it or the time is up. A log that does
// not exist yet counts as text not yet written. Text already there is found at once, so successive
// calls do not prove the order of the lines.
bool TestTorvProcess::waitForLog(const QString& text, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QFile f(m_dir->filePath("logs/app.log"));
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text))
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestTorvProcess::startsAndWritesBackSettings()
{
    {
        // The scope matters: QSettings writes its changes at the latest when destroyed, and the
        // file must be complete before the program starts.
        QSettings ini(m_dir->filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("Application/Language", "English (United States)");
        ini.setValue("Application/Font", "Consolas");
        ini.setValue("Application/FontSize", 5);
    }
    QProcess* first = start();
    QVERIFY(first->waitForStarted());
    QVERIFY(waitForLog("Using font family:"));
    QVERIFY(waitForLog("VERSION: 4.13"));
    QVERIFY(waitForLog("No such font family: \"Consolas\""));
    {
        // The style sheet is read before the version line: the compiled-in bundle must provide it.
        QFile log(m_dir->filePath("logs/app.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(log.readAll()).contains("Load qss failed"));
    }
    {
        // The program links nothing that only its plugins need, so nothing of it is mapped at
        // start-up: Qt Multimedia (the sounds), libxlsxwriter (the workbooks), QCustomPlot and Qt
        // Print Support (the recordings' viewer).
        QFile maps(QStringLiteral("/proc/%1/maps").arg(first->processId()));
        // The maps file lists what is mapped into the running process, so it is read while the
        // first instance is still up. It exists on Linux only.
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library : { "libQt5Multimedia", "libxlsxwriter", "libQCustomPlot", "libQt5PrintSupport" })
            QVERIFY2(!mapped.contains(library), library);
    }
    QVERIFY(QDir(m_dir->filePath("data")).exists());

    // Each try makes a new QSettings to see what the program has written since. The size 5 set
    // above must come back as 8, the language as "English" and the font as "Microsoft YaHei UI".
    QTRY_VERIFY_WITH_TIMEOUT(
        QSettings(m_dir->filePath("config.ini"), QSettings::IniFormat).value("Application/FontSize").toInt() == 8,
        10000);
    QSettings ini(m_dir->filePath("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("Application/Language").toString(), QString("English"));
    QCOMPARE(ini.value("Application/Font").toString(), QString("Microsoft YaHei UI"));
}

void TestTorvProcess::secondInstanceExitsAndFirstStays()
{
    QProcess* first = start();
    QVERIFY(first->waitForStarted());
    // The second start waits for this line, so that the first instance is well under way and the
    // roles cannot be swapped.
    QVERIFY(waitForLog("Using font family:"));

    QProcess* second = start();
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(QString::fromLocal8Bit(second->readAllStandardError()).contains("Another instance is already running."));
    QCOMPARE(first->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestTorvProcess)
#include "tst_torvprocess.moc"
