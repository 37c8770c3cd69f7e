// A QT_SCALE_FACTOR that is not a usable number is dropped with one warning; another growth
// multiplies a usable one, within the same range.
#include <QTest>

#include "platform/start_up/scale_factor.h"
#include "quorvel_test_main.h"

namespace {

// Sets QT_SCALE_FACTOR to `value`, or unsets it for a null one.
void setScaleFactor(const QByteArray& value) {
    if (value.isNull()) {
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        qputenv("QT_SCALE_FACTOR", value);
    }
}

}  // namespace

class TestScaleFactor : public QObject {
    Q_OBJECT

  private slots:
    // The caller's own setting comes back after each case.
    void init() {
        saved_ = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR")
                                                              : QByteArray();
    }
    void cleanup() { setScaleFactor(saved_); }
    void unusableScaleFactorsAreDropped_data();
    void unusableScaleFactorsAreDropped();
    void growthMultipliesWhatIsLeft_data();
    void growthMultipliesWhatIsLeft();

  private:
    QByteArray saved_;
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
    QTest::newRow("nan") << QByteArray("nan") << false;
    QTest::newRow("inf") << QByteArray("inf") << false;
    QTest::newRow("words") << QByteArray("two") << false;
    QTest::newRow("a number, then words") << QByteArray("2x") << false;
}

void TestScaleFactor::unusableScaleFactorsAreDropped() {
    QFETCH(QByteArray, value);
    QFETCH(bool, kept);
    setScaleFactor(value);
    const QString warning = scale_factor::dropUnusable();
    const QByteArray after = qgetenv("QT_SCALE_FACTOR");
    QCOMPARE(warning.isEmpty(), kept);
    QCOMPARE(after, kept ? value : QByteArray());
    if (!kept) {
        QCOMPARE(warning,
                 QStringLiteral("ignoring QT_SCALE_FACTOR=%1: not a number from 0.25 to 12")
                     .arg(QString::fromLatin1(value)));
    }
}

void TestScaleFactor::growthMultipliesWhatIsLeft_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("growth");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("unset, grown half again") << QByteArray() << 1.5 << QByteArray("1.5");
    QTest::newRow("2, grown half again") << QByteArray("2") << 1.5 << QByteArray("3");
    QTest::newRow("a fraction") << QByteArray("0.8") << 1.25 << QByteArray("1");
    QTest::newRow("no growth leaves it unset") << QByteArray() << 1.0 << QByteArray();
    QTest::newRow("no growth leaves it as written")
        << QByteArray("2.50") << 1.0 << QByteArray("2.50");
    // The user's 10 is usable, so it is kept, and the product is bounded.
    QTest::newRow("the product past the largest") << QByteArray("10") << 2.0 << QByteArray("12");
    // An unusable factor is dropped before it is multiplied: the growth alone.
    QTest::newRow("unusable, then grown") << QByteArray("0") << 2.0 << QByteArray("2");
    QTest::newRow("words, then grown") << QByteArray("two") << 1.5 << QByteArray("1.5");
    QTest::newRow("too large, then grown") << QByteArray("20") << 1.5 << QByteArray("1.5");
}

// As start-up does it: the user's factor checked, then the growth multiplied in.
void TestScaleFactor::growthMultipliesWhatIsLeft() {
    QFETCH(QByteArray, value);
    QFETCH(double, growth);
    QFETCH(QByteArray, after);
    setScaleFactor(value);
    scale_factor::dropUnusable();
    scale_factor::multiply(growth);
    const bool set = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    const QByteArray result = qgetenv("QT_SCALE_FACTOR");
    QCOMPARE(set, !after.isNull());
    QCOMPARE(result, after);
}

QUORVEL_TEST_MAIN(TestScaleFactor)
#include "tst_scale_factor.moc"
