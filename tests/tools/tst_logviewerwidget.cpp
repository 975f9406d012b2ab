// The log viewer: lines appended to the file appear on refresh, warnings are red, and the viewer
// follows the log across a rotation.
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/logviewerwidget.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {
void append(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(text);
}

// True when the whole line is painted red by the highlighter.
bool isRed(LogViewerWidget& viewer, const QString& line)
{
    QTextDocument* doc = viewer.findChild<QPlainTextEdit*>()->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.text() != line)
            continue;
        const auto formats = block.layout()->formats();
        for (const QTextLayout::FormatRange& range : formats) {
            if (range.start == 0 && range.length == line.size() && range.format.foreground().color() == Qt::red)
                return true;
        }
        return false;
    }
    return false;
}
} // namespace

class TestLogViewerWidget : public QObject
{
    Q_OBJECT

private slots:
    void appendedLinesAppearOnRefresh();
    void warningLinesAreRed();
    void followsTheLogAcrossRotation();
    void missingFileSaysSo();
    void showsWhereLinesStart();

private:
    TestAppFolder m_folder;
};

void TestLogViewerWidget::appendedLinesAppearOnRefresh()
{
    const QString path = m_folder.filePath("app.log");
    append(path, "first\nsecond\n");
    LogViewerWidget viewer;
    viewer.openLogFile(path);
    QVERIFY(viewer.isRefreshing());
    QCOMPARE(viewer.plainText(), QStringLiteral("first\nsecond"));
    append(path, "third\nfourth\n");
    viewer.refreshLog();
    QCOMPARE(viewer.plainText(), QStringLiteral("first\nsecond\nthird\nfourth"));
    // Clear shows only what comes after it.
    viewer.clearView();
    append(path, "fifth\n");
    viewer.refreshLog();
    QCOMPARE(viewer.plainText(), QStringLiteral("fifth"));
    viewer.refreshLog();
    QCOMPARE(viewer.plainText(), QStringLiteral("fifth"));
}

void TestLogViewerWidget::warningLinesAreRed()
{
    const QString path = m_folder.filePath("warn.log");
    append(path, "");
    LogViewerWidget viewer;
    viewer.openLogFile(path);
    append(path,
        "[2026-01-01] [Warning] [Thread:0x1] link lost\n"
        "[2026-01-01] [Debug] [Thread:0x1] got WARNING: late\n"
        "[2026-01-01] [Debug] [Thread:0x1] 3 warnings, forewarning\n"
        "[2026-01-01] [Info] [Thread:0x1] all well\n");
    viewer.refreshLog();
    QVERIFY(isRed(viewer, "[2026-01-01] [Warning] [Thread:0x1] link lost"));
    QVERIFY(isRed(viewer, "[2026-01-01] [Debug] [Thread:0x1] got WARNING: late"));
    QVERIFY(!isRed(viewer, "[2026-01-01] [Debug] [Thread:0x1] 3 warnings, forewarning"));
    QVERIFY(!isRed(viewer, "[2026-01-01] [Info] [Thread:0x1] all well"));
}

void TestLogViewerWidget::followsTheLogAcrossRotation()
{
    const QString path = m_folder.filePath("rotating.log");
    append(path, "before\n");
    LogViewerWidget viewer;
    viewer.openLogFile(path);
    // The logger writes a last line, moves the file aside and starts a new one.
    append(path, "last of the old file\n");
    QVERIFY(QFile::rename(path, m_folder.filePath("rotating_1.log")));
    append(path, "first of the new file\n");
    viewer.refreshLog();
    append(path, "second of the new file\n");
    viewer.refreshLog();
    QCOMPARE(viewer.plainText(),
        QStringLiteral("before\nlast of the old file\nfirst of the new file\nsecond of the new file"));

    // Truncated in place below the read position: read again from the top.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("new\n");
    file.close();
    viewer.clearView();
    viewer.refreshLog();
    QCOMPARE(viewer.plainText(), QStringLiteral("new"));
}

void TestLogViewerWidget::missingFileSaysSo()
{
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::reject());
    LogViewerWidget viewer;
    const QString path = m_folder.filePath("none/app.log");
    viewer.openLogFile(path);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Error"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains("Failed to open log file:\n" + path));
    QVERIFY(!viewer.isRefreshing());
    viewer.refreshLog();
    QVERIFY(viewer.plainText().isEmpty());

    // Opened for nobody's asking (the tools made for a frame of the link): the view says it, no box.
    viewer.openLogFile(path, LogViewerWidget::OpenFailure::InView);
    QCOMPARE(answerer.seen().size(), 1);
    const auto* view = viewer.findChild<QPlainTextEdit*>();
    QVERIFY(view->placeholderText().contains("Failed to open log file:\n" + path));
    // Once it can be read, the text is the log's.
    const QString found = m_folder.filePath("found.log");
    append(found, "first\n");
    viewer.openLogFile(found, LogViewerWidget::OpenFailure::InView);
    QVERIFY(view->placeholderText().isEmpty());
    QCOMPARE(viewer.plainText(), QStringLiteral("first"));
}

void TestLogViewerWidget::showsWhereLinesStart()
{
    // Lines far wider than the view, on opening and as more come in: the newest in view, from its
    // date on.
    const QByteArray wide = "[2026-01-01 10:00:00.000] [Debug] [Thread:0x1] " + QByteArray(400, 'x') + "\n";
    const QString path = m_folder.filePath("wide.log");
    append(path, wide.repeated(80));
    LogViewerWidget viewer;
    viewer.resize(500, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.openLogFile(path);
    auto* view = viewer.findChild<QPlainTextEdit*>();
    QCoreApplication::processEvents();
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    const auto lastLineInView = [view] {
        return view->viewport()->rect().contains(view->cursorRect(QTextCursor(view->document()->lastBlock())));
    };
    QVERIFY(lastLineInView());
    append(path, wide.repeated(5));
    viewer.refreshLog();
    QCoreApplication::processEvents();
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QVERIFY(lastLineInView());
}

QTEST_MAIN(TestLogViewerWidget)
#include "tst_logviewerwidget.moc"
