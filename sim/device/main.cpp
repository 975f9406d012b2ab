// torv-sim: the simulated protection device.
#include "sim/device/simdevice.h"
#include "sim/device/simdevicehost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>

namespace {

// Turns the command line into one or more simulated devices and runs them in the Qt event loop.
// main builds a single set of device data in layers, then a single set of knobs, and gives both to
// each host it creates. Listing the request kinds and dumping the template end the program before
// any host exists. Bad values stop the start with a message through fail; kindSet instead reports
// through a flag that main checks after reading the kind lists.
QSet<QString> kindSet(const QStringList& values, bool* ok)
{
    QSet<QString> out;
    const QStringList known = SimDevice::requestKinds();
    for (const QString& v : values) {
        for (const QString& k : v.split(',', Qt::SkipEmptyParts)) {
            // An unknown kind does not end the loop, so one start names all the wrong kinds in the
            // list. The flag is only ever cleared here, never set, so several calls can share it.
            if (!known.contains(k)) {
                std::fprintf(stderr, "torv-sim: unknown request kind \"%s\" (see --list-kinds)\n", qPrintable(k));
                *ok = false;
            }
            out.insert(k);
        }
    }
    return out;
}

// Returns the exit code, so that main can print and leave in one statement. The 2 differs from the
// 1 with which QCommandLineParser exits on an unknown option.
int fail(const QString& message)
{
    std::fprintf(stderr, "torv-sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torv-sim"));
    qSetMessagePattern(QStringLiteral("[%{time hh:mm:ss.zzz}] %{if-warning}warning: %{endif}%{message}"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated protection device (IEC 60870-5-103 over TCP or serial)."));
    p.addHelpOption();
    const QCommandLineOption address(
        { "a", "address" }, "Address whose UDP port 1032 hears the beacons (default 127.0.0.2).", "ip", "127.0.0.2");
    const QCommandLineOption devices(
        "devices", "Number of devices, on consecutive addresses from --address.", "n", "1");
    const QCommandLineOption listenAny("listen-any",
        "Hear beacons on 0.0.0.0 (broadcasts too); each device still connects back from its own address.");
    const QCommandLineOption noNetwork("no-network", "No beacon listener.");
    const QCommandLineOption anyPeer("any-peer",
        "Call back beacons from any address (default: only loopback and 198.51.100.0/24); for an isolated network "
        "only.");
    const QCommandLineOption serial(
        "serial", "Serial port: a device path, or \"pty\" for a new pseudo-terminal (its path is printed).", "path");
    const QCommandLineOption baud("baud", "Serial speed (9600, 19200, 38400).", "rate", "9600");
    // The default given here is not applied by main, which reads the value only when the option is
    // set; otherwise an address from the data file would be overwritten.
    const QCommandLineOption cpu("cpu", "Common address of the device (the tool's CPU number).", "n", "1");
    const QCommandLineOption model("model", "Model name.", "text");
    const QCommandLineOption version("program-version", "Program version.", "text");
    const QCommandLineOption crc("crc", "Program CRC, hexadecimal.", "hex");
    const QCommandLineOption comtrade("comtrade-flags", "COMTRADE flags (1 DFT, 2 90DEG, +4/+8 DC filtering).", "n");
    const QCommandLineOption language("language", "Device language: 0 Chinese, 1 English, 2 Russian.", "n");
    const QCommandLineOption dataFile("data", "JSON data file for another device (on top of the default one).", "file");
    const QCommandLineOption identForm("ident-form", "Identification reply layout: A, B or C.", "form", "B");
    const QCommandLineOption echoAddress("echo-address", "Answer any common address, echoing it.");
    const QCommandLineOption refuse(
        "refuse", "Refuse these writes (COT 29; firmware: NO), comma-separated kinds.", "kinds");
    const QCommandLineOption drop("drop", "Send no reply to these requests.", "kinds");
    const QCommandLineOption empty("empty", "Answer these reads with no items (NGD 0).", "kinds");
    const QCommandLineOption delay("delay", "Hold the reply to a request back, kind=ms (repeatable).", "kind=ms");
    const QCommandLineOption disconnectAfter(
        "disconnect-after", "Drop the link after replying to these requests.", "kinds");
    const QCommandLineOption spontaneous(
        "spontaneous", "Send spontaneous values (COT 01) every ms on TCP links.", "ms", "0");
    const QCommandLineOption restartDelay("restart-delay", "How long a restart keeps the device silent.", "ms", "3000");
    const QCommandLineOption settingWidth("setting-width", "Byte width of integer setting values (2 or 4).", "n");
    const QCommandLineOption staticValues("static", "Values do not move.");
    const QCommandLineOption listKinds("list-kinds", "Print the request kinds the knobs take and exit.");
    const QCommandLineOption dumpTemplate("dump-template",
        "Write the device's template data (identity, names, units, factors) as JSON and exit.", "file");
    p.addOptions({ address, devices, listenAny, noNetwork, anyPeer, serial, baud, cpu, model, version, crc, comtrade,
        language, dataFile, identForm, echoAddress, refuse, drop, empty, delay, disconnectAfter, spontaneous,
        restartDelay, settingWidth, staticValues, listKinds, dumpTemplate });
    // Handles --help and unknown options by ending the program itself. What follows sees only
    // known options, but their values are still unchecked text.
    p.process(app);

    if (p.isSet(listKinds)) {
        for (const QString& k : SimDevice::requestKinds())
            std::printf("%s\n", qPrintable(k));
        return 0;
    }

    // Later layers win: the built-in device, then the JSON file, then the single options below. An
    // option that is not given leaves the value from the layer beneath.
    SimDeviceData data = simDefaultDevice();
    if (p.isSet(dataFile)) {
        QString error;
        if (!simLoadDeviceData(p.value(dataFile), &data, &error))
            return fail(error);
    }
    bool ok = true;
    if (p.isSet(cpu))
        data.identity.address = quint8(p.value(cpu).toUInt(&ok));
    if (p.isSet(model))
        data.identity.model = p.value(model);
    if (p.isSet(version))
        data.identity.version = p.value(version);
    // Read in base 16, so "1A2B" gives 6699.
    if (p.isSet(crc))
        data.identity.crc = p.value(crc).toUInt(&ok, 16);
    if (p.isSet(comtrade))
        data.identity.comtradeFlags = p.value(comtrade).toUInt(&ok);
    if (p.isSet(language))
        data.identity.language = quint8(p.value(language).toUInt(&ok));
    if (p.isSet(settingWidth)) {
        data.settingWidth = p.value(settingWidth).toInt(&ok);
        ok = ok && (data.settingWidth == 2 || data.settingWidth == 4);
    }
    if (!ok)
        return fail(QStringLiteral("bad number in the identity options"));

    // Placed after the identity options so that the written template carries them, and before the
    // knobs, which have no part in it.
    if (p.isSet(dumpTemplate)) {
        QString error;
        if (!simWriteTemplateJson(data, p.value(dumpTemplate), &error))
            return fail(error);
        return 0;
    }

    SimKnobs knobs;
    knobs.refuse = kindSet(p.values(refuse), &ok);
    knobs.drop = kindSet(p.values(drop), &ok);
    knobs.empty = kindSet(p.values(empty), &ok);
    knobs.disconnectAfter = kindSet(p.values(disconnectAfter), &ok);
    for (const QString& d : p.values(delay)) {
        // Exactly one "=" is allowed. Without one, value(1) yields an empty string instead of
        // reading past the list, and the number conversion fails; "kind=1=2" splits into three
        // parts and is refused too.
        const QStringList parts = d.split('=');
        bool msOk = false;
        const int ms = parts.value(1).toInt(&msOk);
        if (parts.size() != 2 || !msOk || !SimDevice::requestKinds().contains(parts[0]))
            return fail(QStringLiteral("--delay takes kind=ms, not \"%1\"").arg(d));
        knobs.delayMs.insert(parts[0], ms);
    }
    // Upper-cased first, so "b" works like "B". The comparison leaves exactly one character, which
    // makes at(0) below valid.
    const QString form = p.value(identForm).toUpper();
    if (form != "A" && form != "B" && form != "C")
        return fail(QStringLiteral("--ident-form takes A, B or C"));
    knobs.identForm = form.at(0).toLatin1();
    knobs.echoAddress = p.isSet(echoAddress);
    // The flag was true when the knobs began, so false here can only come from one of the kindSet
    // calls.
    if (!ok)
        return fail(QStringLiteral("unknown request kind in a knob"));
    // One flag for each number, because toInt writes its flag on success as well: with a shared
    // one, a good later value would hide a bad earlier one.
    bool numbersOk[3] = { false, false, false };
    knobs.restartDelayMs = p.value(restartDelay).toInt(&numbersOk[0]);
    const int spontaneousMs = p.value(spontaneous).toInt(&numbersOk[1]);
    const int count = p.value(devices).toInt(&numbersOk[2]);
    if (!numbersOk[0] || !numbersOk[1] || !numbersOk[2] || count < 1 || count > 50)
        return fail(QStringLiteral("--restart-delay, --spontaneous and --devices take numbers (devices 1 to 50)"));

    // The device addresses are computed from this one as a 32-bit number, so IPv6 is refused, and
    // so is a host name, which QHostAddress does not resolve.
    const QHostAddress first(p.value(address));
    if (first.protocol() != QAbstractSocket::IPv4Protocol)
        return fail(QStringLiteral("--address takes an IPv4 address"));

    QList<SimDeviceHost*> hosts;
    for (int i = 0; i < count; ++i) {
        // The application object owns the hosts, and the list only points to them. A failure
        // further on can therefore just return: the hosts made so far go with the application.
        auto* host = new SimDeviceHost(data, &app);
        // Knobs and intervals are set before listen, so that the first request already meets them.
        host->device()->knobs() = knobs;
        host->device()->setSpontaneousInterval(spontaneousMs);
        host->setAnyPeer(p.isSet(anyPeer));
        if (!p.isSet(staticValues))
            host->device()->startLiveValues(1000);
        const QHostAddress own(first.toIPv4Address() + quint32(i));
        QString error;
        // With --no-network the test stops at its first half and listen is never called. With
        // --listen-any only the first address changes; the second stays the device's own.
        if (!p.isSet(noNetwork)
            && !host->listen(p.isSet(listenAny) ? QHostAddress(QHostAddress::AnyIPv4) : own, own, &error))
            return fail(error);
        hosts << host;
    }
    // Only the first device gets the serial port; the count check above guarantees that there is
    // one. An empty path stands for a new pseudo-terminal, whose name is known only after opening,
    // hence the printing afterwards.
    if (p.isSet(serial)) {
        const QString path = p.value(serial) == QLatin1String("pty") ? QString() : p.value(serial);
        QString error;
        if (!hosts.first()->openSerial(path, p.value(baud).toInt(), &error))
            return fail(error);
        std::printf("serial: %s\n", qPrintable(hosts.first()->serialPath()));
        // Output to a pipe is buffered and the event loop keeps the program running, so without
        // the flush a script waiting for the path would not see it.
        std::fflush(stdout);
    }
    return app.exec();
}
