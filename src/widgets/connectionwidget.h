#pragma once

#include <QWidget>

class LoadingLabel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

// The panel on which the user chooses how to reach a device: Ethernet with an IP address or a serial
// port with a baud rate, plus the device address (CPU number). It remembers the last choice in the
// settings store, checks the input as it is typed and, on Connect, emits startConnecting and shows a
// 15 s countdown until the owner reports the connection (onConnected) or gives up (restoreState).
// In upgrade mode the user picks the main or the panel CPU instead of a CPU number.
class ConnectionWidget : public QWidget
{
    Q_OBJECT

public:
    ConnectionWidget(QWidget* parent, bool upgradeMode);

    bool isConnecting() const { return m_connecting; }
    QSize minimumSizeHint() const override;

signals:
    void startFinding(int cpu);
    void startConnecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void adjustSizeRequest();

public slots:
    void onStartConnecting();
    void onConnected();
    void onTimeout();
    void onPeerAddrReady(QString peerAddr);
    void onRefreshSerialPorts();
    void restoreState();
    void onConnectToIp(QString ip);
    void onConnectionTypeChanged();
    void onFindDevices();
    void onConnectButtonClicked();
    void onIpTextChanged(QString text);
    void validateInput();

private:
    void onCountdownTick();
    void onAdvancedToggled(bool checked);
    void loadSettings();
    void refillPorts();

    bool m_upgradeMode;
    bool m_connecting = false;
    int m_countdown = 0;

    QRadioButton* m_ethernetButton;
    QRadioButton* m_serialButton;
    QLineEdit* m_ipEdit;
    QPushButton* m_findButton;
    QComboBox* m_portCombo;
    QPushButton* m_refreshButton;
    QComboBox* m_baudCombo;
    QLabel* m_cpuLabel = nullptr;
    QComboBox* m_cpuCombo = nullptr;
    QPushButton* m_connectButton;
    QToolButton* m_advancedToggle;
    QGroupBox* m_advancedBox;
    QSpinBox* m_cpuSpin;
    LoadingLabel* m_loadingLabel;
    QTimer* m_timeoutTimer;
    QTimer* m_countdownTimer;
};
