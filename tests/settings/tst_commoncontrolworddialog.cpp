/*
 * Puts the control word dialog through its two layouts, words down the columns and words along a
 * row, and checks that edits made while it runs reach the model it was given. The helpers build
 * the models, and setModel passes one to the dialog's view together with the mode for its check
 * delegate. Since exec blocks, the clicks are queued beforehand in a ModalDialogAnswerer, which
 * plays them on the open dialog. The last test renders the layouts for each language.
 */
#include "settings/checktablemodel.h"
#include "settings/checktableview.h"
#include "settings/commoncontrolworddialog.h"
#include "settings/iconcheckdelegate.h"
#include "settings/leddelegate.h"
#include "support/modaldialoganswerer.h"
#include "support/screenshots.h"
#include "support/tablecells.h"
#include "support/testappfolder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

namespace {

// Looks the text up in the translation context of SettingViewWidget, so the window titles set here
// follow the language in use. Without a translation the text itself comes back.
QString viewText(const char* text)
{
    return QCoreApplication::translate("SettingViewWidget", text);
}

// A BO table of 20 relays by 3 outputs as the setting tab builds it, words laid out down the
// columns; column 0's header was Trip[0005], so only relays 0 and 2 may drive it.
CheckTableModel* makeBoModel(QObject* parent)
{
    auto* model = new CheckTableModel(parent);
    QStringList relays;
    for (int r = 0; r < 20; ++r)
        relays << QStringLiteral("Relay %1").arg(r + 1);
    model->setHeaders({ "Trip", "Close", "Alarm" }, relays);
    // The size comes before the limits and ticks: rows and columns outside the table are ignored,
    // so on an empty table the calls below would have no effect.
    model->setTableSize(20, 3);
    model->setCheckableRows(0, { 0, 2 });
    // Row 1 is not among the allowed rows but is loaded as ticked all the same, which gives the
    // tests a bit the user cannot change.
    model->setCheckedRows(0, { 0, 1 });
    // At 16 bits to a word, row 16 is bit 0 of the column's second word.
    model->setCheckedRows(2, { 4, 5, 16 });
    return model;
}

// One word of 16 bits in a single row, as the single-word editors show it.
CheckTableModel* makeWordModel(QObject* parent, const QStringList& headers, const QString& name, uint word)
{
    auto* model = new CheckTableModel(parent);
    model->setHeaders(headers, { name });
    // One column per header, so the first header stands for the highest bit shown: with three
    // headers, word 0x3 leaves the first unticked and ticks the other two. Higher bits of the word
    // have no cell and are dropped.
    model->setTableSize(1, headers.size());
    model->setRowValue(0, word);
    return model;
}

// The stem must hold %1, which is replaced by numbers from 1 on: "LED %1" with 8 gives LED 1 to
// LED 8.
QStringList numbered(const QString& stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem.arg(i + 1);
    return names;
}

} // namespace

// Each test makes its own dialog and gives it as parent to the model, so the two go away together.
class TestCommonControlWordDialog : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void boTableByColumns();
    void cancelIsRejected();
    void ledRowAndYellowColumn();
    void screenshots_data();
    void screenshots();

private:
    TestAppFolder m_folder;
};

void TestCommonControlWordDialog::construction()
{
    CommonControlWordDialog dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.view());
    auto* ok = dialog.findChild<QPushButton*>("okButton");
    auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(ok->minimumWidth() >= 80 && cancel->minimumWidth() >= 80);
    auto* model = makeBoModel(&dialog);
    dialog.setModel(model, 0);
    QCOMPARE(dialog.model(), model);
    QCOMPARE(dialog.view()->model(), model);
    QCOMPARE(qobject_cast<IconCheckDelegate*>(dialog.view()->itemDelegate())->mode(), 0);
    // The same model with another mode: the view's delegate has to follow the mode even though the
    // model stays.
    dialog.setModel(model, 1);
    QCOMPARE(qobject_cast<IconCheckDelegate*>(dialog.view()->itemDelegate())->mode(), 1);
}

void TestCommonControlWordDialog::boTableByColumns()
{
    CommonControlWordDialog dialog;
    auto* model = makeBoModel(&dialog);
    dialog.setModel(model, 0);
    dialog.resize(800, 600);
    // Row 1 of column 0 is not allowed, yet its bit shows as it is.
    QCOMPARE(model->checkedRows(0), (QSet<int> { 0, 1 }));
    ModalDialogAnswerer answerer;
    // Runs while exec below is waiting. A double click flips an allowed cell and does nothing on
    // one that may not be checked; clicking OK at the end is what lets exec return.
    answerer.enqueue([](QWidget* w) {
        auto* d = qobject_cast<CommonControlWordDialog*>(w);
        QVERIFY(d);
        doubleClickCell(d->view(), 17, 1); // bit 1 of word 1 of column 1
        doubleClickCell(d->view(), 2, 0);
        doubleClickCell(d->view(), 3, 0); // not allowed
        doubleClickCell(d->view(), 16, 2); // unchecks
        d->findChild<QPushButton*>("okButton")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Rows 0 and 1 were loaded, the click added row 2, and row 3 was refused. The tick in row 1
    // must outlast the edit although the user cannot set it.
    QCOMPARE(model->checkedRows(0), (QSet<int> { 0, 1, 2 }));
    QCOMPARE(model->checkedRows(1), QSet<int> { 17 });
    // Row 16 was ticked at the start, so its double click removed it from { 4, 5, 16 }.
    QCOMPARE(model->checkedRows(2), (QSet<int> { 4, 5 }));
}

void TestCommonControlWordDialog::cancelIsRejected()
{
    CommonControlWordDialog dialog;
    auto* model = makeBoModel(&dialog);
    dialog.setModel(model, 0);
    ModalDialogAnswerer answerer;
    // A cell is ticked first so that Cancel is pressed on an edited table; the test compares the
    // dialog's result only.
    answerer.enqueue([](QWidget* w) {
        auto* d = qobject_cast<CommonControlWordDialog*>(w);
        doubleClickCell(d->view(), 10, 1);
        d->findChild<QPushButton*>("cancelButton")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestCommonControlWordDialog::ledRowAndYellowColumn()
{
    // The LED1 editor: one row, LEDs throughout, a yellow one where the header named yellow.
    CommonControlWordDialog dialog;
    // 0x3 over three columns is binary 011: Run is off, Alarm and Trip are on.
    auto* model = makeWordModel(&dialog, { "Run", "Alarm", "Trip" }, "LED 1", 0x3);
    dialog.setModel(model, 1);
    // Column delegates take precedence over the one setModel gave the whole view. The view does
    // not own them, so they are parented to it.
    auto* green = new LEDDelegate(dialog.view());
    green->setMode(1);
    auto* yellow = new LEDDelegate(dialog.view());
    yellow->setMode(1);
    // Sets both the colour of a lit LED and the name its editor offers for it.
    yellow->setOnColor(Qt::yellow, "Yellow");
    dialog.view()->setItemDelegateForColumn(0, green);
    dialog.view()->setItemDelegateForColumn(1, yellow);
    dialog.view()->setItemDelegateForColumn(2, green);
    dialog.resize(800, 160);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Grabs one cell as painted and returns the colour at its middle. The image is in device
    // pixels while the cell's size is in logical ones, so the point is scaled: at a ratio of 2,
    // the middle (50, 10) of a 100 by 20 cell is read at (100, 20).
    const auto centre = [&](int column) {
        const QRect cell = dialog.view()->visualRect(model->index(0, column));
        const QImage image = dialog.view()->viewport()->grab(cell).toImage();
        return image.pixelColor(QPoint(cell.width() / 2, cell.height() / 2) * image.devicePixelRatio());
    };
    // An unlit LED is red in any of the columns; the on colour shows only for a set bit.
    QCOMPARE(centre(0), QColor(Qt::red));
    QCOMPARE(centre(1), QColor(Qt::yellow));
    QCOMPARE(centre(2), QColor(Qt::green));
    doubleClickCell(dialog.view(), 0, 0);
    // Item views create their editors as children of the viewport, so the open combo box is found
    // there.
    auto* combo = dialog.view()->viewport()->findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->itemText(0), QStringLiteral("Green"));
    // Stands in for the user's pick. Entry 0 is the lit state, so column 0 gains its bit 0x4 and
    // the word goes from 0x3 to 0x7.
    emit combo->activated(0);
    QCOMPARE(model->rowValue(0), 0x7);
    doubleClickCell(dialog.view(), 0, 1);
    // The first editor may go away only once events are processed. Waiting until a single combo
    // box is left makes sure that findChild returns the new one.
    QTRY_COMPARE(dialog.view()->viewport()->findChildren<QComboBox*>().size(), 1);
    combo = dialog.view()->viewport()->findChild<QComboBox*>();
    QCOMPARE(combo->itemText(0), QStringLiteral("Yellow"));
    // Entry 1 is the unlit state: column 1 loses its bit 0x2 and 0x7 becomes 0x5.
    emit combo->activated(1);
    QCOMPARE(model->rowValue(0), 0x5);
}

void TestCommonControlWordDialog::screenshots_data()
{
    Screenshots::addLanguages();
}

void TestCommonControlWordDialog::screenshots()
{
    QFETCH(QString, language);
    Screenshots shots;
    // Comes before any dialog is built, so that the texts set during construction are already in
    // this language.
    shots.useLanguage(language);
    {
        // Each picture has a block of its own, so one dialog and its model are gone before the
        // next is built.
        CommonControlWordDialog dialog;
        dialog.setWindowIcon(QIcon(":/icon/word-bo.png"));
        dialog.setWindowTitle(viewText("BO Control Word"));
        dialog.setModel(makeBoModel(&dialog), 0);
        dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        dialog.resize(800, 600);
        QVERIFY(!shots.shoot(&dialog, "commoncontrolworddialog_bo").isEmpty());
    }
    {
        CommonControlWordDialog dialog;
        dialog.setWindowIcon(QIcon(":/icon/word-led.png"));
        dialog.setWindowTitle(viewText("LED Control Word"));
        auto* model = new CheckTableModel(&dialog);
        model->setHeaders(numbered("LED %1", 8), { "Colour", "Latched", "Trip", "Alarm" });
        model->setTableSize(4, 8);
        // Ticks go in by column: columns 0 and 5 include row 0, so their LEDs are lit in the
        // "Colour" row and the other six are not.
        model->setCheckedRows(0, { 0, 2 });
        model->setCheckedRows(3, { 1 });
        model->setCheckedRows(5, { 0, 3 });
        dialog.setModel(model, 0);
        dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
        // A row delegate takes precedence over the view's delegate, so row 0 shows LEDs while the
        // rows below keep check marks.
        dialog.view()->setItemDelegateForRow(0, new LEDDelegate(dialog.view()));
        dialog.resize(800, 600);
        QVERIFY(!shots.shoot(&dialog, "commoncontrolworddialog_led").isEmpty());
    }
    {
        CommonControlWordDialog dialog;
        dialog.setWindowIcon(QIcon(":/icon/word-led.png"));
        dialog.setWindowTitle(viewText("LED Control Word"));
        // 0xA is binary 1010: Run and Trip are lit, Alarm and Fault are not.
        dialog.setModel(makeWordModel(&dialog, { "Run", "Alarm", "Trip", "Fault" }, "LED 1 colour", 0xA), 1);
        dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
        auto* green = new LEDDelegate(dialog.view());
        green->setMode(1);
        auto* yellow = new LEDDelegate(dialog.view());
        yellow->setMode(1);
        yellow->setOnColor(Qt::yellow, viewText("Yellow"));
        for (int c = 0; c < 4; ++c)
            dialog.view()->setItemDelegateForColumn(c, c == 1 ? yellow : green);
        dialog.resize(800, 160);
        QVERIFY(!shots.shoot(&dialog, "commoncontrolworddialog_led1").isEmpty());
    }
    {
        CommonControlWordDialog dialog;
        dialog.setWindowIcon(QIcon(":/icon/word-comm.png"));
        dialog.setWindowTitle(viewText("Control Word"));
        // 0x8421 has one bit in each group of four, which ticks columns 0, 5, 10 and 15.
        dialog.setModel(makeWordModel(&dialog, numbered("DO%1", 16), "Output word 1", 0x8421), 1);
        dialog.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        dialog.view()->horizontalHeader()->setMinimumSectionSize(80);
        dialog.resize(800, 160);
        QVERIFY(!shots.shoot(&dialog, "commoncontrolworddialog_word").isEmpty());
    }
    {
        CommonControlWordDialog dialog;
        dialog.setWindowIcon(QIcon(":/icon/word-comm.png"));
        dialog.setWindowTitle(viewText("Control Word"));
        auto* model = new CheckTableModel(&dialog);
        model->setHeaders(numbered("Bit %1", 12), { "LED 2 trip", "LED 2 alarm", "LED 2 test" });
        model->setTableSize(3, 12);
        // With 12 columns, bit b is column 11 - b: 0x801 ticks both ends, 0x0F0 columns 4 to 7 and
        // 0x00C columns 8 and 9.
        model->setRowValue(0, 0x801);
        model->setRowValue(1, 0x0F0);
        model->setRowValue(2, 0x00C);
        dialog.setModel(model, 1);
        dialog.resize(800, 600);
        QVERIFY(!shots.shoot(&dialog, "commoncontrolworddialog_summary").isEmpty());
    }
}

QTEST_MAIN(TestCommonControlWordDialog)
#include "tst_commoncontrolworddialog.moc"
