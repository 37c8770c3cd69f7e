// The icon engine that reads one PNG per size when asked.
#include "platform/picture/png_icon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace png_icon {
namespace {

using Files = QList<std::pair<QSize, QString>>;

class PngFilesEngine : public QIconEngine {
  public:
    explicit PngFilesEngine(Files files) : files_(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const std::pair<QSize, QString>* file = bestFor(size);
        if (file == nullptr) {
            return {};
        }
        if (file->second != readFile_) {
            readFile_ = file->second;
            read_ = read(file->second);
        }
        if (read_.isNull() || (read_.width() <= size.width() && read_.height() <= size.height())) {
            return read_;
        }
        return read_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        if (!drawn.isNull()) {
            painter->drawPixmap(rect, drawn);
        }
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const std::pair<QSize, QString>* file = bestFor(size);
        if (file == nullptr) {
            return {};
        }
        const QSize drawn = file->first;
        return drawn.width() <= size.width() && drawn.height() <= size.height()
                   ? drawn
                   : drawn.scaled(size, Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [size, name] : files_) {
            sizes << size;
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new PngFilesEngine(files_); }

    QString key() const override { return QStringLiteral("png_icon"); }

  private:
    // The smallest drawn at least as large as `size`, otherwise the largest.
    const std::pair<QSize, QString>* bestFor(const QSize& size) const {
        const std::pair<QSize, QString>* best = nullptr;
        for (const auto& file : files_) {
            const bool fits =
                file.first.width() >= size.width() && file.first.height() >= size.height();
            const bool bestFits = best != nullptr && best->first.width() >= size.width() &&
                                  best->first.height() >= size.height();
            const int area = file.first.width() * file.first.height();
            const int bestArea = best != nullptr ? best->first.width() * best->first.height() : 0;
            if (best == nullptr || (fits && (!bestFits || area < bestArea)) ||
                (!fits && !bestFits && area > bestArea)) {
                best = &file;
            }
        }
        return best;
    }

    static QPixmap read(const QString& name) {
        QImageReader reader(name, "png");
        // Only the PNG reader itself: with detection on, Qt would load every
        // image format plug-in to ask whether it can read the format.
        reader.setAutoDetectImageFormat(false);
        // Kept as read: converting it for the screen would copy it, and
        // on X11 Qt converts it back to send it to the window manager.
        return QPixmap::fromImage(reader.read(), Qt::NoFormatConversion);
    }

    Files files_;
    QString readFile_;
    QPixmap read_;
};

}  // namespace

QIcon fromFiles(const QList<std::pair<QSize, QString>>& files) {
    return QIcon(new PngFilesEngine(files));
}

}  // namespace png_icon
