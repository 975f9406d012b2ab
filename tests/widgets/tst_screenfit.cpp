#include "widgets/screenfit.h"
#include "widgets/windowscrollarea.h"

#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// On the offscreen platform, whose windows have a thin frame of its own, and its screen.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void grownWindowMovesBackOnTheScreen();
    void largerContentScrollsInAWindowThatFits();
    void dialogMovedByTheWindowSystemAsItOpensGoesBack();

private:
    QRect m_area;
};

void TestScreenFit::initTestCase()
{
    m_area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(m_area.width() >= 400 && m_area.height() >= 300);
}

void TestScreenFit::opensInsideTheScreen_data()
{
    QTest::addColumn<QRect>("asked"); // as a share of the screen's width and height, in percent
    QTest::addColumn<QSize>("minimum"); // likewise
    QTest::addColumn<QSize>("expected");
    QTest::newRow("fits as it is") << QRect(10, 10, 50, 50) << QSize(0, 0) << QSize(50, 50);
    QTest::newRow("too large") << QRect(0, 0, 150, 130) << QSize(0, 0) << QSize(100, 100);
    QTest::newRow("off the bottom right") << QRect(80, 90, 40, 40) << QSize(0, 0) << QSize(40, 40);
    QTest::newRow("above and left of it") << QRect(-30, -20, 40, 40) << QSize(0, 0) << QSize(40, 40);
    // Its minimum is kept; it stands where the most of it shows, from the screen's top left.
    QTest::newRow("minimum larger") << QRect(20, 20, 50, 50) << QSize(120, 110) << QSize(120, 110);
}

void TestScreenFit::opensInsideTheScreen()
{
    QFETCH(QRect, asked);
    QFETCH(QSize, minimum);
    QFETCH(QSize, expected);
    const auto scaled = [this](int x, int y) { return QPoint(m_area.width() * x / 100, m_area.height() * y / 100); };
    const auto sized = [&scaled](const QSize& s) { return QSize(scaled(s.width(), 0).x(), scaled(0, s.height()).y()); };
    ScreenFit fit;
    QDialog window;
    window.setMinimumSize(sized(minimum));
    window.resize(sized(asked.size()));
    window.move(m_area.topLeft() + scaled(asked.x(), asked.y()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QSize frame = window.frameGeometry().size() - window.size();
    QCOMPARE(window.size(), sized(expected).boundedTo(m_area.size() - frame).expandedTo(window.minimumSize()));
    if (window.minimumWidth() <= m_area.width() && window.minimumHeight() <= m_area.height()) {
        QVERIFY2(m_area.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window.x())
                           .arg(window.y())
                           .arg(window.frameGeometry().width())
                           .arg(window.frameGeometry().height())));
    } else {
        QCOMPARE(window.frameGeometry().topLeft(), m_area.topLeft());
    }
    // Where it was left inside the screen, it stays.
    if (QTest::currentDataTag() == QByteArray("fits as it is"))
        QCOMPARE(window.pos(), m_area.topLeft() + scaled(10, 10));
}

void TestScreenFit::grownWindowMovesBackOnTheScreen()
{
    ScreenFit fit;
    QWidget window;
    window.resize(m_area.width() / 3, m_area.height() / 3);
    window.move(m_area.center());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), m_area.center());
    // Its own content widens it: it keeps its new size and moves back on the screen.
    const QSize grown(m_area.width() - 40, m_area.height() / 2 + 40);
    window.resize(grown);
    QTRY_VERIFY(m_area.contains(window.frameGeometry()));
    QCOMPARE(window.size(), grown);
}

void TestScreenFit::largerContentScrollsInAWindowThatFits()
{
    ScreenFit fit;
    QWidget window;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* tall = new QLabel(QStringLiteral("a form taller than the screen"));
    tall->setMinimumSize(m_area.width() / 2, m_area.height() + 200);
    layout->addWidget(tall);
    auto* area = new WindowScrollArea(content, &window);
    // Taller than the screen: as wide as the content plus the vertical bar, as high as the screen.
    const QSize hint = window.sizeHint();
    QCOMPARE(hint.width(),
        content->sizeHint().width() + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
    ScreenFit::fit(&window, hint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QTRY_VERIFY(m_area.contains(window.frameGeometry()));
    QCOMPARE(window.frameGeometry().height(), m_area.height());
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // The end of the content can be scrolled into view.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCOMPARE(content->mapTo(area->viewport(), QPoint(0, content->height())).y(), area->viewport()->height());
}

// A window manager under load now and then reports a new dialog at the top-left corner, at the
// size its window had before it was first shown: the dialog goes back where it was centred, as
// large as it was. A move that comes a while after it opened (the user's) stays.
void TestScreenFit::dialogMovedByTheWindowSystemAsItOpensGoesBack()
{
    ScreenFit fit;
    QWidget window;
    window.setGeometry(QRect(m_area.topLeft() + QPoint(m_area.width() / 4, m_area.height() / 4), m_area.size() / 2));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog dialog(&window);
    dialog.resize(m_area.width() / 5, m_area.height() / 8);
    const QSize size = dialog.size();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(dialog.geometry().center(), window.geometry().center());
    const QRect centred = dialog.geometry();
    // Moved and sized by the window system, not by the dialog's code.
    dialog.windowHandle()->setGeometry(QRect(m_area.topLeft(), QSize(640, 480)));
    QTRY_COMPARE(dialog.geometry(), centred);
    QCOMPARE(dialog.size(), size);
    // A while after it opened, the user drags it: it stays where it was dragged.
    QTest::qWait(ScreenFit::PlaceWatchMs + 500);
    const QPoint dragged = centred.topLeft() + QPoint(30, 20);
    dialog.windowHandle()->setPosition(dragged);
    QTRY_COMPARE(dialog.geometry().topLeft(), dragged);
    QTest::qWait(100);
    QCOMPARE(dialog.geometry().topLeft(), dragged);
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
