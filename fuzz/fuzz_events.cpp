/*
 * libFuzzer entry point: hands each input, as raw bytes, to the events-file check.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vorundix::fuzz::eventsFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
