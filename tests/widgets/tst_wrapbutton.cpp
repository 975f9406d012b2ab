/*
 * Checks when a WrapButton breaks its label into lines and what that does to its size. Each data
 * row gives a label, a font size and the text the button should show; the test lays the button out
 * in a shown panel and measures it against a QPushButton with the same label and font.
 */
#include "support/fitcheck.h"
#include "widgets/wrapbutton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

class TestWrapButton : public QObject
{
    Q_OBJECT

private slots:
    void longLabelWraps_data();
    void longLabelWraps();
};

void TestWrapButton::longLabelWraps_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("shown");
    // Only the third row expects a break, at its first space; the last has no space to break at.
    QTest::newRow("short") << "Upload" << 20 << "Upload";
    QTest::newRow("long, small font") << "Switch Active Group" << 8 << "Switch Active Group";
    QTest::newRow("long, large font") << QString::fromUtf8("Переключить активную группу") << 20
                                      << QString::fromUtf8("Переключить\nактивную группу");
    QTest::newRow("one word is not broken")
        << QString::fromUtf8("Переключитьактивнуюгруппу") << 20 << QString::fromUtf8("Переключитьактивнуюгруппу");
}

void TestWrapButton::longLabelWraps()
{
    QFETCH(QString, label);
    QFETCH(int, pointSize);
    QFETCH(QString, shown);
    QWidget panel;
    QFont font = panel.font();
    font.setPointSize(pointSize);
    panel.setFont(font);
    auto* layout = new QVBoxLayout(&panel);
    auto* button = new WrapButton(QIcon(), label, &panel);
    auto* plain = new QPushButton(label, &panel);
    layout->addWidget(button);
    panel.show();
    // It serves only for its size hint, and being outside the layout it would otherwise lie over
    // the button.
    plain->hide();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(button->text(), label);
    QCOMPARE(button->shownText(), shown);
    // A label expected to wrap must be wider on one line than a fifth of the screen's usable
    // width, so the expected texts depend on the screen.
    const int fifth = panel.screen()->availableGeometry().width() / 5;
    if (shown != label) {
        QVERIFY(button->sizeHint().width() < plain->sizeHint().width());
        QVERIFY(button->sizeHint().height() > plain->sizeHint().height());
        QVERIFY(button->fontMetrics().size(0, label).width() > fifth);
    }
    const QStringList problems = FitCheck().problems(&panel);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(TestWrapButton)
#include "tst_wrapbutton.moc"
