/*
 * Searches the network for devices and lets the user pick one. A search listens on the device port
 * and sends a UDP broadcast; a device that connects back gets a socket and a dispatcher of its own
 * and is asked for its identity, and the decoded answer fills the table row of its address. The
 * dispatchers map ties a socket to its decoder. startFinding and stopFinding switch server,
 * broadcaster, countdown and appearance together, but stopFinding leaves device connections open;
 * closeDeviceSockets ends those. Selecting a device stops the search, closes the connections and
 * only then reports the address.
 */
#include "mainwindow/udpdevicefinderwidget.h"

#include "link/directsocket.h"
#include "link/ipv4text.h"
#include "link/tcpconnection.h"
#include "link/tcpserver.h"
#include "link/udpbroadcaster.h"
#include "protocol/iec103constants.h"
#include "protocol/iec103messagedispatcher.h"
#include "widgets/autoclosedialog.h"
#include "widgets/loadinglabel.h"
#include "widgets/screenfit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>

namespace {

// Used for both the broadcaster's own time limit and the visible countdown, so that the two end
// together.
constexpr int kSearchSeconds = 60;

// Hexadecimal text for the debug log: the bytes 10 and 255 give "0A FF".
QString hexText(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex(' ').toUpper());
}

} // namespace

UdpDeviceFinderWidget::UdpDeviceFinderWidget(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , statusLabel(new QLabel(this))
    , startStopButton(new QToolButton(this))
    , selectButton(new QPushButton(QIcon(":/icon/success.png"), tr("Select"), this))
    , deviceTable(new QTableWidget(0, 2, this))
    , loadingLabel(new LoadingLabel(this))
    , tcpServer(new TcpServer(this))
    , udpBroadcaster(new UdpBroadcaster(this))
{
    setWindowTitle(tr("Device Discovery Tool"));
    setWindowIcon(QIcon(":/icon/find.png"));
    resize(800, 400);

    QFont bold = statusLabel->font();
    bold.setBold(true);
    statusLabel->setFont(bold);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    startStopButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    startStopButton->setIconSize(QSize(36, 36));
    startStopButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    selectButton->setEnabled(false);

    deviceTable->setHorizontalHeaderLabels({ tr("IP Address"), tr("Device Information") });
    deviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    deviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    deviceTable->setAlternatingRowColors(true);
    deviceTable->setColumnWidth(0, 140);
    deviceTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* top = new QHBoxLayout;
    top->addWidget(statusLabel);
    top->addStretch(1);
    top->addWidget(startStopButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(loadingLabel);
    bottom->addStretch(1);
    bottom->addWidget(selectButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(deviceTable);
    layout->addLayout(bottom);

    setSearchingLook(true);
    loadingLabel->stop();

    connect(startStopButton, &QToolButton::clicked, this, &UdpDeviceFinderWidget::onStopSearchClicked);
    connect(selectButton, &QPushButton::clicked, this, &UdpDeviceFinderWidget::onSelectDeviceClicked);
    connect(deviceTable, &QTableWidget::itemSelectionChanged, this,
        [this] { selectButton->setEnabled(deviceTable->currentRow() >= 0); });
    connect(tcpServer, &TcpServer::nextDescriptor, this, &UdpDeviceFinderWidget::onNextDescriptor);
}

UdpDeviceFinderWidget::~UdpDeviceFinderWidget()
{
    // The device sockets go first: a socket still connected reports disconnected as it is deleted,
    // and that handler uses the decoders, which are gone by the time the children are deleted.
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        // Cuts the socket's connections to this widget, so that deleting it cannot call
        // onSocketDisconnected.
        socket->disconnect(this);
        delete socket;
    }
    // The dispatchers are made without a parent, so the map has to delete them.
    qDeleteAll(dispatchers);
}

void UdpDeviceFinderWidget::setSearchingLook(bool searchingLook)
{
    if (searchingLook) {
        statusLabel->setText(tr("Sending UDP broadcast, waiting for devices to connect..."));
        startStopButton->setText(tr("Stop"));
        startStopButton->setToolTip(tr("Stop"));
        startStopButton->setIcon(QIcon(":/icon/stop-finding.png"));
    } else {
        statusLabel->setText(tr("Device search stopped."));
        startStopButton->setText(tr("Start"));
        startStopButton->setToolTip(tr("Start"));
        startStopButton->setIcon(QIcon(":/icon/start-finding.png"));
    }
}

// Starts a search, or reports that the port is taken. A listener has to give up the port inside
// its devicePortWanted handler, since the server tries to listen right after that signal; a queued
// handler would run too late. When listening fails, stopSearch is emitted although startBroadcast
// was not.
void UdpDeviceFinderWidget::startFinding()
{
    // Whoever else in this program listens on the device port gives it up first; what is left is
    // another program's conflict.
    emit devicePortWanted();
    tcpServer->setAllowedPeer(QHostAddress()); // discovery takes any device that answers the broadcast
    if (!tcpServer->start(iec103::port::Device)) {
        stopFinding(); // nothing searches, so nothing looks as if it did
        AutoCloseDialog box(tr("Disconnected"),
            tr("Port listening error. Please check if port 1048 is already in use."), QIcon(":/icon/warning.png"), 10,
            QString(), QString(), this);
        box.exec();
        return;
    }
    setSearchingLook(true);
    loadingLabel->start(0);
    udpBroadcaster->setTargetAddress(QString());
    udpBroadcaster->setAutoStopTimeout(kSearchSeconds * 1000);
    udpBroadcaster->start();
    emit startBroadcast();
    isSearching = true;
    qDebug() << "Finding devices...";

    remainingSeconds = kSearchSeconds;
    // The timer is made once and kept. Making the connection on each search would count down
    // several times per second.
    if (!countdownTimer) {
        countdownTimer = new QTimer(this);
        countdownTimer->setInterval(1000);
        connect(countdownTimer, &QTimer::timeout, this, &UdpDeviceFinderWidget::onCountdown);
    }
    // Replaces the text set by setSearchingLook at once; the first tick comes only after a second.
    statusLabel->setText(tr("Finding devices... %1 s remaining").arg(remainingSeconds));
    countdownTimer->start();
}

// Counts before it shows: from 60 the first tick shows 59, the 59th shows 1 and the 60th stops the
// search.
void UdpDeviceFinderWidget::onCountdown()
{
    --remainingSeconds;
    if (remainingSeconds <= 0)
        stopFinding();
    else
        statusLabel->setText(tr("Finding devices... %1 s remaining").arg(remainingSeconds));
}

// Can be called when no search runs, for instance after a failed start or when a device is
// selected later. The timer may not exist yet in that case, hence the check. stopSearch is emitted
// on every call.
void UdpDeviceFinderWidget::stopFinding()
{
    if (countdownTimer)
        countdownTimer->stop();
    setSearchingLook(false);
    loadingLabel->stop();
    tcpServer->stop();
    udpBroadcaster->stop();
    emit stopSearch();
    isSearching = false;
    qDebug() << "Stop finding devices.";
}

// Turns an accepted descriptor into a connected socket, pairs it with a new dispatcher and sends
// the identity request. The answer comes back through onSocketReadyRead, the dispatcher and
// deviceInfoReady.
void UdpDeviceFinderWidget::onNextDescriptor(qintptr descriptor)
{
    const QString id = TcpConnection::makeId(descriptor);
    qDebug() << "New TCP socket descriptor:" << id;
    auto* socket = new QTcpSocket(this);
    DirectSocket::apply(socket);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qWarning() << "Failed to set socket descriptor:" << descriptor;
        socket->deleteLater();
        return;
    }
    // Read now and copied into the handlers, because a socket no longer knows its peer once it is
    // disconnected. The text is also the key by which rowOf finds the device's row.
    const QString ip = Ipv4Text::withoutMappedPrefix(socket->peerAddress().toString());
    QTimer::singleShot(0, this, [this, ip] { onDeviceConnected(ip); });

    auto* dispatcher = new IEC103MessageDispatcher;
    dispatcher->setDeviceAddress(1);
    // The map entry is what onSocketReadyRead looks up; without it the received bytes would be
    // read and dropped.
    dispatchers.insert(socket, dispatcher);
    connect(
        dispatcher, &IEC103MessageDispatcher::deviceInfoReady, this,
        [this, ip](const QString& name, const QString& version, uint crc) {
            // The checksum is shown in decimal and as at least four hexadecimal digits: 255
            // becomes "255 (00FF H)".
            const QString info = QStringLiteral("🌐%1:%2 | 📦%3:%4 | 🔢%5:%6 (%7 H)")
                                     .arg(tr("Device Model"), name, tr("Program Version"), version)
                                     .arg(QStringLiteral("CRC"))
                                     .arg(crc)
                                     .arg(QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper());
            // The signal arrives while the dispatcher is still inside processData, so the table is
            // left to the event loop; address and text are captured as copies.
            QTimer::singleShot(0, this, [this, ip, info] { onDeviceInfoReceived(ip, info); });
        },
        Qt::DirectConnection);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, ip] { onSocketReadyRead(socket, ip); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, id] { onSocketDisconnected(socket, id); });

    qDebug() << "Requesting device info from" << ip;
    const QByteArray request = dispatcher->deviceInfoRequest();
    socket->write(request);
    qDebug() << "IP" << ip << "sent" << request.size() << hexText(request);
}

void UdpDeviceFinderWidget::onSocketReadyRead(QTcpSocket* socket, const QString& ip)
{
    const QByteArray data = socket->readAll();
    qDebug() << "IP" << ip << "recv" << data.size() << hexText(data);
    // No dispatcher is found once closeDeviceSockets has cleared the map while the socket still
    // waits for its deletion.
    if (IEC103MessageDispatcher* dispatcher = dispatchers.value(socket))
        dispatcher->processData(data, false);
}

void UdpDeviceFinderWidget::onSocketDisconnected(QTcpSocket* socket, const QString& id)
{
    qDebug() << "Socket disconnected:" << id;
    // The socket is still emitting its signal here, so it may only be deleted once control is back
    // in the event loop.
    socket->deleteLater();
    // take also removes the entry, so closeDeviceSockets cannot delete the dispatcher again. It
    // gives null for a socket that has no entry, and deleting null does nothing.
    delete dispatchers.take(socket);
}

// Compares the exact text of the address column and gives -1 when no row has it.
int UdpDeviceFinderWidget::rowOf(const QString& ip) const
{
    for (int row = 0; row < deviceTable->rowCount(); ++row) {
        const QTableWidgetItem* item = deviceTable->item(row, 0);
        if (item && item->text() == ip)
            return row;
    }
    return -1;
}

// Gives the address a row with a placeholder. A device that connects again keeps its row, but its
// earlier information is replaced by the placeholder until it answers anew. The table owns its
// items and deletes the one replaced.
void UdpDeviceFinderWidget::onDeviceConnected(const QString& ip)
{
    QTimer::singleShot(0, this, [this, ip] {
        int row = rowOf(ip);
        if (row < 0) {
            row = deviceTable->rowCount();
            deviceTable->insertRow(row);
            deviceTable->setItem(row, 0, new QTableWidgetItem(ip));
        }
        deviceTable->setItem(row, 1, new QTableWidgetItem(tr("Waiting for device information...")));
        fitToContents();
    });
}

void UdpDeviceFinderWidget::onDeviceInfoReceived(const QString& ip, const QString& info)
{
    QTimer::singleShot(0, this, [this, ip, info] {
        // The rows may have been cleared since the answer came; the information is then dropped
        // and no row is made for it.
        const int row = rowOf(ip);
        if (row >= 0)
            deviceTable->setItem(row, 1, new QTableWidgetItem(info)); // items show plain text
        fitToContents();
    });
}

void UdpDeviceFinderWidget::fitToContents()
{
    // The address column starts at 140 px and the window at 800 x 400; at a large font an address
    // or an identity needs more, and the column and then the window grow to show it whole.
    QHeaderView* header = deviceTable->horizontalHeader();
    // The cast is needed because the table view redeclares sizeHintForColumn as protected, while
    // the item view base class has it public.
    const int addressWidth = std::max(
        { 140, static_cast<const QAbstractItemView*>(deviceTable)->sizeHintForColumn(0), header->sectionSizeHint(0) });
    // The column is only ever widened, so a width the user has dragged it to is kept if it is
    // large enough.
    if (deviceTable->columnWidth(0) < addressWidth)
        deviceTable->setColumnWidth(0, addressWidth);
    const int identityWidth
        = qMax(static_cast<const QAbstractItemView*>(deviceTable)->sizeHintForColumn(1), header->sectionSizeHint(1));
    // What the two columns need beyond the visible area. With 140 for the address, 700 for the
    // identity and a viewport of 780, 60 pixels are lacking, and a window of 800 asks for 860.
    const int shortBy = deviceTable->columnWidth(0) + identityWidth - deviceTable->viewport()->width();
    if (shortBy <= 0)
        return;
    int wanted = width() + shortBy;
    // As wide as the screen at most, the window manager's frame included.
    wanted = qMin(wanted, ScreenFit::room(this).width());
    if (wanted > width()) {
        // Grown to both sides in one request: it stays centred over the window it was opened over.
        QRect grown(QPoint(), QSize(wanted, height()));
        grown.moveCenter(geometry().center());
        setGeometry(grown);
        ScreenFit::keepOnScreen(this);
    }
    // Wider than the screen, the identity keeps its whole width and the table scrolls sideways.
    if (wanted < width() + shortBy) {
        header->setSectionResizeMode(1, QHeaderView::Interactive);
        deviceTable->setColumnWidth(1, identityWidth);
    }
}

// Connections are closed even when no search runs, since they outlast stopFinding.
void UdpDeviceFinderWidget::handOverDevicePort()
{
    if (isSearching)
        stopFinding();
    // A device keeps one connection back at a time: while one to this window stands, it would not
    // answer the beacon of whoever takes the port over. The rows stay for the user to read.
    closeDeviceSockets();
}

void UdpDeviceFinderWidget::closeAllConnections()
{
    qDebug() << "Clear all connections";
    closeDeviceSockets();
    // The rows disappear only when control returns to the event loop, so the table is still filled
    // when this method returns.
    QTimer::singleShot(0, this, [this] { deviceTable->setRowCount(0); });
}

void UdpDeviceFinderWidget::closeDeviceSockets()
{
    // The list is a copy of pointers, and sockets are deleted only later, so handlers that run
    // during the loop cannot leave a dead pointer in it.
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            qDebug() << "Closing socket:" << socket->peerAddress().toString();
            socket->disconnectFromHost();
            // Closing may finish at once, and a socket that is already unconnected must not be
            // waited for. Otherwise the wait blocks the window for up to 100 ms per socket: five
            // slow devices can hold it for half a second. The disconnected signal may come during
            // the wait, so onSocketDisconnected may already have removed this dispatcher and asked
            // for the deletion; asking twice does no harm.
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(100);
        }
        socket->deleteLater();
    }
    // What remains belongs to sockets that have not reported their disconnection. Clearing the map
    // matters as much as deleting: a late onSocketDisconnected then takes null instead of a
    // pointer to a deleted dispatcher.
    qDeleteAll(dispatchers);
    dispatchers.clear();
}

void UdpDeviceFinderWidget::onStopSearchClicked()
{
    if (isSearching)
        stopFinding();
    else
        startFinding();
}

// The order matters. The address is copied before the table is cleared, the search is stopped
// before close so that closeEvent does not ask, and the signal comes last, when this window's
// connections to the devices have been told to close and a receiver can connect itself.
void UdpDeviceFinderWidget::onSelectDeviceClicked()
{
    const int row = deviceTable->currentRow();
    if (row < 0 || !deviceTable->item(row, 0))
        return;
    const QString ip = deviceTable->item(row, 0)->text();
    stopFinding();
    closeAllConnections();
    close(); // the search is stopped, so closing asks nothing
    emit deviceSelected(ip);
}

void UdpDeviceFinderWidget::closeEvent(QCloseEvent* event)
{
    if (!isSearching) {
        closeAllConnections();
        event->accept();
        return;
    }
    AutoCloseDialog question(tr("Device Discovery Tool"),
        tr("Closing the window will stop searching for devices. Do you want to continue?"),
        QIcon(":/icon/question.png"), 10, QString(), QString(), this);
    // The countdown goes on while the question is open, so the search may have ended by itself
    // before the answer. stopFinding can then simply run a second time. Any answer other than
    // acceptance keeps the window open.
    if (question.exec() == QDialog::Accepted) {
        stopFinding();
        closeAllConnections();
        event->accept();
    } else {
        event->ignore();
    }
}
