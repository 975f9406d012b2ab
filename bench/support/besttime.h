#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

// Best (lowest) wall time of a few runs of the work, in milliseconds; -1 when a run fails.
inline double bestOf(int runs, const std::function<bool()>& work)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}
