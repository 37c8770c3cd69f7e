// What the JPEG decoder promises for any bytes at all, checked by the fuzzer and the replay tool.
#pragma once

#include <QByteArray>
#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture/jpeg_picture.h"

// Sizes to decode for: none, and minimums that pick each of libjpeg's DCT scales.
inline const std::array<QSize, 4> DecodeMinimumSizes{QSize(), QSize(65, 81), QSize(130, 162),
                                                     QSize(1, 1)};

// Decodes the bytes; true when the result is a picture within the bound, or
// no picture and an error with a reason. Anything else is a broken promise.
inline bool DecodeKeepsItsPromise(const std::uint8_t* data, std::size_t size, QSize minimum) {
    JpegPicture picture;
    const bool decoded = picture.loadFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
        minimum);
    if (decoded) {
        const QSize shown = picture.image().size();
        return picture.errorString().isEmpty() && !shown.isEmpty() &&
               qint64{shown.width()} * shown.height() <= JpegPicture::MaxPixels;
    }
    return !picture.errorString().isEmpty() && picture.image().isNull();
}
