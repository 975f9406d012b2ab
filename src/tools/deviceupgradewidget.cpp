/*
 * Runs a firmware upgrade as a dialogue with the device, driven by one state variable. A chosen
 * file is checked and its lines kept; a serial or TCP link arrives in onConnected(), which enables
 * the buttons. Downloading is stop-and-wait: sendSrecContent() sends one block, and onDataRecv()
 * sends the next only after an acknowledgement, then the end packet. send() arms a reply wait
 * according to the state, so the state must be set before anything is sent. A time-out falls back
 * to Connected, a lost link to Idle. Log lines are gathered and shown in batches.
 */
#include "tools/deviceupgradewidget.h"

#include "app/settingsmanager.h"
#include "connection/devicecallback.h"
#include "link/connectioninterface.h"
#include "link/connectionmanager.h"
#include "protocol/awaitedreply.h"
#include "protocol/bytetext.h"
#include "protocol/iec103constants.h"
#include "protocol/replywait.h"
#include "tools/core/firmwarepackets.h"
#include "tools/core/srecfile.h"
#include "widgets/autoclosedialog.h"
#include "widgets/connectionwidget.h"
#include "widgets/noanswer.h"
#include "widgets/screenfit.h"
#include "widgets/windowscrollarea.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
constexpr int MessageSeconds = 10;
// Beyond the read time-out the serial link still collects until 100 ms of silence.
constexpr int ReplyMarginMs = 1000;
constexpr int LogFlushMs = 100;

// The reply a download packet, its end or the programming command waits for.
enum ReplyStep
{
    // Handed to the reply wait by send() and compared in onReplyTimeout(), where only the
    // programming step gets a text of its own.
    DataStep = 1,
    EndStep,
    BurnStep,
};

// exec() runs an event loop of its own until the box closes, so link signals and timers can still
// reach the window meanwhile. Callers therefore bring their state in order before they open a box.
void showMessage(const QString& title, const QString& text, const char* icon, QWidget* parent)
{
    AutoCloseDialog box(title, text, QIcon(QString::fromLatin1(icon)), MessageSeconds, QString(), QString(), parent);
    box.exec();
}

QString hexByte(int value)
{
    // The mask matters for bytes taken from a QByteArray, where char may be signed: C5 can arrive
    // as -59, and -59 & 0xFF is 197, shown as "C5". Small values are padded, so 10 becomes "0A".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

DeviceUpgradeWidget::DeviceUpgradeWidget(QWidget* parent)
    : QWidget(parent)
    , connectionManager(new ConnectionManager(this))
    , reply(new AwaitedReply(this))
    , logFlushTimer(new QTimer(this))
{
    logFlushTimer->setSingleShot(true);
    logFlushTimer->setInterval(LogFlushMs);
    connect(logFlushTimer, &QTimer::timeout, this, &DeviceUpgradeWidget::flushLog);
    setupUi();
    resetFileInfo();
    updateButtonState();
    callback = new DeviceCallback(quint16(tcpPort), connectionManager, this);
    // Comes last because it connects the buttons made by setupUi() and the signals of the callback
    // made just above.
    setupConnections();
}

void DeviceUpgradeWidget::setupUi()
{
    setWindowTitle(tr("Device Upgrade"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/upgrade.png")));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Everything scrolls inside a window that fits the screen: at a large font the panel, the file
    // rows and the log may be taller than the screen.
    auto* content = new QWidget;
    page = new WindowScrollArea(content, this);
    // Esc closes the window as its close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connectionWidget = new ConnectionWidget(content, true);
    targetCpuLabel = new QLabel(content);
    targetCpuLabel->setObjectName(QStringLiteral("targetCpuLabel"));
    // The window opens unconnected, with the connection panel showing; showConnectionPanel() swaps
    // the two.
    targetCpuLabel->hide();

    auto* fileBox = new QGroupBox(tr("File Information"), content);
    auto* grid = new QGridLayout(fileBox);
    selectFileButton = new QPushButton(QIcon(QStringLiteral(":/icon/open.png")), tr("Select File"), fileBox);
    filePathEdit = new QLineEdit(fileBox);
    filePathEdit->setObjectName(QStringLiteral("filePathEdit"));
    filePathEdit->setReadOnly(true);
    fileNameLabel = new QLabel(tr("File Name:"), fileBox);
    fileNameEdit = new QLineEdit(fileBox);
    fileNameEdit->setReadOnly(true);
    fileSizeLabel = new QLabel(tr("File Size:"), fileBox);
    fileSizeEdit = new QLineEdit(fileBox);
    fileSizeEdit->setObjectName(QStringLiteral("fileSizeEdit"));
    fileSizeEdit->setReadOnly(true);
    progressLabel = new QLabel(tr("Download Progress:"), fileBox);
    progressBar = new QProgressBar(fileBox);
    // sendSrecContent() sets the bar in whole percent.
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    grid->addWidget(selectFileButton, 0, 0);
    grid->addWidget(filePathEdit, 0, 1);
    grid->addWidget(fileNameLabel, 1, 0);
    grid->addWidget(fileNameEdit, 1, 1);
    grid->addWidget(fileSizeLabel, 2, 0);
    grid->addWidget(fileSizeEdit, 2, 1);
    grid->addWidget(progressLabel, 3, 0);
    grid->addWidget(progressBar, 3, 1);

    connectionTestButton
        = new QPushButton(QIcon(QStringLiteral(":/icon/connection.png")), tr("Connection Test"), content);
    downloadButton = new QPushButton(QIcon(QStringLiteral(":/icon/download.png")), tr("Download Program"), content);
    burnButton = new QPushButton(QIcon(QStringLiteral(":/icon/burn-chip.png")), tr("Burn Program"), content);
    selectFileButton->setObjectName(QStringLiteral("selectFileButton"));
    connectionTestButton->setObjectName(QStringLiteral("connectionTestButton"));
    downloadButton->setObjectName(QStringLiteral("downloadButton"));
    burnButton->setObjectName(QStringLiteral("burnButton"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(connectionTestButton);
    buttons->addWidget(downloadButton);
    buttons->addWidget(burnButton);
    buttons->addStretch(1);

    logEdit = new QPlainTextEdit(content);
    logEdit->setObjectName(QStringLiteral("logEdit"));
    logEdit->setReadOnly(true);
    logEdit->setFont(QFont(QStringLiteral("Courier New"), 9));
    // Room for an SREC data record (up to 78 characters) on one line, and for a few of them.
    const QFontMetrics metrics(logEdit->font());
    logEdit->setMinimumSize(metrics.horizontalAdvance(QString(80, QLatin1Char('0'))) + 24, metrics.lineSpacing() * 12);
    // The pane keeps the newest line in view until the user scrolls up, and again once they are
    // back at the end, however often the connection panel comes and goes and resizes it.
    QScrollBar* logBar = logEdit->verticalScrollBar();
    // followLog() raises logScrolling around its own move, so only other moves decide whether the
    // log goes on following. With a maximum of 200, a move to 150 stops the following and a move
    // to 200 resumes it.
    connect(logBar, &QScrollBar::valueChanged, this, [this, logBar](int value) {
        if (!logScrolling)
            logFollows = value >= logBar->maximum();
    });
    // The range changes when lines are added and when the pane is resized; both would otherwise
    // leave the newest line out of view.
    connect(logBar, &QScrollBar::rangeChanged, this, [this](int, int) { followLog(); });
    // Where the window is shorter than what it holds (a large font on a small screen) the page
    // scrolls too: it keeps the log's bottom, and with it the newest line, in view, until the user
    // scrolls the page elsewhere, and again once they bring the log's bottom back into view.
    QScrollBar* pageBar = page->verticalScrollBar();
    // actionTriggered comes from user actions and not from setValue(), so showLogBottom() does not
    // disturb the flag. At this moment the slider position is already the new one while value() is
    // still the old. With the log's bottom at 900 and a viewport 600 high, position 300 keeps
    // following and 250 stops it.
    connect(pageBar, &QScrollBar::actionTriggered, this, [this, pageBar](int) {
        pageFollows = logBottomOnPage() <= pageBar->sliderPosition() + page->viewport()->height();
    });

    auto* layout = new QVBoxLayout(content);
    layout->addWidget(connectionWidget);
    layout->addWidget(targetCpuLabel);
    layout->addWidget(fileBox);
    layout->addLayout(buttons);
    layout->addWidget(logEdit);
}

// Only objects that live as long as the window are connected here. The link's own signals are
// connected in onConnected(), once there is a link.
void DeviceUpgradeWidget::setupConnections()
{
    connect(selectFileButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onSelectFileClicked);
    connect(connectionTestButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onConnectionTestClicked);
    connect(downloadButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onDownloadClicked);
    connect(burnButton, &QPushButton::clicked, this, &DeviceUpgradeWidget::onBurnClicked);
    connect(connectionWidget, &ConnectionWidget::adjustSizeRequest, this, &DeviceUpgradeWidget::fitToContent);
    connect(connectionWidget, &ConnectionWidget::startConnecting, this, &DeviceUpgradeWidget::onStartConecting);
    connect(callback, &DeviceCallback::beaconSent, this, &DeviceUpgradeWidget::onUdpMsgSent);
    connect(callback, &DeviceCallback::connected, this,
        [this](const QString& id, ConnectionInterface* tcp) { onConnected(ConnectionType::Tcp, id, tcp); });
    connect(reply, &AwaitedReply::expired, this, &DeviceUpgradeWidget::onReplyTimeout);
}

void DeviceUpgradeWidget::resetFileInfo()
{
    // The empty path also tells updateButtonState() that no file has been chosen.
    filePathEdit->clear();
    fileNameEdit->clear();
    fileSizeEdit->clear();
    progressBar->setValue(0);
}

QString DeviceUpgradeWidget::now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

void DeviceUpgradeWidget::log(const QString& text)
{
    // Lines are shown in batches: laying out the pane once per packet would cost more than the
    // packet's round trip over TCP.
    pendingLog << text;
    // A running timer is not restarted: the delay counts from the first line held back, so a
    // steady stream of packets still shows up every 100 ms instead of being put off again and
    // again.
    if (!logFlushTimer->isActive())
        logFlushTimer->start();
}

void DeviceUpgradeWidget::flushLog()
{
    // message() also calls this directly, so the timer may still be running; what it would have
    // shown goes out now.
    logFlushTimer->stop();
    if (pendingLog.isEmpty())
        return;
    // The whole batch goes in with one append, so the pane takes the lines in one step. The log is
    // scrolled to its end before the page is moved to show the log's bottom.
    logEdit->appendPlainText(pendingLog.join(QLatin1Char('\n')));
    pendingLog.clear();
    followLog();
    showLogBottom();
}

void DeviceUpgradeWidget::followLog()
{
    if (!logFollows)
        return;
    QScrollBar* bar = logEdit->verticalScrollBar();
    // Tells the valueChanged handler that this move is not the user's.
    logScrolling = true;
    bar->setValue(bar->maximum());
    logScrolling = false;
}

void DeviceUpgradeWidget::showLogBottom()
{
    if (!logFollows || !pageFollows)
        return;
    // Pending layout changes are applied first, because the log's position on the page is measured
    // below.
    if (QLayout* content = page->widget()->layout())
        content->activate();
    QScrollBar* pageBar = page->verticalScrollBar();
    // The number of pixels of the log below the visible part: with its bottom at 900, the page
    // scrolled to 200 and a viewport 600 high, 100 are hidden and the page moves to 300. Zero or
    // less means the bottom is already in view, and the page stays where it is.
    const int hidden = logBottomOnPage() - (pageBar->value() + page->viewport()->height());
    if (hidden > 0)
        pageBar->setValue(pageBar->value() + hidden);
    // Where it scrolls sideways too (a long translation), the lines' beginnings.
    QScrollBar* sideBar = page->horizontalScrollBar();
    const int logLeft = logEdit->mapTo(page->widget(), QPoint(0, 0)).x();
    if (logLeft < sideBar->value())
        sideBar->setValue(logLeft);
}

int DeviceUpgradeWidget::logBottomOnPage() const
{
    return logEdit->mapTo(page->widget(), QPoint(0, logEdit->height())).y();
}

void DeviceUpgradeWidget::showEvent(QShowEvent* event)
{
    // Each opening fits the window to what it holds now (the connection panel or the CPU line, at
    // the font of the day); a size left from the last opening would squeeze the panel's rows.
    fitToContent();
    QWidget::showEvent(event);
}

void DeviceUpgradeWidget::fitToContent()
{
    // Brings the layout up to date, so that the size hint reflects what is visible now.
    if (layout())
        layout()->activate();
    ScreenFit::fit(this, sizeHint());
}

void DeviceUpgradeWidget::showConnectionPanel(bool shown)
{
    // Taken before the panel and the label change places, as the layout may resize the log
    // afterwards.
    const int logHeight = logEdit->height();
    connectionWidget->setVisible(shown);
    targetCpuLabel->setVisible(!shown);
    // The content's layout first, and the scroll area's size hint anew, so that the window's size
    // hint knows what it holds now.
    if (QLayout* content = logEdit->parentWidget()->layout())
        content->activate();
    if (auto* area = findChild<WindowScrollArea*>())
        area->updateGeometry();
    if (layout())
        layout()->activate();
    QSize wanted = sizeHint();
    // The size hint counts the log at its preferred height only. If the user has enlarged it to
    // 400 and the hint is 192, the missing 208 are added so that the log keeps its height. For a
    // hidden window this is left out, since showEvent() fits it again anyway.
    if (isVisible())
        wanted.rheight() += qMax(0, logHeight - logEdit->sizeHint().height());
    ScreenFit::fit(this, wanted);
}

void DeviceUpgradeWidget::message(const QString& title, const QString& text, const char* icon)
{
    // The lines that led to the box stand in the log before it opens.
    flushLog();
    showMessage(title, text, icon, this);
}

void DeviceUpgradeWidget::send(const QByteArray& packet)
{
    connectionManager->sendData(connectionId, packet);
    // Relies on the order of UpgradeState: Idle and Connected lie below Downloading. A connection
    // test sent while Connected therefore has no time limit, and its silence raises no box.
    if (state < Downloading)
        return;
    QString what;
    int step = DataStep;
    switch (state) {
    case Downloaded:
        step = EndStep;
        what = tr("the end of the download");
        break;
    case Burning:
        step = BurnStep;
        what = tr("the programming command");
        break;
    // Idle and Connected have returned above, so this is Downloading, and step keeps its initial
    // DataStep.
    default:
        what = tr("the firmware data packet");
        break;
    }
    // Over serial the link gives up after its read time-out; over TCP the common reply wait.
    reply->expect(step, what, connectionType == ConnectionType::Serial ? SerialReadTimeoutMs + ReplyMarginMs : 0);
}

void DeviceUpgradeWidget::closeEvent(QCloseEvent* event)
{
    // Set before the link is removed, so that a disconnect reported from here on opens no warning
    // box. It stays set until the next connection attempt in onStartConecting().
    closing = true;
    pendingLog.clear();
    logEdit->clear();
    pageFollows = true;
    progressBar->setValue(0);
    // No time-out may report on a transfer that ends with the window.
    reply->reset();
    callback->stop();
    // A device that had not called back yet is no longer waited for.
    connectionWidget->restoreState();
    qDebug() << "Closing connection" << connectionId;
    connectionManager->removeConnection(connectionId);
    // The chosen file and its lines are kept, so they are still there when the window is opened
    // again.
    state = Idle;
    updateButtonState();
    emit upgradeFinished();
    event->accept();
}

void DeviceUpgradeWidget::onSelectFileClicked()
{
    const QString folder = SettingsManager::instance()->value(SettingKey::SrecFolder).toString();
    const QString path
        = QFileDialog::getOpenFileName(this, tr("Select File"), folder, QStringLiteral("*.srec (*.srec)"));
    if (path.isEmpty())
        return;
    chooseFile(path);
}

bool DeviceUpgradeWidget::chooseFile(const QString& filePath)
{
    // Loaded into a local object: a refused file leaves the lines and the file details of the
    // earlier choice as they were.
    SrecFile file;
    if (!file.load(filePath)) {
        qWarning().noquote() << "Invalid SREC file" << filePath << ":" << file.errorString();
        log(QStringLiteral("[%1] %2\n%3").arg(now(), tr("The selected SREC file is invalid."), file.errorString()));
        message(tr("Invalid file"), tr("The selected SREC file is invalid.") + QLatin1Char('\n') + file.errorString(),
            ":/icon/failure.png");
        return false;
    }
    SettingsManager::instance()->setValue(SettingKey::SrecFolder, QFileInfo(filePath).absolutePath());
    showFileInfo(filePath);
    // Must follow showFileInfo(), because the download button depends on the path field being
    // filled.
    updateButtonState();
    srecLines = file.lines();
    qDebug() << "Total line:" << srecLines.size();
    return true;
}

// Only tests the file; the window's lines and fields are not touched.
bool DeviceUpgradeWidget::isValidSrecFile(QString filePath)
{
    SrecFile file;
    return file.load(filePath);
}

// Takes over the lines without updating the file fields or the buttons, which chooseFile() does as
// well. On failure the earlier lines stay.
void DeviceUpgradeWidget::readSrecFile(QString filePath)
{
    SrecFile file;
    if (!file.load(filePath)) {
        qDebug() << "Failed to open file:" << filePath << file.errorString();
        return;
    }
    srecLines = file.lines();
    qDebug() << "Total line:" << srecLines.size();
}

void DeviceUpgradeWidget::showFileInfo(QString filePath)
{
    const QFileInfo info(filePath);
    filePathEdit->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
    fileNameEdit->setText(info.fileName());
    fileSizeEdit->setText(formatFileSize(info.size()));
}

QString DeviceUpgradeWidget::formatFileSize(qint64 size)
{
    // Units are powers of 1024 and the largest that fits is used: 1023 gives "1023 bytes", 1536
    // gives "1.50 KB".
    constexpr qint64 Kb = 1024;
    constexpr qint64 Mb = Kb * 1024;
    constexpr qint64 Gb = Mb * 1024;
    if (size >= Gb)
        return QString::number(double(size) / Gb, 'f', 2) + QStringLiteral(" GB");
    if (size >= Mb)
        return QString::number(double(size) / Mb, 'f', 2) + QStringLiteral(" MB");
    if (size >= Kb)
        return QString::number(double(size) / Kb, 'f', 2) + QStringLiteral(" KB");
    return QString::number(size) + QStringLiteral(" bytes");
}

// Derives the buttons from the state and, when Connected, from the path field. Nothing calls it by
// itself, so each change of either has to be followed by a call.
void DeviceUpgradeWidget::updateButtonState()
{
    switch (state) {
    case Idle:
        selectFileButton->setEnabled(true);
        connectionTestButton->setEnabled(false);
        downloadButton->setEnabled(false);
        burnButton->setEnabled(false);
        break;
    case Connected:
        selectFileButton->setEnabled(true);
        connectionTestButton->setEnabled(true);
        downloadButton->setEnabled(!filePathEdit->text().isEmpty());
        burnButton->setEnabled(false);
        break;
    case Downloading:
        selectFileButton->setEnabled(false);
        connectionTestButton->setEnabled(false);
        downloadButton->setEnabled(false);
        burnButton->setEnabled(false);
        break;
    case Downloaded:
        selectFileButton->setEnabled(false);
        connectionTestButton->setEnabled(true);
        downloadButton->setEnabled(false);
        burnButton->setEnabled(true);
        break;
    case Burning:
        // The file button is not mentioned because it is still disabled from Downloaded, the state
        // in which the burn button can be pressed.
        connectionTestButton->setEnabled(false);
        downloadButton->setEnabled(false);
        burnButton->setEnabled(false);
        break;
    default:
        break;
    }
}

void DeviceUpgradeWidget::onStartConecting(bool usingNetwork, QString addr, int baudRate, int selectedCpu)
{
    // A new attempt ends the silence set by closeEvent(): from now on a lost link is reported
    // again.
    closing = false;
    qDebug() << "usingNetwork" << usingNetwork << ",addr" << addr;
    if (usingNetwork) {
        cpu = selectedCpu;
        // For an address ending in 57 the main CPU is addressed as 57 (hex 39), the panel CPU as
        // FC. Packets and the check of their acknowledgements both use this value.
        target = FirmwarePacket::targetFor(true, addr, cpu);
        // The payload is set before the call starts, so that the beacons carry the address of this
        // attempt.
        callback->setPayload(FirmwarePacket::beacon(quint8(FirmwarePacket::lastOctet(addr))));
        switch (callback->call(addr)) {
        // Nothing more to do yet: the link arrives later through the callback's connected signal,
        // which leads to onConnected().
        case DeviceCallback::Result::Calling:
            break;
        case DeviceCallback::Result::NotAnAddress:
            connectionWidget->restoreState();
            break;
        case DeviceCallback::Result::PortTaken:
            connectionWidget->restoreState();
            message(tr("Disconnected"), tr("Port listening error. Please check if port 1064 is already in use."),
                ":/icon/warning.png");
            break;
        }
        return;
    }
    // An Ethernet attempt before this one stops calling: no device may connect back beside the line.
    callback->stop();
    cpu = selectedCpu;
    // On the serial line the CPU number itself is the target byte, so no address is needed to
    // derive it.
    target = selectedCpu;
    connectionManager->addSerialConnection(
        addr, baudRate, SerialReadTimeoutMs, this,
        [this](const QString& id, ConnectionInterface* serial) { onConnected(ConnectionType::Serial, id, serial); },
        [this] { onSerialOpenError(); });
}

// Both kinds of link end up here, the serial one through the lambda given to
// addSerialConnection(), the TCP one through the callback's signal. From here on they differ only
// in block size and reply wait, both chosen by connectionType.
void DeviceUpgradeWidget::onConnected(ConnectionType type, QString id, ConnectionInterface* connectionInterface)
{
    state = Connected;
    connectionType = type;
    updateButtonState();
    targetCpuLabel->setText(
        tr("Target CPU: %1").arg(cpu == FirmwarePacket::MainCpu ? tr("Main CPU") : tr("Panel CPU")));
    showConnectionPanel(false);
    const bool tcp = type == ConnectionType::Tcp;
    log(QStringLiteral("[%1] %2:\n%3")
            .arg(now(), tcp ? QStringLiteral("TCP") : QStringLiteral("USB"),
                tr("Connection established successfully.")));
    // Over TCP the call has stopped the beacon and the listener before the link is handed on.
    connectionId = id;
    connection = connectionInterface;
    connect(connection, &ConnectionInterface::dataSent, this, &DeviceUpgradeWidget::onDataSent);
    connect(connection, &ConnectionInterface::dataReceived, this, &DeviceUpgradeWidget::onDataRecv);
    connect(connection, &ConnectionInterface::errorOccurred, this, &DeviceUpgradeWidget::onError);
    connect(connection, &ConnectionInterface::disconnected, this, &DeviceUpgradeWidget::onDisconnected);
}

// The state has not left Idle at this point, so only the panel has to be reset.
void DeviceUpgradeWidget::onSerialOpenError()
{
    // The link has ended; the panel need not count down to its time-out.
    connectionWidget->restoreState();
    message(tr("Disconnected"), tr("Failed to open the serial port. Please check if it is already in use."),
        ":/icon/failure.png");
}

void DeviceUpgradeWidget::onUdpMsgSent(QByteArray data)
{
    log(QStringLiteral("[%1] UDP %2 (%3):\n%4").arg(now(), tr("Sent")).arg(data.size()).arg(toHexString(data)));
}

void DeviceUpgradeWidget::onDataSent(QString type, QByteArray data)
{
    log(QStringLiteral("[%1] %2 %3 (%4):\n%5").arg(now(), type, tr("Sent")).arg(data.size()).arg(toHexString(data)));
}

void DeviceUpgradeWidget::onDataRecv(QString type, QByteArray data)
{
    // Has to come first: the code below may send the next packet, which arms a new wait, and a
    // later reset would cancel that one.
    reply->reset();
    log(QStringLiteral("[%1] %2 %3 (%4):\n%5")
            .arg(now(), type, tr("Received"))
            .arg(data.size())
            .arg(toHexString(data)));
    // True when the reply begins with the current target, the given command and "YES". For target
    // 39 that is 39, the command, 59 45 53.
    const auto acks
        = [this, &data](quint8 command) { return FirmwarePacket::isAcknowledgement(data, quint8(target), command); };
    switch (state) {
    case Connected:
        if (acks(iec103::firmware::Test))
            log(tr("Device is online!"));
        break;
    case Downloading:
        if (!acks(iec103::firmware::Data)) {
            log(tr("Invalid response!"));
            break;
        }
        log(tr("Received correctly!"));
        // lineIndex was moved past the block when it was sent, so reaching the size means that the
        // last block has now been acknowledged.
        if (lineIndex < srecLines.size()) {
            sendSrecContent();
        } else {
            // Set before the end packet is sent, because send() reads the state to know which
            // reply it waits for.
            state = Downloaded;
            updateButtonState();
            sendDownloadFinish();
            // Cleared only now, since sendDownloadFinish() sends lineIndex as the line count.
            lineIndex = 0;
        }
        break;
    case Downloaded:
        if (acks(iec103::firmware::End)) {
            log(tr("Download completed!"));
            // Hiding and showing again, then raising and activating, brings the window to the
            // front for the programming step. showEvent() fits its size anew on the way.
            hide();
            show();
            raise();
            activateWindow();
        } else {
            state = Connected;
            updateButtonState();
        }
        break;
    case Burning:
        // The state stays Burning after the acknowledgement, so the buttons remain disabled until
        // the link ends or the window is closed.
        if (acks(iec103::firmware::Burn))
            log(tr("Start programming!"));
        break;
    default:
        break;
    }
}

// Errors are only traced; the state and the buttons change in onDisconnected().
void DeviceUpgradeWidget::onError(QString type, QString error)
{
    qDebug() << type << error;
}

void DeviceUpgradeWidget::onDisconnected()
{
    // The wait ends with the link, so that no time-out box follows the one about the lost
    // connection.
    reply->reset();
    lineIndex = 0;
    progressBar->setValue(0);
    // State, buttons and panel are settled before the box below, whose event loop lets the user's
    // next actions and other signals through. The chosen file stays, so a new connection can
    // download it at once.
    state = Idle;
    updateButtonState();
    connection = nullptr;
    connectionWidget->restoreState();
    showConnectionPanel(true);
    if (!closing)
        message(tr("Disconnected"), tr("The device is not connected. Please connect the device first."),
            ":/icon/warning.png");
}

void DeviceUpgradeWidget::onReplyTimeout(int step, const QString& what, int seconds)
{
    // Over serial the box names the link's read time-out, without the margin for the block's end.
    if (connectionType == ConnectionType::Serial)
        seconds = ReplyWait::seconds(SerialReadTimeoutMs);
    // A missing answer does not prove that the programming command was lost, so its text asks for
    // a check of the device instead of reporting a stop.
    const QString text = NoAnswer::text(what, seconds) + QLatin1Char('\n')
        + (step == BurnStep ? tr("Programming may not have started: check the device before trying again.")
                            : tr("The download was stopped."));
    qWarning().noquote() << "Firmware upgrade:" << text;
    log(QStringLiteral("[%1] %2").arg(now(), text));
    lineIndex = 0;
    progressBar->setValue(0);
    // The link is kept, so the download can be started again from the first line without
    // reconnecting. This is done before the box opens and holds up the rest of the method.
    state = Connected;
    updateButtonState();
    message(NoAnswer::title(), text, ":/icon/failure.png");
}

QString DeviceUpgradeWidget::toHexString(QByteArray data)
{
    return bytesToHexText(data);
}

void DeviceUpgradeWidget::onConnectionTestClicked()
{
    lineIndex = 0;
    qDebug() << "Connection test... ";
    send(FirmwarePacket::connectionTest(quint8(target)));
}

void DeviceUpgradeWidget::onDownloadClicked()
{
    lineIndex = 0;
    progressBar->setValue(0);
    // The state changes before the first block goes out: send() arms the reply wait only from
    // Downloading on, and onDataRecv() needs it to recognise the answer.
    state = Downloading;
    updateButtonState();
    qDebug() << "Downloading program...";
    sendSrecContent();
}

bool DeviceUpgradeWidget::sendSrecContent()
{
    const int total = srecLines.size();
    // Over serial, 200 lines travel as 1-2, 3-82, 83-162 and 163-200; over TCP as ten blocks of
    // 20. lineIndex 0 marks the first packet, which is why each download starts by clearing it.
    const int perPacket = FirmwarePacket::linesPerPacket(connectionType == ConnectionType::Tcp, lineIndex == 0);
    const int end = qMin(lineIndex + perPacket, total);
    QStringList text;
    text << QStringLiteral("[%1] %2 (%3-%4):").arg(now(), tr("Sent")).arg(lineIndex + 1).arg(end);
    text << QStringLiteral("%1 E2").arg(hexByte(target));
    for (int i = lineIndex; i < end; ++i)
        text << FirmwarePacket::convertedLine(srecLines.at(i));
    QString badHex;
    // Lines from a loaded file decode without remainder: checkRecord() has ensured an even number
    // of hex digits after the type, and turning 'S' into 'A' makes the first two characters a byte
    // as well, as in S1 to A1.
    const QByteArray packet = FirmwarePacket::data(quint8(target), srecLines, lineIndex, end, &badHex);
    if (packet.isEmpty()) {
        text << tr("Invalid hex:") + badHex;
        log(text.join(QLatin1Char('\n')));
        return false;
    }
    // The last two bytes are the CRC, in the order in which they travel, low byte first.
    text << QStringLiteral("%1 %2").arg(hexByte(packet.at(packet.size() - 2)), hexByte(packet.at(packet.size() - 1)));
    text << QStringLiteral("%1 %2").arg(packet.size()).arg(tr("Bytes"));
    log(text.join(QLatin1Char('\n')));
    send(packet);
    lineIndex = end;
    // Counts lines sent, not yet acknowledged: after 82 of 200 the bar shows 41. total is not zero
    // here, because load() refuses a file without records.
    progressBar->setValue(int(double(end) * 100.0 / total));
    return true;
}

void DeviceUpgradeWidget::sendDownloadFinish()
{
    // lineIndex equals the number of lines at this point. The loader's limit of 65535 lines keeps
    // it within the packet's 16 bits: 300 lines travel as 01 2C.
    const QByteArray packet = FirmwarePacket::endOfTransmission(quint8(target), lineIndex);
    log(tr("Sending end-of-transmission flag:") + QLatin1Char('\n') + toHexString(packet));
    send(packet);
}

void DeviceUpgradeWidget::onBurnClicked()
{
    // Set before sending, so that send() waits for the reply to the programming command and
    // onDataRecv() checks for that one.
    state = Burning;
    updateButtonState();
    qDebug() << "Burning program... ";
    sendWriteCommand();
}

void DeviceUpgradeWidget::sendWriteCommand()
{
    send(FirmwarePacket::burn(quint8(target)));
}
