#pragma once

// How the corpus replay mutates the COMTRADE seeds: truncation at every 400th of a file, and flipped
// bytes and digits turned into large counts.
#define TORV_FUZZ_MIN_INPUTS 10
#define TORV_FUZZ_CUT_DIVISOR 400
#define TORV_FUZZ_MUTATION_BYTES '9', ',', '\n', 'A', '\0', char(0xFF), char(random.bounded(256))
