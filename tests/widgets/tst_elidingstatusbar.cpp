// The status bar's message, short of room beside the permanent fields, is drawn elided with the full
// message as the bar's tool tip; with room, whole and without one. The message itself stays whole.
#include "support/fitcheck.h"
#include "widgets/elidingstatusbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

class TestElidingStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void messageElidedOnlyWithoutRoom();
    void fitCheckAllowsItOnlyScreenWide();
};

void TestElidingStatusBar::messageElidedOnlyWithoutRoom()
{
    QMainWindow window;
    auto* bar = new ElidingStatusBar(&window);
    window.setStatusBar(bar);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bar->showMessage(QStringLiteral("Ready"));
    QCOMPARE(bar->shownMessage(), QStringLiteral("Ready"));
    QVERIFY(bar->toolTip().isEmpty());

    const QString longMessage = QStringLiteral("The operation was refused by the device; see its event report");
    QVERIFY(bar->fontMetrics().horizontalAdvance(longMessage) > bar->messageRect().width());
    bar->showMessage(longMessage);
    QCOMPARE(bar->currentMessage(), longMessage);
    QVERIFY2(bar->shownMessage().endsWith(QChar(0x2026)), qPrintable(bar->shownMessage()));
    QVERIFY(bar->fontMetrics().horizontalAdvance(bar->shownMessage()) <= bar->messageRect().width());
    QCOMPARE(bar->toolTip(), longMessage);

    // Wider, it shows the message whole again, and the tool tip goes.
    window.resize(bar->fontMetrics().horizontalAdvance(longMessage) + 100, 200);
    QTRY_COMPARE(bar->shownMessage(), longMessage);
    QVERIFY(bar->toolTip().isEmpty());

    // A timed message gone, no tool tip is left behind.
    window.resize(300, 200);
    bar->showMessage(longMessage, 50);
    QTRY_COMPARE(bar->toolTip(), longMessage);
    QTRY_VERIFY(bar->currentMessage().isEmpty());
    QVERIFY(bar->toolTip().isEmpty());
}

void TestElidingStatusBar::fitCheckAllowsItOnlyScreenWide()
{
    QMainWindow window;
    auto* bar = new ElidingStatusBar(&window);
    window.setStatusBar(bar);
    auto* state = new QLabel(QStringLiteral("Connected to the device"), bar);
    bar->addPermanentWidget(state);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString message = QStringLiteral("The operation was refused by the device");
    while (bar->fontMetrics().horizontalAdvance(message) < 2 * window.screen()->availableSize().width())
        message += QStringLiteral(", refused");
    bar->showMessage(message);
    QCoreApplication::processEvents();
    // The message ends before the field, which is whole.
    QVERIFY(bar->messageRect().right() < state->x());
    QVERIFY(state->width() >= state->sizeHint().width());
    QCOMPARE(bar->toolTip(), message);

    FitCheck strict;
    FitCheck eliding;
    eliding.allowEliding("ElidingStatusBar");
    QVERIFY(!strict.problems(&window).isEmpty());
    // Elided while the window could still widen to it.
    const QStringList narrow = eliding.problems(&window);
    QVERIFY2(narrow.size() == 1 && narrow.first().contains("narrower than the screen"), qPrintable(narrow.join('\n')));
    window.resize(window.screen()->availableSize().width(), 200);
    QTRY_COMPARE(window.width(), window.screen()->availableSize().width());
    QVERIFY2(eliding.problems(&window).isEmpty(), qPrintable(eliding.problems(&window).join('\n')));
    QVERIFY(!strict.problems(&window).isEmpty());
}

QTEST_MAIN(TestElidingStatusBar)
#include "tst_elidingstatusbar.moc"
