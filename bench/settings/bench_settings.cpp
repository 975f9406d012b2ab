// Upload time of a 200-setting protection group through the real main window and its settings
// page, from the click on Upload (onUpload) to the filled table (the model's reset), against the
// simulated device over TCP and over serial at 38400 baud.
//
// The reference is what the line and the link rules cannot go below: over serial the reply bytes
// at 10 bits a byte (8N1) plus the 100 ms of silence after which the tool's serial link hands a
// reply on, six replies in all; over TCP the 10 ms of silence that ends each received block. The
// simulated device paces its serial line at the baud rate, as a real line does; the requests' own
// line time (70 bytes, 18 ms) is left out of the reference, so it counts against the ratio.
#include "app/settingsmanager.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "settings/settingsgroupmodel.h"
#include "settings/settingswidget.h"
#include "settings/settingviewwidget.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "support/modaldialoganswerer.h"
#include "windowbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kBaud = 38400;
constexpr int kSettings = 200;

// The default device with 200 protection settings of three types in group 0.
SimDeviceData bigDevice()
{
    SimDeviceData d = simDefaultDevice();
    SimSettingGroup* g = d.group(0);
    g->settings.clear();
    for (int i = 1; i <= kSettings; ++i) {
        SimSetting s;
        s.entry = quint8(i);
        s.name = QStringLiteral("Setting %1").arg(i, 3, 10, QLatin1Char('0'));
        switch (i % 3) {
        case 0:
            s.unit = QStringLiteral("A");
            s.decimals = 2;
            s.min = 0.05f;
            s.max = 100.0f;
            s.step = 0.01f;
            s.value = 1.25 + i;
            break;
        case 1:
            s.unit = QStringLiteral("ms");
            s.min = 0;
            s.max = 60000;
            s.value = 100 + i;
            break;
        default:
            s.unit = QStringLiteral("NF1");
            s.min = 0;
            s.max = 3;
            s.value = i % 4;
            break;
        }
        g->settings << s;
    }
    return d;
}

bool connectWindow(MainWindow& window, bool serial, const QString& address)
{
    ConnectionDialog* d = WindowBench::fillConnectionDialog(window, serial, address);
    QSignalSpy ready(window.findChild<DeviceConfiguration*>(), &DeviceConfiguration::deviceConfigurationReady);
    d->findChild<QPushButton*>("connectButton")->click();
    return ready.wait(120000);
}

// Bytes of the six replies to the upload, as the device sends them.
qint64 replyBytes(const SimDeviceData& data, const QList<QByteArray>& requests)
{
    SimDevice fresh(data);
    qint64 bytes = 0;
    for (const QByteArray& r : requests) {
        for (const SimReply& reply : fresh.handleRequest(r).replies)
            bytes += reply.bytes.size();
    }
    return bytes;
}

void uploadRuns(const char* link, bool serial, SimDeviceHost& device, const QString& address, int runs)
{
    MainWindow window;
    window.show();
    if (!connectWindow(window, serial, address)) {
        std::printf("%-6s  failed: no connection\n", link);
        return;
    }
    SettingViewWidget* view = window.findChild<SettingsWidget*>()->protectionView();
    ModalDialogAnswerer answerer;
    answerer.setDefaultAction(ModalDialogAnswerer::accept());
    for (int i = 0; i < runs; ++i) {
        device.device()->clearReceivedRequests();
        QSignalSpy filled(view->settingsModel(), &QAbstractItemModel::modelReset);
        QElapsedTimer clock;
        QList<qint64> arrivals; // when each request reached the device
        const auto stamp = QObject::connect(device.device(), &SimDevice::requestHandled, device.device(),
            [&clock, &arrivals](const QString&) { arrivals << clock.elapsed(); });
        // Stamped at the reset itself: the slot that fills the table goes on into the modal success
        // box, whose answer (polled every 10 ms) is not part of the upload.
        qint64 ms = -1;
        const auto done
            = QObject::connect(view->settingsModel(), &QAbstractItemModel::modelReset, view, [&clock, &filled, &ms] {
                  if (filled.count() == 2 && ms < 0)
                      ms = clock.elapsed();
              });
        clock.start();
        view->onUpload();
        // The first reset is the upload's clear; the second one fills the table.
        while (filled.count() < 2 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (ms < 0)
            ms = clock.elapsed();
        QObject::disconnect(stamp);
        QObject::disconnect(done);
        QStringList steps;
        for (int k = 0; k < arrivals.size(); ++k)
            steps << QString::number((k + 1 < arrivals.size() ? arrivals.at(k + 1) : ms) - arrivals.at(k));
        QTest::qWait(300); // the success box is answered
        if (view->settingsModel()->rowCount() != kSettings) {
            std::printf("%-6s  failed: %d rows\n", link, view->settingsModel()->rowCount());
            continue;
        }
        QList<QByteArray> requests;
        for (const auto& r : device.device()->receivedRequests())
            requests << r.bytes;
        const qint64 bytes = replyBytes(device.device()->data(), requests);
        const double lineMs = serial ? double(bytes) * 10.0 * 1000.0 / kBaud : 0.0;
        const double reference = lineMs + requests.size() * (serial ? 100.0 : 10.0);
        std::printf("%-6s  upload of %d settings %6lld ms   reference %7.1f ms (%lld reply bytes, %.1f ms on the line, "
                    "%d replies)   ratio %.3f\n",
            link, kSettings, static_cast<long long>(ms), reference, static_cast<long long>(bytes), lineMs,
            int(requests.size()), double(ms) / reference);
        std::printf("        from each request to the next (the last: to the filled table): %s ms\n",
            qPrintable(steps.join(QLatin1String(", "))));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!WindowBench::prepare(argv[0], folder))
        return 2;
    const int runs = WindowBench::runCount(argc, argv);

    SimDeviceHost device(bigDevice());
    device.setSerialPacing(true); // a reply takes its line time, as on a real line
    QString error;
    if (!device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error)
        || !device.openSerial(QString(), kBaud, &error)) {
        std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
        return 1;
    }
    uploadRuns("TCP", false, device, "127.0.0.2", runs);
    QTest::qWait(500);
    uploadRuns("serial", true, device, device.serialPath(), runs);
    return 0;
}
