// Connect-to-ready time of the main window against the simulated device.
//
// The prescribed waits on the way to ready are: over TCP the first beacon (1000 ms after the start),
// the 2000 ms before the template chain, the 3000 ms finish timer after the last report-name reply,
// and the 10 ms of silence that ends each received block on that road; over serial the 2000 ms and
// 3000 ms and the 100 ms of silence after each answer on the road (the hello's included). The
// answers to the two description reads run beside the 2000 ms, and the item-less segment after the
// last report names runs inside the 3000 ms, so they are not on the road. What is left over is our
// own code, the simulated device and the scheduler. The waits run on precise timers, which never end
// early, so the ratio is at least 1; the target is at most 1.05. A pseudo-terminal does not pace
// bytes at the baud rate, so the serial line time itself is not in the figure.
#include "app/settingsmanager.h"
#include "device/deviceconfiguration.h"
#include "mainwindow/connectiondialog.h"
#include "mainwindow/mainwindow.h"
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "tools/logwidget.h"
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

struct Run
{
    qint64 ms = -1;
    int replies = 0;
};

// One connection from the click on Connect to deviceConfigurationReady.
Run connectOnce(bool serial, const QString& address)
{
    Run run;
    MainWindow window;
    window.show();
    for (QAction* a : window.findChildren<QAction*>()) {
        if (a->text() == QLatin1String("New Connection"))
            a->trigger();
    }
    ConnectionDialog* d = WindowBench::openConnectionDialog();
    QSignalSpy ready(window.findChild<DeviceConfiguration*>(), &DeviceConfiguration::deviceConfigurationReady);
    if (serial) {
        d->findChild<QRadioButton*>("serialButton")->click();
        auto* ports = d->findChild<QComboBox*>("portCombo");
        ports->addItem(address);
        ports->setCurrentText(address);
        d->findChild<QComboBox*>("baudCombo")->setCurrentText("38400");
    } else {
        d->findChild<QRadioButton*>("ethernetButton")->click();
        d->findChild<QLineEdit*>("ipEdit")->setText(address);
    }
    QElapsedTimer clock;
    clock.start();
    d->findChild<QPushButton*>("connectButton")->click();
    if (!ready.wait(120000))
        return run;
    run.ms = clock.elapsed();
    auto* tabs = window.findChild<QTabWidget*>("toolsTabs");
    const QString log = qobject_cast<LogWidget*>(tabs->widget(serial ? 2 : 1))->plainText();
    run.replies = log.count(QLatin1String("Received"));
    return run;
}

// Group 4 and 5 descriptions and the item-less report segment.
constexpr int kRepliesBesideTheRoad = 3;

void report(const char* link, const QList<Run>& runs, qint64 fixedMs, int silenceMs, int extraSilences)
{
    for (const Run& run : runs) {
        if (run.ms < 0) {
            std::printf("%-6s  failed: no deviceConfigurationReady within 120 s\n", link);
            continue;
        }
        const int onTheRoad = qMax(0, run.replies - kRepliesBesideTheRoad) + extraSilences;
        const qint64 prescribed = fixedMs + qint64(onTheRoad) * silenceMs;
        std::printf("%-6s  connect-to-ready %6lld ms   prescribed waits %6lld ms (%d replies)   ratio %.3f\n", link,
            static_cast<long long>(run.ms), static_cast<long long>(prescribed), run.replies,
            double(run.ms) / double(prescribed));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!WindowBench::prepare(argv[0], folder))
        return 2;
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    SimDeviceHost device(simDefaultDevice());
    QString error;
    if (!device.listen(QHostAddress("127.0.0.2"), QHostAddress("127.0.0.2"), &error)
        || !device.openSerial(QString(), 38400, &error)) {
        std::fprintf(stderr, "simulated device: %s\n", qPrintable(error));
        return 1;
    }

    QList<Run> tcp;
    QList<Run> serial;
    for (int i = 0; i < runs; ++i) {
        tcp << connectOnce(false, "127.0.0.2");
        QTest::qWait(500); // let the device see the link go
        serial << connectOnce(true, device.serialPath());
        QTest::qWait(500);
    }
    report("TCP", tcp, 1000 + 2000 + 3000, 10, 0);
    report("serial", serial, 2000 + 3000, 100, 1); // the hello's answer is not in the traffic log
    return 0;
}
