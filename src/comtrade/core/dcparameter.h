#pragma once

// The three numbers of a "[DCParameter]" line of the .hdr, in the order they stand there. Only the
// DC-channel formulas give them a meaning.
struct DCParameter
{
    // 1 or 0: chooses the divisor pair of the DC formulas; any other value gives DC values of 0.
    double selector = 0.0;
    // The raw count that stands for zero.
    double level = 0.0;
    // The gain.
    double multiplier = 0.0;
};
