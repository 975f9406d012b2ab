/*
 * Checks a NavigationBar from outside, through its calls, its buttons and its signals. Each test
 * builds its own bar, adds buttons, then clicks or selects and reads the result from the button
 * states and from QSignalSpy records. The bars are not shown, which is enough here because click()
 * works on hidden buttons and the widths are read directly.
 */
#include "mainwindow/navigationbar.h"

#include <QToolButton>
#include <QtTest>

class TestNavigationBar : public QObject
{
    Q_OBJECT

private slots:
    void pageButtonsAreExclusive();
    void selectFirstButton();
    void shortcutButtons();
    void widensForLongTextsOnly();
};

void TestNavigationBar::pageButtonsAreExclusive()
{
    NavigationBar bar;
    QToolButton* analog = bar.addButton("analog", "Analog", QIcon());
    QToolButton* bi = bar.addButton("bi", "Binary Input", QIcon());
    QCOMPARE(analog->property("id").toString(), QString("analog"));
    QVERIFY(analog->isCheckable());
    QCOMPARE(analog->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(analog->iconSize(), QSize(20, 20));

    // Created after both buttons are in place, so the count below covers just the three clicks.
    QSignalSpy spy(&bar, &NavigationBar::buttonToggled);
    bi->click();
    QVERIFY(bi->isChecked());
    QVERIFY(!analog->isChecked());
    analog->click();
    QVERIFY(analog->isChecked());
    QVERIFY(!bi->isChecked());
    // The checked button clicked again stays checked and is announced once more.
    analog->click();
    QVERIFY(analog->isChecked());
    QCOMPARE(spy.count(), 3);
    // Argument 1 is true in all three records, so a button that loses its check is not announced:
    // moving from bi to analog yields one signal, not two.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(spy.at(i).at(1).toBool(), true);
    QCOMPARE(spy.at(0).at(0).toString(), QString("bi"));
    QCOMPARE(spy.at(2).at(0).toString(), QString("analog"));

    bar.checkOnly(bi);
    QVERIFY(bi->isChecked());
    QVERIFY(!analog->isChecked());
}

void TestNavigationBar::selectFirstButton()
{
    NavigationBar empty;
    QSignalSpy emptySpy(&empty, &NavigationBar::buttonToggled);
    empty.selectFirstButton();
    QCOMPARE(emptySpy.count(), 0);

    NavigationBar bar;
    QToolButton* first = bar.addButton("analog", "Analog", QIcon());
    QToolButton* second = bar.addButton("settings", "Settings", QIcon());
    second->click();
    // Attached after the click on second, so the single record below comes from
    // selectFirstButton() alone.
    QSignalSpy spy(&bar, &NavigationBar::buttonToggled);
    bar.selectFirstButton();
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("analog"));
    QCOMPARE(spy.at(0).at(1).toBool(), true);
}

void TestNavigationBar::shortcutButtons()
{
    NavigationBar bar;
    QToolButton* page = bar.addButton("analog", "Analog", QIcon());
    QToolButton* connection = bar.addShortcutButton("connection", "Connect", QIcon());
    QVERIFY(!connection->isCheckable());
    page->click();

    QSignalSpy toggled(&bar, &NavigationBar::buttonToggled);
    QSignalSpy triggered(&bar, &NavigationBar::shortcutTriggered);
    connection->click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.at(0).at(0).toString(), QString("connection"));
    QCOMPARE(triggered.at(0).at(1).value<QToolButton*>(), connection);
    QCOMPARE(toggled.count(), 0);
    QVERIFY(page->isChecked()); // shortcuts leave the page selection alone
    QCOMPARE(bar.shortcutButtons().size(), 1);
    QCOMPARE(bar.pageButtons().size(), 1);
}

void TestNavigationBar::widensForLongTextsOnly()
{
    NavigationBar bar;
    QCOMPARE(bar.width(), 120);
    bar.addButton("short", "Analog", QIcon());
    QCOMPARE(bar.barWidth(), 120);

    // Glyph widths differ between fonts, so the text is grown until it measures at least 200
    // pixels. With the 30 added below, wanted is 230 or more, well past the starting 120.
    QString text = "W";
    const QFontMetrics metrics(bar.font());
    while (metrics.horizontalAdvance(text) < 200)
        text += "W";
    const int wanted = metrics.horizontalAdvance(text) + 30;
    // Has to precede addButton(), during which the message is printed. The test fails if this
    // exact text, number included, does not arrive.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Navigation bar width changed to %1").arg(wanted)));
    bar.addButton("long", text, QIcon());
    QCOMPARE(bar.barWidth(), wanted);
    // Equal minimum and maximum mean the bar is fixed at the new width.
    QCOMPARE(bar.minimumWidth(), wanted);
    QCOMPARE(bar.maximumWidth(), wanted);

    bar.addShortcutButton("narrow", "Go", QIcon());
    QCOMPARE(bar.barWidth(), wanted); // never narrows
}

QTEST_MAIN(TestNavigationBar)
#include "tst_navigationbar.moc"
