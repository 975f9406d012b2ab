#include "support/modaldialoganswerer.h"
#include "widgets/folderopener.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Asked to open the folder of a saved file on a desktop where no program opens folders (no launcher
// on the search path), the user is told which folder it is.
class TestFolderOpener : public QObject
{
    Q_OBJECT

private slots:
    void withoutAFileManagerTheFolderIsNamed();
};

void TestFolderOpener::withoutAFileManagerTheFolderIsNamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("empty")));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("empty")).toLocal8Bit());
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    const bool opened = openFolderOf(nullptr, dir.filePath(QStringLiteral("Settings_2026-06-08_09.15.02.xlsx")));
    qputenv("PATH", path);
    QVERIFY(!opened);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().at(0).title, QStringLiteral("Folder Not Opened"));
    QVERIFY2(answerer.seen().at(0).labels.join(QLatin1Char(' ')).contains(QDir::toNativeSeparators(dir.path())),
        qPrintable(answerer.seen().at(0).labels.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestFolderOpener)
#include "tst_folderopener.moc"
