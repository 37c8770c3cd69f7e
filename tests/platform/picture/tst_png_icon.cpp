// The PNG icon: the best size is read when asked for, as PNG alone, and a missing file draws
// nothing.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include "platform/picture/png_icon.h"
#include "quorvel_test_main.h"

namespace {

// Whether any of Qt's image format plug-ins is loaded into the process.
bool imageFormatPluginLoaded() {
    // The kernel lists here the path of every file mapped into the process, so a loaded plug-in
    // shows up by the folder it came from. If the list can't be opened the answer is false, the
    // same as for no plug-in.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

// Asks icons made by png_icon::fromFiles for pixmaps and checks their size, their colour and
// whether reading them loaded an image plug-in. Qt Test runs the slots in the order they are
// declared, and the order matters: the plug-in check has to come before makeColourFiles, which
// saves pictures. That slot also fills the list of files that the drawing, listing and painting
// slots read afterwards, so they can't run without it.
class TestPngIcon : public QObject {
    Q_OBJECT

  private slots:
    // The reason for the engine: Qt's own icons load every image format
    // plug-in to find who reads a PNG. First, before anything here writes
    // a picture, which loads them too.
    void readsWithoutImagePlugins() {
        QVERIFY(!imageFormatPluginLoaded());
        QList<std::pair<QSize, QString>> programIcons;
        for (const int side : {16, 48, 512}) {
            programIcons.append({QSize(side, side), QStringLiteral(":/icons/%1.png").arg(side)});
        }
        const QIcon icon = png_icon::fromFiles(programIcons);
        // Asking for pixmaps is what makes the icon read its files, so the plug-in check after
        // this loop means something only once the loop has run.
        for (const auto& [size, path] : programIcons) {
            QCOMPARE(icon.pixmap(size).size(), size);
        }
        QVERIFY(!imageFormatPluginLoaded());
    }

    void makeColourFiles() {
        QVERIFY(folder_.isValid());
        // Each size in a colour of its own, to tell which file was read.
        for (const auto& [side, colour] :
             {std::pair{16, Qt::red}, std::pair{32, Qt::green}, std::pair{64, Qt::blue}}) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(colour);
            const QString path = folder_.filePath(QStringLiteral("%1.png").arg(side));
            QVERIFY(image.save(path, "PNG"));
            // Added from small to large, the order in which listsEverySize expects the sizes back.
            files_.append({QSize(side, side), path});
        }
    }

    void drawsTheBestSize_data() {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("exact") << QSize(32, 32) << QSize(32, 32) << QColor(Qt::green);
        // 20 lies between 16 and 32, so the green file of 32 is read and shrunk to 20 x 20; red
        // here would mean the 16 was enlarged.
        QTest::newRow("between: the larger, scaled down")
            << QSize(20, 20) << QSize(20, 20) << QColor(Qt::green);
        QTest::newRow("below the smallest") << QSize(8, 8) << QSize(8, 8) << QColor(Qt::red);
        QTest::newRow("above the largest: never scaled up")
            << QSize(200, 200) << QSize(64, 64) << QColor(Qt::blue);
        // Only the 64 file is at least 64 wide and 16 high. Fitted into 64 x 16 with its shape
        // kept, it comes out 16 x 16, and blue.
        QTest::newRow("not square: the one that covers it, fitted")
            << QSize(64, 16) << QSize(16, 16) << QColor(Qt::blue);
    }

    void drawsTheBestSize() {
        QFETCH(QSize, asked);
        QFETCH(QSize, drawn);
        QFETCH(QColor, colour);
        const QIcon icon = png_icon::fromFiles(files_);
        const QImage image = icon.pixmap(asked).toImage();
        QCOMPARE(image.size(), drawn);
        // The files are of one solid colour, so the middle pixel is enough to tell which was read,
        // even after scaling.
        QCOMPARE(image.pixelColor(drawn.width() / 2, drawn.height() / 2), colour);
        QCOMPARE(icon.actualSize(asked), drawn);
    }

    void listsEverySize() {
        const QList<QSize> expected{QSize(16, 16), QSize(32, 32), QSize(64, 64)};
        QCOMPARE(png_icon::fromFiles(files_).availableSizes(), expected);
    }

    void paintsIntoItsRectangle() {
        QImage canvas(40, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            // The painter's own scope ends it before the canvas is read below.
            QPainter painter(&canvas);
            png_icon::fromFiles(files_).paint(&painter, QRect(4, 4, 16, 16));
        }
        // The rectangle covers pixels 4 to 19 both ways, so (12, 12) lies inside it and (30, 30)
        // outside, where the white must be untouched.
        QCOMPARE(canvas.pixelColor(12, 12), QColor(Qt::red));
        QCOMPARE(canvas.pixelColor(30, 30), QColor(Qt::white));
    }

    void missingOrBrokenFilesDrawNothing() {
        const QString broken = folder_.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a PNG at all");
        file.close();
        // The sizes are those claimed for the files, not read from them. The requests below match
        // them exactly, so one goes to the missing file and the other to the one that can't be
        // decoded.
        const QIcon icon =
            png_icon::fromFiles({{QSize(16, 16), folder_.filePath(QStringLiteral("missing.png"))},
                                 {QSize(32, 32), broken}});
        QVERIFY(icon.pixmap(QSize(16, 16)).isNull());
        QVERIFY(icon.pixmap(QSize(32, 32)).isNull());
        QVERIFY(png_icon::fromFiles({}).pixmap(QSize(16, 16)).isNull());
    }

  private:
    QTemporaryDir folder_;
    QList<std::pair<QSize, QString>> files_;
};

QUORVEL_TEST_MAIN(TestPngIcon)
#include "tst_png_icon.moc"
