// The simulated device's setting writes (check with INF F9, execute with INF FA) and the value
// checks behind them.
#include "sim/device/simdevice.h"

#include "protocol/bytereader.h"
#include "protocol/iec103constants.h"
#include "sim/device/simsettings.h"

#include <QtMath>

using namespace iec103;

namespace {

// The request's bytes with another cause of transmission: a write's acknowledgement echoes its items.
QByteArray echoed(const QByteArray& req, quint8 cot)
{
    QByteArray out = req;
    out[2] = char(cot);
    return out;
}

} // namespace

bool simSettingValueFits(const SimSetting& s, double value, QString* problem)
{
    // The ends are singles, compared as such: a value one single beyond the maximum is outside.
    const float v = float(value);
    if (std::isnan(v) || v < s.min || v > s.max) {
        *problem = QStringLiteral("%1 outside %2..%3")
                       .arg(value, 0, 'g', 9)
                       .arg(double(s.min), 0, 'g', 9)
                       .arg(double(s.max), 0, 'g', 9);
        return false;
    }
    if (s.step > 0) {
        // The step and the minimum as the decimals they were written as (0.01, not the single
        // 0.0099999998 whose error grows with every step counted from a minimum of -1e7).
        const double step = QString::number(double(s.step), 'g', 7).toDouble();
        const double min = QString::number(double(s.min), 'g', 7).toDouble();
        const double steps = (double(v) - min) / step;
        // A float carries about 7 digits: allow what single precision loses on the value.
        const double slack = 1e-3 + std::fabs(double(v)) * 2e-7 / step;
        if (std::fabs(steps - std::round(steps)) > slack) {
            *problem = QStringLiteral("%1 is off the step %2 from %3").arg(value).arg(s.step).arg(s.min);
            return false;
        }
    }
    return true;
}

QList<QByteArray> SimDevice::receivedRequests(const QString& kind) const
{
    QList<QByteArray> frames;
    for (const ReceivedRequest& r : m_received) {
        if (r.kind == kind)
            frames << r.bytes;
    }
    return frames;
}

SimResponse SimDevice::handleSettingWrite(const QByteArray& req, const QString& kind, bool execute)
{
    const quint8 okCot = execute ? cot::GenericWrite : cot::GenericWriteConfirm;
    SimSettingGroup* g = m_selectedGroup >= 0 ? m_data.group(quint8(m_selectedGroup)) : nullptr;
    QString problem;
    QList<QPair<int, double>> changes;
    if (!g)
        problem = QStringLiteral("no setting group selected");
    ByteReader r(req, 7);
    const int count = r.u8();
    for (int i = 0; i < count && problem.isEmpty(); ++i) {
        const quint8 group = r.u8();
        const quint8 entry = r.u8();
        const quint8 kod = r.u8();
        const quint8 type = r.u8();
        const quint8 size = r.u8();
        const quint8 number = r.u8();
        const QByteArray data = r.bytes(size * number);
        if (!r.ok()) {
            problem = QStringLiteral("item %1 cut short").arg(i + 1);
            break;
        }
        int index = -1;
        for (int k = 0; k < g->settings.size(); ++k) {
            if (g->settings[k].entry == entry)
                index = k;
        }
        if (group != group::Settings || kod != kod::Value || number != 1 || index < 0) {
            problem = QStringLiteral("item %1: no setting entry %2 in group 0x%3")
                          .arg(i + 1)
                          .arg(entry)
                          .arg(m_selectedGroup, 2, 16, QLatin1Char('0'));
            break;
        }
        const SimSetting& s = g->settings[index];
        double v = 0;
        ByteReader d(data);
        if (s.isFloat()) {
            if ((type != gdd::Float && type != gdd::Real32) || size != 4) {
                problem = QStringLiteral("item %1: setting %2 wants a float").arg(i + 1).arg(entry);
                break;
            }
            v = d.f32();
        } else {
            if (type != gdd::Unsigned || (size != 1 && size != 2 && size != 4)) {
                problem
                    = QStringLiteral("item %1: setting %2 wants an unsigned of 1, 2 or 4 bytes").arg(i + 1).arg(entry);
                break;
            }
            const quint32 raw = size == 1 ? d.u8() : size == 2 ? d.u16() : d.u32();
            // Two's complement of the item's width when the setting can be negative.
            if (s.min < 0 && size < 4 && (raw >> (8 * size - 1)) & 1)
                v = double(qint64(raw) - (qint64(1) << (8 * size)));
            else if (s.min < 0 && size == 4)
                v = double(qint32(raw));
            else
                v = double(raw);
        }
        QString why;
        // The value the setting holds is taken back as it stands, on the step or not.
        const bool unchanged = s.isFloat() ? float(v) == float(s.value) : v == s.value;
        if (!unchanged && !simSettingValueFits(s, v, &why)) {
            problem = QStringLiteral("setting %1 (%2): %3").arg(entry).arg(s.name, why);
            break;
        }
        changes << qMakePair(index, v);
    }
    const bool ok = problem.isEmpty() && !m_knobs.refuse.contains(kind);
    SimResponse resp = simAnswer(kind, echoed(req, ok ? okCot : cot::GenericWriteNegative));
    resp.problem = problem;
    if (ok && execute) {
        for (const auto& c : changes)
            g->settings[c.first].value = c.second;
        const quint8 id = g->id;
        resp.restart = id == 0x5A || id == 0x61 || id == 0x62 || id == 0x63;
    }
    return resp;
}
