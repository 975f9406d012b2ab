#pragma once

#include "link/connectiontype.h"
#include "protocol/iec103constants.h"
#include "protocol/replywait.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class AwaitedReply;
class ConnectionInterface;
class ConnectionManager;
class ConnectionWidget;
class DeviceCallback;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class WindowScrollArea;

// The "Device Upgrade" window: loads an SREC firmware file into one CPU of the device over a link
// of its own (serial port, or Ethernet with the upgrade beacon and the listener on port 1064) and
// orders the device to program it.
class DeviceUpgradeWidget : public QWidget
{
    Q_OBJECT

public:
    enum UpgradeState
    {
        Idle = 0,
        Connected = 1,
        Downloading = 2,
        Downloaded = 3,
        Burning = 4,
    };

    // The serial link reads only right after a write and gives up after its read time-out; a
    // reply that has not come by then never will, so the download ends there.
    static constexpr int SerialReadTimeoutMs = ReplyWait::ReplyMs;

    explicit DeviceUpgradeWidget(QWidget* parent = nullptr);

    int upgradeState() const { return state; }
    int currentTarget() const { return target; }
    const QVector<QString>& lines() const { return srecLines; }
    // Validates and takes the file as "Select File" does after its dialog; false when refused.
    bool chooseFile(const QString& filePath);
    // Shows the log lines still held back (they reach the pane in batches every 100 ms).
    void flushLog();

signals:
    void upgradeFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void onSelectFileClicked();
    void onConnectionTestClicked();
    void onDownloadClicked();
    void onBurnClicked();
    void updateButtonState();
    void onStartConecting(bool usingNetwork, QString addr, int baudRate, int cpu);
    void onConnected(ConnectionType type, QString id, ConnectionInterface* connectionInterface);
    void onSerialOpenError();
    void onUdpMsgSent(QByteArray data);
    void onDataSent(QString type, QByteArray data);
    void onDataRecv(QString type, QByteArray data);
    void onError(QString type, QString error);
    void onDisconnected();
    QString toHexString(QByteArray data);
    bool isValidSrecFile(QString filePath);
    void readSrecFile(QString filePath);
    bool sendSrecContent();
    void sendDownloadFinish();
    void sendWriteCommand();

private:
    void setupUi();
    // As large as what it holds, as far as the screen has room; beyond that it scrolls.
    void fitToContent();
    // Shows the connection panel (not connected) or the target CPU line (connected) and fits the
    // window to them: it grows or shrinks by the panel, the log keeping its height.
    void showConnectionPanel(bool shown);
    void setupConnections();
    void resetFileInfo();
    void showFileInfo(QString filePath);
    QString formatFileSize(qint64 size);
    void log(const QString& text);
    void followLog();
    // Scrolls the page, where it scrolls, so that the log pane's bottom edge is in view.
    void showLogBottom();
    // Where the log pane's bottom edge lies in the scrolled page, in the page's coordinates.
    int logBottomOnPage() const;
    void message(const QString& title, const QString& text, const char* icon);
    static QString now();
    void send(const QByteArray& packet);
    void onReplyTimeout(int step, const QString& what, int seconds);

    ConnectionWidget* connectionWidget;
    QLabel* targetCpuLabel;
    QPushButton* selectFileButton;
    QLineEdit* filePathEdit;
    QLabel* fileNameLabel;
    QLineEdit* fileNameEdit;
    QLabel* fileSizeLabel;
    QLineEdit* fileSizeEdit;
    QLabel* progressLabel;
    QProgressBar* progressBar;
    QPushButton* connectionTestButton;
    QPushButton* downloadButton;
    QPushButton* burnButton;
    QPlainTextEdit* logEdit;
    WindowScrollArea* page;
    int state = Idle;
    ConnectionManager* connectionManager;
    // The listener on tcpPort and the beacon that call the device back.
    DeviceCallback* callback = nullptr;
    ConnectionInterface* connection = nullptr;
    QString connectionId;
    ConnectionType connectionType = ConnectionType::Serial;
    int target = iec103::firmware::MainCpu;
    int cpu = iec103::firmware::MainCpu;
    int tcpPort = iec103::port::Upgrade;
    bool closing = false;
    QVector<QString> srecLines;
    int lineIndex = 0;

    AwaitedReply* reply;
    QStringList pendingLog;
    QTimer* logFlushTimer;
    bool logFollows = true;
    bool logScrolling = false;
    // Whether the page keeps the log's bottom in view: until the user scrolls the page away from it.
    bool pageFollows = true;
};
