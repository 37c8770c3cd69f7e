// The JPEG decoder: good files of each kind decode, bad ones give an error and never end the
// process.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/picture/jpeg_picture.h"
#include "quorvel_test_main.h"

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A missing test
// file therefore shows up in the tests as a wrong size or a wrong reason, not as an error here.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray aboutPicture() { return readAll(QStringLiteral(":/about.jpg")); }

// The process's address space in use, as the kernel counts it against RLIMIT_AS.
rlim_t mappedBytes() {
    // The first number in statm is the total mapped size in pages: 5000 pages of 4096 bytes give
    // 20,480,000 bytes. If it cannot be read the result is 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    const qint64 pages =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
}

// The outcome the README gives each hostile input, from its table's rows:
// "| `name.jpg` | what it tries to break | outcome |".
QMap<QString, QString> listedOutcomes(const QDir& folder) {
    // Without a README the map is empty, and hostileInputsAreListed() then fails on the first
    // input it looks up. Should a name have two rows, the later one counts.
    QFile readme(folder.filePath(QStringLiteral("README.md")));
    QMap<QString, QString> outcomes;
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return outcomes;
    }
    // The heading and ruler rows have no name in backticks, so they do not match. The greedy
    // middle part runs on to the last cell, so "| `a.jpg` | no height | refused: Empty |" gives
    // "a.jpg" and "refused: Empty".
    static const QRegularExpression row(QStringLiteral("^\\| `([^`]+)` \\|.*\\| ([^|]+?) \\|$"));
    while (!readme.atEnd()) {
        const QRegularExpressionMatch match =
            row.match(QString::fromUtf8(readme.readLine()).trimmed());
        if (match.hasMatch()) {
            outcomes.insert(match.captured(1), match.captured(2));
        }
    }
    return outcomes;
}

// A file of zeros, sparse, so a large one costs nothing to make.
bool makeFileOfSize(const QString& path, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// Offset of the frame header's height field (after FFC0, length and precision).
qsizetype frameHeightOffset(const QByteArray& jpeg) {
    // Finds the first FFC0 in the bytes, which marks a baseline frame; a progressive file has FFC2
    // instead and gives -1. The 5 is two bytes of marker, two of length and one of precision.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    return sof < 0 ? -1 : sof + 5;
}

// The picture is taken by value, so the caller's copy stays whole for the next row. It must have
// an FFC0 header. Height comes before width, each with its high byte first: 8000 is 0x1F40 and is
// stored as 1F 40.
QByteArray withDimensions(QByteArray jpeg, quint16 width, quint16 height) {
    const qsizetype at = frameHeightOffset(jpeg);
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xff);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xff);
    return jpeg;
}

// Overwrites part of the entropy-coded data after the start of scan.
QByteArray withScrambledScan(QByteArray jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
    // Starting 40 bytes on leaves the scan's own header whole, so the file still looks good until
    // its data is decoded. At most 120 pairs are written, every third byte being left as it was,
    // and the second bound keeps both writes of a pair inside the array.
    for (qsizetype i = sos + 40; i < sos + 400 && i < jpeg.size() - 2; i += 3) {
        jpeg[i] = char(0xff);
        jpeg[i + 1] = char(0xd0 + i % 8);  // stray restart markers
    }
    return jpeg;
}

}  // namespace

// Qt Test runs these slots in the order declared, calling each _data slot first and then its test
// once for each row. The tests make their own JpegPicture, so no decoder state passes between
// them; only the scratch folder is shared.
class TestJpegPicture : public QObject {
    Q_OBJECT

  private slots:
    void decodesTheAboutPicture();
    void decodesEachKindOfFile_data();
    void decodesEachKindOfFile();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void decodesNoLargerThanNeeded_data();
    void decodesNoLargerThanNeeded();
    void aFailureClearsTheLastPicture();
    void refusesWhatIsNoPictureFile_data();
    void refusesWhatIsNoPictureFile();
    void runningOutOfMemoryIsAnError();
    void hostileInputsAreListed();
    void hostileInputsGiveTheirOutcome_data();
    void hostileInputsGiveTheirOutcome();

  private:
    // Lives as long as the test object, so files made in a _data slot are still there when the
    // rows run. The folder goes when this is destroyed, which is one reason the forked child must
    // leave by _exit(): its copy would otherwise delete the parent's folder.
    QTemporaryDir scratch_;
};

void TestJpegPicture::decodesTheAboutPicture() {
    const QByteArray data = aboutPicture();
    // Catches a missing or replaced resource before the decoder is blamed for it.
    QVERIFY(data.size() > 15000 && data.size() < 25000);
    JpegPicture picture;
    QVERIFY2(picture.loadFromData(data), qPrintable(picture.errorString()));
    QCOMPARE(picture.image().size(), QSize(358, 480));
    QVERIFY(picture.errorString().isEmpty());
    JpegPicture fromResource;
    QVERIFY2(fromResource.load(QStringLiteral(":/about.jpg")),
             qPrintable(fromResource.errorString()));
    // Decoding from memory and loading by path must agree in every pixel.
    QCOMPARE(fromResource.image(), picture.image());
    // The red tile with its white plus sign, top left.
    const QColor tile = picture.image().pixelColor(30, 40);
    // JPEG is lossy, so the colours are held to ranges and not to exact values.
    QVERIFY2(tile.red() > 170 && tile.green() < 80 && tile.blue() < 80, qPrintable(tile.name()));
    // The plus sign's centre.
    const QColor ink = picture.image().pixelColor(90, 120);
    QVERIFY2(ink.red() > 225 && ink.green() > 225 && ink.blue() > 225, qPrintable(ink.name()));
}

void TestJpegPicture::decodesEachKindOfFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("gray");
    QTest::newRow("grayscale") << "grayscale.jpg" << QSize(90, 120) << true;
    QTest::newRow("progressive") << "progressive.jpg" << QSize(90, 120) << false;
    QTest::newRow("restart markers") << "restart-markers.jpg" << QSize(90, 120) << false;
    QTest::newRow("tiny") << "tiny.jpg" << QSize(8, 8) << false;
}

void TestJpegPicture::decodesEachKindOfFile() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(bool, gray);
    JpegPicture picture;
    QVERIFY2(picture.load(QFINDTESTDATA("../../data/jpeg/" + file)),
             qPrintable(picture.errorString()));
    QCOMPARE(picture.image().size(), size);
    // One pixel a quarter of the way in stands for the picture: (22, 30) in a 90 x 120 file, (2,
    // 2) in the tiny one. Equal channels mean gray, so a colour file used here needs a pixel at
    // that point that is not gray.
    const QColor corner = picture.image().pixelColor(size.width() / 4, size.height() / 4);
    QCOMPARE(corner.red() == corner.green() && corner.green() == corner.blue(), gray);
}

void TestJpegPicture::rejectsBadInput_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray good = aboutPicture();
    QTest::newRow("empty") << QByteArray() << "empty";
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "JPEG";
    QTest::newRow("start of image only")
        << QByteArray("\xff\xd8\xff\xd9", 4) << "contains no image";
    // Cut inside the first Huffman table.
    QTest::newRow("header cut off") << good.left(300) << "Bogus Huffman table";
    // A picture cut short counts as a failure; rejectsBadInput() expects no partly filled image to
    // be left behind.
    QTest::newRow("truncated half way") << good.left(good.size() / 2) << "Premature end";
    QTest::newRow("scrambled scan data") << withScrambledScan(good) << "Corrupt JPEG data";
    QTest::newRow("zero height") << withDimensions(good, 358, 0) << "Empty JPEG image";
    // The two size rows come at the limits from different sides: 60000 x 8 is only 480,000 pixels
    // but has one very long side, while 8000 x 8000 is 64 million pixels with shorter sides.
    QTest::newRow("too wide") << withDimensions(good, 60000, 8) << "larger than allowed";
    QTest::newRow("too many pixels") << withDimensions(good, 8000, 8000) << "larger than allowed";
    QTest::newRow("too many scans")
        << readAll(QFINDTESTDATA("../../data/jpeg/too-many-scans.jpg")) << "too many scans";
}

void TestJpegPicture::rejectsBadInput() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    // An empty reason would be found in any message.
    QVERIFY(!reason.isEmpty());
    JpegPicture picture;
    QVERIFY(!picture.loadFromData(data));
    QVERIFY(picture.image().isNull());
    QVERIFY2(picture.errorString().contains(reason, Qt::CaseInsensitive),
             qPrintable(picture.errorString()));
}

// The expected sizes are the full 358 x 480 or a half, quarter or eighth of it, rounded up: 358 /
// 4 is 89.5 and gives 90. The smallest one that covers the minimum in both directions is wanted.
void TestJpegPicture::decodesNoLargerThanNeeded_data() {
    QTest::addColumn<QSize>("atLeast");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("no minimum") << QSize() << QSize(358, 480);
    // An eighth, 45 x 60, is too small for 65 x 81, so a quarter is used.
    QTest::newRow("the frame") << QSize(65, 81) << QSize(90, 120);
    QTest::newRow("the frame at 2x") << QSize(130, 162) << QSize(179, 240);
    QTest::newRow("a thumbnail") << QSize(40, 40) << QSize(45, 60);
    // A half is 179 wide, one pixel short of 180, so the full size is needed although the height
    // would do.
    QTest::newRow("just over a half") << QSize(180, 100) << QSize(358, 480);
    // The picture is not enlarged to reach the minimum.
    QTest::newRow("larger than the picture") << QSize(1000, 1000) << QSize(358, 480);
}

void TestJpegPicture::decodesNoLargerThanNeeded() {
    QFETCH(QSize, atLeast);
    QFETCH(QSize, decoded);
    JpegPicture picture;
    QVERIFY(picture.loadFromData(aboutPicture(), atLeast));
    QCOMPARE(picture.image().size(), decoded);
}

// One object is used for a success, a failure and a success again, since what is left from one
// load must not show after the next: no old image after the failure, no old error after the
// success.
void TestJpegPicture::aFailureClearsTheLastPicture() {
    JpegPicture picture;
    QVERIFY(picture.loadFromData(aboutPicture()));
    QVERIFY(!picture.load(QStringLiteral("/nonexistent/picture.jpg")));
    QVERIFY(picture.image().isNull());
    QVERIFY(picture.errorString().startsWith(QStringLiteral("/nonexistent/picture.jpg: ")));
    QVERIFY(picture.loadFromData(aboutPicture()));
    QVERIFY(picture.errorString().isEmpty());
}

void TestJpegPicture::refusesWhatIsNoPictureFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QVERIFY(scratch_.isValid());
    const QString fifo = scratch_.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for reading normally waits until a writer comes, so a loader that simply
    // opened this one would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString overLimit = scratch_.filePath(QStringLiteral("over-the-limit.jpg"));
    // This file and the next lie on either side of the limit, so a comparison that is off by one
    // fails one of the two rows.
    QVERIFY(makeFileOfSize(overLimit, JpegPicture::MaxFileBytes + 1));
    const QString atLimit = scratch_.filePath(QStringLiteral("at-the-limit.jpg"));
    QVERIFY(makeFileOfSize(atLimit, JpegPicture::MaxFileBytes));
    const QString toDevice = scratch_.filePath(QStringLiteral("link-to-zero.jpg"));
    // What counts is the file the link leads to, not the link or its .jpg name.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), toDevice));

    QTest::newRow("endless zeros") << "/dev/zero"
                                   << "not a regular file";
    QTest::newRow("endless random bytes") << "/dev/urandom"
                                          << "not a regular file";
    QTest::newRow("FIFO with no writer") << fifo << "not a regular file";
    QTest::newRow("directory") << scratch_.path() << "not a regular file";
    QTest::newRow("link to a device") << toDevice << "not a regular file";
    QTest::newRow("one byte over the limit") << overLimit << "larger than allowed";
    // Read in full, then found not to be a JPEG.
    QTest::newRow("at the limit") << atLimit << "Not a JPEG file";
    QTest::newRow("missing file") << scratch_.filePath(QStringLiteral("missing.jpg"))
                                  << "No such file";
    QTest::newRow("missing resource") << ":/missing.jpg"
                                      << "No such file";
}

void TestJpegPicture::refusesWhatIsNoPictureFile() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QVERIFY(!reason.isEmpty());
    JpegPicture picture;
    QVERIFY(!picture.load(path));
    QVERIFY(picture.image().isNull());
    // The message must begin with the path as it was given, so that a user can tell which file was
    // refused.
    QVERIFY2(picture.errorString().startsWith(path + QStringLiteral(": ")),
             qPrintable(picture.errorString()));
    QVERIFY2(picture.errorString().contains(reason), qPrintable(picture.errorString()));
}

// In a child process whose address space is nearly used up, a file at the
// size limit cannot be read into memory; that must be a failure with a
// reason, not an exception that ends the process.
void TestJpegPicture::runningOutOfMemoryIsAnError() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit would leave");
#endif
    const QString path = scratch_.filePath(QStringLiteral("large.jpg"));
    QVERIFY(makeFileOfSize(path, JpegPicture::MaxFileBytes));
    // The limit holds for a whole process, and an unprivileged one cannot raise its hard limit
    // again, so it is set in a child and the remaining tests keep their memory.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The limit is counted from what is mapped already, as a fixed figure could lie below it:
        // with 200 MiB in use, the child may go up to 204 MiB.
        const rlim_t room = mappedBytes() + 4 * 1024 * 1024;
        const rlimit limit{room, room};
        // The child reports by exit status: 0 for the expected failure, 1 for any other result of
        // load(), 2 when the limit could not be set, 3 for an exception. _exit() also skips
        // flushing output buffers copied from the parent, which would print their text twice.
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(2);
        }
        // Use up the room left and what the heap holds free, which could
        // otherwise serve the read.
        int blocks = 0;
        // Allocated before the memory is used up, so that noting the blocks needs none later. The
        // blocks are not freed, as load() must run while they are held.
        std::vector<void*> held(4096);
        while (blocks < 4096 && (held[blocks] = std::malloc(1024 * 1024)) != nullptr) {
            ++blocks;
        }
        // The child must end here, whatever load() does; an exception out of
        // it would otherwise go on to run the rest of the tests.
        try {
            JpegPicture picture;
            const bool loaded = picture.load(path);
            ::_exit(!loaded && picture.errorString().contains(QStringLiteral("out of memory")) ? 0
                                                                                               : 1);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // An exit status means something only after a normal exit; a child ended by a signal, as by
    // abort(), fails here.
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) != 3, "an exception escaped from load()");
    QVERIFY2(WEXITSTATUS(status) == 0, "load() did not fail for want of memory");
}

void TestJpegPicture::hostileInputsAreListed() {
    const QDir folder(QFINDTESTDATA("../../data/jpeg/regressions"));
    QVERIFY(folder.exists());
    QStringList inputs = folder.entryList(QDir::Files);
    inputs.removeOne(QStringLiteral("README.md"));
    QVERIFY2(!inputs.isEmpty(), "the folder of hostile inputs is empty");
    const QMap<QString, QString> listed = listedOutcomes(folder);
    // Checks that each file has a row. A row whose file is gone is still run by
    // hostileInputsGiveTheirOutcome().
    for (const QString& input : inputs) {
        QVERIFY2(listed.contains(input), qPrintable(input + " has no line in the README"));
    }
}

void TestJpegPicture::hostileInputsGiveTheirOutcome_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("outcome");
    const QDir folder(QFINDTESTDATA("../../data/jpeg/regressions"));
    const QMap<QString, QString> listed = listedOutcomes(folder);
    // The rows come from the README and not from the folder, so a new input needs both its file
    // and its line there to be tested.
    for (auto line = listed.cbegin(); line != listed.cend(); ++line) {
        QTest::newRow(qPrintable(line.key())) << folder.filePath(line.key()) << line.value();
    }
}

void TestJpegPicture::hostileInputsGiveTheirOutcome() {
    QFETCH(QString, path);
    QFETCH(QString, outcome);
    JpegPicture picture;
    const bool decoded = picture.load(path);
    const QString refused = QStringLiteral("refused: ");
    const QString shown = QStringLiteral("decoded: ");
    if (outcome.startsWith(refused)) {
        QVERIFY2(!decoded, "decoded, though it should be refused");
        QVERIFY(picture.image().isNull());
        // The text after "refused: " must occur in the error, in the same case, unlike in
        // rejectsBadInput().
        QVERIFY2(picture.errorString().contains(outcome.mid(refused.size())),
                 qPrintable(picture.errorString()));
    } else {
        // An outcome with neither beginning fails, so a slip in the README cannot pass unnoticed.
        QVERIFY2(outcome.startsWith(shown), qPrintable("no such outcome: " + outcome));
        QVERIFY2(decoded, qPrintable(picture.errorString()));
        // "decoded: 90 x 120" is split into "90" and "120" and compared as QSize(90, 120).
        const QStringList size = outcome.mid(shown.size()).split(QStringLiteral(" x "));
        QCOMPARE(size.size(), 2);
        QCOMPARE(picture.image().size(), QSize(size[0].toInt(), size[1].toInt()));
        QVERIFY(picture.errorString().isEmpty());
    }
}

QUORVEL_TEST_MAIN(TestJpegPicture)
#include "tst_jpeg_picture.moc"
