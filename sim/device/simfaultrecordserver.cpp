/*
 * Answers disturbance orders from a list of fault records that it does not own. A client can list
 * the records, select one or ask for its data, step through its tags, then acknowledge a channel
 * and request it repeatedly until the end-of-channel answer. Between requests the server remembers
 * the selected record, the tag step and the next block of each channel; selecting a record or
 * asking for its data restarts both counters.
 */
#include "sim/device/simfaultrecordserver.h"

#include "protocol/bytereader.h"
#include "protocol/iec103constants.h"
#include "sim/device/simasdubuilder.h"

using namespace iec103;

namespace {
// The six bytes every answer here starts with; callers append the rest. The cause is fixed to
// DisturbanceData.
QByteArray disturbanceHeader(quint8 typ, quint8 vsq, quint8 addr)
{
    QByteArray b;
    b.append(char(typ));
    b.append(char(vsq));
    b.append(char(cot::DisturbanceData));
    b.append(char(addr));
    b.append(char(FunGeneric));
    b.append('\0');
    return b;
}
} // namespace

// Only the pointers are kept, so the list and the block size must outlive this object. Changes to
// either take effect at the next request.
SimFaultRecordServer::SimFaultRecordServer(const QList<SimFaultRecord>* records, const int* samplesPerBlock)
    : m_records(records)
    , m_samplesPerBlockSource(samplesPerBlock)
{
}

// Restarts the transfer but keeps the selected record. The emptied block list is grown again, with
// zeros, on the next channel order.
void SimFaultRecordServer::reset()
{
    m_tagStep = 0;
    m_nextBlock.clear();
}

// With duplicate numbers the first record wins. The pointer refers into the list and is good only
// until the list changes.
const SimFaultRecord* SimFaultRecordServer::record(quint16 fan) const
{
    for (const SimFaultRecord& r : *m_records) {
        if (r.fan == fan)
            return &r;
    }
    return nullptr;
}

// Falls back to the first record when none was selected or the selected one has left the list;
// null only if the list is empty.
const SimFaultRecord* SimFaultRecordServer::currentRecord() const
{
    const SimFaultRecord* r = m_recordSelected ? record(m_recordFan) : nullptr;
    if (!r && !m_records->isEmpty())
        r = &m_records->first();
    return r;
}

SimResponse SimFaultRecordServer::handle(const QByteArray& req, quint8 addr)
{
    // Passing the length check guarantees that bytes 0 to 10 exist for the reads below.
    if (req.size() != 11 || ByteReader::u8OrZero(req, layout::CotOffset) != cot::DisturbanceData)
        return simMalformed(QStringLiteral("disturbance order that is not 11 bytes with COT 0x1F"));
    const quint8 typ = ByteReader::u8OrZero(req, 0);
    const quint8 too = ByteReader::u8OrZero(req, layout::OrderType);
    // Low byte first: bytes 02 01 give 0x0102, record 258.
    const quint16 fan = quint16(ByteReader::u8OrZero(req, 8) | (ByteReader::u8OrZero(req, 9) << 8));
    const quint8 acc = ByteReader::u8OrZero(req, 10);

    // Handled before the record lookup because a list request needs no record; an empty list is
    // answered with a count of 0.
    if (typ == typ::DisturbanceOrder && too == too::RequestList) {
        // The count travels in the single vsq byte, hence the cap.
        const int n = qMin((*m_records).size(), 255);
        QByteArray out = disturbanceHeader(typ::DisturbanceList, quint8(n), addr);
        for (int i = 0; i < n; ++i) {
            const SimFaultRecord& r = (*m_records)[i];
            const QTime t = r.time.time();
            const QDate d = r.time.date();
            out.append(SimAsduBuilder::le16(r.fan));
            out.append(char(r.status));
            // Milliseconds within the minute: 12.345 s is sent as 12345. The largest value, 59999,
            // fits 16 bits.
            out.append(SimAsduBuilder::le16(quint16(t.second() * 1000 + t.msec())));
            out.append(char(t.minute()));
            out.append(char(t.hour()));
            out.append(char(d.day()));
            out.append(char(d.month()));
            out.append(char((d.year() - 2000) & 0xFF));
        }
        return simAnswer(QStringLiteral("dfr-list"), out, true);
    }

    // The kind is settled before the record is looked up, so a reply about an unknown record still
    // names the order it refuses. The acknowledgement has its own ASDU type; the other four orders
    // share one.
    QString kind;
    if (typ == typ::DisturbanceAck && too == too::ChannelAck)
        kind = QStringLiteral("dfr-channel-ack");
    else if (typ == typ::DisturbanceOrder && too == too::SelectFault)
        kind = QStringLiteral("dfr-select");
    else if (typ == typ::DisturbanceOrder && too == too::RequestData)
        kind = QStringLiteral("dfr-data");
    else if (typ == typ::DisturbanceOrder && too == too::RequestTags)
        kind = QStringLiteral("dfr-tags");
    else if (typ == typ::DisturbanceOrder && too == too::RequestChannel)
        kind = QStringLiteral("dfr-channel");
    else
        return simMalformed(QStringLiteral("unknown type of order 0x%1").arg(too, 2, 16, QLatin1Char('0')));

    const SimFaultRecord* r = record(fan);
    if (!r) {
        SimResponse resp;
        resp.kind = kind;
        resp.problem = QStringLiteral("no fault record %1").arg(fan);
        return resp;
    }
    QByteArray out;
    if (kind == QLatin1String("dfr-select")) {
        // Reached only for a record that exists, so a select with an unknown number leaves the
        // current selection and counters alone.
        m_recordFan = fan;
        m_recordSelected = true;
        reset();
        const QTime t = r->time.time();
        out = disturbanceHeader(typ::DisturbanceReady, VsqSingle, addr);
        out.append('\0');
        out.append('\x01'); // TOV: instantaneous values
        out.append(SimAsduBuilder::le16(r->fan));
        out.append(SimAsduBuilder::le16(r->networkFault));
        out.append(char(r->analog.size()));
        // The count comes from the first channel and stands for the whole record, so channels
        // should have equal lengths.
        out.append(SimAsduBuilder::le16(quint16(r->sampleCount())));
        out.append(SimAsduBuilder::le16(r->intervalUs));
        out.append(SimAsduBuilder::le16(quint16(t.second() * 1000 + t.msec())));
        out.append(char(t.minute()));
        out.append(char(t.hour()));
        return simAnswer(kind, out, true);
    }
    // Selects the record as well, so a data request works without a select before it and restarts
    // a transfer in progress.
    if (kind == QLatin1String("dfr-data")) {
        m_recordFan = fan;
        m_recordSelected = true;
        reset();
        out = disturbanceHeader(typ::TagsReady, VsqSingle, addr);
        out.append('\0');
        out.append('\0');
        out.append(SimAsduBuilder::le16(fan));
        return simAnswer(kind, out, true);
    }
    if (kind == QLatin1String("dfr-tags")) {
        // Successive requests get the initial states, the changes, then the end of tags, after
        // which the cycle starts over. The step is a single counter shared by all records, not one
        // per record.
        const int step = m_tagStep;
        m_tagStep = (m_tagStep + 1) % 3;
        if (step == 2) {
            out = disturbanceHeader(typ::EndOfTransmission, VsqSingle, addr);
            out.append(char(too::EndOfTags));
            out.append('\x01');
            out.append(SimAsduBuilder::le16(fan));
            out.append('\0');
            return simAnswer(kind, out, true);
        }
        out = disturbanceHeader(typ::Tags, VsqSingle, addr);
        out.append(SimAsduBuilder::le16(fan));
        if (step == 0) {
            const int n = qMin(r->initialStates.size(), 255);
            out.append(char(n));
            for (int i = 0; i < n; ++i) {
                // Three zero bytes fill the place of the position and spare byte in a change
                // entry, so both kinds of tag are five bytes long.
                out.append(QByteArray(3, '\0'));
                out.append(char(i + 1));
                out.append(char(r->initialStates[i]));
            }
        } else {
            const int n = qMin(r->changes.size(), 255);
            out.append(char(n));
            for (int i = 0; i < n; ++i) {
                out.append(SimAsduBuilder::le16(r->changes[i].position));
                out.append('\0');
                out.append(char(r->changes[i].channel));
                out.append(char(r->changes[i].state));
            }
        }
        return simAnswer(kind, out, true);
    }
    // Both remaining orders name a channel, counted from 1. Checking here keeps the acc - 1
    // indexing below in range; channel 0 is refused.
    if (acc < 1 || acc > r->analog.size()) {
        SimResponse resp;
        resp.kind = kind;
        resp.problem = QStringLiteral("record %1 has no analogue channel %2").arg(fan).arg(acc);
        return resp;
    }
    const SimAnalogChannel& ch = r->analog[acc - 1];
    // After a reset the list is empty; new entries start at zero, the first block.
    if (m_nextBlock.size() < r->analog.size())
        m_nextBlock.resize(r->analog.size());
    if (kind == QLatin1String("dfr-channel-ack")) {
        // An acknowledgement rewinds this channel, so its samples can be fetched again from the
        // start; other channels keep their place.
        m_nextBlock[acc - 1] = 0;
        out = disturbanceHeader(typ::ChannelReady, VsqSingle, addr);
        out.append('\0');
        out.append('\x01');
        out.append(SimAsduBuilder::le16(fan));
        out.append(char(acc));
        out.append(SimAsduBuilder::f32(ch.primary));
        out.append(SimAsduBuilder::f32(ch.secondary));
        out.append(SimAsduBuilder::f32(ch.reference));
        return simAnswer(kind, out, true);
    }
    // Channel request: the next block, or the end of the channel after the last one.
    const int perBlock = qBound(1, *m_samplesPerBlockSource, 1000);
    // With 250 samples and 100 per block, requests start at 0, 100 and 200 and carry 100, 100 and
    // 50 values. The fourth starts at 300, gets the end of channel and rewinds. A channel without
    // samples ends at once.
    const int start = m_nextBlock[acc - 1] * perBlock;
    if (start >= ch.samples.size()) {
        m_nextBlock[acc - 1] = 0;
        out = disturbanceHeader(typ::EndOfTransmission, VsqSingle, addr);
        out.append(char(too::EndOfChannel));
        out.append('\x01');
        out.append(SimAsduBuilder::le16(fan));
        out.append(char(acc));
        return simAnswer(kind, out, true);
    }
    const int n = qMin(perBlock, ch.samples.size() - start);
    ++m_nextBlock[acc - 1];
    out = disturbanceHeader(typ::DisturbanceValues, VsqSingle, addr);
    out.append('\0');
    out.append('\x01');
    out.append(SimAsduBuilder::le16(fan));
    out.append(char(acc));
    out.append(SimAsduBuilder::le16(quint16(n)));
    out.append(SimAsduBuilder::le16(0));
    // The cast keeps the two's complement bits, so -2 goes out as 0xFFFE.
    for (int i = 0; i < n; ++i)
        out.append(SimAsduBuilder::le16(quint16(ch.samples[start + i])));
    return simAnswer(kind, out);
}
