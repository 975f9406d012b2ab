#include "comtrade/dfrviewwidget.h"
#include "comtrade/viewerlibrary.h"
#include "openrecording.h"
#include "recordingfiles.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The recordings page with the viewer as the program has it: libtorv-viewer.so, loaded when the
// first recording is opened. The test takes a copy of the one beside it into a folder of its own, so
// that it can rename it away and back while other tests load theirs.
class TestViewerLibrary : public QObject
{
    Q_OBJECT

private slots:
    void withoutTheLibraryAnOpenSaysSoAndTheNextFindsIt();

private:
    TestAppFolder m_folder;
};

static bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

void TestViewerLibrary::withoutTheLibraryAnOpenSaysSoAndTheNextFindsIt()
{
    QTemporaryDir plugins;
    const QString plugin = plugins.filePath(ViewerLibrary::fileName());
    const QString away = plugin + QStringLiteral(".away");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + '/' + ViewerLibrary::fileName(), away));
    QCoreApplication::setLibraryPaths({ plugins.path() });
    QTemporaryDir dir;
    QVERIFY(writeRecordingFiles(dir.path(), "REC"));
    const QString cfg = dir.filePath("REC.cfg");

    // The page alone maps none of the viewer.
    DFRViewWidget page;
    QVERIFY(!mapped("libtorv-viewer.so"));
    QVERIFY(!mapped("libQCustomPlot"));

    // Missing: a box says which file and why, and nothing opens or stays busy.
    QWidget* empty = page.tabWidget()->widget(0);
    QSignalSpy opened(&page, &DFRViewWidget::recordingOpened);
    QSignalSpy done(&page, &DevicePage::doneLoading);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    page.openRecording(cfg);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
    const QString text = answerer.seen().first().labels.join(' ');
    const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/libtorv-viewer.so");
    QVERIFY2(text.contains(QStringLiteral("Recordings cannot be shown: the library %1 did not load (").arg(path)),
        qPrintable(text));
    QVERIFY2(!text.contains("()"), qPrintable(text));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first(), QVariantList({ cfg, false }));
    QVERIFY(!page.isOpening());
    QVERIFY(!page.cancelAction()->isEnabled());
    QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->widget(0), empty);
    QVERIFY(!mapped("libtorv-viewer.so"));

    // Put back, it is found by the next open, which shows the recording.
    QVERIFY(QFile::rename(away, plugin));
    opened.clear();
    QVERIFY(openRecordingAndWait(page, cfg));
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(page.tabWidget()->widget(0)->inherits("ComtradePlotWidget"));
    QCOMPARE(page.tabWidget()->tabText(0), QStringLiteral("REC.cfg"));
    QCOMPARE(done.size(), 1);
    QVERIFY(mapped("libtorv-viewer.so"));
    QVERIFY(mapped("libQCustomPlot"));

    // Gone again, the loaded library stays in use.
    QVERIFY(QFile::remove(plugin));
    page.addNewTab();
    QVERIFY(openRecordingAndWait(page, cfg));
    QVERIFY(page.tabWidget()->widget(1)->inherits("ComtradePlotWidget"));
    QCOMPARE(answerer.seen().size(), 1);
}

QTEST_MAIN(TestViewerLibrary)
#include "tst_viewerlibrary.moc"
