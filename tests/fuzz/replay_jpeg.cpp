// Replays recorded inputs through the JPEG decoder at each of its scales, as
// files and from memory; the suite runs it under valgrind's memcheck, which
// sees inside the system's libjpeg too.
// Usage: replay_jpeg FILE-OR-FOLDER...
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "decode_check.h"

namespace {

QStringList inputsIn(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        return {path};
    }
    QStringList inputs;
    const QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name != QStringLiteral("README.md")) {
            inputs << folder.filePath(name);
        }
    }
    return inputs;
}

// Prints what the decoder made of one input; false on a broken promise.
bool replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("FAIL %s: cannot read it\n", qPrintable(path));
        return false;
    }
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    bool kept = true;
    for (const QSize minimum : DecodeMinimumSizes) {
        kept = DecodeKeepsItsPromise(bytes, static_cast<std::size_t>(data.size()), minimum) && kept;
    }
    JpegPicture picture;
    const bool decoded = picture.load(path);
    kept = kept && decoded == picture.errorString().isEmpty();
    if (decoded) {
        std::printf("%s %s: %d x %d\n", kept ? "ok" : "FAIL", qPrintable(path),
                    picture.image().width(), picture.image().height());
    } else {
        std::printf("%s %s\n", kept ? "ok" : "FAIL", qPrintable(picture.errorString()));
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const QString& path : inputsIn(QFile::decodeName(argv[i]))) {
            ++inputs;
            failed += replay(path) ? 0 : 1;
        }
    }
    std::printf("%d inputs, %d broke the decoder's promise\n", inputs, failed);
    return inputs > 0 && failed == 0 ? 0 : 1;
}
