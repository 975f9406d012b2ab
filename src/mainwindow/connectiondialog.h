#pragma once

#include <QDialog>

class ConnectionWidget;

// "New Connection": the main window's modeless dialog holding one ConnectionWidget and passing its
// signals on. onConnected() also closes the dialog.
class ConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    ConnectionDialog(QWidget* parent, bool upgradeMode);

    ConnectionWidget* connectionWidget() const { return m_widget; }
    // Shows, raises and activates the dialog centred on window, with the serial ports listed anew
    // (once: a dialog built in the same turn of the event loop listed them as it was built); a
    // hidden dialog first fits its contents.
    void showOver(QWidget* window);

signals:
    void startConnecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void adjustSizeRequest();
    void startFinding(int cpu);

public slots:
    void onStartConnecting();
    void onConnected();
    void onTimeout();
    void onPeerAddrReady(QString peerAddr);
    void onRefreshSerialPorts();
    void restoreState();
    void onConnectToIp(QString ip);

private:
    ConnectionWidget* m_widget = nullptr;
    bool m_portsJustListed = true;
};
