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
#include "sim/device/simdevicedata.h"
#include "sim/device/simdevicehost.h"
#include "windowbench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

using WindowBench::Run;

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
    const int runs = WindowBench::runCount(argc, argv);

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
        tcp << WindowBench::connectToReady(false, "127.0.0.2");
        QTest::qWait(500); // let the device see the link go
        serial << WindowBench::connectToReady(true, device.serialPath());
        QTest::qWait(500);
    }
    report("TCP", tcp, 1000 + 2000 + 3000, 10, 0);
    report("serial", serial, 2000 + 3000, 100, 1); // the hello's answer is not in the traffic log
    return 0;
}
