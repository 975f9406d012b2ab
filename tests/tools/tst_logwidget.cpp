// The traffic log: entry HTML, filters, the count, the cap, saving and handing a selection on.
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/logwidget.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QPlainTextEdit* view(LogWidget& log)
{
    return log.findChild<QPlainTextEdit*>();
}

QString countText(LogWidget& log)
{
    return log.findChild<QLabel*>(QStringLiteral("countLabel"))->text();
}

// Matches the displayed text exactly and returns null when nothing fits. The callers trigger the
// result directly, so the strings they pass must stay equal to the labels in the widget.
QAction* toolAction(LogWidget& log, const QString& text)
{
    for (QAction* action : log.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The first setPosition moves anchor and position together, the second moves the position alone,
// which selects from start up to but not including end. The cursor is a copy, so the view changes
// only once it is handed back with setTextCursor.
void select(LogWidget& log, int start, int end)
{
    QTextCursor cursor(view(log)->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    view(log)->setTextCursor(cursor);
}

QByteArray parsed(LogWidget& log)
{
    QSignalSpy spy(&log, &LogWidget::newParseRequest);
    log.parseSelectedText();
    return spy.isEmpty() ? QByteArray("<none>") : spy.first().first().toByteArray();
}

// Matches a header such as "[12:00:00.000](3)Sent:", where the number in parentheses is the byte
// count. The pattern is anchored at both ends and a header is followed by a space before its line
// break, so a line must be trimmed before matching.
const QRegularExpression EntryHeader(QStringLiteral("^\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\\(\\d+\\)(Sent|Received):$"));
} // namespace

// Each test builds its own LogWidget and reads it back through the label, the tool actions, the
// plain text and the document's HTML. Entries go in through appendMessage, whose second argument
// is true for sent and false for received, and whose third holds the indexes of the bytes to mark
// red.
class TestLogWidget : public QObject
{
    Q_OBJECT

private slots:
    void entryHtml();
    void appendShowsHeaderAndBytes();
    void filtersAndCount();
    void capDropsTheOldestAsARebuildWould();
    void hiddenLogShowsWhatAVisibleOneShows();
    void parseSelection();
    void saveTextAndHtmlReadBack();
    void saveThatCannotWriteSaysSo();

private:
    TestAppFolder m_folder;
};

void TestLogWidget::entryHtml()
{
    LogWidget log;
    // Index 7 lies beyond the three bytes and has to be ignored, while 0 and 2 are marked. A
    // marked byte carries its trailing space inside the bold span. The colour comes out in lower
    // case whatever case it was given in.
    QCOMPARE(log.generateHtml(QStringLiteral("[12:00:00.000](3)Sent:"), hex("0A812A"), QColor("#E0F7FA"), { 0, 2, 7 }),
        QStringLiteral("<div style=\"background-color:#e0f7fa; font-family:'Courier New';\">"
                       "<span style=\"color:gray;\">[12:00:00.000](3)Sent:</span> <br/>"
                       "<span style=\"color:red;\"><b>0A </b></span>81 <span style=\"color:red;\"><b>2A </b></span>"
                       "</div>"));
    // An entry without bytes still has its header and line break, so the layout of an entry does
    // not depend on its data.
    QCOMPARE(log.generateHtml(QStringLiteral("[12:00:00.000](0)Received:"), {}, QColor("#f1f8e9"), {}),
        QStringLiteral("<div style=\"background-color:#f1f8e9; font-family:'Courier New';\">"
                       "<span style=\"color:gray;\">[12:00:00.000](0)Received:</span> <br/></div>"));
}

void TestLogWidget::appendShowsHeaderAndBytes()
{
    LogWidget log;
    log.appendMessage(hex("0A812A01FEF10401"), false, { 0, 7 });
    log.appendMessage({}, true, {});
    const QStringList lines = log.plainText().split('\n');
    // Two entries give four lines, a header line and a byte line each. The entry without bytes
    // keeps an empty second line.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(EntryHeader.match(lines.at(0).trimmed()).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY(lines.at(0).contains("(8)Received:"));
    QCOMPARE(lines.at(1), QStringLiteral("0A 81 2A 01 FE F1 04 01 "));
    QVERIFY(lines.at(2).contains("(0)Sent:"));
    QCOMPARE(lines.at(3), QString());
    // Each entry has its direction's colour; the marked bytes are red, the others are not.
    QTextDocument* doc = view(log)->document();
    // The break between header and bytes is a line break inside one block, so an entry is exactly
    // one block. The background colour belongs to that block and covers both lines.
    QCOMPARE(doc->blockCount(), 2);
    QCOMPARE(doc->findBlockByNumber(0).blockFormat().background().color(), QColor("#f1f8e9"));
    QCOMPARE(doc->findBlockByNumber(1).blockFormat().background().color(), QColor("#e0f7fa"));
    const QString html = view(log)->document()->toHtml();
    // The patterns rely on the colour being the last property in the span's style. Bytes 0 (0A)
    // and 7 (01) were marked; 81 at index 1 was not.
    QVERIFY(html.contains(QRegularExpression("color:#ff0000;\">0A </span>")));
    QVERIFY(html.contains(QRegularExpression("color:#ff0000;\">01 </span>")));
    QVERIFY(!html.contains(QRegularExpression("color:#ff0000;\">81 </span>")));
}

void TestLogWidget::filtersAndCount()
{
    LogWidget log;
    // The label shows the entries held and the cap, which is 100000 unless setMaxEntries changes
    // it.
    QCOMPARE(countText(log), QStringLiteral(" 0 / 100000"));
    log.appendMessage(hex("01"), true, {});
    log.appendMessage(hex("02"), false, {});
    log.appendMessage(hex("03"), true, {});
    QCOMPARE(countText(log), QStringLiteral(" 3 / 100000"));

    toolAction(log, "Sent Only")->trigger();
    QCOMPARE(log.plainText().count("Sent:"), 2);
    QVERIFY(!log.plainText().contains("Received"));
    log.appendMessage(hex("04"), false, {});
    // The count covers the entries held, not those in view: the received entry raises it to 4
    // although the filter hides it.
    QCOMPARE(countText(log), QStringLiteral(" 4 / 100000"));
    // The leading line break ties the search to the start of a byte line, so digits in a time
    // stamp cannot match.
    QVERIFY(!log.plainText().contains("\n04 "));

    toolAction(log, "Received Only")->trigger();
    QCOMPARE(log.plainText().count("Received:"), 2);
    QVERIFY(!log.plainText().contains("Sent"));

    toolAction(log, "All")->trigger();
    const QString all = log.plainText();
    // Entries hidden by a filter were kept, and a rebuild puts them back in order of arrival, not
    // grouped by direction.
    QVERIFY(all.indexOf("\n01 ") < all.indexOf("\n02 "));
    QVERIFY(all.indexOf("\n02 ") < all.indexOf("\n03 "));
    QVERIFY(all.indexOf("\n03 ") < all.indexOf("\n04 "));

    toolAction(log, "Sent Only")->trigger();
    toolAction(log, "Clear")->trigger();
    QCOMPARE(countText(log), QStringLiteral(" 0 / 100000"));
    QVERIFY(log.plainText().isEmpty());
    log.appendMessage(hex("05"), false, {});
    QVERIFY(log.plainText().isEmpty()); // the filter stayed "Sent Only"
}

// Dropping old entries one at a time must leave the same document as building it anew from the
// entries that remain. This is checked with everything in view and again with the sent entries
// only, where some drops concern entries that have no block in the view.
void TestLogWidget::capDropsTheOldestAsARebuildWould()
{
    for (const int filter : { 0, 1 }) {
        LogWidget log;
        log.setMaxEntries(3);
        if (filter == 1)
            log.filterSend();
        // Entries 3 and 6 are received, the others sent. With a cap of 3, entries 5, 6 and 7
        // remain, and under the sent filter just 5 and 7 are in view. Entry 5 has a red byte, so
        // the block that ends up first carries formatting a careless removal could disturb.
        for (int i = 1; i <= 7; ++i)
            log.appendMessage(QByteArray(1, char(i)), i % 3 != 0, i == 5 ? QSet<int> { 0 } : QSet<int> {});
        QCOMPARE(log.entryCount(), 3);
        QCOMPARE(countText(log), QStringLiteral(" 3 / 3"));
        const QString text = log.plainText();
        QVERIFY2(!text.contains("\n04 ") && text.contains("\n05 ") && text.contains("\n07 "), qPrintable(text));
        QVERIFY(text.endsWith("07 "));
        // Taken before the rebuild, so that the comparison below sets the incrementally kept
        // document against the rebuilt one.
        const QString html = view(log)->document()->toHtml();
        log.updateLogView();
        QCOMPARE(log.plainText(), text);
        QCOMPARE(view(log)->document()->toHtml(), html);
    }
}

void TestLogWidget::hiddenLogShowsWhatAVisibleOneShows()
{
    // A hidden log lays its entries out only when shown; the view, the cap's drops, the cursor at
    // the end and the count are then those of a log that was shown all along.
    LogWidget shown;
    LogWidget hidden;
    for (LogWidget* log : { &shown, &hidden }) {
        log->setMaxEntries(4);
        // Both logs need the same size, as line wrapping and with it the scroll bar's value depend
        // on the width.
        log->resize(400, 300);
    }
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    for (int i = 1; i <= 7; ++i) {
        // The entries grow from 40 to 280 bytes so that they wrap and overflow the view. With the
        // cap at 4, entries 1 to 3 are dropped, in one log while it is hidden.
        for (LogWidget* log : { &shown, &hidden })
            log->appendMessage(QByteArray(40 * i, char(i)), i % 3 == 0, i == 6 ? QSet<int> { 0, 5 } : QSet<int> {});
    }
    // Compared before the second log is shown: its count has to be current even while the layout
    // is put off.
    QCOMPARE(countText(hidden), countText(shown));
    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    // The entries' times of day may differ by a millisecond.
    const QRegularExpression time(QStringLiteral("\\d{2}:\\d{2}:\\d{2}\\.\\d{3}"));
    QCOMPARE(
        view(hidden)->document()->toHtml().replace(time, "t"), view(shown)->document()->toHtml().replace(time, "t"));
    QCOMPARE(view(hidden)->textCursor().position(), view(shown)->textCursor().position());
    QCOMPARE(view(hidden)->verticalScrollBar()->value(), view(shown)->verticalScrollBar()->value());
    // Entries that arrive while the view is shown again follow at once.
    hidden.appendMessage(hex("0102"), true, {});
    QVERIFY(view(hidden)->toPlainText().endsWith("01 02 "));
    // Read while hidden, a log holds every entry due.
    LogWidget unseen;
    // This log is never shown, so plainText itself has to bring the document up to date before it
    // returns.
    unseen.appendMessage(hex("0A0B"), false, {});
    QVERIFY(unseen.plainText().endsWith("0A 0B "));
}

void TestLogWidget::parseSelection()
{
    LogWidget log;
    log.appendMessage(hex("0A812A01FEF10401"), true, {});
    log.appendMessage(hex("0102030506"), false, {});
    // Positions in the plain text are positions in the document (one character per break).
    const QString text = log.plainText();
    // The first header has no line break before it, so the first "\n[" found belongs to the second
    // entry. Adding 1 steps over the break, which makes second - 1 the end of the first entry.
    const int second = text.indexOf("\n[") + 1;
    const int secondBytes = text.indexOf("\n01 02") + 1;
    select(log, 0, second - 1);
    QCOMPARE(parsed(log), hex("0A812A01FEF10401"));
    select(log, 0, text.size());
    QCOMPARE(parsed(log), hex("0A812A01FEF104010102030506"));
    // The selection starts at "(8)Sent:", so the 8 must be recognised as part of a header and not
    // be read as a hex digit.
    select(log, text.indexOf("](8)") + 1, second - 1); // begins inside the header, after its time stamp
    QCOMPARE(parsed(log), hex("0A812A01FEF10401"));
    select(log, text.indexOf("0A 81"), second + 1); // runs into the start of the next header
    QCOMPARE(parsed(log), hex("0A812A01FEF10401"));
    // A header alone still sends a request, with no bytes in it, unlike the missing selection
    // below, which sends none.
    select(log, second, secondBytes - 1); // only a header
    QCOMPARE(parsed(log), QByteArray());
    view(log)->setTextCursor(QTextCursor(view(log)->document()));
    QCOMPARE(parsed(log), QByteArray("<none>"));
}

void TestLogWidget::saveTextAndHtmlReadBack()
{
    LogWidget log;
    log.setWindowTitle("TCP Messages");
    log.appendMessage(hex("0A81"), true, { 1 });
    log.appendMessage(hex("0B"), false, {});
    log.filterSend();

    ModalDialogAnswerer answerer;
    // Chosen without the ending of the type, saved with it.
    const QString textPath = m_folder.filePath("log.txt");
    // Both answers are queued before saveLog because the dialogs are modal and the call does not
    // return until they are closed. The order counts: first the file dialog, then the question
    // about opening the folder, which is declined.
    answerer.enqueue(ModalDialogAnswerer::chooseFile(m_folder.filePath("log")));
    answerer.enqueue(ModalDialogAnswerer::reject());
    log.saveLog();
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Save"));
    QVERIFY2(answerer.seen().at(1).labels.join(' ').contains(
                 "The file was saved successfully. Do you want to open the folder containing the file?\n" + textPath),
        qPrintable(answerer.seen().at(1).labels.join('|')));
    QFile text(textPath);
    QVERIFY(text.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString saved = QString::fromUtf8(text.readAll());
    // The saved text is what the view shows, so the sent filter leaves the received 0B out of the
    // file.
    QCOMPARE(saved, log.plainText());
    QVERIFY(saved.contains("0A 81 ") && !saved.contains("0B "));

    const QString htmlPath = m_folder.filePath("log.html");
    answerer.enqueue(ModalDialogAnswerer::chooseFile(m_folder.filePath("log")));
    answerer.enqueue(ModalDialogAnswerer::reject());
    log.saveHtml();
    QFile html(htmlPath);
    QVERIFY(html.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString exported = QString::fromUtf8(html.readAll());
    QVERIFY(exported.startsWith("<html><body><div style=\"background-color:#e0f7fa;"));
    QVERIFY(exported.endsWith("0A <span style=\"color:red;\"><b>81 </b></span></div><br/></body></html>"));
    // One div means one entry, so the export follows the filter as well.
    QCOMPARE(exported.count("<div"), 1);
}

void TestLogWidget::saveThatCannotWriteSaysSo()
{
    LogWidget log;
    log.appendMessage(hex("0A81"), true, {});
    ModalDialogAnswerer answerer;
    // The folder does not exist and opening a file for writing does not create it, which makes the
    // save fail on any platform.
    const QString path = m_folder.filePath("no-such-folder/log.txt");
    answerer.enqueue(ModalDialogAnswerer::chooseFile(path));
    answerer.enqueue(ModalDialogAnswerer::reject());
    log.saveLog();
    QVERIFY(answerer.waitForSeen(2));
    QCOMPARE(answerer.seen().at(1).title, QStringLiteral("Save"));
    QVERIFY2(answerer.seen().at(1).labels.join(' ').contains("Failed to save the file."),
        qPrintable(answerer.seen().at(1).title + answerer.seen().at(1).labels.join('|')));
    QVERIFY(!QFile::exists(path));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLogWidget)
#include "tst_logwidget.moc"
