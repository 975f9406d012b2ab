/*
 * Loads a JSON device file on top of a SimDeviceData the caller has already filled, and writes a
 * reduced template JSON in the other direction. Loading checks the root keys one after another and
 * stores each section straight into the caller's data, so a section without a key keeps its
 * previous content. The load stops at the first bad value with a message, and sections stored
 * before that point stay changed. Missing or wrongly typed fields mostly fall back to defaults
 * rather than failing.
 */
#include "sim/device/simdevicedata.h"

#include "sim/device/simfaultrecordjson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A value that is not an array gives an empty list. An element that is not text becomes an empty
// string instead of being dropped, so later entries keep their index.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

// Shared by protection, measured and pulses. A missing factor becomes 1.0, the other missing
// fields become empty or 0, and an entry that is not an object still yields a default point, so
// positions in the list match the file.
QList<SimPoint> points(const QJsonValue& v)
{
    QList<SimPoint> out;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        SimPoint p;
        p.name = o.value("name").toString();
        p.unit = o.value("unit").toString();
        p.factor = float(o.value("factor").toDouble(1.0));
        p.value = float(o.value("value").toDouble());
        // Presence of the key decides, not its value: "angle": 0 still marks the point as having
        // an angle.
        p.hasAngle = o.contains("angle");
        p.angle = float(o.value("angle").toDouble());
        out << p;
    }
    return out;
}

// Text that does not match the format gives an invalid QDateTime; the caller has to test
// isValid().
QDateTime dateTime(const QJsonValue& v)
{
    return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

bool simLoadDeviceData(const QString& path, SimDeviceData* data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A syntax error gives a null document. A top-level array parses, but has no keys to look up,
    // so it is rejected here too.
    if (doc.isNull() || !doc.isObject()) {
        *error = QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset);
        return false;
    }
    const QJsonObject root = doc.object();

    // Identity is merged field by field, with the current value as each default: {"address": 5}
    // changes the address and leaves model, version and the rest.
    if (root.contains("identity")) {
        const QJsonObject id = root.value("identity").toObject();
        SimIdentity& i = data->identity;
        i.address = quint8(id.value("address").toInt(i.address));
        i.model = id.value("model").toString(i.model);
        i.version = id.value("version").toString(i.version);
        // The crc is hex text, so the fallback is formatted in hex as well: 0x1A2B becomes "1a2b"
        // and parses back to 0x1A2B. A JSON number is not text and keeps the current crc.
        i.crc = quint32(id.value("crc").toString(QString::number(i.crc, 16)).toUInt(nullptr, 16));
        i.comtradeFlags = quint32(id.value("comtradeFlags").toInt(int(i.comtradeFlags)));
        i.language = quint8(id.value("language").toInt(i.language));
    }
    if (root.contains("protectDescriptions"))
        data->protectDescriptions = strings(root.value("protectDescriptions"));
    if (root.contains("alarmDescriptions"))
        data->alarmDescriptions = strings(root.value("alarmDescriptions"));
    if (root.contains("protection"))
        data->protection = points(root.value("protection"));
    if (root.contains("measured"))
        data->measured = points(root.value("measured"));
    if (root.contains("pulses"))
        data->pulses = points(root.value("pulses"));
    // Names and states are parallel lists, so both are cleared and refilled together to keep index
    // i on the same input. A missing state reads as false.
    if (root.contains("binaryInputs")) {
        data->binaryInputNames.clear();
        data->binaryInputStates.clear();
        for (const QJsonValue& e : root.value("binaryInputs").toArray()) {
            data->binaryInputNames << e.toObject().value("name").toString();
            data->binaryInputStates << e.toObject().value("state").toBool();
        }
    }
    if (root.contains("straps")) {
        data->strapNames.clear();
        data->strapStates.clear();
        for (const QJsonValue& e : root.value("straps").toArray()) {
            data->strapNames << e.toObject().value("name").toString();
            data->strapStates << e.toObject().value("state").toBool();
        }
    }
    if (root.contains("relays")) {
        data->relays.clear();
        // QJsonArray::at() past the end yields an undefined value, so a relay listed with one name
        // gets an empty second name.
        for (const QJsonValue& e : root.value("relays").toArray()) {
            const QJsonArray pair = e.toArray();
            data->relays << qMakePair(pair.at(0).toString(), pair.at(1).toString());
        }
    }
    if (root.contains("reportNames")) {
        data->reportNameSegments.clear();
        for (const QJsonValue& e : root.value("reportNames").toArray())
            data->reportNameSegments << strings(e);
    }
    if (root.contains("reports")) {
        const QJsonObject reports = root.value("reports").toObject();
        // The order of these keys is the index into data->reports (trip 0, supervision 1, soe 2,
        // operation 3) and must follow the order given there.
        const char* keys[4] = { "trip", "supervision", "soe", "operation" };
        for (int c = 0; c < 4; ++c) {
            // A category that is absent keeps its rows, while one given as [] ends up empty.
            if (!reports.contains(keys[c]))
                continue;
            data->reports[c].clear();
            for (const QJsonValue& e : reports.value(keys[c]).toArray()) {
                const QJsonObject o = e.toObject();
                SimReportRow r;
                r.nameIndex = quint8(o.value("name").toInt());
                r.time = dateTime(o.value("time"));
                r.occurred = o.value("occurred").toBool(true);
                r.phase = quint8(o.value("phase").toInt());
                r.value = o.value("value").toDouble();
                r.unit = o.value("unit").toString();
                r.relativeMs = quint32(o.value("relativeMs").toInt());
                // Each row needs a valid time; the first bad one ends the whole load.
                if (!r.time.isValid()) {
                    *error = QStringLiteral("%1: report time \"%2\" is not yyyy-MM-dd hh:mm:ss.zzz")
                                 .arg(path, o.value("time").toString());
                    return false;
                }
                data->reports[c] << r;
            }
        }
    }
    if (root.contains("settingWidth")) {
        // Anything but an integer reads as 0 here and so fails the check below, including the text
        // "2".
        const int w = root.value("settingWidth").toInt();
        if (w != 2 && w != 4) {
            *error = QStringLiteral("%1: settingWidth must be 2 or 4").arg(path);
            return false;
        }
        data->settingWidth = w;
    }
    if (root.contains("activeGroup"))
        data->activeGroup = root.value("activeGroup").toInt();
    if (root.contains("settingGroups")) {
        for (const QJsonValue& e : root.value("settingGroups").toArray()) {
            const QJsonObject o = e.toObject();
            SimSettingGroup g;
            // The id must be hex text: "50" gives 0x50, which is 80. Text that is not hex gives 0.
            g.id = quint8(o.value("id").toString().toUInt(nullptr, 16));
            for (const QJsonValue& sv : o.value("settings").toArray()) {
                const QJsonObject so = sv.toObject();
                SimSetting s;
                s.entry = quint8(so.value("entry").toInt());
                s.name = so.value("name").toString();
                s.unit = so.value("unit").toString();
                s.width = quint8(so.value("width").toInt(6));
                s.decimals = quint8(so.value("decimals").toInt());
                s.min = float(so.value("min").toDouble());
                s.max = float(so.value("max").toDouble());
                s.step = float(so.value("step").toDouble(1.0));
                // Kept as a double, unlike the limits: a 4-byte integer setting can exceed
                // 16777216, beyond which a float no longer holds every integer exactly.
                s.value = so.value("value").toDouble();
                s.floatType = quint8(so.value("floatType").toInt(7));
                s.rangeType = quint8(so.value("rangeType").toInt(7));
                // A missing rangeType has already become 7 and passes. Failing here leaves the
                // stored group untouched, because g is stored only once all its settings are read.
                if (s.rangeType != 6 && s.rangeType != 7) {
                    *error = QStringLiteral("%1: setting %2 of group %3: rangeType must be 6 or 7")
                                 .arg(path)
                                 .arg(s.entry)
                                 .arg(o.value("id").toString());
                    return false;
                }
                g.settings << s;
            }
            // Replacement is by whole group: settings the file omits from a listed group are gone,
            // not merged. An existing group keeps its place in the list; a new id goes to the end.
            if (SimSettingGroup* existing = data->group(g.id))
                *existing = g;
            else
                data->settingGroups << g;
        }
    }
    // The decoder runs only if the key exists, and clears the list first, so [] removes the
    // default records while an absent key keeps them. Its message lacks the file name, which is
    // put in front here.
    if (root.contains("faultRecords")
        && !simFaultRecordsFromJson(root.value("faultRecords").toArray(), &data->faultRecords, error)) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return true;
}

// The result is not input for simLoadDeviceData: model and version sit at the root instead of
// under identity, and binaryInputs are plain names without states.
bool simWriteTemplateJson(const SimDeviceData& data, const QString& path, QString* error)
{
    // Values and angles are left out. Widening the factor shows the float's exact value, so 0.1f
    // is written as about 0.10000000149.
    auto pointArray = [](const QList<SimPoint>& list) {
        QJsonArray a;
        for (const SimPoint& p : list)
            a.append(QJsonObject { { "name", p.name }, { "unit", p.unit }, { "factor", double(p.factor) } });
        return a;
    };
    QJsonArray relays;
    for (const auto& r : data.relays)
        relays.append(QJsonArray { r.first, r.second });
    QJsonArray records;
    // Segments are flattened in order, so a name's position equals SimReportRow::nameIndex: after
    // a first segment of 3 names, the next segment starts at 3.
    for (const QStringList& segment : data.reportNameSegments) {
        for (const QString& name : segment)
            records.append(name);
    }
    QJsonArray settings;
    for (const SimSettingGroup& g : data.settingGroups) {
        for (const SimSetting& s : g.settings) {
            // The group goes out as a number, so group 0x50 appears as 80, unlike the hex text the
            // loader reads.
            settings.append(
                QJsonObject { { "group", g.id }, { "entry", s.entry }, { "name", s.name }, { "unit", s.unit } });
        }
    }
    // Language codes other than 0 and 2 are written as English.
    const QJsonObject root {
        { "model", data.identity.model },
        { "version", data.identity.version },
        { "language",
            data.identity.language == 0       ? "Chinese"
                : data.identity.language == 2 ? "Russian"
                                              : "English" },
        { "measured", pointArray(data.measured) },
        { "pulses", pointArray(data.pulses) },
        { "binaryInputs", QJsonArray::fromStringList(data.binaryInputNames) },
        { "relays", relays },
        { "records", records },
        { "settings", settings },
    };
    QFile file(path);
    // QFile buffers writes, so a full disk may only show at flush(); without that test the
    // function could report success for an incomplete file.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
