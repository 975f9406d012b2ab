#include "protocol/localtimecheck.h"

#include <QDateTime>

#include <array>

namespace {

struct CachedSecond
{
    qint64 key = -1;
    bool exists = false;
};

// Zone rules change at whole seconds, so every millisecond of one second shares the answer.
constexpr int kSlots = 64;

} // namespace

bool localTimeExists(const QDate& date, const QTime& time)
{
    thread_local std::array<CachedSecond, kSlots> cache;
    const qint64 key = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    CachedSecond& slot = cache[size_t(quint64(key) % kSlots)];
    if (slot.key != key) {
        slot.key = key;
        slot.exists = QDateTime(date, QTime(time.hour(), time.minute(), time.second()), Qt::LocalTime).isValid();
    }
    return slot.exists;
}
