// libFuzzer target: the receive path and the generic-ASDU codec on arbitrary bytes.

#include "protocolfuzzentry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    protocolFuzzQuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return protocolFuzzOneInput(data, size);
}
