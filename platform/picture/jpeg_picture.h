// A JPEG picture decoded by libjpeg into a QImage, with every failure reported, never fatal.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class JpegPicture {
  public:
    // Larger images are refused before any pixel buffer is allocated.
    static constexpr int MaxDimension = 8192;
    static constexpr qint64 MaxPixels = qint64{4} * 1024 * 1024;
    // Progressive files with more scans than this are refused; real ones have about ten.
    static constexpr int MaxScans = 100;
    // Larger files are refused before they are read. Even at the highest
    // quality a JPEG of MaxPixels takes a fraction of this.
    static constexpr qint64 MaxFileBytes = qint64{16} * 1024 * 1024;

    // Decodes a whole JPEG file held in memory. Corrupt, truncated or
    // unsupported data, and warnings from libjpeg, make it return false.
    // With a minimum size, the picture is decoded at the smallest of
    // libjpeg's scales (1/8, 1/4, 1/2, 1) that is still at least that large:
    // much cheaper when it is only to be shown small.
    bool loadFromData(const QByteArray& data, QSize minimumSize = QSize());

    // Reads and decodes a file or a resource path (":/..."). Anything but a
    // regular file or a resource (a directory, a device, a FIFO, which is
    // never waited on) and files over MaxFileBytes are refused unread.
    bool load(const QString& fileName, QSize minimumSize = QSize());

    // The decoded picture; null after a failure.
    const QImage& image() const { return image_; }

    // Why the last load failed; empty after a success.
    const QString& errorString() const { return error_; }

  private:
    bool failWithoutMemory();

    QImage image_;
    QString error_;
};
