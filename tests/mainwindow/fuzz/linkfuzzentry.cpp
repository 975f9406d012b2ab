/*
 * Turns one fuzz input into a flag byte and a list of blocks, and feeds the blocks to either the
 * connection controller or the upgrade window. The link is a HeldReplyLink, so the device's side
 * consists of the fuzz blocks alone. Each run builds its objects anew and resets the device
 * globals first, so an input gives the same result whatever ran before it. The checks sit in the
 * signal handlers, after each upgrade block and at the end of a run.
 */
#include "linkfuzzentry.h"

#include "connection/connectioncontroller.h"
#include "device/deviceglobals.h"
#include "link/connectionmanager.h"
#include "mainwindow/deviceactions.h"
#include "protocol/iec103messagedispatcher.h"
#include "support/fuzz/fuzzcheck.h"
#include "support/fuzz/fuzzwidgets.h"
#include "support/heldreplylink.h"
#include "support/srecfixture.h"
#include "tools/deviceupgradewidget.h"

#include <QWidget>

#include <climits>

namespace {

enum Component
{
    Controller,
    Reset,
    Upgrade,
};

const QString kLink = QStringLiteral("fuzz");

QList<QByteArray> blocks(const QByteArray& stream, int size)
{
    // An empty stream gives no block at all, and the last block may be shorter than size. With
    // INT_MAX the first step already ends the loop: pos goes from 0 to INT_MAX without
    // overflowing.
    QList<QByteArray> out;
    for (int pos = 0; pos < stream.size(); pos += size)
        out << stream.mid(pos, size);
    return out;
}

void feedController(const QList<QByteArray>& received, bool tcp, bool reset)
{
    QWidget window;
    ConnectionController controller;
    controller.connectionManager()->addConnection(kLink, new HeldReplyLink({}, {}, 0));
    DeviceActions actions(&controller, &window);
    int identified = 0;
    QObject::connect(&controller, &ConnectionController::identified,
        [&identified](const QString& name, const QString& version, const QString& crcText) {
            ++identified;
            // The globals must already hold the new identity when the signal comes, because its
            // receivers may read them.
            fuzzCheck(deviceModel() == name && programVersion() == version && programCrc() == crcText);
            bool ok = false;
            fuzzCheck(crcText.toUInt(&ok, 16) <= 0xFFFFFFFFu && ok && crcText.size() >= 4);
        });
    int outcomes = 0;
    QObject::connect(&actions, &DeviceActions::statusMessage, [&outcomes](const QString&) { ++outcomes; });
    controller.adopt(
        tcp ? ConnectionType::Tcp : ConnectionType::Serial, kLink, controller.connectionManager()->connection(kLink));
    fuzzCheck(controller.isConnected());
    // The reset goes out before any block is fed, so that the blocks arrive while its
    // acknowledgement is awaited.
    if (reset)
        actions.onDeviceActionReset();
    for (const QByteArray& block : received)
        controller.receive(tcp ? QStringLiteral("TCP") : QStringLiteral("COM1"), block);
    // The boxes close, the template load the identification began ends with the link.
    QCoreApplication::processEvents();
    fuzzCheck(outcomes <= (reset ? 1 : 0));
    controller.closeConnection();
    QCoreApplication::processEvents();
}

void feedUpgrade(const QList<QByteArray>& received, bool tcp, int stateIn)
{
    // Written once per process and reused, since the 40 records are the same for every input.
    static const QString file = [] {
        const QString path = writeFuzzInputFile(QStringLiteral("firmware.srec"), nullptr, 0);
        fuzzCheck(SrecFixture::write(path, SrecFixture::lines(40)));
        return path;
    }();
    DeviceUpgradeWidget upgrade;
    fuzzCheck(upgrade.chooseFile(file));
    HeldReplyLink link({}, {}, 0);
    upgrade.onConnected(tcp ? ConnectionType::Tcp : ConnectionType::Serial, kLink, &link);
    // States 1 and 2 both start a download; state 2 then goes on to acknowledge it below.
    switch (stateIn) {
    case 0:
        upgrade.onConnectionTestClicked();
        break;
    case 1:
    case 2:
        upgrade.onDownloadClicked();
        break;
    case 3:
        upgrade.onBurnClicked();
        break;
    }
    // The download of a file is acknowledged packet by packet: so many blocks bring it to its end.
    if (stateIn == 2) {
        // The state check ends the loop as soon as a reply moves the window out of the download,
        // and the 40 turns bound it when the replies acknowledge nothing. Without any block,
        // value(0) gives an empty array instead of failing.
        for (int i = 0; i < 40 && upgrade.upgradeState() == DeviceUpgradeWidget::Downloading; ++i)
            upgrade.onDataRecv(QStringLiteral("TCP"), received.value(0));
    }
    for (const QByteArray& block : received) {
        upgrade.onDataRecv(tcp ? QStringLiteral("TCP") : QStringLiteral("COM1"), block);
        fuzzCheck(upgrade.upgradeState() >= DeviceUpgradeWidget::Idle
            && upgrade.upgradeState() <= DeviceUpgradeWidget::Burning);
    }
    upgrade.flushLog();
    QCoreApplication::processEvents();
    upgrade.onDisconnected();
    // Losing the link must bring the window back to idle from whatever state the blocks left it
    // in.
    fuzzCheck(upgrade.upgradeState() == DeviceUpgradeWidget::Idle);
}

} // namespace

void linkFuzzQuietLog()
{
    fuzzQuietLog();
    fuzzWidgetApplication();
    FuzzDialogCloser::install();
}

int linkFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 flags = data[0];
    // For example 0x56 gives component 2 (upgrade), bit 2 set (TCP), state 2 and size index 2, so
    // blocks of 2 bytes. Component 3 has no name in the enum and runs as the plain controller.
    const int component = flags & 0x03;
    const bool tcp = flags & 0x04;
    const int stateIn = (flags >> 3) & 0x03;
    // The block sizes of a link: all at once, bytes one by one, a firmware acknowledgement, ...
    static const int kBlockSizes[] = { INT_MAX, 1, 2, 5, 8, 13, 64, 256 };
    // Three bits remain after the shift, so the index runs from 0 to 7 and fits the eight entries.
    const int blockSize = kBlockSizes[flags >> 5];
    const QList<QByteArray> received
        = blocks(QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1)), blockSize);
    resetGlobals();
    if (component == Upgrade)
        feedUpgrade(received, tcp, stateIn);
    else
        feedController(received, tcp, component == Reset);
    return 0;
}
