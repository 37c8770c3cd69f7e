// The JPEG decoder: good files of each kind decode, bad ones give an error and never end the
// process.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "jpeg_picture.h"
#include "quorvel_test_main.h"

namespace {

// Feeds JpegPicture one good embedded picture, sample files and damaged copies of that picture,
// then checks sizes, a few pixels and error texts. Each table-driven test has a _data function
// that fills rows, and its namesake fetches them by column name and runs once per row. The same
// contract is checked throughout: success leaves an image and no error text, failure leaves a null
// image and a reason. Unreadable files come back from the reading helper as empty arrays, so a
// missing input shows up in the checks, not here.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray aboutPicture() { return readAll(QStringLiteral(":/about.jpg")); }

// Offset of the frame header's height field (after FFC0, length and precision).
qsizetype frameHeightOffset(const QByteArray& jpeg) {
    // Only the baseline marker FFC0 is looked for; a progressive file has FFC2 instead and gives
    // -1.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    return sof < 0 ? -1 : sof + 5;
}

QByteArray withDimensions(QByteArray jpeg, quint16 width, quint16 height) {
    const qsizetype at = frameHeightOffset(jpeg);
    // JPEG stores these fields high byte first, height before width: a width of 60000 is 0xEA60,
    // written as EA then 60.
    jpeg[at] = char(height >> 8);
    jpeg[at + 1] = char(height & 0xff);
    jpeg[at + 2] = char(width >> 8);
    jpeg[at + 3] = char(width & 0xff);
    return jpeg;
}

// Overwrites part of the entropy-coded data after the start of scan.
QByteArray withScrambledScan(QByteArray jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xff\xda", 2));
    // Starting 40 bytes in leaves the scan header whole, so decoding gets as far as the damaged
    // data. At most 120 byte pairs are overwritten, and the size limit keeps i + 1 inside the
    // array.
    for (qsizetype i = sos + 40; i < sos + 400 && i < jpeg.size() - 2; i += 3) {
        jpeg[i] = char(0xff);
        // i % 8 keeps the byte within D0 to D7, the restart markers. Steps of 3 make them come out
        // of sequence: 0, 3, 6, 1 and so on.
        jpeg[i + 1] = char(0xd0 + i % 8);  // stray restart markers
    }
    return jpeg;
}

}  // namespace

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
    void fuzzerRegressionsAreHandled();
};

void TestJpegPicture::decodesTheAboutPicture() {
    const QByteArray data = aboutPicture();
    // A missing resource reads as empty and fails here, before it can look like a decoder fault.
    QVERIFY(data.size() > 15000 && data.size() < 25000);
    JpegPicture picture;
    QVERIFY2(picture.loadFromData(data), qPrintable(picture.errorString()));
    QCOMPARE(picture.image().size(), QSize(358, 480));
    QVERIFY(picture.errorString().isEmpty());
    // The red tile with its white plus sign, top left.
    const QColor tile = picture.image().pixelColor(30, 40);
    // JPEG is lossy, so the colours are held to bounds, not exact values.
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
    QVERIFY2(picture.load(QFINDTESTDATA("../data/jpeg/" + file)),
             qPrintable(picture.errorString()));
    QCOMPARE(picture.image().size(), size);
    // A quarter of the way in is (22, 30) for 90 x 120 and (2, 2) for 8 x 8. The colour samples
    // need a pixel there whose channels differ, or they would pass for gray.
    const QColor corner = picture.image().pixelColor(size.width() / 4, size.height() / 4);
    QCOMPARE(corner.red() == corner.green() && corner.green() == corner.blue(), gray);
}

void TestJpegPicture::rejectsBadInput_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray good = aboutPicture();
    QTest::newRow("empty") << QByteArray() << "empty";
    // The length is given because the bytes include zeros, at which a plain C string would end.
    QTest::newRow("not a JPEG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "JPEG";
    QTest::newRow("start of image only") << QByteArray("\xff\xd8\xff\xd9", 4) << "";
    QTest::newRow("header cut off") << good.left(300) << "";
    // The headers are whole here and part of the scan is present, yet a partly decoded picture
    // must count as a failure.
    QTest::newRow("truncated half way") << good.left(good.size() / 2) << "Premature end";
    QTest::newRow("scrambled scan data") << withScrambledScan(good) << "";
    QTest::newRow("zero height") << withDimensions(good, 358, 0) << "";
    // 60000 x 8 is only 480,000 pixels, so the long side has to be refused by itself; the next row
    // has 64 million pixels with shorter sides.
    QTest::newRow("too wide") << withDimensions(good, 60000, 8) << "larger than allowed";
    QTest::newRow("too many pixels") << withDimensions(good, 8000, 8000) << "larger than allowed";
    // If the file were missing, the empty array would be refused too; the expected reason tells
    // the two cases apart.
    QTest::newRow("too many scans")
        << readAll(QFINDTESTDATA("../data/jpeg/too-many-scans.jpg")) << "too many scans";
}

void TestJpegPicture::rejectsBadInput() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    JpegPicture picture;
    QVERIFY(!picture.loadFromData(data));
    QVERIFY(picture.image().isNull());
    QVERIFY(!picture.errorString().isEmpty());
    QVERIFY2(picture.errorString().contains(reason, Qt::CaseInsensitive),
             qPrintable(picture.errorString()));
}

void TestJpegPicture::decodesNoLargerThanNeeded_data() {
    QTest::addColumn<QSize>("atLeast");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("no minimum") << QSize() << QSize(358, 480);
    // The expected size is the smallest of 1/1, 1/2, 1/4 and 1/8 that covers both sides asked for,
    // with fractions rounded up. Here 1/8 gives 45 x 60, too small for 65 x 81, and 1/4 gives 89.5
    // x 120, so 90 x 120.
    QTest::newRow("the frame") << QSize(65, 81) << QSize(90, 120);
    QTest::newRow("the frame at 2x") << QSize(130, 162) << QSize(179, 240);
    QTest::newRow("a thumbnail") << QSize(40, 40) << QSize(45, 60);
    // Half is 179 x 240: the height is ample but the width is one pixel short, so the full size is
    // kept.
    QTest::newRow("just over a half") << QSize(180, 100) << QSize(358, 480);
    QTest::newRow("larger than the picture") << QSize(1000, 1000) << QSize(358, 480);
}

void TestJpegPicture::decodesNoLargerThanNeeded() {
    QFETCH(QSize, atLeast);
    QFETCH(QSize, decoded);
    JpegPicture picture;
    QVERIFY(picture.loadFromData(aboutPicture(), atLeast));
    QCOMPARE(picture.image().size(), decoded);
}

void TestJpegPicture::aFailureClearsTheLastPicture() {
    JpegPicture picture;
    // The first load must succeed, or the null image below would prove nothing about clearing.
    QVERIFY(picture.loadFromData(aboutPicture()));
    QVERIFY(!picture.load(QStringLiteral("/nonexistent/picture.jpg")));
    QVERIFY(picture.image().isNull());
    QVERIFY(picture.errorString().startsWith(QStringLiteral("/nonexistent/picture.jpg: ")));
    QVERIFY(picture.loadFromData(aboutPicture()));
    QVERIFY(picture.errorString().isEmpty());
}

void TestJpegPicture::fuzzerRegressionsAreHandled() {
    const QDir folder(QFINDTESTDATA("../data/jpeg/regressions"));
    QVERIFY(folder.exists());
    // The lookahead drops names that begin with README and keeps the rest.
    const QStringList inputs =
        folder.entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^(?!README)")));
    if (inputs.isEmpty()) {
        QSKIP("no fuzzer regressions recorded yet");
    }
    for (const QString& input : inputs) {
        // A new object for each input keeps one result from hiding another's.
        JpegPicture picture;
        const bool decoded = picture.load(folder.filePath(input));
        // A picture, or an error with a reason: never both, never neither.
        QVERIFY2(picture.errorString().isEmpty() == decoded, qPrintable(input));
        QVERIFY2(picture.image().isNull() == !decoded, qPrintable(input));
    }
}

QUORVEL_TEST_MAIN(TestJpegPicture)
#include "tst_jpeg_picture.moc"
