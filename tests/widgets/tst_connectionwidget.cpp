/*
 * Tests the connection panel by working its parts as a user would and by calling its slots as its
 * owner would. The panel reads the stored settings when it is built. Connect stores the choice,
 * checks it, emits startConnecting() and counts down until the owner calls onConnected() or
 * restoreState(), or until the time runs out. No real link is opened: the tests look at the
 * emitted arguments, the stored settings and the state of the parts. Messages are modal, so an
 * answerer is set up before one can appear.
 */
#include "app/settingsmanager.h"
#include "link/ipv4text.h"
#include "protocol/replywait.h"
#include "support/modaldialoganswerer.h"
#include "support/testappfolder.h"
#include "widgets/connectionwidget.h"
#include "widgets/loadinglabel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {
// Finds a part of the panel by type and object name. A missing part stops the whole program and
// names it, so callers use the result without a null check. The widget stays owned by the panel.
template <typename T> T* part(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no part %s", name);
    return found;
}

SettingsManager* settings()
{
    return SettingsManager::instance();
}
} // namespace

class TestConnectionWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Runs after each test, a failed one included, so the shortened wait of
    // timesOutAfterFifteenSeconds() does not reach the next.
    void cleanup() { ReplyWait::setScaleForTesting(1); }
    void firstRunDefaults();
    void restoresStoredChoice();
    void ipValidation_data();
    void ipValidation();
    void blanksDisappearAsTyped();
    void connectEmitsStoresAndCountsDown();
    void leadingZerosAreDecimal_data();
    void leadingZerosAreDecimal();
    void returnInIpEditConnects();
    void serialNeedsAPort();
    void portChoiceSurvivesTheRefresh();
    void emptyOrInvalidAddressIsRefused();
    void upgradeModeCarriesTheChosenCpu();
    void advancedCpuNumberAndFind();
    void peerAddressAndConnectToIp();
    void ownerEndsTheAttempt();
    void timesOutAfterFifteenSeconds();
    void timeoutMessageNamesTheLinkAndIsSilentWhenHidden();

private:
    TestAppFolder m_folder;
};

// Runs before each test. Connecting writes settings and a new panel reads them, so without this a
// test would start from the choice of the one before it.
void TestConnectionWidget::init()
{
    settings()->clear();
}

// With nothing stored, the panel comes up on Ethernet with a valid address, so Connect can be
// pressed at once. The serial fields are there but disabled until serial is chosen.
void TestConnectionWidget::firstRunDefaults()
{
    ConnectionWidget w(nullptr, false);
    QVERIFY(part<QRadioButton>(w, "ethernetButton")->isChecked());
    QCOMPARE(part<QLineEdit>(w, "ipEdit")->text(), QString("192.168.1.2"));
    QCOMPARE(part<QComboBox>(w, "baudCombo")->currentText(), QString("19200"));
    QCOMPARE(part<QComboBox>(w, "baudCombo")->count(), 3);
    QCOMPARE(part<QSpinBox>(w, "cpuSpin")->value(), 1);
    QVERIFY(part<QPushButton>(w, "connectButton")->isEnabled());
    QVERIFY(part<QLineEdit>(w, "ipEdit")->isEnabled());
    QVERIFY(!part<QComboBox>(w, "portCombo")->isEnabled());
    QVERIFY(!part<QComboBox>(w, "baudCombo")->isEnabled());
    // Searched for directly because part() would end the program. This box exists only in a panel
    // built with true as the second argument.
    QVERIFY(w.findChild<QComboBox*>("cpuCombo") == nullptr);
    // The panel is never shown here, so isVisible() would be false for any part. isHidden() tells
    // whether the box itself was hidden.
    QVERIFY(part<QGroupBox>(w, "advancedBox")->isHidden());
}

// Settings must be written before the panel is built, since it takes them up in its constructor. A
// ConnectionType of false stands for serial, so the address field comes up filled but disabled.
void TestConnectionWidget::restoresStoredChoice()
{
    settings()->setValue("Connection/ConnectionType", false);
    settings()->setValue("Connection/LastIP", "198.51.100.9");
    settings()->setValue("Connection/LastSerialPort", "ttyNotThere");
    settings()->setValue("Connection/LastBaudRate", "38400");
    ConnectionWidget w(nullptr, false);
    QVERIFY(part<QRadioButton>(w, "serialButton")->isChecked());
    QCOMPARE(part<QLineEdit>(w, "ipEdit")->text(), QString("198.51.100.9"));
    QCOMPARE(part<QComboBox>(w, "baudCombo")->currentText(), QString("38400"));
    QVERIFY(!part<QLineEdit>(w, "ipEdit")->isEnabled());
    QVERIFY(part<QComboBox>(w, "portCombo")->isEnabled());
    // The stored port is gone: the first listed port (if any) stays current.
    auto* ports = part<QComboBox>(w, "portCombo");
    // Holds on machines with and without serial ports: index 0 if the system lists one, -1 if the
    // list is empty.
    QCOMPARE(ports->currentIndex(), ports->count() > 0 ? 0 : -1);

    settings()->setValue("Connection/LastBaudRate", "115200"); // not offered: the default stays
    // A second panel is needed because the first has already read its settings.
    ConnectionWidget other(nullptr, false);
    QCOMPARE(part<QComboBox>(other, "baudCombo")->currentText(), QString("19200"));
}

// Valid and marked are separate: an empty field blocks Connect but is not coloured, since nothing
// wrong has been typed yet. Zeros in front are fine up to three digits, so "010" passes, while
// "0001" is refused although its value is 1.
void TestConnectionWidget::ipValidation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("marked");
    QTest::newRow("address") << "198.51.100.9" << true << false;
    QTest::newRow("leading zeros") << "198.051.100.010" << true << false;
    QTest::newRow("octet above 255") << "256.1.1.1" << false << true;
    QTest::newRow("three octets") << "1.2.3" << false << true;
    QTest::newRow("five octets") << "1.2.3.4.5" << false << true;
    QTest::newRow("four digits") << "0001.2.3.4" << false << true;
    QTest::newRow("letters") << "a.b.c.d" << false << true;
    QTest::newRow("empty") << "" << false << false;
}

void TestConnectionWidget::ipValidation()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, marked);
    ConnectionWidget w(nullptr, false);
    auto* edit = part<QLineEdit>(w, "ipEdit");
    edit->setText(text);
    // The check runs while the text is being set, so the button and the colour can be read
    // straight away.
    QCOMPARE(part<QPushButton>(w, "connectButton")->isEnabled(), valid);
    QCOMPARE(edit->styleSheet(), marked ? QString("background-color: #ffcccc;") : QString());
    // The panel and the shared address check must agree on each of these texts.
    QCOMPARE(Ipv4Text::isValid(text), valid);
}

// Types key by key, because the blank is removed on each change of the text. The address never
// turns invalid through the blank, so the field ends without colour and with Connect enabled.
void TestConnectionWidget::blanksDisappearAsTyped()
{
    ConnectionWidget w(nullptr, false);
    auto* edit = part<QLineEdit>(w, "ipEdit");
    edit->clear();
    QTest::keyClicks(edit, "198.51.100. 10");
    QCOMPARE(edit->text(), QString("198.51.100.10"));
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    QCOMPARE(edit->styleSheet(), QString());
    QVERIFY(part<QPushButton>(w, "connectButton")->isEnabled());

    // A blank typed in the middle vanishes and the cursor stays where it was typed.
    edit->setCursorPosition(4);
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QString("198.51.100.10"));
    QCOMPARE(edit->cursorPosition(), 4);
    QTest::keyClicks(edit, "  ");
    QCOMPARE(edit->text(), QString("198.51.100.10"));
}

// Follows one click through the panel: the signal, the stored settings, the countdown on the
// button and the animation. The signal's arguments are, in order, whether Ethernet is used, the
// address or port, the baud rate and the CPU number.
void TestConnectionWidget::connectEmitsStoresAndCountsDown()
{
    ConnectionWidget w(nullptr, false);
    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    part<QLineEdit>(w, "ipEdit")->setText("198.51.100.9");
    auto* button = part<QPushButton>(w, "connectButton");
    button->click();

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(0).at(1).toString(), QString("198.51.100.9"));
    QCOMPARE(spy.at(0).at(2).toInt(), 19200); // sent with Ethernet as well
    QCOMPARE(spy.at(0).at(3).toInt(), 1);

    QCOMPARE(settings()->value("Connection/ConnectionType").toBool(), true);
    QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("198.51.100.9"));
    // Only its presence is checked. The port is stored with an Ethernet connection too, and its
    // value depends on the machine.
    QVERIFY(settings()->value("Connection/LastSerialPort").isValid());
    QCOMPARE(settings()->value("Connection/LastBaudRate").toString(), QString("19200"));

    QVERIFY(w.isConnecting());
    QVERIFY(!button->isEnabled());
    // The full time is on the button as soon as click() returns, before the first tick.
    QCOMPARE(button->text(), QString("Connecting (15s)"));
    QVERIFY(w.findChild<LoadingLabel*>()->isAnimating());
    // One tick later (a busy machine may deliver two before the check).
    QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression("^Connecting \\(1[34]s\\)$").match(button->text()).hasMatch(), 5000);

    // Connect again while connecting: nothing.
    w.onConnectButtonClicked();
    QCOMPARE(spy.count(), 1);
}

void TestConnectionWidget::leadingZerosAreDecimal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("used");
    QTest::newRow("octal-looking octets") << "198.051.100.010"
                                          << "198.51.100.10";
    QTest::newRow("all zero-padded") << "198.051.100.009"
                                     << "198.51.100.9";
    QTest::newRow("already plain") << "198.51.100.9"
                                   << "198.51.100.9";
}

// The plain form has to appear everywhere: in the helper's result, the signal, the stored setting
// and the field itself. If one of them kept the typed form, the next start or the user would see a
// different address from the one used.
void TestConnectionWidget::leadingZerosAreDecimal()
{
    QFETCH(QString, typed);
    QFETCH(QString, used);
    QCOMPARE(Ipv4Text::normalized(typed), used);
    ConnectionWidget w(nullptr, false);
    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    part<QLineEdit>(w, "ipEdit")->setText(typed);
    part<QPushButton>(w, "connectButton")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), used);
    QCOMPARE(settings()->value("Connection/LastIP").toString(), used);
    QCOMPARE(part<QLineEdit>(w, "ipEdit")->text(), used);
}

// Return in the address field acts like a press on Connect and obeys the same condition.
void TestConnectionWidget::returnInIpEditConnects()
{
    ConnectionWidget w(nullptr, false);
    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    auto* edit = part<QLineEdit>(w, "ipEdit");
    edit->setText("198.51.100.9");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QVERIFY(w.isConnecting());

    // With an invalid address the button is disabled, so Return does nothing.
    ConnectionWidget other(nullptr, false);
    QSignalSpy otherSpy(&other, &ConnectionWidget::startConnecting);
    part<QLineEdit>(other, "ipEdit")->setText("256.1.1.1");
    QTest::keyClick(part<QLineEdit>(other, "ipEdit"), Qt::Key_Return);
    QCOMPARE(otherSpy.count(), 0);
}

void TestConnectionWidget::serialNeedsAPort()
{
    ConnectionWidget w(nullptr, false);
    part<QRadioButton>(w, "serialButton")->setChecked(true);
    auto* ports = part<QComboBox>(w, "portCombo");
    auto* button = part<QPushButton>(w, "connectButton");
    // Emptying the list gives the same start on any machine, whatever ports it has. Without a port
    // the button must be off.
    ports->clear();
    QVERIFY(!button->isEnabled());
    ports->addItems({ "ttyFAKE0", "ttyFAKE1" });
    // Qt makes the first item added to an empty box current by itself. Taking the second shows
    // that the panel sends the chosen port.
    ports->setCurrentIndex(1);
    QVERIFY(button->isEnabled());
    // Not the default of 19200, so both the signal and the stored value must come from this
    // choice.
    part<QComboBox>(w, "baudCombo")->setCurrentText("9600");

    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    button->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(), QString("ttyFAKE1"));
    QCOMPARE(spy.at(0).at(2).toInt(), 9600);
    QCOMPARE(settings()->value("Connection/ConnectionType").toBool(), false);
    QCOMPARE(settings()->value("Connection/LastSerialPort").toString(), QString("ttyFAKE1"));
    QCOMPARE(settings()->value("Connection/LastBaudRate").toString(), QString("9600"));
}

void TestConnectionWidget::portChoiceSurvivesTheRefresh()
{
    // A device path the system does not list, remembered from last time, is offered again and
    // survives the refresh that every opening of the dialog makes.
    settings()->setValue("Connection/ConnectionType", false);
    settings()->setValue("Connection/LastSerialPort", "/dev/pts/77");
    {
        ConnectionWidget w(nullptr, false);
        auto* ports = part<QComboBox>(w, "portCombo");
        QCOMPARE(ports->currentText(), QString("/dev/pts/77"));
        w.onRefreshSerialPorts();
        QCOMPARE(ports->currentText(), QString("/dev/pts/77"));
        QVERIFY(part<QPushButton>(w, "connectButton")->isEnabled());
        QCOMPARE(ports->findText("/dev/pts/77"), -1); // used as typed, not added to the list

        // A path typed by the user is sent as typed and kept across the refresh as well.
        ports->lineEdit()->selectAll();
        QTest::keyClicks(ports->lineEdit(), "/dev/ttyCONV9");
        w.onRefreshSerialPorts();
        QCOMPARE(ports->currentText(), QString("/dev/ttyCONV9"));
        QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
        part<QPushButton>(w, "connectButton")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toString(), QString("/dev/ttyCONV9"));
        QCOMPARE(settings()->value("Connection/LastSerialPort").toString(), QString("/dev/ttyCONV9"));
    }

    // A listed port the user picked stays picked (only where the system lists more than one).
    ConnectionWidget w(nullptr, false);
    auto* ports = part<QComboBox>(w, "portCombo");
    // The block above left its typed path in the settings. Dropping the current item first lets
    // the refresh start without a picked port.
    ports->setCurrentIndex(-1);
    w.onRefreshSerialPorts();
    if (ports->count() < 2)
        QSKIP("the system lists fewer than two serial ports");
    // The last port is picked because the first may be current by default, and finding it again
    // would prove nothing.
    const QString picked = ports->itemText(ports->count() - 1);
    ports->setCurrentIndex(ports->count() - 1);
    w.onRefreshSerialPorts();
    QCOMPARE(ports->currentText(), picked);
}

// Goes around the disabled button in two ways, by the slot and by an address from outside. In both
// cases the panel must check for itself, show a message, emit nothing and stay idle.
void TestConnectionWidget::emptyOrInvalidAddressIsRefused()
{
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());

    ConnectionWidget w(nullptr, false);
    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    // Serial with an emptied list: there is no port to connect to, so Connect is off.
    part<QRadioButton>(w, "serialButton")->setChecked(true);
    part<QComboBox>(w, "portCombo")->clear();
    // Called as a slot, since a click on the disabled button would do nothing.
    w.onConnectButtonClicked();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().at(0).title, QString("Connection Failed"));
    QVERIFY(answerer.seen().at(0).labels.contains("Please select a serial port. (10s)"));
    // The four keys are stored before the check.
    QCOMPARE(settings()->value("Connection/ConnectionType").toBool(), false);

    // An address handed over from outside that is no IPv4 address is not passed on either.
    w.onConnectToIp("198.51.100.300");
    QCOMPARE(answerer.seen().size(), 2);
    QVERIFY(answerer.seen().at(1).labels.contains("Please enter an IP address or use the Find button. (10s)"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!w.isConnecting());
}

// With true as the second argument the panel offers a choice between two CPUs and hides Find and
// the advanced part. The number sent comes from the data of the chosen item, 253 for the first and
// 252 for the second.
void TestConnectionWidget::upgradeModeCarriesTheChosenCpu()
{
    ConnectionWidget w(nullptr, true);
    // Must be on the screen, because isVisible() is false for the parts of a window not shown.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* cpu = part<QComboBox>(w, "cpuCombo");
    QCOMPARE(cpu->count(), 2);
    QCOMPARE(cpu->itemText(0), QString("Main CPU"));
    QCOMPARE(cpu->itemData(0).toInt(), 253);
    QVERIFY(cpu->isVisible());
    QVERIFY(!part<QPushButton>(w, "findButton")->isVisible());
    QVERIFY(!part<QToolButton>(w, "advancedToggle")->isVisible());

    // Takes the second item, so the 252 below cannot come from a default.
    cpu->setCurrentIndex(1);
    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    part<QLineEdit>(w, "ipEdit")->setText("198.51.100.9");
    part<QPushButton>(w, "connectButton")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(3).toInt(), 252);
    // Ends the attempt the click began, so its countdown does not run on.
    w.restoreState();
}

// Opens the advanced part, sets a CPU number and checks that both Find and Connect carry it.
// Opening and closing each ask the owner once to adapt its size, so the count goes from 1 to 2.
void TestConnectionWidget::advancedCpuNumberAndFind()
{
    ConnectionWidget w(nullptr, false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* toggle = part<QToolButton>(w, "advancedToggle");
    auto* box = part<QGroupBox>(w, "advancedBox");
    // The toggle says what it opens, and shows it whole.
    QCOMPARE(toggle->text(), box->title());
    QVERIFY(toggle->toolButtonStyle() != Qt::ToolButtonIconOnly);
    // Compares the button with the width its text needs in its own font, so a longer text or a
    // larger font cannot be cut off unnoticed.
    QVERIFY(toggle->width() >= toggle->fontMetrics().horizontalAdvance(toggle->text()));
    QSignalSpy sizeSpy(&w, &ConnectionWidget::adjustSizeRequest);
    toggle->click();
    QVERIFY(box->isVisible());
    QCOMPARE(toggle->arrowType(), Qt::DownArrow);
    QCOMPARE(sizeSpy.count(), 1);
    // Differs from the default of 1, so 17 in the two signals can only come from this field.
    part<QSpinBox>(w, "cpuSpin")->setValue(17);

    QSignalSpy findSpy(&w, &ConnectionWidget::startFinding);
    part<QPushButton>(w, "findButton")->click();
    QCOMPARE(findSpy.count(), 1);
    QCOMPARE(findSpy.at(0).at(0).toInt(), 17);

    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    part<QLineEdit>(w, "ipEdit")->setText("198.51.100.9");
    part<QPushButton>(w, "connectButton")->click();
    QCOMPARE(spy.at(0).at(3).toInt(), 17);
    // Back to idle, so no attempt is running while the advanced part is closed.
    w.restoreState();

    toggle->click();
    QVERIFY(!box->isVisible());
    QCOMPARE(toggle->arrowType(), Qt::RightArrow);
    QCOMPARE(sizeSpy.count(), 2);
}

// Two ways for an address to come in from outside. Both switch to Ethernet and store the address;
// onConnectToIp() also starts connecting at once. Serial is chosen before each of the two so that
// the switch can be seen.
void TestConnectionWidget::peerAddressAndConnectToIp()
{
    ConnectionWidget w(nullptr, false);
    part<QRadioButton>(w, "serialButton")->setChecked(true);
    w.onPeerAddrReady("198.51.100.20");
    QVERIFY(part<QRadioButton>(w, "ethernetButton")->isChecked());
    QCOMPARE(part<QLineEdit>(w, "ipEdit")->text(), QString("198.51.100.20"));
    QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("198.51.100.20"));

    // A dual-stack listener names an IPv4 peer in its mapped form; the field takes the plain one.
    w.onPeerAddrReady("::ffff:198.51.100.21");
    QCOMPARE(part<QLineEdit>(w, "ipEdit")->text(), QString("198.51.100.21"));
    QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("198.51.100.21"));

    QSignalSpy spy(&w, &ConnectionWidget::startConnecting);
    part<QRadioButton>(w, "serialButton")->setChecked(true);
    w.onConnectToIp("198.51.100.33");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(0).at(1).toString(), QString("198.51.100.33"));
    QCOMPARE(settings()->value("Connection/LastIP").toString(), QString("198.51.100.33"));
}

void TestConnectionWidget::ownerEndsTheAttempt()
{
    ConnectionWidget w(nullptr, false);
    // An owner that ends the attempt at once from its own handler (its connection is made after the
    // panel's): the panel ends idle.
    connect(&w, &ConnectionWidget::startConnecting, &w, &ConnectionWidget::restoreState);
    part<QPushButton>(w, "connectButton")->click();
    QVERIFY(!w.isConnecting());
    QCOMPARE(part<QPushButton>(w, "connectButton")->text(), QString("Connect"));
    QVERIFY(part<QPushButton>(w, "connectButton")->isEnabled());
    QVERIFY(!w.findChild<LoadingLabel*>()->isAnimating());

    // The other ending: the owner reports success later, and the panel goes back to its idle look.
    ConnectionWidget v(nullptr, false);
    part<QPushButton>(v, "connectButton")->click();
    QVERIFY(v.isConnecting());
    v.onConnected();
    QVERIFY(!v.isConnecting());
    QCOMPARE(part<QPushButton>(v, "connectButton")->text(), QString("Connect"));
    QVERIFY(v.findChild<LoadingLabel*>()->text().isEmpty());
}

void TestConnectionWidget::timesOutAfterFifteenSeconds()
{
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());
    // The fifteen seconds at a tenth.
    ReplyWait::setScaleForTesting(0.1);
    ConnectionWidget w(nullptr, false);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QElapsedTimer clock;
    clock.start();
    part<QPushButton>(w, "connectButton")->click();
    QCOMPARE(part<QPushButton>(w, "connectButton")->text(), QString("Connecting (15s)"));
    // The limit is far above the expected time, so a slow machine does not fail the test.
    QVERIFY(answerer.waitForSeen(1, 40000));
    // Coarse timers may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= ReplyWait::ms(15000) * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(answerer.seen().at(0).title, QString("Connection Timeout"));
    QVERIFY(answerer.seen().at(0).labels.contains("No response received, please check the connection. (10s)"));
    // The message is recorded while it may still be open, so the return to idle is waited for and
    // not read at once.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isConnecting(), 5000);
    QCOMPARE(part<QPushButton>(w, "connectButton")->text(), QString("Connect"));
    QVERIFY(part<QPushButton>(w, "connectButton")->isEnabled());
}

// Calls the timeout slot directly instead of waiting for it. The message depends on the chosen
// link: serial mentions the baud rate, which the Ethernet text in timesOutAfterFifteenSeconds()
// does not.
void TestConnectionWidget::timeoutMessageNamesTheLinkAndIsSilentWhenHidden()
{
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::reject());
    ConnectionWidget w(nullptr, false);
    part<QRadioButton>(w, "serialButton")->setChecked(true);

    w.onTimeout(); // hidden: back to idle, no message
    QCOMPARE(answerer.seen().size(), 0);

    // The same call now brings exactly one message, so being visible is what makes the difference.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.onTimeout();
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().at(0).title, QString("Connection Timeout"));
    QVERIFY(answerer.seen().at(0).labels.contains(
        "No response received. Please verify the connection and ensure the baud rate is correct. (10s)"));
}

QTEST_MAIN(TestConnectionWidget)
#include "tst_connectionwidget.moc"
