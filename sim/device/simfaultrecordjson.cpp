/*
 * Turns the faultRecords array into SimFaultRecord values, replacing whatever the list held. Each
 * record is built completely before it is appended; an entry that is not an object, or has an
 * invalid time, stops the run with its index in the message and leaves the earlier records in the
 * list.
 */
#include "sim/device/simfaultrecordjson.h"

#include <QJsonObject>

bool simFaultRecordsFromJson(const QJsonArray& array, QList<SimFaultRecord>* records, QString* error)
{
    records->clear();
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            *error = QStringLiteral("faultRecords[%1] is not an object").arg(i);
            return false;
        }
        const QJsonObject o = array.at(i).toObject();
        SimFaultRecord r;
        // Without a fan the record is numbered by position from 1, so the third entry gets 3.
        r.fan = quint16(o.value("fan").toInt(i + 1));
        r.networkFault = quint16(o.value("networkFault").toInt(1));
        r.status = quint8(o.value("status").toInt(0));
        r.time = QDateTime::fromString(o.value("time").toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        if (!r.time.isValid()) {
            *error = QStringLiteral("faultRecords[%1]: time is not \"yyyy-MM-dd hh:mm:ss.zzz\"").arg(i);
            return false;
        }
        r.intervalUs = quint16(o.value("intervalUs").toInt(1000));
        for (const QJsonValue& v : o.value("analog").toArray()) {
            const QJsonObject c = v.toObject();
            SimAnalogChannel channel;
            channel.name = c.value("name").toString();
            channel.primary = float(c.value("primary").toDouble(1.0));
            channel.secondary = float(c.value("secondary").toDouble(1.0));
            channel.reference = float(c.value("reference").toDouble(1.0));
            // Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap it to
            // -25536.
            for (const QJsonValue& s : c.value("samples").toArray())
                channel.samples.append(qint16(qBound(-32768, s.toInt(), 32767)));
            r.analog << channel;
        }
        // One name and one initial state per entry keep the two lists parallel. Changes count
        // channels from 1, so channel 1 is index 0 here.
        for (const QJsonValue& v : o.value("digital").toArray()) {
            const QJsonObject c = v.toObject();
            r.digitalNames << c.value("name").toString();
            r.initialStates << quint8(c.value("initial").toInt(0));
        }
        // Changes keep the file's order; nothing sorts them by position.
        for (const QJsonValue& v : o.value("changes").toArray()) {
            const QJsonObject c = v.toObject();
            SimDigitalChange change;
            change.position = quint16(c.value("position").toInt());
            change.channel = quint8(c.value("channel").toInt());
            change.state = quint8(c.value("state").toInt());
            r.changes << change;
        }
        records->append(r);
    }
    return true;
}
