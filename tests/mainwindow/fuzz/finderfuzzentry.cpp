/*
 * Plays a device that connects to the discovery window over loopback and answers its
 * identification request with fuzz bytes. The quiet-log function has to run first, since it
 * creates the one window that all inputs share. Each input starts a search, waits for the request,
 * sends its reply in pieces, checks the text in the device's row, and then stops the search and
 * closes the connections so that the next input starts afresh.
 */
#include "finderfuzzentry.h"

#include "mainwindow/udpdevicefinderwidget.h"
#include "protocol/iec103constants.h"
#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "support/netnamespace.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTableWidget>
#include <QTcpSocket>

#include <cstdio>

namespace {

UdpDeviceFinderWidget* g_finder = nullptr;

// Turns the event loop until done() or for at most ms.
template <typename Done> void spin(Done done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && !waited.hasExpired(ms))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Returns an empty string both when no row has this address and when the row has no second cell;
// the caller accepts either as "nothing shown yet".
QString rowText(const QString& ip)
{
    const auto* table = g_finder->findChild<QTableWidget*>();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == ip)
            return table->item(row, 1) ? table->item(row, 1)->text() : QString();
    }
    return QString();
}

} // namespace

void finderFuzzQuietLog()
{
    fuzzQuietLog();
    if (!NetNamespace::isIsolated()) {
        std::fprintf(stderr, "the finder entry runs only in a network namespace of its own\n");
        std::abort();
    }
    fuzzWidgetApplication();
    FuzzDialogCloser::install();
    if (!g_finder)
        g_finder = new UdpDeviceFinderWidget; // lives to the end, with the caches its table fills
}

int finderFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The added one keeps the step between 1 and 256, so the write loop moves on even when byte 0
    // is zero.
    const int piece = data[0] + 1;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), int(size - 1));

    g_finder->startFinding();
    fuzzCheck(g_finder->searching());
    QTcpSocket device;
    device.connectToHost(QHostAddress::LocalHost, iec103::port::Device);
    spin([&device] { return device.state() == QAbstractSocket::ConnectedState && device.bytesAvailable() > 0; }, 2000);
    fuzzCheck(device.bytesAvailable() > 0); // the identification request
    device.readAll();
    for (int pos = 0; pos < reply.size(); pos += piece) {
        device.write(reply.mid(pos, piece));
        // Flushing and turning the loop after each piece lets the window read between pieces, so
        // that replies split at odd places are tried too.
        device.flush();
        QCoreApplication::processEvents();
    }
    spin([&device] { return device.bytesToWrite() == 0; }, 2000);
    // The window's socket reads what came, and its row follows a turn or two later.
    for (int turn = 0; turn < 8; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const QString shown = rowText(QStringLiteral("127.0.0.1"));
    fuzzCheck(shown.isEmpty() || shown == QLatin1String("Waiting for device information...")
        || shown.startsWith(QString::fromUtf8("🌐")));
    device.disconnectFromHost();
    g_finder->stopFinding();
    g_finder->closeAllConnections();
    QCoreApplication::processEvents();
    return 0;
}
