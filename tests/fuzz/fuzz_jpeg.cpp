// libFuzzer entry: arbitrary bytes into the JPEG decoder, at each of its scales.
#include <cstddef>
#include <cstdint>

#include "decode_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last byte picks the size to decode for, so every DCT scale is reached.
    const QSize minimum = size > 0 ? DecodeMinimumSizes[data[size - 1] % 4] : QSize();
    if (!DecodeKeepsItsPromise(data, size, minimum)) {
        __builtin_trap();
    }
    return 0;
}
