/*
 * Runs the password dialog for a fixed operation code and for the second password, checking its
 * texts and how exec() ends. Because exec() blocks, each test first queues its answers in a
 * ModalDialogAnswerer, which uses them in order, one for each modal dialog that appears. The
 * answerer also records the dialogs it saw, so the tests can check the error box between two
 * attempts.
 */
#include "app/accesscodes.h"
#include "app/settingsmanager.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "widgets/passworddialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void textsByCode_data();
    void textsByCode();
    void rightCodeIsAccepted_data();
    void rightCodeIsAccepted();
    void wrongCodeSaysSoAndKeepsAsking();
    void cancelRejects();
    void changedSecondPassword();

private:
    // As a member it exists before the first init() and lasts until the last test is done.
    TestAppFolder m_folder;
};

// QtTest calls this before every test function and every data row, so none starts with settings
// left by the one before.
void TestPasswordDialog::init()
{
    SettingsManager::instance()->clear();
}

void TestPasswordDialog::textsByCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("placeholder");
    // The code itself appears in the label for this row, while the other two rows share one
    // neutral set of texts.
    QTest::newRow("operation code") << "74"
                                    << "Please enter the operation confirm code"
                                    << "The operation confirm code is 74"
                                    << "Please enter the operation confirm code";
    QTest::newRow("second password") << AccessCodes::secondPassword() << "Please enter the password"
                                     << "Password"
                                     << "Please enter the password";
    QTest::newRow("any other code") << "31"
                                    << "Please enter the password"
                                    << "Password"
                                    << "Please enter the password";
}

void TestPasswordDialog::textsByCode()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, placeholder);
    PasswordDialog dialog(nullptr, code);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.findChild<QLabel*>()->text(), label);
    auto* edit = dialog.findChild<QLineEdit*>();
    QCOMPARE(edit->placeholderText(), placeholder);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestPasswordDialog::rightCodeIsAccepted_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::newRow("operation code") << "74"
                                    << "74";
    QTest::newRow("default second password") << AccessCodes::secondPassword() << "31";
}

void TestPasswordDialog::rightCodeIsAccepted()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick(typed, "okButton"));
    PasswordDialog dialog(nullptr, code);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(answerer.seen().size(), 1);
}

void TestPasswordDialog::wrongCodeSaysSoAndKeepsAsking()
{
    ModalDialogAnswerer answerer;
    QString selectedAfterError;
    bool focusAfterError = false;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("74 ", "okButton")); // a trailing blank is wrong
    answerer.enqueue(ModalDialogAnswerer::click("okButton")); // the error box
    // Written out instead of using a ready-made answer, because selection and focus must be read
    // before the new text is typed over them. The captured locals outlive exec(), within which
    // this runs.
    answerer.enqueue([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>();
        selectedAfterError = edit->selectedText();
        focusAfterError = w->focusWidget() == edit;
        ModalDialogAnswerer::typeAndClick("74", "okButton")(w);
    });
    PasswordDialog dialog(nullptr, "74");
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    // One exec() shows three dialogs in turn: the password dialog, the error box, and the password
    // dialog again. The wrong text stays selected, so typing replaces it.
    QCOMPARE(answerer.seen().size(), 3);
    const ModalDialogAnswerer::Seen& error = answerer.seen().at(1);
    QCOMPARE(error.className, QString("AutoCloseDialog"));
    QCOMPARE(error.title, QString("Code Verification"));
    QVERIFY(error.labels.contains("Incorrect code, please try again! (10s)"));
    QCOMPARE(answerer.seen().at(2).className, QString("PasswordDialog"));
    QCOMPARE(selectedAfterError, QString("74 "));
    QVERIFY(focusAfterError);
}

void TestPasswordDialog::cancelRejects()
{
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::click("cancelButton"));
    PasswordDialog dialog(nullptr, AccessCodes::secondPassword());
    // The second password is the code here, but nothing is typed: cancelling must end the dialog
    // without an error box, for which no answer is queued.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestPasswordDialog::changedSecondPassword()
{
    // Changed before the dialog is made, since the dialog is handed the password to expect in its
    // constructor.
    QVERIFY(AccessCodes::setSecondPassword("7391"));
    ModalDialogAnswerer answerer;
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("31", "okButton"));
    answerer.enqueue(ModalDialogAnswerer::reject()); // the error box
    answerer.enqueue(ModalDialogAnswerer::typeAndClick("7391", "okButton"));
    PasswordDialog dialog(nullptr, AccessCodes::secondPassword());
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The second dialog seen is the error box, which shows that the former password is refused
    // once another is set; the new one then ends exec() with Accepted.
    QCOMPARE(answerer.seen().at(1).title, QString("Code Verification"));
}

QTEST_MAIN(TestPasswordDialog)
#include "tst_passworddialog.moc"
