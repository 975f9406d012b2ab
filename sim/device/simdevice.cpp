/*
 * Turns one whole request into one SimResponse, with no knowledge of the link it came over. A
 * request is sorted into firmware packet or ASDU, then by type identification, and for generic
 * reads and writes by group, entry and KOD. Handlers read and change the shared m_data, and the
 * selected setting group, report page and pulse freeze carry over from one request to the next, so
 * some reads depend on an earlier write. The test knobs then reshape the finished answer. Timers
 * move the live values, emit spontaneous frames and end a simulated restart.
 */
#include "sim/device/simdevice.h"

#include "protocol/bytereader.h"
#include "protocol/iec103constants.h"
#include "sim/device/simasdubuilder.h"
#include "sim/device/simframelog.h"

#include <QDebug>
#include <QTextCodec>
#include <QtMath>

using namespace iec103;

namespace {

// The tool asks for report-name segments up to one group past the last one with names.
constexpr quint8 ReportNamesEnd = group::ReportNamesLast + 1;

// The request's bytes with another cause of transmission: a write's acknowledgement echoes its items.
QByteArray echo(const QByteArray& req, quint8 cot)
{
    // The cause of transmission sits at byte 2, so the request must hold at least three bytes;
    // handleWrite has already insisted on 15 before it echoes anything.
    QByteArray out = req;
    out[2] = char(cot);
    return out;
}

QString decodeText(const QByteArray& data)
{
    // Looked up once and kept. The lookup gives null when Qt has no such codec, and the text is
    // then read as Latin-1.
    static QTextCodec* codec = QTextCodec::codecForName("GB2312");
    QByteArray b = data;
    // Names arrive padded to a fixed field, so trailing NUL, 0x01 and space bytes are dropped in
    // any mix. A field of nothing but padding becomes an empty string, which handleNameWrite
    // rejects.
    while (!b.isEmpty() && (b.endsWith('\0') || b.endsWith('\x01') || b.endsWith(' ')))
        b.chop(1);
    return codec ? codec->toUnicode(b) : QString::fromLatin1(b);
}

// One event-report item: time, flag, phase, value (integer part, hundredths), unit, relative ms.
QByteArray reportRowData(const SimReportRow& row)
{
    // The fields add up to 19 bytes: 8 of time, 2 of flag and phase, 3 of value, 2 of unit and 4
    // of relative time. The total has to agree with layout::ReportItemSize, which readReplyItems
    // announces as the item's size.
    QByteArray d;
    const QDate date = row.time.date();
    const QTime time = row.time.time();
    d.append(SimAsduBuilder::le16(quint16(date.year())));
    d.append(char(date.month()));
    d.append(char(date.day()));
    d.append(char(time.hour()));
    d.append(char(time.minute()));
    // Seconds and milliseconds share one 16-bit field: 12 s 345 ms is sent as 12345, and the
    // largest value, 59999, still fits.
    d.append(SimAsduBuilder::le16(quint16(time.second() * 1000 + time.msec())));
    d.append(char(row.occurred ? 0xFF : 0x00));
    d.append(char(row.phase));
    // Rounding to whole hundredths before splitting keeps both parts consistent: 1.999 becomes 200
    // and goes out as 2 and 0, not 1 and 100. Negative values are sent as 0.
    const qint64 hundredths = qMax<qint64>(0, qRound64(row.value * 100.0));
    d.append(SimAsduBuilder::le16(quint16(qMin<qint64>(hundredths / 100, 0xFFFF))));
    d.append(char(hundredths % 100));
    // The unit field is exactly two bytes: longer text is cut, shorter text is filled with NUL.
    QByteArray unit = SimAsduBuilder::encodeText(row.unit).left(2);
    unit.append(QByteArray(2 - unit.size(), '\0'));
    d.append(unit);
    d.append(SimAsduBuilder::le32(row.relativeMs));
    return d;
}

float roundTo(double v, int decimals)
{
    // Scales, rounds and scales back: 1.2345 with 2 decimals becomes 123.45, then 123, then 1.23.
    const double f = std::pow(10.0, decimals);
    return float(std::round(v * f) / f);
}

} // namespace

// The fault-record server receives addresses inside m_data. It therefore sees later changes to the
// data, including the whole-object assignment of a factory reset, and depends on m_data being
// declared before it.
SimDevice::SimDevice(const SimDeviceData& data, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_factory(data)
    , m_replyAddress(data.identity.address)
    , m_faultRecords(&m_data.faultRecords, &m_data.samplesPerBlock)
{
    // Counters are unsigned, so a negative configured value starts at 0 and a fraction is cut off.
    for (const SimPoint& p : m_data.pulses)
        m_pulseCounts << quint32(qMax(0.0f, p.value));
    m_frozenCounts = m_pulseCounts;
    // tick computes every live value from these copies rather than from the previous value, so the
    // values swing around the configured ones and do not drift.
    m_baseProtection = m_data.protection;
    m_baseMeasured = m_data.measured;
    connect(&m_liveTimer, &QTimer::timeout, this, &SimDevice::tick);
    connect(&m_spontaneousTimer, &QTimer::timeout, this, [this] { emit spontaneousReady(spontaneousFrame()); });
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] {
        qInfo().noquote() << QStringLiteral("sim[%1]").arg(m_data.identity.address) << "restart complete";
        emit restartFinished();
    });
}

QStringList SimDevice::requestKinds()
{
    // Kept by hand: each string must match the kind a handler puts in its response, because the
    // knobs are looked up by that text. The fallback kinds "ignored", "unknown-read" and
    // "unknown-write" are not listed.
    return { "ident", "timesync", "reset", "factory-reset", "language", "gi", "protect-desc", "alarm-desc",
        "protect-name", "protect-unit", "protect-factor", "protect-value", "protect-angle", "yc-name", "yc-factor",
        "yc-unit", "yx-name", "yk-name", "pulse-name", "pulse-factor", "pulse-unit", "report-name", "pulse-freeze",
        "pulse-value", "pulse-unfreeze", "strap-name", "strap-value", "strap-toggle", "bo", "report-page", "report",
        "report-clear", "bi-name", "bi-name-check", "bi-name-execute", "active-group", "active-switch", "group-select",
        "setting-name", "setting-unit", "setting-precision", "setting-range", "setting-value", "setting-check",
        "setting-execute", "dfr-list", "dfr-select", "dfr-data", "dfr-tags", "dfr-channel-ack", "dfr-channel",
        "dfr-analog-names", "dfr-digital-names", "fw-test", "fw-data", "fw-end", "fw-burn" };
}

QDateTime SimDevice::clock() const
{
    // Only the distance from the host's clock is stored, so the device's time keeps running after
    // a time synchronisation.
    return QDateTime::currentDateTime().addMSecs(m_clockOffsetMs);
}

void SimDevice::linkStarted()
{
    // The selected setting group, the report page and the pulse freeze stay as they are on a new
    // link; beginRestart clears the first and the last itself.
    m_faultRecords.reset();
}

void SimDevice::beginRestart()
{
    qInfo().noquote() << QStringLiteral("sim[%1]").arg(m_data.identity.address) << "restarting for"
                      << m_knobs.restartDelayMs << "ms";
    // The state a restart loses. After this, settings cannot be read until a group is selected
    // again, and pulse reads return the running counts. Device data, clock offset and report page
    // are kept.
    m_selectedGroup = -1;
    m_pulsesFrozen = false;
    linkStarted();
    // The timer is already active when restartStarted is emitted, so isRestarting() is true for
    // its receivers. Even a delay of 0 ends the restart through the event loop, not inside this
    // call. handleRequest does not look at isRestarting(), so a caller that wants a silent device
    // must check it.
    m_restartTimer.start(qMax(0, m_knobs.restartDelayMs));
    emit restartStarted();
}

void SimDevice::startLiveValues(int intervalMs)
{
    m_liveTimer.start(intervalMs);
}

void SimDevice::setSpontaneousInterval(int intervalMs)
{
    // Calling this while the timer runs starts it afresh with the new interval; a negative
    // interval stops it just as 0 does.
    if (intervalMs > 0)
        m_spontaneousTimer.start(intervalMs);
    else
        m_spontaneousTimer.stop();
}

void SimDevice::tick()
{
    // The tick count is the only time base, so calling tick directly gives the same sequence of
    // values whatever the timer interval.
    ++m_ticks;
    const double t = m_ticks;
    // Both sizes are checked because data() lets callers change the list after the base copy was
    // taken. A value set through data() lasts only until the next tick, which overwrites it from
    // the base.
    for (int i = 0; i < m_data.measured.size() && i < m_baseMeasured.size(); ++i) {
        const double base = m_baseMeasured[i].value;
        // A swing of 1 percent, so a base of 100 stays between 99 and 101. Adding the index to the
        // phase keeps neighbouring points from moving in step.
        m_data.measured[i].value = roundTo(base * (1.0 + 0.01 * std::sin(t / 7.0 + i)), 3);
    }
    for (int i = 0; i < m_data.protection.size() && i < m_baseProtection.size(); ++i) {
        const SimPoint& base = m_baseProtection[i];
        // Protection values swing by 1.5 percent, and angles by 1.5 either way, but only where the
        // base point has an angle.
        m_data.protection[i].value = roundTo(base.value * (1.0 + 0.015 * std::sin(t / 5.0 + 2 * i)), 2);
        if (base.hasAngle)
            m_data.protection[i].angle = roundTo(base.angle + 1.5 * std::sin(t / 9.0 + i), 1);
    }
    // Each counter has its own step per tick: 7, 10, 13 and so on. These counts go on rising while
    // pulses are frozen, and wrap to 0 past the 32-bit limit.
    for (int i = 0; i < m_pulseCounts.size(); ++i)
        m_pulseCounts[i] += quint32(7 + 3 * i);
    // Door contact and a spare input change now and then.
    if (m_data.binaryInputStates.size() > 5 && m_ticks % 10 == 0)
        m_data.binaryInputStates[5] = !m_data.binaryInputStates[5];
    if (m_data.binaryInputStates.size() > 6 && m_ticks % 15 == 0)
        m_data.binaryInputStates[6] = !m_data.binaryInputStates[6];
}

QByteArray SimDevice::generalInterrogation(quint8 cot) const
{
    // Measured values come first, then binary inputs, each numbered from entry 1. An input is sent
    // as 2 for on and 1 for off, the same coding the strap states use.
    SimAsduBuilder b(cot, m_replyAddress, inf::ReadGroup, 0x00);
    for (int i = 0; i < m_data.measured.size(); ++i)
        b.addFloat(group::YaoCeValues, quint8(i + 1), kod::Value, m_data.measured[i].value);
    for (int i = 0; i < m_data.binaryInputStates.size(); ++i)
        b.addByte(group::YaoXinValues, quint8(i + 1), kod::Value, m_data.binaryInputStates[i] ? 0x02 : 0x01);
    return b.bytes();
}

QByteArray SimDevice::spontaneousFrame() const
{
    // The frame carries m_replyAddress, so with address echoing on it goes out under the address
    // of the last request accepted.
    return generalInterrogation(cot::Spontaneous);
}

SimResponse SimDevice::handleRequest(const QByteArray& request)
{
    SimFrameLog::received(request);
    // Such a request is logged but leaves no other trace: it is not added to the received list and
    // no signal is emitted for it.
    if (request.size() < 2)
        return simMalformed(QStringLiteral("request shorter than 2 bytes"));
    // Byte 1 alone decides the route. A value from Test to Burn marks a firmware packet, and
    // anything else is treated as an ASDU.
    const quint8 second = ByteReader::u8OrZero(request, 1);
    SimResponse r = (second >= iec103::firmware::Test && second <= iec103::firmware::Burn) ? handleFirmware(request)
                                                                                           : handleAsdu(request);
    // The knobs act after the handler has run, so a dropped reply hides the answer but does not
    // undo the write behind it. A restart asked for by the handler also stands.
    if (m_knobs.drop.contains(r.kind))
        r.replies.clear();
    if (m_knobs.empty.contains(r.kind) && !r.replies.isEmpty()) {
        // The header of the first reply up to its item count, which is 0.
        QByteArray& first = r.replies.first().bytes;
        // Only a generic-data reply has an item count to zero; identification and other answers
        // pass unchanged.
        if (quint8(ByteReader::u8OrZero(first, 0)) == typ::GenericData && first.size() > layout::GenericHeaderSize) {
            first.truncate(layout::GenericHeaderSize);
            first[layout::NgdOffset] = 0;
            // The remaining replies are dropped, since the shortened one stands for the whole
            // answer. The reference first refers into the old list and must not be used after this
            // assignment.
            r.replies = { r.replies.first() };
        }
    }
    r.delayMs = m_knobs.delayMs.value(r.kind, 0);
    // The flag is only ever switched on here, so a disconnect requested by the handler is kept.
    if (m_knobs.disconnectAfter.contains(r.kind))
        r.disconnect = true;
    // Stored before the signals, so a receiver that looks at receivedRequests() already finds this
    // request there.
    m_received.append({ r.kind, request });
    emit requestHandled(r.kind);
    emit requestReceived(r.kind, request);
    return r;
}

SimResponse SimDevice::handleFirmware(const QByteArray& req)
{
    // Indexed by packet code minus Test, so the order must follow the codes.
    static const QStringList kinds = { "fw-test", "fw-data", "fw-end", "fw-burn" };
    const QString kind = kinds.value(ByteReader::u8OrZero(req, 1) - iec103::firmware::Test);
    // A refused packet never reaches the receiver, and a refused connection test does not reset
    // the fault-record transfer either.
    if (m_knobs.refuse.contains(kind))
        return simAnswer(kind, SimFirmwareReceiver::refusal(req));
    // The connection test opens every serial link (the hello): whatever transfer ran is over.
    if (kind == QLatin1String("fw-test"))
        linkStarted();
    QString problem;
    // Taken before the packet is handled, so that only the burn that changes the state asks for a
    // restart; a repeated burn is answered without another one.
    const bool burnedBefore = m_firmware.burned();
    SimResponse r = simAnswer(kind, m_firmware.handle(req, &problem));
    r.problem = problem;
    // A device programs its new image after acknowledging the burn, then starts it.
    if (kind == QLatin1String("fw-burn") && m_firmware.burned() && !burnedBefore)
        r.restart = true;
    return r;
}

SimResponse SimDevice::handleAsdu(const QByteArray& req)
{
    const quint8 typ = ByteReader::u8OrZero(req, 0);
    if (req.size() < 7)
        return simMalformed(QStringLiteral("ASDU shorter than 7 bytes"));
    // Handled ahead of the address check, so identification is answered whatever common address
    // the request carries.
    if (typ == typ::GeneralCommand)
        return handleIdentification(req);

    const quint8 addr = ByteReader::u8OrZero(req, layout::AddrOffset);
    if (m_knobs.echoAddress) {
        m_replyAddress = addr;
    } else if (addr != m_data.identity.address) {
        // No reply is added, so the sender gets silence, and m_replyAddress keeps its earlier
        // value.
        SimResponse r;
        r.kind = QStringLiteral("ignored");
        r.problem = QStringLiteral("common address 0x%1 is not ours (0x%2)")
                        .arg(addr, 2, 16, QLatin1Char('0'))
                        .arg(m_data.identity.address, 2, 16, QLatin1Char('0'));
        return r;
    } else {
        // Needed when echoing has been switched off: m_replyAddress may still hold an address
        // echoed before.
        m_replyAddress = addr;
    }

    switch (typ) {
    case typ::TimeSync:
        return handleTimeSync(req);
    case typ::GeneralInterrogation:
        return simAnswer(QStringLiteral("gi"), generalInterrogation(cot::GeneralInterrogation));
    case typ::GenericCommand:
        return handleRead(req);
    case typ::GenericData:
        return handleWrite(req);
    case typ::DisturbanceOrder:
    case typ::DisturbanceAck:
        return m_faultRecords.handle(req, m_replyAddress);
    default:
        return simMalformed(QStringLiteral("unsupported type identification 0x%1").arg(typ, 2, 16, QLatin1Char('0')));
    }
}

SimResponse SimDevice::handleIdentification(const QByteArray& req)
{
    // The exact length and both codes are required, because identification is the only general
    // command answered.
    if (req.size() != 8 || ByteReader::u8OrZero(req, layout::CotOffset) != cot::Identification
        || ByteReader::u8OrZero(req, layout::InfOffset) != inf::Identification)
        return simMalformed(QStringLiteral("general command that is not the identification request"));
    if (m_knobs.echoAddress)
        m_replyAddress = ByteReader::u8OrZero(req, layout::AddrOffset);
    const SimIdentity& id = m_data.identity;
    const quint8 addr = m_knobs.echoAddress ? ByteReader::u8OrZero(req, layout::AddrOffset) : id.address;
    QByteArray out;
    out.append(char(typ::Identification));
    out.append(char(VsqSingle));
    // Form C differs from the others here too: it answers with cause 0x03 in place of the
    // identification cause.
    out.append(char(m_knobs.identForm == 'C' ? 0x03 : cot::Identification));
    out.append(char(addr));
    out.append(char(FunGeneric));
    out.append(char(inf::Identification));
    out.append('\0');
    const QByteArray name = SimAsduBuilder::encodeText(id.model);
    const QByteArray version = SimAsduBuilder::encodeText(id.version);
    // Cuts or fills with NUL to exactly n bytes: with n = 5, "ABCDEFG" becomes "ABCDE" and "AB"
    // gets three NULs.
    auto fixed = [](QByteArray b, int n) {
        b = b.left(n);
        b.append(QByteArray(n - b.size(), '\0'));
        return b;
    };
    // Forms A and C have fixed fields and total 19 and 20 bytes, keeping only the low 16 bits of
    // the CRC. Any other form letter gets the length-prefixed fields.
    if (m_knobs.identForm == 'A') {
        out.append(fixed(name, 5));
        out.append(fixed(version, 5));
        out.append(SimAsduBuilder::le16(quint16(id.crc)));
    } else if (m_knobs.identForm == 'C') {
        out.append(fixed(name, 6));
        out.append(fixed(version, 5));
        out.append(SimAsduBuilder::le16(quint16(id.crc)));
    } else {
        auto field = [&out](const QByteArray& data) {
            // The length byte counts itself and the 0x01 after it, so a CRC of 2 bytes is
            // announced as 4.
            out.append(char(data.size() + 2));
            out.append('\x01');
            out.append(data);
        };
        // The limit of 250 bytes leaves room for those two, giving 252, which still fits the
        // length byte.
        field(name.left(250));
        field(version.left(250));
        // The CRC takes 2 bytes when it fits in 16 bits and 4 otherwise: 0x1234 is sent in 2,
        // 0x12345 in 4.
        field(SimAsduBuilder::le32(id.crc).left(id.crc > 0xFFFF ? 4 : 2));
        field(QByteArray(1, char(id.comtradeFlags)));
        field(QByteArray(1, char(id.language)));
    }
    return simAnswer(QStringLiteral("ident"), out, true);
}

SimResponse SimDevice::handleTimeSync(const QByteArray& req)
{
    // Seven time bytes follow the 6-byte header, which makes the required total of 13. The masks
    // strip the flag bits that share a byte with a time value, such as the weekday above the day
    // of the month.
    ByteReader r(req, 6);
    const int ms = r.u16();
    const int minute = r.u8() & 0x3F;
    const int hour = r.u8() & 0x1F;
    const int day = r.u8() & 0x1F;
    const int month = r.u8() & 0x0F;
    const int year = 2000 + (r.u8() & 0x7F);
    // The 16-bit millisecond field also carries the seconds: 12345 gives 12 s 345 ms. Values the
    // masks let through, such as minute 61 or 65 s, make the time invalid and are rejected below.
    const QDateTime t(QDate(year, month, day), QTime(hour, minute, ms / 1000, ms % 1000));
    if (!r.ok() || req.size() != 13 || !t.isValid())
        return simMalformed(QStringLiteral("time synchronisation with an impossible time"));
    // Positive when the requested time is ahead of the host; clock() adds it to the host's time.
    m_clockOffsetMs = QDateTime::currentDateTime().msecsTo(t);
    SimResponse resp;
    resp.kind = QStringLiteral("timesync");
    // A time synchronisation gets no reply; the problem text only reports the new time and does
    // not mean failure.
    resp.problem = QStringLiteral("clock set to %1").arg(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    return resp;
}

SimResponse SimDevice::handleRead(const QByteArray& req)
{
    // One read names exactly one group, so the length is fixed and the fields taken below are all
    // present.
    if (req.size() != 11 || ByteReader::u8OrZero(req, layout::CotOffset) != cot::GenericRead
        || ByteReader::u8OrZero(req, layout::NgdOffset) != 1)
        return simMalformed(QStringLiteral("generic read that is not one group of 11 bytes with COT 0x2A"));
    const quint8 inf = ByteReader::u8OrZero(req, layout::InfOffset);
    const quint8 group = ByteReader::u8OrZero(req, layout::FirstGroup);
    const quint8 entry = ByteReader::u8OrZero(req, layout::FirstEntry);
    const quint8 kod = ByteReader::u8OrZero(req, layout::FirstKod);
    if (inf != inf::ReadGroup && inf != inf::ReadEntry)
        return simMalformed(QStringLiteral("generic read with INF 0x%1").arg(inf, 2, 16, QLatin1Char('0')));
    QString kind;
    bool known = false;
    const QByteArray bytes = readReplyItems(group, kod, entry, req, &kind, &known);
    if (!known) {
        // Unknown data point: the invalid-data answer, which the tool passes over quietly.
        SimAsduBuilder b(cot::GenericReadInvalid, m_replyAddress, inf, ByteReader::u8OrZero(req, layout::RiiOffset));
        // The kind that readReplyItems may have set is discarded. A settings read with no group
        // selected therefore counts as "unknown-read", and knobs set for "setting-value" do not
        // touch it.
        SimResponse r = simAnswer(QStringLiteral("unknown-read"), b.bytes());
        r.problem = QStringLiteral("no data for group 0x%1 KOD 0x%2")
                        .arg(group, 2, 16, QLatin1Char('0'))
                        .arg(kod, 2, 16, QLatin1Char('0'));
        return r;
    }
    // A known group without items still yields a header, so an empty array here means the items
    // did not fit the one-byte count.
    if (bytes.isEmpty())
        return simMalformed(QStringLiteral("more than 255 items for group 0x%1").arg(group, 2, 16, QLatin1Char('0')));
    return simAnswer(kind, bytes);
}

// Picks the data for one group and KOD, and names the request's kind. The result is assumed known
// from the start; branches that find nothing to answer must clear the flag before they return.
QByteArray SimDevice::readReplyItems(
    quint8 group, quint8 kod, quint8 entry, const QByteArray& req, QString* kind, bool* known)
{
    SimAsduBuilder b(cot::GenericRead, m_replyAddress, ByteReader::u8OrZero(req, layout::InfOffset),
        ByteReader::u8OrZero(req, layout::RiiOffset));
    *known = true;
    // Entries count from 1, so the text at index 0 becomes entry 1.
    auto texts = [&b](quint8 g, const QStringList& list) {
        for (int i = 0; i < list.size(); ++i)
            b.addText(g, quint8(i + 1), kod::Name, list[i]);
    };
    // A point without an angle is skipped in an angle read, but the others keep their numbers: if
    // only points 1 and 3 have angles, the entries sent are 1 and 3.
    auto points = [&b, kod](quint8 g, const QList<SimPoint>& list) {
        for (int i = 0; i < list.size(); ++i) {
            const quint8 e = quint8(i + 1);
            if (kod == kod::Name)
                b.addText(g, e, kod, list[i].name);
            else if (kod == kod::Unit)
                b.addText(g, e, kod, list[i].unit);
            else if (kod == kod::Factor)
                b.addFloat(g, e, kod, list[i].factor);
            else if (kod == kod::Value)
                b.addFloat(g, e, kod, list[i].value);
            else if (kod == kod::Angle && list[i].hasAngle)
                b.addFloat(g, e, kod, list[i].angle);
        }
    };
    // Returns an empty kind for other KODs, so each caller first limits the KOD to those its group
    // supports.
    auto kodName = [kod](const char* prefix) -> QString {
        switch (kod) {
        case kod::Name:
            return QStringLiteral("%1-name").arg(QLatin1String(prefix));
        case kod::Unit:
            return QStringLiteral("%1-unit").arg(QLatin1String(prefix));
        case kod::Factor:
            return QStringLiteral("%1-factor").arg(QLatin1String(prefix));
        case kod::Value:
            return QStringLiteral("%1-value").arg(QLatin1String(prefix));
        case kod::Angle:
            return QStringLiteral("%1-angle").arg(QLatin1String(prefix));
        case kod::Precision:
            return QStringLiteral("%1-precision").arg(QLatin1String(prefix));
        case kod::Range:
            return QStringLiteral("%1-range").arg(QLatin1String(prefix));
        default:
            return QString();
        }
    };

    const quint8 inf = ByteReader::u8OrZero(req, layout::InfOffset);
    const quint8 rii = ByteReader::u8OrZero(req, layout::RiiOffset);
    // Has to come before the ReadGroup check below: the same group and KOD read with ReadGroup
    // return the digital channel names of a fault record instead.
    if (group == group::Reports && inf == inf::ReadEntry && kod == kod::Name) {
        *kind = QStringLiteral("report");
        // Category and page come from the last "report-page" write, not from this request.
        // Categories run from 1 to 4 and are stored from index 0.
        const QList<SimReportRow>& rows = m_data.reports[qBound(1, m_reportCategory, 4) - 1];
        // Pages hold 100 rows and count from 0, so page 2 covers rows 200 to 299. A page past the
        // end gives an answer without items, which is not an error.
        for (int i = m_reportPage * 100; i < rows.size() && i < m_reportPage * 100 + 100; ++i)
            b.addItem(group::Reports, rows[i].nameIndex, 0x01, gdd::ReportItem, layout::ReportItemSize, 1,
                reportRowData(rows[i]));
        return b.bytes();
    }
    if (inf != inf::ReadGroup) {
        *known = false;
        return {};
    }

    if ((group == group::ProtectDesc || group == group::AlarmDesc) && kod == kod::Name) {
        *kind = group == group::ProtectDesc ? QStringLiteral("protect-desc") : QStringLiteral("alarm-desc");
        texts(group, group == group::ProtectDesc ? m_data.protectDescriptions : m_data.alarmDescriptions);
    } else if (group == group::ProtectValues
        && (kod == kod::Name || kod == kod::Unit || kod == kod::Factor || kod == kod::Value || kod == kod::Angle)) {
        *kind = kodName("protect");
        points(group, m_data.protection);
    } else if (group == group::YaoCeTemplate && (kod == kod::Name || kod == kod::Unit || kod == kod::Factor)) {
        *kind = kodName("yc");
        points(group, m_data.measured);
    } else if (group == group::YaoXinTemplate && kod == kod::Name) {
        *kind = QStringLiteral("yx-name");
        texts(group, m_data.binaryInputNames);
    } else if (group == group::KaiRuNames && kod == kod::Name) {
        *kind = QStringLiteral("bi-name");
        texts(group, m_data.binaryInputNames);
    } else if (group == group::YaoKongTemplate && kod == kod::Name) {
        *kind = QStringLiteral("yk-name");
        // Each relay takes two entries, one per name: the third relay (j = 2) has entries 5 and 6.
        // The relay command in handleWrite numbers differently, with one entry per relay and the
        // value choosing the name.
        for (int j = 0; j < m_data.relays.size(); ++j) {
            b.addText(group, quint8(2 * j + 1), kod::Name, m_data.relays[j].first);
            b.addText(group, quint8(2 * j + 2), kod::Name, m_data.relays[j].second);
        }
    } else if (group == group::PulseTemplate && (kod == kod::Name || kod == kod::Unit || kod == kod::Factor)) {
        *kind = kodName("pulse");
        points(group, m_data.pulses);
    } else if (group >= group::ReportNamesFirst && group <= ReportNamesEnd && kod == kod::Name) {
        *kind = QStringLiteral("report-name");
        const int segment = group - group::ReportNamesFirst;
        // A group within the range but beyond the stored segments is also answered without items.
        if (group != ReportNamesEnd && segment < m_data.reportNameSegments.size())
            texts(group, m_data.reportNameSegments[segment]);
        // The segment after the last one answers without items, and so ends the tool's chain.
    } else if (group == group::PulseValues && kod == kod::Value) {
        *kind = QStringLiteral("pulse-value");
        // While frozen, the snapshot taken by the freeze command is sent; otherwise the running
        // counts.
        const QVector<quint32>& counts = m_pulsesFrozen ? m_frozenCounts : m_pulseCounts;
        for (int i = 0; i < counts.size(); ++i)
            b.addUnsigned(group, quint8(i + 1), kod::Value, counts[i], 4);
    } else if (group == group::YaBan && kod == kod::Name) {
        *kind = QStringLiteral("strap-name");
        texts(group, m_data.strapNames);
    } else if (group == group::YaBan && kod == kod::Value) {
        *kind = QStringLiteral("strap-value");
        for (int i = 0; i < m_data.strapStates.size(); ++i)
            b.addByte(group, quint8(i + 1), kod::Value, m_data.strapStates[i] ? 0x02 : 0x01);
    } else if (group == group::DeviceControl && entry == entry::ActiveSettingGroup && kod == kod::Value) {
        *kind = QStringLiteral("active-group");
        // No active group is a known answer, not an unknown read: the kind stays "active-group",
        // the cause says invalid data and the value is all ones, which is -1 as an Int32.
        if (m_data.activeGroup < 0) {
            SimAsduBuilder none(cot::GenericReadInvalid, m_replyAddress, inf, rii);
            none.addItem(group::DeviceControl, entry::ActiveSettingGroup, kod::Value, gdd::Int32, 4, 1,
                SimAsduBuilder::le32(0xFFFFFFFF));
            return none.bytes();
        }
        b.addUnsigned(group::DeviceControl, entry::ActiveSettingGroup, kod::Value, quint32(m_data.activeGroup), 1);
    } else if (group == group::Settings
        && (kod == kod::Name || kod == kod::Unit || kod == kod::Precision || kod == kod::Range || kod == kod::Value)) {
        *kind = kodName("setting");
        // Settings are read from the group chosen by a "group-select" write, which need not be the
        // active one. With none selected, or one that no longer exists, the read counts as
        // unknown.
        const SimSettingGroup* g = m_selectedGroup >= 0 ? m_data.group(quint8(m_selectedGroup)) : nullptr;
        if (!g) {
            *known = false;
            return {};
        }
        // Items carry each setting's own entry number rather than its position, so gaps in the
        // numbering are preserved.
        for (const SimSetting& s : g->settings) {
            if (kod == kod::Name)
                b.addText(group, s.entry, kod, s.name);
            else if (kod == kod::Unit)
                b.addText(group, s.entry, kod, s.unit);
            else if (kod == kod::Precision) {
                // One item holds two single-byte numbers, the width and then the decimals, hence
                // size 1 and count 2 below.
                QByteArray precision;
                precision.append(char(s.width));
                precision.append(char(s.decimals));
                b.addItem(group, s.entry, kod, gdd::Unsigned, 1, 2, precision);
            } else if (kod == kod::Range)
                b.addFloats(group, s.entry, kod, { s.min, s.max, s.step }, s.rangeType);
            else if (s.isFloat())
                b.addItem(group, s.entry, kod, s.floatType, 4, 1, SimAsduBuilder::f32(float(s.value)));
            else
                b.addUnsigned(group, s.entry, kod, quint32(qint64(s.value)), m_data.settingWidth);
        }
    } else if (group == group::DfrAnalogNames && kod == kod::Name) {
        *kind = QStringLiteral("dfr-analog-names");
        // Channel names belong to the record the fault-record server has current; with none, the
        // answer has a header and no items.
        const SimFaultRecord* r = m_faultRecords.currentRecord();
        if (r) {
            for (int i = 0; i < r->analog.size(); ++i)
                b.addText(group, quint8(i + 1), kod::Name, r->analog[i].name);
        }
    } else if (group == group::Reports && kod == kod::Name) {
        *kind = QStringLiteral("dfr-digital-names");
        const SimFaultRecord* r = m_faultRecords.currentRecord();
        if (r)
            texts(group, r->digitalNames);
    } else {
        *known = false;
        return {};
    }
    return b.bytes();
}

SimResponse SimDevice::handleWrite(const QByteArray& req)
{
    if (ByteReader::u8OrZero(req, layout::CotOffset) != cot::GenericWrite)
        return simMalformed(QStringLiteral("generic data with COT 0x%1 is not a write")
                                .arg(ByteReader::u8OrZero(req, layout::CotOffset), 2, 16, QLatin1Char('0')));
    // The smallest write is 15 bytes: 8 up to and including the item count, 6 of item header and 1
    // of data.
    if (req.size() < 15 || ByteReader::u8OrZero(req, layout::NgdOffset) == 0)
        return simMalformed(QStringLiteral("generic write without an item"));
    const quint8 inf = ByteReader::u8OrZero(req, layout::InfOffset);
    const quint8 rii = ByteReader::u8OrZero(req, layout::RiiOffset);
    const quint8 group = ByteReader::u8OrZero(req, layout::FirstGroup);
    const quint8 entry = ByteReader::u8OrZero(req, layout::FirstEntry);
    const quint8 value = ByteReader::u8OrZero(req, layout::FirstDataByte);
    // True for exactly one item with one data byte. Commands need this because they act on value
    // alone; a command of another shape ends as "unknown-write" below. Name and setting writes may
    // carry several items and do not use it.
    const bool single = ByteReader::u8OrZero(req, layout::NgdOffset) == 1 && req.size() == 15
        && ByteReader::u8OrZero(req, layout::FirstItemSize) == 1
        && ByteReader::u8OrZero(req, layout::FirstItemNumber) == 1;

    // Builds the echoed acknowledgement, negative when the check failed or a knob refuses this
    // kind. Most branches then read the cause back from byte 2 of the reply, so that a refusal by
    // either route leaves the state unchanged.
    auto ack = [&](const QString& kind, bool ok, quint8 okCot = cot::GenericWrite) {
        const bool refused = !ok || m_knobs.refuse.contains(kind);
        return simAnswer(kind, echo(req, refused ? cot::GenericWriteNegative : okCot));
    };

    if (inf == inf::WriteWithExecute) {
        if (group == group::DeviceControl && single) {
            switch (entry) {
            case entry::Reset: {
                SimResponse r = ack(QStringLiteral("reset"), true);
                // Only requests the restart through the response; beginRestart is not called here.
                r.restart = r.replies.first().bytes.at(2) == char(cot::GenericWrite);
                return r;
            }
            case entry::FactoryReset: {
                SimResponse r = ack(QStringLiteral("factory-reset"), true);
                if (r.replies.first().bytes.at(2) == char(cot::GenericWrite)) {
                    // Saved first because the assignment overwrites it. Address, model and a
                    // changed language thus survive a factory reset, while settings, names, straps
                    // and reports return to their initial data. Pulse counts live outside m_data
                    // and run on.
                    const SimIdentity identity = m_data.identity;
                    m_data = m_factory;
                    m_data.identity = identity;
                    r.restart = true;
                }
                return r;
            }
            case entry::DeviceLanguage: {
                SimResponse r = ack(QStringLiteral("language"), value <= 2);
                if (r.replies.first().bytes.at(2) == char(cot::GenericWrite))
                    m_data.identity.language = value;
                return r;
            }
            case entry::PulseFreeze: {
                const bool freeze = value == 1;
                // Values above 1 are refused, and are reported under "pulse-unfreeze" because only
                // 1 counts as a freeze.
                SimResponse r
                    = ack(freeze ? QStringLiteral("pulse-freeze") : QStringLiteral("pulse-unfreeze"), value <= 1);
                if (r.replies.first().bytes.at(2) == char(cot::GenericWrite)) {
                    // A second freeze while already frozen takes a new snapshot.
                    if (freeze)
                        m_frozenCounts = m_pulseCounts;
                    m_pulsesFrozen = freeze;
                }
                return r;
            }
            case entry::ActiveSettingGroup: {
                // The group must be numbered 0 to 7 and also exist in the data.
                SimResponse r = ack(QStringLiteral("active-switch"), value <= 7 && m_data.group(value));
                if (r.replies.first().bytes.at(2) == char(cot::GenericWrite))
                    m_data.activeGroup = value;
                return r;
            }
            case entry::SettingGroupSelect: {
                // Selecting only decides which group later settings reads refer to; the active
                // group does not change.
                SimResponse r = ack(QStringLiteral("group-select"), m_data.group(value) != nullptr);
                if (r.replies.first().bytes.at(2) == char(cot::GenericWrite))
                    m_selectedGroup = value;
                return r;
            }
            default:
                break;
            }
        } else if (group == group::YaBan && single) {
            // Entries count from 1 and 2 means on, so entry 3 with value 2 switches on
            // strapStates[2].
            const bool ok = entry >= 1 && entry <= m_data.strapStates.size() && (value == 1 || value == 2);
            SimResponse r = ack(QStringLiteral("strap-toggle"), ok);
            if (r.replies.first().bytes.at(2) == char(cot::GenericWrite))
                m_data.strapStates[entry - 1] = value == 2;
            return r;
        } else if (group == group::BoControl && single) {
            const bool ok = entry >= 1 && entry <= m_data.relays.size() && (value == 1 || value == 2);
            SimResponse r = ack(QStringLiteral("bo"), ok);
            // No relay state is kept; the operation shows only in the text, with value 1 giving
            // the relay's first name and 2 its second.
            if (ok)
                r.problem = QStringLiteral("relay %1: %2")
                                .arg(entry)
                                .arg(value == 1 ? m_data.relays[entry - 1].first : m_data.relays[entry - 1].second);
            return r;
        } else if (group == group::KaiRuNames) {
            return handleNameWrite(req, QStringLiteral("bi-name-execute"), true);
        } else if (group == group::Settings) {
            return handleSettingWrite(req, QStringLiteral("setting-execute"), true);
        }
    } else if (inf == inf::WriteWithConfirm) {
        if (group == group::Reports && single && rii == rii::ReportCheckPage) {
            // The entry carries the report category and the value carries the page; the "report"
            // read that follows uses both.
            const bool ok = entry >= 1 && entry <= 4;
            SimResponse r = ack(QStringLiteral("report-page"), ok, cot::GenericWriteConfirm);
            if (ok) {
                m_reportCategory = entry;
                m_reportPage = value;
            }
            return r;
        }
        if (group == group::Reports && single && rii == rii::ReportClearAll && entry == entry::ReportClearAll) {
            SimResponse r = ack(QStringLiteral("report-clear"), true, cot::GenericWriteConfirm);
            // These writes succeed with the confirm cause, so that is the one to compare with,
            // unlike in the execute branches above. The rows of every category are then cleared.
            if (r.replies.first().bytes.at(2) == char(cot::GenericWriteConfirm)) {
                for (auto& rows : m_data.reports)
                    rows.clear();
            }
            return r;
        }
        // The check runs the same validation as the execute write but stores nothing.
        if (group == group::KaiRuNames)
            return handleNameWrite(req, QStringLiteral("bi-name-check"), false);
        if (group == group::Settings)
            return handleSettingWrite(req, QStringLiteral("setting-check"), false);
    }
    // Every write not matched above ends here, including control entries that left the switch
    // through default, and is refused without changing anything.
    SimResponse r = simAnswer(QStringLiteral("unknown-write"), echo(req, cot::GenericWriteNegative));
    r.problem = QStringLiteral("no such write (INF 0x%1, group 0x%2, entry 0x%3)")
                    .arg(inf, 2, 16, QLatin1Char('0'))
                    .arg(group, 2, 16, QLatin1Char('0'))
                    .arg(entry, 2, 16, QLatin1Char('0'));
    return r;
}

SimResponse SimDevice::handleNameWrite(const QByteArray& req, const QString& kind, bool execute)
{
    const quint8 okCot = execute ? cot::GenericWrite : cot::GenericWriteConfirm;
    QString problem;
    // Items are applied to a copy, so one bad item rejects the whole write and leaves no name half
    // changed.
    QStringList names = m_data.binaryInputNames;
    // Reading starts at the item count, byte 7, and the items follow directly after it.
    ByteReader r(req, 7);
    const int count = r.u8();
    for (int i = 0; i < count; ++i) {
        const quint8 group = r.u8();
        const quint8 entry = r.u8();
        const quint8 kod = r.u8();
        const quint8 type = r.u8();
        const quint8 size = r.u8();
        const quint8 number = r.u8();
        const QByteArray data = r.bytes(size * number);
        // Checked once after the whole item has been read and before its values are used, so a
        // count larger than the data ends the loop here.
        if (!r.ok()) {
            problem = QStringLiteral("item %1 cut short").arg(i + 1);
            break;
        }
        // The entry range is checked here because entry - 1 indexes the list below; writes can
        // rename existing inputs but not add any.
        if (group != group::KaiRuNames || kod != kod::Name || type != gdd::Text || number != 1 || entry < 1
            || entry > names.size()) {
            problem = QStringLiteral("item %1: not a name of binary input 1..%2").arg(i + 1).arg(names.size());
            break;
        }
        // Names travel in fields of 10 bytes on an English device and 20 on any other (two bytes per
        // Cyrillic or Chinese letter); a Chinese device takes no names at all.
        const int field = m_data.identity.language == 1 ? 10 : 20;
        if (m_data.identity.language == 0 || size != field) {
            problem = QStringLiteral("item %1: a name of %2 bytes, this device (language %3) takes %4")
                          .arg(i + 1)
                          .arg(size)
                          .arg(m_data.identity.language)
                          .arg(m_data.identity.language == 0 ? 0 : field);
            break;
        }
        const QString name = decodeText(data);
        if (name.isEmpty()) {
            problem = QStringLiteral("item %1: empty name").arg(i + 1);
            break;
        }
        // If two items name the same entry, the later one wins.
        names[entry - 1] = name;
    }
    // A refusal by knob leaves the problem text empty, which tells it apart from a write that
    // failed validation.
    const bool ok = problem.isEmpty() && !m_knobs.refuse.contains(kind);
    SimResponse resp = simAnswer(kind, echo(req, ok ? okCot : cot::GenericWriteNegative));
    resp.problem = problem;
    // The same list answers both "yx-name" and "bi-name" reads, so a new name appears in both.
    if (ok && execute)
        m_data.binaryInputNames = names;
    return resp;
}
