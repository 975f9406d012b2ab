#include "mainwindow/connectiondialog.h"

#include "mainwindow/centreonwindow.h"
#include "widgets/connectionwidget.h"

#include <QIcon>
#include <QTimer>
#include <QVBoxLayout>

ConnectionDialog::ConnectionDialog(QWidget* parent, bool upgradeMode)
    : QDialog(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/connection.png")));
    setWindowTitle(tr("New Connection"));
    // Before the panel exists: changing the flags of a window not yet shown clears the keyboard focus
    // inside it, and the panel gives it to Connect.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_widget = new ConnectionWidget(this, upgradeMode);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widget);

    connect(m_widget, &ConnectionWidget::startConnecting, this, &ConnectionDialog::startConnecting);
    connect(m_widget, &ConnectionWidget::startFinding, this, &ConnectionDialog::startFinding);
    connect(m_widget, &ConnectionWidget::adjustSizeRequest, this, &QDialog::adjustSize);

    resize(m_widget->sizeHint());
    // The panel has just listed the serial ports; a show in this same turn of the event loop (the
    // dialog is built as it first shows) takes that list instead of scanning the ports again.
    QTimer::singleShot(0, this, [this] { m_portsJustListed = false; });
}

void ConnectionDialog::onStartConnecting()
{
    m_widget->onStartConnecting();
}

void ConnectionDialog::onConnected()
{
    m_widget->onConnected();
    close();
}

void ConnectionDialog::onTimeout()
{
    m_widget->onTimeout();
}

void ConnectionDialog::onPeerAddrReady(QString peerAddr)
{
    m_widget->onPeerAddrReady(peerAddr);
}

void ConnectionDialog::onRefreshSerialPorts()
{
    m_widget->onRefreshSerialPorts();
}

void ConnectionDialog::restoreState()
{
    m_widget->restoreState();
}

void ConnectionDialog::onConnectToIp(QString ip)
{
    m_widget->onConnectToIp(ip);
}

void ConnectionDialog::showOver(QWidget* window)
{
    if (!isVisible())
        adjustSize();
    centreOnWindow(this, window);
    show();
    raise();
    activateWindow();
    if (m_portsJustListed)
        m_portsJustListed = false;
    else
        onRefreshSerialPorts();
}
