// libFuzzer entry: arbitrary bytes into the JPEG decoder, at each of its scales.
#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>

#include "jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last byte picks the size to decode for, so every DCT scale is reached.
    static const QSize minimumSizes[] = {QSize(), QSize(65, 81), QSize(130, 162), QSize(1, 1)};
    const QSize minimum = size > 0 ? minimumSizes[data[size - 1] % 4] : QSize();
    JpegPicture picture;
    const bool decoded = picture.loadFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        minimum);
    // Either a picture within the bound, or an error with a reason.
    if (decoded) {
        const QSize shown = picture.image().size();
        if (shown.isEmpty() || qint64{shown.width()} * shown.height() > JpegPicture::MaxPixels) {
            __builtin_trap();
        }
    } else if (picture.errorString().isEmpty() || !picture.image().isNull()) {
        __builtin_trap();
    }
    return 0;
}
