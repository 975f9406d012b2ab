// The ASDU parser: the table and the listing of a decoded frame, and the error box for bad input.
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "tools/asdumodel.h"
#include "tools/iec103asduwidget.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// Reads the cells through the display role, so the comparison covers the text a user sees, not the
// raw values.
QStringList row(const QAbstractItemModel* model, int r)
{
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(r, c).data().toString();
    return cells;
}
} // namespace

class TestIec103AsduWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so the tests start with an
    // empty widget and do not depend on their order.
    void init();
    void oneItem();
    void headerOnly();
    void handedOverFrameReplacesTheInput();
    void badInputShowsTheErrorBox_data();
    void badInputShowsTheErrorBox();
    void blanksDoNothing();
    void escapeInTheFieldStaysThere();

private:
    void type(const QString& text);
    const QAbstractItemModel* model() const { return m_widget->findChild<QTableView*>()->model(); }
    QString listing() const { return m_widget->findChild<QPlainTextEdit*>()->toPlainText(); }

    TestAppFolder m_folder;
    // Declared after m_folder, so the widget is destroyed before the folder.
    QScopedPointer<Iec103AsduWidget> m_widget;
};

void TestIec103AsduWidget::init()
{
    m_widget.reset(new Iec103AsduWidget);
    // Owned by the model, so it goes with the widget.
    QAbstractItemModel* table = m_widget->findChild<QTableView*>()->model();
    // The tester reports breaches of the item model rules as test failures while the tests change
    // the table.
    new QAbstractItemModelTester(table, QAbstractItemModelTester::FailureReportingMode::QtTest, table);
    m_widget->show();
}

// click() runs the parser before it returns, and an error box would block inside it. Answers must
// therefore be queued before this is called.
void TestIec103AsduWidget::type(const QString& text)
{
    auto* input = m_widget->findChild<QLineEdit*>("inputEdit");
    input->clear();
    QTest::keyClicks(input, text);
    m_widget->findChild<QPushButton*>("parseButton")->click();
}

void TestIec103AsduWidget::oneItem()
{
    // Eight header bytes, the last being the number of items, then one item: six descriptive bytes
    // and its data. The last column is the data as a decimal number.
    type("0A 81 2A 01 FE F1 04 01 01 02 01 03 01 01 05");
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(row(model(), 0), QStringList({ "01", "02", "01", "03", "01", "01", "05", "5" }));
    QCOMPARE(model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Raw Data"));
    QCOMPARE(listing(), QStringLiteral("0A 81 2A 01 FE F1 04 01\n01 02 01 03 01 01 05\n"));
    // Lower case, odd digits and other separators decode too; the line stays as typed.
    type("a81,2a:01 fe f1 04 01 01 02 01 03 02 01 2c 01 ff");
    // The fifth item byte, 02, is the data width. The two bytes are read low byte first: 2C 01 is
    // 0x012C, or 300.
    QCOMPARE(row(model(), 0).mid(4), QStringList({ "02", "01", "2C 01", "300" }));
    QCOMPARE(m_widget->inputText(), QStringLiteral("a81,2a:01 fe f1 04 01 01 02 01 03 02 01 2c 01 ff"));
}

void TestIec103AsduWidget::headerOnly()
{
    // A full frame goes first, so the header-only frame has to remove an existing row and its
    // listing line.
    type("0A 81 2A 01 FE F1 04 01 01 02 01 03 01 01 05");
    type("0A 81 2A 01 FE F1 04 00");
    QCOMPARE(model()->rowCount(), 0);
    QCOMPARE(listing(), QStringLiteral("0A 81 2A 01 FE F1 04 00\n"));
}

void TestIec103AsduWidget::handedOverFrameReplacesTheInput()
{
    m_widget->findChild<QLineEdit*>("inputEdit")->setText("typed before");
    // The bytes arrive without the button being pressed: they are written to the field as spaced
    // upper-case pairs and parsed at once.
    m_widget->onDataChanged(QByteArray::fromHex("0A812A01FEF10401010201030101 05"));
    QCOMPARE(m_widget->inputText(), QStringLiteral("0A 81 2A 01 FE F1 04 01 01 02 01 03 01 01 05"));
    QCOMPARE(model()->rowCount(), 1);
}

void TestIec103AsduWidget::badInputShowsTheErrorBox_data()
{
    QTest::addColumn<QString>("input");
    // One byte short of the eight-byte header.
    QTest::newRow("seven bytes") << "0A 81 2A 01 FE F1 04";
    // The header announces two items but the bytes hold one.
    QTest::newRow("NGD beyond the data") << "0A 81 2A 01 FE F1 04 02 01 02 01 03 01 01 05";
    // The item declares data 4 bytes wide and one byte follows.
    QTest::newRow("item data cut") << "0A 81 2A 01 FE F1 04 01 01 02 01 03 04 01 05";
    QTest::newRow("no hex digit") << "zz";
}

void TestIec103AsduWidget::badInputShowsTheErrorBox()
{
    QFETCH(QString, input);
    // A valid frame is shown first; without it, keeping the old result could not be told from
    // showing nothing.
    type("0A 81 2A 01 FE F1 04 01 01 02 01 03 01 01 05");
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::accept());
    type(input);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Parse Error"));
    QVERIFY(answerer.seen().first().labels.join(' ').contains(
        "Failed to parse the ASDU. Please check the hex format and length."));
    // What was shown before stays, and so does the typed line.
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(listing(), QStringLiteral("0A 81 2A 01 FE F1 04 01\n01 02 01 03 01 01 05\n"));
    QCOMPARE(m_widget->inputText(), input);
}

void TestIec103AsduWidget::blanksDoNothing()
{
    ModalDialogAnswerer answerer;
    type("   ");
    // Leaves time for a box that would open with a delay, so its absence means something.
    QTest::qWait(50);
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(model()->rowCount(), 0);
}

// The parser sits in the tools dock, which closes on an Escape that reaches it: Escape in the field
// leaves the field with its text and goes no further.
void TestIec103AsduWidget::escapeInTheFieldStaysThere()
{
    QWidget dock;
    // Counts the Escape presses that reach the dock. A key press the field does not accept is
    // passed on to its parent, where this filter sees it; returning false leaves the event to its
    // normal handling.
    struct EscapeCounter : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++count;
            return false;
        }
    } counter;
    dock.installEventFilter(&counter);
    auto* parser = new Iec103AsduWidget(&dock);
    dock.show();
    // A field can take the keyboard focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dock));
    auto* input = parser->findChild<QLineEdit*>("inputEdit");
    // An empty field must hold the key back just as a filled one does. The counter is not reset
    // between the two passes.
    for (const QString& text : { QStringLiteral("0A 81"), QString() }) {
        input->setText(text);
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        QTest::keyClick(input, Qt::Key_Escape);
        QCOMPARE(counter.count, 0);
        QCOMPARE(input->text(), text);
        QVERIFY(!input->hasFocus());
    }
}

QTEST_MAIN(TestIec103AsduWidget)
#include "tst_iec103asduwidget.moc"
