/*
 * Holds the link a page talks over and puts the common guards and message boxes around device
 * operations. setLinkState keeps the connected flag, and setConnection stores the link and starts
 * a read that followUpRead had put off. That read needs the flag to be set already, so
 * setLinkState has to come before setConnection.
 */
#include "widgets/devicepage.h"

#include "app/accesscodes.h"
#include "link/connectionmanager.h"
#include "protocol/iec103messagedispatcher.h"
#include "widgets/autoclosedialog.h"
#include "widgets/noanswer.h"
#include "widgets/passworddialog.h"

#include <QDebug>
#include <QIcon>
#include <QTimer>

#include <utility>

DevicePage::DevicePage(QWidget* parent)
    : QWidget(parent)
{
}

void DevicePage::setConnection(
    ConnectionManager* manager, const QString& connectionId, IEC103MessageDispatcher* dispatcher)
{
    m_manager = manager;
    m_connectionId = connectionId;
    m_dispatcher = dispatcher;
    if (dispatcher)
        connectDispatcher(dispatcher);
    if (m_pendingRead && connected && dispatcher) {
        qDebug() << "The link is back: the read that waited for it runs.";
        // The exchange empties the member, so the read runs once only. The zero timer starts it
        // from the event loop, after setConnection has returned.
        QTimer::singleShot(0, this, std::exchange(m_pendingRead, {}));
    }
}

void DevicePage::setLinkState(LinkState state)
{
    // Identified and Configured leave the flag as it is.
    if (state == LinkState::Connected || state == LinkState::Disconnected)
        connected = state == LinkState::Connected;
}

void DevicePage::setShown(bool) { }

void DevicePage::followUpRead(const std::function<void()>& read)
{
    if (connected) {
        // A read that runs now replaces one still waiting; at most one is kept, the latest.
        m_pendingRead = {};
        read();
        return;
    }
    qDebug() << "Not connected: the read after the operation waits for the link.";
    m_pendingRead = read;
}

void DevicePage::connectDispatcher(IEC103MessageDispatcher*) { }

bool DevicePage::checkUser(const QString& code)
{
    PasswordDialog dialog(this, code);
    return dialog.exec() == QDialog::Accepted;
}

bool DevicePage::checkUser()
{
    return checkUser(AccessCodes::operationCode());
}

bool DevicePage::checkConnected()
{
    if (connected)
        return true;
    AutoCloseDialog box(tr("Not connected"), tr("Not connected to the device yet. Please connect first."),
        QIcon(QStringLiteral(":/icon/warning.png")), 10, QString(), QString(), this);
    box.exec();
    return false;
}

bool DevicePage::sendRequest(const QByteArray& request, const char* what)
{
    // Only the missing link is caught here; the request itself goes on to the manager unchecked,
    // and its result is returned.
    if (!m_manager) {
        qWarning() << "Not sending" << what << "- no connection.";
        return false;
    }
    return m_manager->sendRequest(m_connectionId, request, what);
}

void DevicePage::showOutcome(const QString& title, bool ok, const QString& text)
{
    AutoCloseDialog box(title, text,
        QIcon(ok ? QStringLiteral(":/icon/success.png") : QStringLiteral(":/icon/failure.png")), ok ? 3 : 10, QString(),
        QString(), this);
    box.exec();
}

void DevicePage::showNoAnswer(const QString& step, int seconds, const QString& outcome)
{
    emit doneLoading();
    NoAnswer::show(this, step, seconds, outcome);
}
