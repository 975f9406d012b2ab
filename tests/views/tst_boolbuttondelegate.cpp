// The soft-strap button cell and the upload button cell: what is drawn, and which releases count.
#include "views/boolbuttondelegate.h"
#include "views/uploadbuttondelegate.h"

#include "appgui/startup.h"
#include "support/testappfolder.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTranslator>
#include <QtTest>

namespace {
// Paints both button delegates into an image and looks at single pixel columns to find where the
// button lies, then hands them made-up mouse events and counts the signals. The tests share one
// model filled by initTestCase: column 0 takes the upload button, column 1 holds the state and
// column 2 takes the soft-strap button. The soft-strap delegate reports a release only for a cell
// it has painted, so a test that expects its signal must call paint first. The cell lies away from
// the origin, so mixing up cell and image coordinates shows as a failure.
const QRect kCell(200, 30, 120, 30);

QMouseEvent mouse(QEvent::Type type, const QPoint& pos)
{
    return QMouseEvent(type, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

// Scans the full height of the image, not just the cell, so a column counts as empty only if
// nothing was drawn above or below the cell either.
bool columnHasInk(const QImage& image, int x, QRgb background)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != background)
            return true;
    }
    return false;
}
} // namespace

class TestBoolButtonDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintsTheOppositeOfTheState();
    void buttonsWordCommandsNotStates_data();
    void buttonsWordCommandsNotStates();
    void releasesOnTheButtonOnly_data();
    void releasesOnTheButtonOnly();
    void neverPaintedCellIgnoresReleases();
    void uploadButtonTakesTheWholeCell();

private:
    QImage paint(QStyledItemDelegate& delegate, const QModelIndex& index, const QRect& cell);
    TestAppFolder m_folder;
    // Two rows, one for each state, and three columns. Columns 0 and 2 stay without data because
    // the delegates draw buttons there.
    QStandardItemModel m_model { 2, 3 };
};

void TestBoolButtonDelegate::initTestCase()
{
    // The checks below name exact pixel columns, so the style is fixed instead of left to the
    // platform's default.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    m_model.setData(m_model.index(0, 1), true);
    m_model.setData(m_model.index(1, 1), false);
}

QImage TestBoolButtonDelegate::paint(QStyledItemDelegate& delegate, const QModelIndex& index, const QRect& cell)
{
    // The image reaches past the cell: for kCell it is 329 by 69 pixels while the cell ends at
    // column 319 and row 59. Paint that spills over the right edge still lands in the image.
    QImage image(cell.right() + 10, cell.bottom() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = cell;
    // Without State_Enabled the option describes a disabled item, which a style may draw
    // differently.
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    delegate.paint(&painter, option, index);
    return image;
}

void TestBoolButtonDelegate::paintsTheOppositeOfTheState()
{
    BoolButtonDelegate delegate;
    // The index is in column 2, yet the rows differ only in column 1, so the difference checked
    // below has to come from the state beside the button.
    const QImage on = paint(delegate, m_model.index(0, 2), kCell);
    const QImage off = paint(delegate, m_model.index(1, 2), kCell);
    const QRgb white = qRgb(255, 255, 255);
    // The cell's margins stay unpainted; the button fills the rest.
    for (const QImage& image : { on, off }) {
        // The margin is six pixels on each side. The cell spans columns 200 to 319, so 205 is
        // still blank, 206 and 313 carry the button's edges and 314 is blank again.
        QVERIFY(!columnHasInk(image, kCell.left() + 5, white));
        QVERIFY(columnHasInk(image, kCell.left() + 6, white));
        QVERIFY(columnHasInk(image, kCell.right() - 6, white));
        QVERIFY(!columnHasInk(image, kCell.right() - 5, white));
    }
    QVERIFY(on != off); // "Disable" with the close icon against "Enable" with the check icon
    // The same margins in numbers: 200 + 6 and 30 + 1 for the corner, 120 - 12 and 30 - 2 for the
    // size.
    QCOMPARE(BoolButtonDelegate::buttonRect(kCell), QRect(206, 31, 108, 28));
}

void TestBoolButtonDelegate::buttonsWordCommandsNotStates_data()
{
    // Each row gives the two words expected on the button, then the two expected in the state
    // column. A language may use the same words for both.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("disable");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("disabled");
    QTest::newRow("en") << "English"
                        << "Enable"
                        << "Disable"
                        << "Enable"
                        << "Disable";
    // Russian tells the command (imperative) from the state (participle).
    QTest::newRow("ru") << "Russian" << QString::fromUtf8("Ввести") << QString::fromUtf8("Вывести")
                        << QString::fromUtf8("Введено") << QString::fromUtf8("Выведено");
    // Chinese words both with the same verbs.
    QTest::newRow("zh") << "Chinese" << QString::fromUtf8("投入") << QString::fromUtf8("退出")
                        << QString::fromUtf8("投入") << QString::fromUtf8("退出");
}

void TestBoolButtonDelegate::buttonsWordCommandsNotStates()
{
    QFETCH(QString, language);
    QTranslator app;
    QTranslator qt;
    Startup::installTranslators(*qApp, app, qt, language);
    // QTEST leaves the function on a mismatch, so the removal sits in a guard. It is declared
    // after the translators and so runs before they are destroyed, and the next row starts without
    // this row's language.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&app);
        QCoreApplication::removeTranslator(&qt);
    });
    // A row in the "off" state offers to enable, one in the "on" state to disable.
    QTEST(BoolButtonDelegate::buttonText(false), "enable");
    QTEST(BoolButtonDelegate::buttonText(true), "disable");
    // The state column of the soft-strap view keeps its state words.
    QTEST(QCoreApplication::translate("YaBanViewWidget", "Enable"), "enabled");
    QTEST(QCoreApplication::translate("YaBanViewWidget", "Disable"), "disabled");
}

void TestBoolButtonDelegate::releasesOnTheButtonOnly_data()
{
    // QRect edges are inclusive: right() is 206 + 108 - 1 = 313. The last column that counts is
    // therefore 313, and "one right" probes 314. In the same way bottom() is 58, and "one below"
    // probes 59, which is still inside the cell.
    const QRect b = BoolButtonDelegate::buttonRect(kCell);
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("emits");
    QTest::newRow("centre") << b.center() << true;
    QTest::newRow("left edge") << QPoint(b.left(), b.center().y()) << true;
    QTest::newRow("right edge") << QPoint(b.right(), b.center().y()) << true;
    QTest::newRow("top edge") << QPoint(b.center().x(), b.top()) << true;
    QTest::newRow("bottom edge") << QPoint(b.center().x(), b.bottom()) << true;
    QTest::newRow("one left") << QPoint(b.left() - 1, b.center().y()) << false;
    QTest::newRow("one right") << QPoint(b.right() + 1, b.center().y()) << false;
    QTest::newRow("one above") << QPoint(b.center().x(), b.top() - 1) << false;
    QTest::newRow("one below") << QPoint(b.center().x(), b.bottom() + 1) << false;
}

void TestBoolButtonDelegate::releasesOnTheButtonOnly()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, emits);
    BoolButtonDelegate delegate;
    // Painting comes first because the delegate ignores releases on a cell it has not drawn, as
    // neverPaintedCellIgnoresReleases shows. Without it the rows that expect a signal would fail.
    paint(delegate, m_model.index(0, 2), kCell);
    QSignalSpy clicked(&delegate, &BoolButtonDelegate::buttonClicked);
    QStyleOptionViewItem option;
    option.rect = kCell;
    auto press = mouse(QEvent::MouseButtonPress, pos);
    // The press is consumed for each position, even on the margin, but emits nothing. The signal
    // belongs to the release.
    QVERIFY(delegate.editorEvent(&press, &m_model, option, m_model.index(0, 2)));
    QCOMPARE(clicked.count(), 0);
    auto release = mouse(QEvent::MouseButtonRelease, pos);
    // The return value says only that the event was handled. A release on the margin is also
    // consumed, so the signal count alone tells a hit from a miss.
    QVERIFY(delegate.editorEvent(&release, &m_model, option, m_model.index(0, 2)));
    QCOMPARE(clicked.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(clicked.first().first().toModelIndex(), m_model.index(0, 2));
    // Another column is left to the view.
    QVERIFY(!delegate.editorEvent(&release, &m_model, option, m_model.index(0, 1)));
}

void TestBoolButtonDelegate::neverPaintedCellIgnoresReleases()
{
    // A fresh delegate with no paint call. The release is at the centre, where it would count on a
    // painted cell, so only the missing paint can explain the silence.
    BoolButtonDelegate delegate;
    QSignalSpy clicked(&delegate, &BoolButtonDelegate::buttonClicked);
    QStyleOptionViewItem option;
    option.rect = kCell;
    auto release = mouse(QEvent::MouseButtonRelease, kCell.center());
    QVERIFY(delegate.editorEvent(&release, &m_model, option, m_model.index(1, 2)));
    QCOMPARE(clicked.count(), 0);
}

void TestBoolButtonDelegate::uploadButtonTakesTheWholeCell()
{
    UploadButtonDelegate delegate;
    const QImage image = paint(delegate, m_model.index(1, 0), kCell);
    const QRgb white = qRgb(255, 255, 255);
    // The drawn margin is four pixels here, not six: column 203 is blank and 204 is the first with
    // ink.
    QVERIFY(!columnHasInk(image, kCell.left() + 3, white));
    QVERIFY(columnHasInk(image, kCell.left() + 4, white));
    QSignalSpy clicked(&delegate, &UploadButtonDelegate::uploadClicked);
    QStyleOptionViewItem option;
    option.rect = kCell;
    auto margin = mouse(QEvent::MouseButtonRelease, kCell.topLeft()); // on the margin, not the button
    // Unlike the soft-strap button, a release on the blank margin counts, because the whole cell
    // is the target.
    QVERIFY(delegate.editorEvent(&margin, &m_model, option, m_model.index(1, 0)));
    QCOMPARE(clicked.count(), 1);
    // The signal carries the row number, not a model index.
    QCOMPARE(clicked.first().first().toInt(), 1);
    auto outside = mouse(QEvent::MouseButtonRelease, kCell.topLeft() - QPoint(1, 0));
    // One pixel left of the cell the event is not consumed and nothing is emitted.
    QVERIFY(!delegate.editorEvent(&outside, &m_model, option, m_model.index(1, 0)));
    auto press = mouse(QEvent::MouseButtonPress, kCell.center());
    // A press is left to the view here, whereas the soft-strap delegate consumes it. The count
    // below is still the 1 from the margin release.
    QVERIFY(!delegate.editorEvent(&press, &m_model, option, m_model.index(1, 0)));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestBoolButtonDelegate)
#include "tst_boolbuttondelegate.moc"
