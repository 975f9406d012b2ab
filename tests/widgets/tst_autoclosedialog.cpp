/*
 * Tests a question box that can count down and reject itself when nobody answers. Some tests only
 * build the box and read its parts, while others show it or run it with exec(). Since exec()
 * blocks, the helper that watches or answers the box is set up first. Parts are found by object
 * name, so renaming textLabel, okButton or cancelButton in the dialog breaks these tests.
 */
#include "support/modaldialoganswerer.h"
#include "widgets/autoclosedialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestAutoCloseDialog : public QObject
{
    Q_OBJECT

private slots:
    void countdownSuffix_data();
    void countdownSuffix();
    void countsDownAndRejectsAtZero();
    void unansweredQuestionIsRejectedAfterTenSeconds();
    void answers_data();
    void answers();
    void iconColumn();
    void buttonTexts_data();
    void buttonTexts();
    void messageIsPlainText();

private:
    // Larger than the 48 by 48 the dialog shows. QIcon does not scale a pixmap up, so a source
    // smaller than that would fail the size check in iconColumn().
    static QIcon solidIcon()
    {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::blue);
        return QIcon(pixmap);
    }
    // Returns the label as shown, countdown suffix included.
    static QString text(const AutoCloseDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("textLabel"))->text();
    }
};

// A time of 0 or less means no countdown: the message carries no suffix and no timer is made, so
// such a box waits for an answer without limit.
void TestAutoCloseDialog::countdownSuffix_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("hasTimer");
    QTest::newRow("10 s") << 10 << "Saved (10s)" << true;
    QTest::newRow("1 s") << 1 << "Saved (1s)" << true;
    QTest::newRow("none") << 0 << "Saved" << false;
    QTest::newRow("negative") << -5 << "Saved" << false;
}

void TestAutoCloseDialog::countdownSuffix()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    QFETCH(bool, hasTimer);
    AutoCloseDialog dialog("Save", "Saved", QIcon(), seconds);
    QCOMPARE(text(dialog), shown);
    // Looks for a timer among the dialog's children, so a timer made without a reason shows up
    // even if the text is right.
    QCOMPARE(dialog.findChild<QTimer*>() != nullptr, hasTimer);
    QCOMPARE(dialog.windowTitle(), QString("Save"));
    // With this hint set, Qt can put a question mark button in the title bar.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.minimumWidth() >= 580);
}

// Starts at 2, so the text goes from "(2s)" to "(1s)", and the next tick rejects the box instead
// of showing "(0s)". The box is shown with show(), and the event loop inside the waiting macros
// drives its timer.
void TestAutoCloseDialog::countsDownAndRejectsAtZero()
{
    AutoCloseDialog dialog("Question", "Continue?", solidIcon(), 2);
    // Attached before the box is shown, so the one rejection cannot be missed.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(text(dialog), QString("Continue? (1s)"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, 5000);
    QVERIFY(!dialog.isVisible());
    // A count of 0 is never shown.
    QCOMPARE(text(dialog), QString("Continue? (1s)"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestAutoCloseDialog::unansweredQuestionIsRejectedAfterTenSeconds()
{
    ModalDialogAnswerer watcher;
    // A passive watcher records the box but does not answer it, so exec() can only return through
    // the countdown.
    watcher.setPassive(true);
    AutoCloseDialog dialog("Restart Required", "Restart now?", solidIcon(), 10);
    QElapsedTimer clock;
    clock.start();
    // Blocks for the full countdown, which makes this test take about ten seconds.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 9000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().title, QString("Restart Required"));
    // The recorded text still has the full "(10s)", so the box was noted before its first tick.
    QVERIFY(watcher.seen().first().labels.contains("Restart now? (10s)"));
}

// The number in "how" picks a branch of the switch in answers(): 0 presses OK, 1 Cancel, 2 Escape,
// and 3 falls to the default, which closes the window.
void TestAutoCloseDialog::answers_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << 0 << int(QDialog::Accepted);
    QTest::newRow("Cancel") << 1 << int(QDialog::Rejected);
    QTest::newRow("Escape") << 2 << int(QDialog::Rejected);
    QTest::newRow("window closed") << 3 << int(QDialog::Rejected);
}

void TestAutoCloseDialog::answers()
{
    QFETCH(int, how);
    QFETCH(int, result);
    ModalDialogAnswerer answerer;
    // Queued before exec(), which does not return until the box is answered.
    answerer.enqueue([how](QWidget* w) {
        switch (how) {
        case 0:
            w->findChild<QPushButton*>("okButton")->click();
            break;
        case 1:
            w->findChild<QPushButton*>("cancelButton")->click();
            break;
        case 2:
            QTest::keyClick(w, Qt::Key_Escape);
            break;
        default:
            w->close();
        }
    });
    AutoCloseDialog dialog("Question", "Continue?", solidIcon(), 10);
    QCOMPARE(dialog.exec(), result);
    // The countdown rejects too, so the result alone would not tell whether Escape or Cancel
    // worked. An empty queue shows that the planned answer was really taken.
    QCOMPARE(answerer.pending(), 0);
}

void TestAutoCloseDialog::iconColumn()
{
    // Both boxes have a time of 0, so neither can close itself while the test compares them.
    AutoCloseDialog withIcon("T", "with icon", solidIcon(), 0);
    AutoCloseDialog without("T", "without icon", QIcon(), 0);
    withIcon.show();
    without.show();
    QVERIFY(QTest::qWaitForWindowExposed(&withIcon));
    QVERIFY(QTest::qWaitForWindowExposed(&without));
    // The icon label is recognised as the label not named textLabel. It has to exist in both
    // boxes, merely hidden in the one without an icon, because the result is used without a null
    // check.
    const auto iconLabel = [](const AutoCloseDialog& d) {
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->objectName() != "textLabel")
                return label;
        return static_cast<QLabel*>(nullptr);
    };
    QVERIFY(iconLabel(withIcon)->isVisible());
    QCOMPARE(iconLabel(withIcon)->pixmap(Qt::ReturnByValue).size(), QSize(48, 48));
    QVERIFY(!iconLabel(without)->isVisible());
    // Without the icon column the text starts where the icon would have been.
    const QLabel* textWith = withIcon.findChild<QLabel*>("textLabel");
    const QLabel* textWithout = without.findChild<QLabel*>("textLabel");
    // The x positions can be compared because both boxes are laid out and on the screen by now.
    QVERIFY(textWithout->x() < textWith->x());
}

// An empty text asks for the dialog's own wording, "OK" or "Cancel"; any other text is shown as
// given.
void TestAutoCloseDialog::buttonTexts_data()
{
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("okShown");
    QTest::addColumn<QString>("cancelShown");
    QTest::newRow("defaults") << QString() << QString() << "OK"
                              << "Cancel";
    QTest::newRow("own texts") << "Reconnect"
                               << "Stay offline"
                               << "Reconnect"
                               << "Stay offline";
}

void TestAutoCloseDialog::buttonTexts()
{
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    QFETCH(QString, okShown);
    QFETCH(QString, cancelShown);
    AutoCloseDialog dialog("T", "x", QIcon(), 0, ok, cancel);
    QCOMPARE(dialog.findChild<QPushButton*>("okButton")->text(), okShown);
    QCOMPARE(dialog.findChild<QPushButton*>("cancelButton")->text(), cancelShown);
}

void TestAutoCloseDialog::messageIsPlainText()
{
    // Messages can carry file paths and device names; markup in them is shown, not interpreted.
    AutoCloseDialog dialog("T", "<b>model</b>", QIcon(), 0);
    // Qt's default for a label guesses the format from the text and would turn this message into a
    // bold word without its tags.
    QCOMPARE(dialog.findChild<QLabel*>("textLabel")->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestAutoCloseDialog)
#include "tst_autoclosedialog.moc"
