/*
 * Builds the byte frame a settings write should have and compares it, as hex text, with what the
 * simulated device received. The checking and the executing write differ only in their prefix, so
 * both come from the same function.
 */
#include "support/settingwritefixture.h"

#include "protocol/bytetext.h"
#include "sim/device/simdevice.h"
#include "sim/device/simdevicedata.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace SettingWriteFixture {

QByteArray expectedWrite(const SimSettingGroup& group, int width, const QMap<int, double>& edits, bool check)
{
    QByteArray f = QByteArray::fromHex(QByteArray(check ? "0A812801FEF901" : "0A812801FEFA02"));
    f.append(char(group.settings.size()));
    for (int row = 0; row < group.settings.size(); ++row) {
        const SimSetting& s = group.settings.at(row);
        // Rows without an edit send their uploaded value.
        const double v = edits.value(row, s.value);
        f.append(char(0x03)).append(char(s.entry)).append(char(0x01));
        if (s.isFloat()) {
            const float x = float(v);
            quint32 bits = 0;
            // Copies the bit pattern; the shifts below send the lowest byte first on any host. 1.0
            // is 0x3F800000 and goes out as 00 00 80 3F.
            std::memcpy(&bits, &x, 4);
            f.append(char(0x06)).append(char(4)).append(char(1));
            for (int i = 0; i < 4; ++i)
                f.append(char((bits >> (8 * i)) & 0xFF));
        } else {
            // Truncates toward zero and keeps the sign in two's complement: -2.7 becomes -2, which
            // at width 2 is FE FF.
            const quint32 n = quint32(qint32(std::trunc(v)));
            f.append(char(0x03)).append(char(width)).append(char(1));
            for (int i = 0; i < width; ++i)
                f.append(char((n >> (8 * i)) & 0xFF));
        }
    }
    return f;
}

QString wrongWrites(const SimDevice& device, const SimSettingGroup& group, int width, const QMap<int, double>& edits)
{
    QString wrong;
    for (const bool check : { true, false }) {
        const QString kind = check ? QStringLiteral("setting-check") : QStringLiteral("setting-execute");
        const QList<QByteArray> writes = device.receivedRequests(kind);
        const QString want = bytesToHexText(expectedWrite(group, width, edits, check));
        // The count is tested first, so first() is not called on an empty list.
        if (writes.size() != 1)
            wrong += QStringLiteral("%1: %2 writes, want one; ").arg(kind).arg(writes.size());
        else if (bytesToHexText(writes.first()) != want)
            wrong += QStringLiteral("%1: %2, want %3; ").arg(kind, bytesToHexText(writes.first()), want);
    }
    return wrong;
}

} // namespace SettingWriteFixture
