#pragma once

#include <climits>

// How the corpus replay mutates the frame seeds: a few thousand cheap mutations of every kind a
// fuzzer starts with: truncation at every byte, flipped bytes, inflated counts; the first byte stays.
#define TORV_FUZZ_MIN_INPUTS 50
#define TORV_FUZZ_CUT_DIVISOR INT_MAX
#define TORV_FUZZ_MUTATIONS 20
#define TORV_FUZZ_FIRST_MUTABLE 1
#define TORV_FUZZ_MUTATED_BYTE char(random.bounded(2) ? 0xFF : random.bounded(256))
