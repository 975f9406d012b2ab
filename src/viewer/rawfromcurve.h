#pragma once

#include <cmath>

// How a channel's raw samples come back from its plotted line, whose values are the raw samples
// times the channel's factor plus its offset: each value less the offset over the factor, or, where
// every raw sample is a whole number, the whole number nearest to that (a factor such as 0.1 leaves
// some products a last bit off). Only used for a channel where it was checked to give every raw
// sample back exactly.
struct RawFromCurve
{
    double factor = 1.0;
    bool whole = false;
    double offset = 0.0;

    double operator()(double value) const
    {
        const double raw = (value - offset) / factor;
        return whole ? std::nearbyint(raw) : raw;
    }
};
