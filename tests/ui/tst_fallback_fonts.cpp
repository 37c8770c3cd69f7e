// Text pasted into the statement in scripts the layout's font lacks is drawn with the system's
// fallback fonts.
#include <QClipboard>
#include <QGlyphRun>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextLayout>

#include <algorithm>

#include "quorvel_test_main.h"
#include "ui/U_XQuorvel.h"
#include "ui/collation_locale.h"

namespace {

// Whether fontconfig has a face with `character`, as `fc-list` sees it.
bool someFaceHas(uint character) {
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral(":charset=%1").arg(character, 0, 16), QStringLiteral("family")});
    return list.waitForFinished(10000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

// Pixels of `image` that are not the background colour `base`.
int inkIn(const QImage& image, QRgb base) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += image.pixel(x, y) != base ? 1 : 0;
        }
    }
    return ink;
}

}  // namespace

class TestFallbackFonts : public QObject {
    Q_OBJECT

  private slots:
    void pastedTextIsDrawnWithFacesThatHaveIt_data();
    void pastedTextIsDrawnWithFacesThatHaveIt();
};

void TestFallbackFonts::pastedTextIsDrawnWithFacesThatHaveIt_data() {
    QTest::addColumn<QString>("pasted");
    // Georgian is in DejaVu Sans, which every Debian desktop has, and not in
    // Liberation Sans; Chinese and emoji need faces of their own (Noto Sans
    // CJK, Noto Color Emoji).
    QTest::newRow("Georgian") << QStringLiteral("\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8");
    QTest::newRow("Chinese") << QStringLiteral("\u6c49\u5b57\u6d4b\u8bd5");
    QTest::newRow("emoji") << QStringLiteral("\U0001f600\U0001f3b2");
}

void TestFallbackFonts::pastedTextIsDrawnWithFacesThatHaveIt() {
    QFETCH(QString, pasted);
    const QList<uint> characters = pasted.toUcs4();
    if (!std::all_of(characters.cbegin(), characters.cend(), someFaceHas)) {
        // Where the machine was given a font set with such faces, the test is
        // run to hold them, and a missing face says that set is not in use.
        QVERIFY2(!qEnvironmentVariableIsSet("QUORVEL_EXPECT_FALLBACK_FACES"),
                 "no face has the text, in a font set that should have one");
        QSKIP(
            "no face on this machine has all of the text (fonts-noto-cjk, fonts-noto-color-emoji)");
    }
    TForm1 window(collation_locale::fromEnvironment());
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* statement = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    statement->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    statement->paste();
    QCOMPARE(statement->toPlainText(), pasted);
    const QImage drawn = statement->viewport()->grab().toImage();

    // Every character has a glyph of its own, not the missing-glyph box
    // (glyph 0) of the layout's font, laid out as the statement lays it out.
    QTextLayout layout(pasted, statement->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : runs) {
        for (const quint32 glyph : run.glyphIndexes()) {
            QVERIFY2(glyph != 0,
                     qPrintable(
                         QStringLiteral("a missing glyph in %1").arg(run.rawFont().familyName())));
        }
        glyphs += run.glyphIndexes().size();
    }
    QCOMPARE(glyphs, characters.size());
    // And they are drawn: at 13 pixels a glyph of these scripts leaves
    // dozens of pixels of ink, an emoji a hundred or so.
    const QRgb base = statement->palette().color(QPalette::Base).rgb();
    QVERIFY2(inkIn(drawn, base) >= 20 * glyphs, qPrintable(QString::number(inkIn(drawn, base))));
}

QUORVEL_TEST_MAIN(TestFallbackFonts)
#include "tst_fallback_fonts.moc"
