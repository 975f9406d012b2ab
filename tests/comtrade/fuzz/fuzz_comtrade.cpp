// libFuzzer target: the COMTRADE reader and the cursor calculations on arbitrary recordings.

#include "comtradefuzzentry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    comtradeFuzzQuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return comtradeFuzzOneInput(data, size);
}
