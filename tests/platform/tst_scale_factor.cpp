// A QT_SCALE_FACTOR that is not a usable number is dropped with one warning.
#include <QTest>

#include "platform/scale_factor.h"
#include "quorvel_test_main.h"

// Puts each value of a table into QT_SCALE_FACTOR, calls scale_factor::dropUnusable() and reads
// the variable again. One flag per row decides both expectations: a kept value is unchanged and
// gives no warning, a dropped one is gone and is quoted in the warning.
class TestScaleFactor : public QObject {
    Q_OBJECT

  private slots:
    void unusableScaleFactorsAreDropped_data();
    void unusableScaleFactorsAreDropped();
};

void TestScaleFactor::unusableScaleFactorsAreDropped_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("unset") << QByteArray() << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << true;
    QTest::newRow("1.5") << QByteArray("1.5") << true;
    QTest::newRow("the smallest") << QByteArray("0.25") << true;
    QTest::newRow("the largest") << QByteArray("12") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("negative") << QByteArray("-3") << false;
    QTest::newRow("tiny") << QByteArray("1e-9") << false;
    QTest::newRow("huge") << QByteArray("1e9") << false;
    QTest::newRow("just too large") << QByteArray("12.01") << false;
    // Comparisons with NaN are false, so a check for "below 0.25 or above 12" alone would let it
    // through.
    QTest::newRow("nan") << QByteArray("nan") << false;
    QTest::newRow("inf") << QByteArray("inf") << false;
    QTest::newRow("words") << QByteArray("two") << false;
    // The whole text must be a number; a parser that stops at the first bad character would accept
    // 2.
    QTest::newRow("a number, then words") << QByteArray("2x") << false;
}

void TestScaleFactor::unusableScaleFactorsAreDropped() {
    QFETCH(QByteArray, value);
    QFETCH(bool, kept);
    const QByteArray saved = qgetenv("QT_SCALE_FACTOR");
    if (value.isNull()) {
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        qputenv("QT_SCALE_FACTOR", value);
    }
    const QString warning = scale_factor::dropUnusable();
    const QByteArray after = qgetenv("QT_SCALE_FACTOR");
    // This comes before the checks because a failing QCOMPARE returns at once, which would leave
    // the row's value set.
    qputenv("QT_SCALE_FACTOR", saved);
    QCOMPARE(warning.isEmpty(), kept);
    QCOMPARE(after, kept ? value : QByteArray());
    if (!kept) {
        QCOMPARE(warning,
                 QStringLiteral("ignoring QT_SCALE_FACTOR=%1: not a number from 0.25 to 12")
                     .arg(QString::fromLatin1(value)));
    }
}

QUORVEL_TEST_MAIN(TestScaleFactor)
#include "tst_scale_factor.moc"
