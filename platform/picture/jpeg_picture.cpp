// Decodes JPEG data with libjpeg's decompression API and a non-fatal error manager.
#include "platform/picture/jpeg_picture.h"

#include <QFile>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libjpeg's default error handler prints and calls exit(). This one keeps
// the message and jumps back to the decode call, which then cleans up.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
};

struct ScanCounter {
    jpeg_progress_mgr pub;
    ErrorManager* errors;
};

[[noreturn]] void failWith(ErrorManager* errors) { std::longjmp(errors->jump, 1); }

[[noreturn]] void exitWithError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    cinfo->err->format_message(cinfo, errors->message);
    failWith(errors);
}

// Level -1 is a warning, which libjpeg gives for corrupt or truncated data
// it can still step over. Keep the first; trace messages are dropped.
void keepFirstWarning(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0) {
        if (cinfo->err->num_warnings == 0) {
            cinfo->err->format_message(cinfo, errors->firstWarning);
        }
        ++cinfo->err->num_warnings;
    }
}

// A crafted progressive file can hold thousands of scans, each a full pass
// over the coefficients; stop long before that costs real time.
void limitScans(j_common_ptr cinfo) {
    auto* counter = reinterpret_cast<ScanCounter*>(cinfo->progress);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > JpegPicture::MaxScans) {
        std::snprintf(counter->errors->message, sizeof counter->errors->message,
                      "too many scans in a progressive JPEG (more than %d)", JpegPicture::MaxScans);
        failWith(counter->errors);
    }
}

// The QImage is made here, outside the function that calls setjmp, which
// must hold no objects with destructors.
unsigned char* allocatePixels(QImage* image, JDIMENSION width, JDIMENSION height) {
    try {
        *image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBX8888);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return image->isNull() ? nullptr : image->bits();
}

// The largest of libjpeg's DCT scale denominators that keeps the picture
// at least the given size.
unsigned int scaleDenominator(JDIMENSION width, JDIMENSION height, int minWidth, int minHeight) {
    for (unsigned int denominator : {8u, 4u, 2u}) {
        const auto scaled = [denominator](JDIMENSION length) {
            return static_cast<int>((length + denominator - 1) / denominator);
        };
        if (scaled(width) >= minWidth && scaled(height) >= minHeight) {
            return denominator;
        }
    }
    return 1;
}

// Returns nullptr on success or the reason for failing, held in *errors.
const char* decode(const unsigned char* data, unsigned long size, QSize minimumSize, QImage* image,
                   ErrorManager* errors) {
    jpeg_decompress_struct cinfo;
    ScanCounter scans{};
    cinfo.err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = exitWithError;
    errors->pub.emit_message = keepFirstWarning;
    errors->message[0] = '\0';

    // Every failure, libjpeg's or this function's own, comes back here.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return errors->message;
    }

    jpeg_create_decompress(&cinfo);
    scans.pub.progress_monitor = limitScans;
    scans.errors = errors;
    cinfo.progress = &scans.pub;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);

    if (cinfo.image_width > JpegPicture::MaxDimension ||
        cinfo.image_height > JpegPicture::MaxDimension ||
        qint64{cinfo.image_width} * cinfo.image_height > JpegPicture::MaxPixels) {
        std::snprintf(errors->message, sizeof errors->message,
                      "image of %u x %u pixels is larger than allowed", cinfo.image_width,
                      cinfo.image_height);
        failWith(errors);
    }

    // libjpeg-turbo converts grayscale and YCbCr straight into 4-byte pixels.
    cinfo.out_color_space = JCS_EXT_RGBX;
    if (minimumSize.isValid()) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = scaleDenominator(cinfo.image_width, cinfo.image_height,
                                             minimumSize.width(), minimumSize.height());
    }
    jpeg_start_decompress(&cinfo);

    unsigned char* pixels = allocatePixels(image, cinfo.output_width, cinfo.output_height);
    if (pixels == nullptr) {
        std::snprintf(errors->message, sizeof errors->message, "out of memory for the image");
        failWith(errors);
    }
    const auto stride = static_cast<std::size_t>(image->bytesPerLine());
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    // A warning means data was missing or damaged and part of the picture
    // is made up; show no picture rather than a broken one.
    if (errors->pub.num_warnings > 0) {
        std::snprintf(errors->message, sizeof errors->message, "%s", errors->firstWarning);
        return errors->message;
    }
    return nullptr;
}

// Closes the descriptor it holds, after the QFile that reads it is gone.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Opens a resource, or a regular file without waiting on a FIFO; returns
// why not otherwise.
QString openForReading(const QString& fileName, FileDescriptor* descriptor, QFile* file) {
    if (fileName.startsWith(QLatin1Char(':'))) {
        file->setFileName(fileName);
        return file->open(QIODevice::ReadOnly) ? QString() : file->errorString();
    }
    const QByteArray name = QFile::encodeName(fileName);
    descriptor->fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor->fd < 0) {
        return QString::fromStdString(std::generic_category().message(errno));
    }
    // The type of what was opened, not of what the name points to by now.
    struct stat status {};
    if (::fstat(descriptor->fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return QStringLiteral("not a regular file");
    }
    return file->open(descriptor->fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
               ? QString()
               : file->errorString();
}

// Reads at most the size the file had when it was opened, which is checked
// against the limit first.
QString readWhole(const QString& fileName, QByteArray* data) {
    FileDescriptor descriptor;
    QFile file;
    QString failure = openForReading(fileName, &descriptor, &file);
    if (!failure.isEmpty()) {
        return failure;
    }
    const qint64 size = file.size();
    if (size > JpegPicture::MaxFileBytes) {
        return QStringLiteral("file of %1 bytes is larger than allowed (%2)")
            .arg(size)
            .arg(JpegPicture::MaxFileBytes);
    }
    data->resize(static_cast<qsizetype>(size));
    const qint64 read = file.read(data->data(), size);
    if (read < 0) {
        return file.errorString();
    }
    data->truncate(static_cast<qsizetype>(read));
    return {};
}

}  // namespace

bool JpegPicture::loadFromData(const QByteArray& data, QSize minimumSize) {
    try {
        ErrorManager errors;
        QImage decoded;
        const char* failure =
            decode(reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<unsigned long>(data.size()), minimumSize, &decoded, &errors);
        if (failure != nullptr) {
            image_ = QImage();
            error_ = QString::fromUtf8(failure);
            return false;
        }
        image_ = std::move(decoded);
        error_.clear();
        return true;
    } catch (const std::bad_alloc&) {
        return failWithoutMemory();
    }
}

bool JpegPicture::load(const QString& fileName, QSize minimumSize) {
    try {
        QByteArray data;
        const QString failure = readWhole(fileName, &data);
        if (!failure.isEmpty()) {
            image_ = QImage();
            error_ = QStringLiteral("%1: %2").arg(fileName, failure);
            return false;
        }
        if (!loadFromData(data, minimumSize)) {
            error_ = QStringLiteral("%1: %2").arg(fileName, error_);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return failWithoutMemory();
    }
}

// A literal: setting it allocates nothing.
bool JpegPicture::failWithoutMemory() {
    image_ = QImage();
    error_ = QStringLiteral("out of memory");
    return false;
}
