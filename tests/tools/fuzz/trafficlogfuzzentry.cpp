#include "trafficlogfuzzentry.h"

#include "asdutextcheck.h"
#include "support/fuzz/fuzzcheck.h"
#include "tools/core/asduhextext.h"

void trafficlogFuzzQuietLog()
{
    fuzzQuietLog();
}

int trafficlogFuzzOneInput(const uint8_t* data, size_t size)
{
    return checkAsduText(data, size, asduBytesFromLogSelection);
}
