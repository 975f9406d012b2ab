/*
 * Runs the device commands of the main window and tells the user how they ended. A reset or
 * factory reset registers a wait, sends its request and shows the loading display; the wait then
 * ends in an answer from the dispatcher, in its expiry, or silently when the link is lost. Answer
 * and expiry both end the loading display and open a box, and a shared counter tells when the last
 * box is closed. The upgrade goes another way: it closes the link and hands over to a separate
 * window until that one reports it has finished.
 */
#include "mainwindow/deviceactions.h"

#include "app/accesscodes.h"
#include "connection/connectioncontroller.h"
#include "mainwindow/centreonwindow.h"
#include "protocol/awaitedreply.h"
#include "protocol/iec103messagedispatcher.h"
#include "tools/deviceupgradewidget.h"
#include "widgets/autoclosedialog.h"
#include "widgets/noanswer.h"
#include "widgets/passworddialog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QtDebug>

// The actions are the main window's: their texts keep its translation context.

namespace {

// Countdowns of the outcome boxes in seconds; a failure stays longer than a success so that it is
// not missed.
constexpr int kNoticeSeconds = 3;
constexpr int kFailureSeconds = 10;

// The acknowledgements awaited.
enum Step
{
    // The step given to expect() has to be the one given to take(), and it comes back in
    // showNoAnswer() to choose the text.
    ResetStep = 1,
    FactoryResetStep,
};

// Looks the text up at run time. Callers wrap their literals in QT_TRANSLATE_NOOP because the
// translation tools could not find them through the variable passed here.
QString text(const char* source)
{
    return QCoreApplication::translate("MainWindow", source);
}

} // namespace

DeviceActions::DeviceActions(ConnectionController* controller, QWidget* window)
    : QObject(window)
    , m_controller(controller)
    , m_window(window)
    , m_acknowledgement(new AwaitedReply(this))
{
    connect(m_acknowledgement, &AwaitedReply::expired, this, &DeviceActions::showNoAnswer);
    // A lost link brings no acknowledgement: its loss, told as such, ends the wait.
    connect(controller, &ConnectionController::disconnected, m_acknowledgement, &AwaitedReply::reset);
    IEC103MessageDispatcher* dispatcher = controller->dispatcher();
    connect(dispatcher, &IEC103MessageDispatcher::actionResetReady, this, &DeviceActions::onDeviceActionResetReady);
    connect(dispatcher, &IEC103MessageDispatcher::actionFactoryResetReady, this,
        &DeviceActions::onDeviceActionFactoryResetReady);
}

DeviceActions::~DeviceActions()
{
    // The upgrade window is created without a parent, so no other object deletes it.
    delete m_upgradeWindow.built();
}

bool DeviceActions::checkUser(const QString& code)
{
    PasswordDialog dialog(m_window, code);
    return dialog.exec() == QDialog::Accepted;
}

void DeviceActions::onDeviceTimeSync()
{
    // Nothing is awaited: the device does not answer a time synchronisation.
    m_controller->sendToDevice(m_controller->dispatcher()->timeSyncRequest(), "time synchronisation");
    const QString done = text(QT_TRANSLATE_NOOP("MainWindow", "Time synchronization successful"));
    emit statusMessage(done);
    AutoCloseDialog box(text(QT_TRANSLATE_NOOP("MainWindow", "Time Synchronization")), done,
        QIcon(QStringLiteral(":/icon/success.png")), kNoticeSeconds, QString(), QString(), m_window);
    box.exec();
}

void DeviceActions::onDeviceActionReset()
{
    // The wait is set up before the request leaves, so that its answer always finds a step to
    // match.
    m_acknowledgement->expect(ResetStep, text(QT_TRANSLATE_NOOP("MainWindow", "the reset")));
    m_controller->sendToDevice(m_controller->dispatcher()->actionResetRequest(), "reset");
    emit loading(text(QT_TRANSLATE_NOOP("MainWindow", "Executing...")));
}

void DeviceActions::onDeviceActionResetReady(bool success)
{
    // An answer counts only while its own step is awaited. A late or unrequested one is logged and
    // dropped; otherwise it would end the loading display of something else and open a box nobody
    // asked for.
    if (!m_acknowledgement->take(ResetStep)) {
        qDebug() << "Reset answer that no reset waits for ignored:" << success;
        return;
    }
    showOutcome(text(QT_TRANSLATE_NOOP("MainWindow", "Reset")), success,
        text(QT_TRANSLATE_NOOP("MainWindow", "Reset operation successful")));
}

void DeviceActions::onDeviceActionFactoryReset()
{
    // A cancelled code dialog ends here, before anything is awaited or sent.
    if (!checkUser(AccessCodes::secondPassword()))
        return;
    m_acknowledgement->expect(FactoryResetStep, text(QT_TRANSLATE_NOOP("MainWindow", "the factory reset")));
    m_controller->sendToDevice(m_controller->dispatcher()->actionFactoryResetRequest(), "factory reset");
    emit loading(text(QT_TRANSLATE_NOOP("MainWindow", "Executing...")));
}

void DeviceActions::onDeviceActionFactoryResetReady(bool success)
{
    if (!m_acknowledgement->take(FactoryResetStep)) {
        qDebug() << "Factory reset answer that no factory reset waits for ignored:" << success;
        return;
    }
    showOutcome(text(QT_TRANSLATE_NOOP("MainWindow", "Factory Reset")), success,
        text(QT_TRANSLATE_NOOP("MainWindow", "Factory Reset operation successful")));
}

void DeviceActions::showOutcome(const QString& title, bool success, const QString& successText)
{
    emit doneLoading();
    const QString shown = success ? successText : text(QT_TRANSLATE_NOOP("MainWindow", "Operation Failed"));
    emit statusMessage(shown);
    // exec() below runs its own event loop, in which a further outcome can open a second box. The
    // counter then goes 1, 2, 1, 0, and outcomeRead() is emitted only at 0, not when the inner box
    // closes.
    ++m_openOutcomes;
    AutoCloseDialog box(title, shown,
        QIcon(success ? QStringLiteral(":/icon/success.png") : QStringLiteral(":/icon/failure.png")),
        success ? kNoticeSeconds : kFailureSeconds, QString(), QString(), m_window);
    box.exec();
    if (--m_openOutcomes == 0)
        emit outcomeRead();
}

void DeviceActions::showNoAnswer(int step, const QString& what, int seconds)
{
    emit doneLoading();
    // Silence does not prove that the command failed, so the text says what may have happened. Any
    // step other than ResetStep gets the factory reset text; a new step needs a case of its own.
    const QString outcome = step == ResetStep
        ? text(QT_TRANSLATE_NOOP("MainWindow", "The device may have reset: check that it runs before trying again."))
        : text(QT_TRANSLATE_NOOP("MainWindow",
            "The device may have restored its factory settings: read its settings to see what it holds."));
    emit statusMessage(NoAnswer::title());
    // Counted together with the boxes of showOutcome(), so outcomeRead() waits for both kinds.
    ++m_openOutcomes;
    NoAnswer::show(m_window, what, seconds, outcome);
    if (--m_openOutcomes == 0)
        emit outcomeRead();
}

void DeviceActions::onDeviceUpgrade()
{
    if (!checkUser(AccessCodes::operationCode()))
        return;
    // The upgrade window's own connection panel connects anew: the link is handed over closed, and
    // its loss is not offered for reconnection.
    m_controller->setUpgrading(true);
    m_controller->closeConnection();
    // show() does nothing on a window that is already visible; hiding it first makes it appear
    // afresh in either case.
    m_upgradeWindow->hide();
    m_upgradeWindow->show();
    m_upgradeWindow->raise();
    m_upgradeWindow->activateWindow();
    centreOnWindow(m_upgradeWindow.get(), m_window);
}

DeviceUpgradeWidget* DeviceActions::createUpgradeWindow()
{
    auto* window = new DeviceUpgradeWidget;
    // Having no parent, the window needs application modality to block input to the main window
    // while it is open.
    window->setWindowModality(Qt::ApplicationModal);
    connect(window, &DeviceUpgradeWidget::upgradeFinished, this, [this] {
        // Cleared before the signal, so that a receiver which connects again at once no longer
        // finds the controller in upgrade mode.
        m_controller->setUpgrading(false);
        emit upgradeFinished();
    });
    return window;
}
