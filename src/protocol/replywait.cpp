#include "protocol/replywait.h"

#include <QtGlobal>

#include <cmath>

namespace {
double g_scale = 1.0;
}

namespace ReplyWait {

int ms(int baseMs)
{
    return qMax(1, int(std::lround(baseMs * g_scale)));
}

int seconds(int baseMs)
{
    return qMax(1, int(std::lround(ms(baseMs) / 1000.0)));
}

void setScaleForTesting(double scale)
{
    g_scale = scale > 0 ? scale : 1.0;
}

double scale()
{
    return g_scale;
}

} // namespace ReplyWait
