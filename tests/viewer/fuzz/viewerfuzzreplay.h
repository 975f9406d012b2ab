#pragma once

// How the corpus replay mutates the COMTRADE seeds for the viewer: fewer cuts and changed bytes than
// the reader's replay makes (each open runs on a thread of its own), of the same kinds.
#define TORV_FUZZ_MIN_INPUTS 10
#define TORV_FUZZ_CUT_DIVISOR 40
#define TORV_FUZZ_MUTATIONS 20
#define TORV_FUZZ_MUTATION_BYTES '9', ',', '\n', 'A', '\0', char(0xFF), char(random.bounded(256))
