// Times a firmware download (Download Program to "Download completed!") of an SREC file against the
// simulated device, over serial at 38400 baud with the device pacing its bytes at the baud rate, and
// over TCP through the upgrade beacon. Beside each it prints the time the protocol cannot avoid: the
// bytes of every packet and acknowledgement at the line rate (8N1: 10 bit times a byte; loopback TCP
// counts as instant) plus the waits it prescribes per reply (the serial link ends a reply after
// 100 ms without bytes, the TCP link after 10 ms), and the ratio of the two.
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/srecfixture.h"
#include "support/testappfolder.h"
#include "tools/core/firmwarepackets.h"
#include "tools/deviceupgradewidget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {
constexpr int Baud = 38400;
constexpr int AckBytes = 5;

struct Expected
{
    qint64 bytes = 0;
    int replies = 0;
};

Expected expectedTraffic(const QVector<QString>& lines, bool tcp)
{
    Expected e;
    int index = 0;
    while (index < lines.size()) {
        const int end = qMin(index + FirmwarePacket::linesPerPacket(tcp, index == 0), lines.size());
        e.bytes += FirmwarePacket::data(0xFD, lines, index, end).size() + AckBytes;
        ++e.replies;
        index = end;
    }
    e.bytes += FirmwarePacket::endOfTransmission(0xFD, lines.size()).size() + AckBytes;
    ++e.replies;
    return e;
}

// Runs the event loop (which wakes at once for every event, unlike QTest::qWait's sleeps) until
// done() holds; false after timeoutMs.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(2);
    if (!done())
        loop.exec();
    return done();
}

// Milliseconds from Download Program to the acknowledgement of the end packet; -1 on failure.
double download(DeviceUpgradeWidget& w)
{
    auto* log = w.findChild<QPlainTextEdit*>(QStringLiteral("logEdit"));
    QElapsedTimer clock;
    double elapsed = -1;
    QObject context;
    QObject::connect(log, &QPlainTextEdit::textChanged, &context, [&] {
        if (elapsed < 0 && log->document()->lastBlock().text() == QLatin1String("Download completed!"))
            elapsed = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    w.findChild<QPushButton*>(QStringLiteral("downloadButton"))->click();
    if (!waitFor([&] { return elapsed >= 0; }, 600000))
        return -1;
    return elapsed;
}

void report(const char* link, double measured, double lineMs, double waitMs)
{
    const double ideal = lineMs + waitMs;
    std::printf("%-8s measured %9.1f ms   line rate %8.1f ms + prescribed waits %7.1f ms = %9.1f ms   ratio %.3f\n",
        link, measured, lineMs, waitMs, ideal, measured / ideal);
    std::fflush(stdout);
}

void chooseCpuAndConnect(DeviceUpgradeWidget& w)
{
    auto* cpu = w.findChild<QComboBox*>(QStringLiteral("cpuCombo"));
    cpu->setCurrentIndex(cpu->findData(253));
    w.findChild<QPushButton*>(QStringLiteral("connectButton"))->click();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    TestAppFolder folder;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && !text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    const QString path = folder.filePath(QStringLiteral("firmware.srec"));
    SrecFixture::write(path, SrecFixture::lines(count));
    std::printf("Firmware download of %d SREC lines (Download Program to \"Download completed!\")\n", count);

    {
        SimDeviceHost device(simDefaultDevice());
        device.setSerialPacing(true);
        QString error;
        if (!device.openSerial(QString(), Baud, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        DeviceUpgradeWidget w;
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            w.show();
        w.chooseFile(path);
        w.findChild<QRadioButton*>(QStringLiteral("serialButton"))->click();
        auto* ports = w.findChild<QComboBox*>(QStringLiteral("portCombo"));
        ports->addItem(device.serialPath());
        ports->setCurrentText(device.serialPath());
        w.findChild<QComboBox*>(QStringLiteral("baudCombo"))->setCurrentText(QString::number(Baud));
        chooseCpuAndConnect(w);
        if (!waitFor([&] { return w.upgradeState() == DeviceUpgradeWidget::Connected; }, 30000)) {
            std::fprintf(stderr, "serial: no link\n");
            return 1;
        }
        const Expected e = expectedTraffic(w.lines(), false);
        const double measured = download(w);
        report("serial", measured, e.bytes * 10.0 * 1000.0 / Baud, e.replies * 100.0);
        w.close();
    }

    {
        SimDeviceHost device(simDefaultDevice());
        QString error;
        const QHostAddress address(QStringLiteral("127.0.0.2"));
        if (!device.listen(address, address, &error)) {
            std::fprintf(
                stderr, "%s (run it in a network namespace: tests/netns-run.sh %s)\n", qPrintable(error), argv[0]);
            return 1;
        }
        DeviceUpgradeWidget w;
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            w.show();
        w.chooseFile(path);
        w.findChild<QRadioButton*>(QStringLiteral("ethernetButton"))->click();
        w.findChild<QLineEdit*>(QStringLiteral("ipEdit"))->setText(address.toString());
        chooseCpuAndConnect(w);
        if (!waitFor([&] { return w.upgradeState() == DeviceUpgradeWidget::Connected; }, 30000)) {
            std::fprintf(stderr, "TCP: no link (run it in a network namespace: tests/netns-run.sh %s)\n", argv[0]);
            return 1;
        }
        const Expected e = expectedTraffic(w.lines(), true);
        const double measured = download(w);
        report("TCP", measured, 0.0, e.replies * 10.0);
        w.close();
    }
    return 0;
}
