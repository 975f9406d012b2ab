// The libFuzzer target of one fuzz entry (TORV_FUZZ_HEADER, with its TORV_FUZZ_ONE_INPUT and
// TORV_FUZZ_QUIET_LOG functions), as torv_add_fuzz_corpus builds it.

#include TORV_FUZZ_HEADER

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TORV_FUZZ_QUIET_LOG();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return TORV_FUZZ_ONE_INPUT(data, size);
}
