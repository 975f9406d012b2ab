/*
 * Passes each fuzz input to the shared ASDU text check, with asduBytesFromHexText as the
 * converter.
 */
#include "asduhexfuzzentry.h"

#include "asdutextcheck.h"
#include "support/fuzz/fuzzcheck.h"
#include "tools/core/asduhextext.h"

void asduhexFuzzQuietLog()
{
    fuzzQuietLog();
}

int asduhexFuzzOneInput(const uint8_t* data, size_t size)
{
    return checkAsduText(data, size, asduBytesFromHexText);
}
