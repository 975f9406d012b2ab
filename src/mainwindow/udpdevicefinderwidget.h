#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class IEC103MessageDispatcher;
class LoadingLabel;
class QLabel;
class QPushButton;
class QTableWidget;
class QTcpSocket;
class QTimer;
class QToolButton;
class TcpServer;
class UdpBroadcaster;

// "Device Discovery Tool": for 60 s it calls every device on the local networks with the beacon on
// all broadcast addresses, listens on 1048, asks each device that connects back for its identity
// and lists one row per address. Select hands the chosen address to whoever listens.
//
// Each device socket has a decoder (and so a receive buffer) of its own, keyed by the socket itself,
// so a descriptor number that the system reuses never reaches another device's state.
class UdpDeviceFinderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UdpDeviceFinderWidget(QWidget* parent = nullptr);
    ~UdpDeviceFinderWidget() override;

    void startFinding();
    void stopFinding();
    void closeAllConnections();
    // Another part of the program takes the device port: the search stops and the devices found are
    // let go, their rows kept.
    void handOverDevicePort();

    bool searching() const { return isSearching; }

signals:
    // Emitted as a search begins, before it listens on the device port.
    void devicePortWanted();
    void startBroadcast();
    void stopSearch();
    void deviceSelected(const QString& ip);

public slots:
    void onDeviceConnected(const QString& ip);
    void onDeviceInfoReceived(const QString& ip, const QString& info);
    void onStopSearchClicked();
    void onSelectDeviceClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onNextDescriptor(qintptr descriptor);
    void onCountdown();
    void onSocketReadyRead(QTcpSocket* socket, const QString& ip);
    void onSocketDisconnected(QTcpSocket* socket, const QString& id);
    void setSearchingLook(bool searchingLook);
    void closeDeviceSockets();
    int rowOf(const QString& ip) const;
    void fitToContents();

    QLabel* statusLabel;
    QToolButton* startStopButton;
    QPushButton* selectButton;
    QTableWidget* deviceTable;
    LoadingLabel* loadingLabel;
    TcpServer* tcpServer;
    UdpBroadcaster* udpBroadcaster;
    bool isSearching = false;
    QHash<QTcpSocket*, IEC103MessageDispatcher*> dispatchers;
    QTimer* countdownTimer = nullptr;
    int remainingSeconds = 0;
};
