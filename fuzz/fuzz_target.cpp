// One libFuzzer target; the build names the check it runs (VORUNDIX_FUZZ_CHECK).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vorundix::fuzz::VORUNDIX_FUZZ_CHECK(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
