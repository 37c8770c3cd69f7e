// The statement's bound: what pastes, drops, typing and input methods may add.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include "quorvel_test_main.h"
#include "ui/statement_edit.h"

namespace {

constexpr qsizetype Max = StatementEdit::MaximumLength;

// The protected entry point every paste and drop goes through.
class Probe : public StatementEdit {
  public:
    using StatementEdit::canInsertFromMimeData;
    using StatementEdit::insertFromMimeData;
};

}  // namespace

class TestStatementEdit : public QObject {
    Q_OBJECT

  private slots:
    void pastesAreCutToTheBound_data();
    void pastesAreCutToTheBound();
    void dataWithoutFormatsInsertsNothing();
    void typingStopsAtTheBound();
    void inputMethodTextIsCut_data();
    void inputMethodTextIsCut();
    void pastesFromAnotherClient_data();
    void pastesFromAnotherClient();
};

// Text already there, the paste, and what the edit must hold afterwards.
void TestStatementEdit::pastesAreCutToTheBound_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("told");
    QTest::newRow("short") << QString("ab") << false << QString("cd") << qsizetype(4) << false;
    QTest::newRow("exactly the room")
        << QString(Max - 3, u'a') << false << QString("xyz") << Max << false;
    QTest::newRow("one over") << QString(Max - 3, u'a') << false << QString("wxyz") << Max << true;
    QTest::newRow("a megabyte line")
        << QString() << false << QString(1'000'000, u'y') << Max << true;
    QTest::newRow("many lines") << QString() << false << QString("line\n").repeated(100'000) << Max
                                << true;
    QTest::newRow("Windows line ends count once")
        << QString() << false << QString("ab\r\n").repeated(Max / 3) << Max / 3 * 3 << false;
    QTest::newRow("replacing a full statement")
        << QString(Max, u'a') << true << QString("new") << qsizetype(3) << false;
    QTest::newRow("full: nothing fits")
        << QString(Max, u'a') << false << QString("b") << Max << true;
}

void TestStatementEdit::pastesAreCutToTheBound() {
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, pasted);
    QFETCH(qsizetype, length);
    QFETCH(bool, told);

    Probe edit;
    edit.setPlainText(before);
    edit.moveCursor(QTextCursor::End);
    if (selectAll) {
        edit.selectAll();
    }
    QSignalSpy refused(&edit, &StatementEdit::refused);
    QMimeData data;
    data.setText(pasted);
    QVERIFY(edit.canInsertFromMimeData(&data));
    edit.insertFromMimeData(&data);
    QCOMPARE(edit.length(), length);
    QCOMPARE(edit.document()->characterCount() - 1, length);
    QCOMPARE(refused.count(), told ? 1 : 0);
    // What went in is the start of the paste, line ends made one.
    const QString kept = edit.toPlainText().mid(selectAll ? 0 : before.size());
    QVERIFY(QString(pasted).replace("\r\n", "\n").startsWith(kept));
}

// A clipboard owner that offers no formats at all: Qt's own insertion read
// past the end of the empty list of formats.
void TestStatementEdit::dataWithoutFormatsInsertsNothing() {
    Probe edit;
    edit.setPlainText("statement");
    const QMimeData empty;
    QVERIFY(!edit.canInsertFromMimeData(&empty));
    edit.insertFromMimeData(&empty);
    QCOMPARE(edit.toPlainText(), QString("statement"));
}

void TestStatementEdit::typingStopsAtTheBound() {
    StatementEdit edit;
    edit.setPlainText(QString(Max - 1, u'a'));
    edit.moveCursor(QTextCursor::End);
    QSignalSpy refused(&edit, &StatementEdit::refused);
    QTest::keyClicks(&edit, "bcd");
    QCOMPARE(edit.length(), Max);
    QVERIFY(edit.toPlainText().endsWith("ab"));
    QCOMPARE(refused.count(), 2);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.length(), Max);
    // Deleting and moving still work at the bound.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.length(), Max - 1);
}

// The statement's length before, the text an input method commits and how
// much before the cursor it replaces, and what the statement then ends with.
void TestStatementEdit::inputMethodTextIsCut_data() {
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("told");
    QTest::newRow("cut to the room") << Max - 2 << "xyz" << 0 << "axy" << Max << true;
    // A character outside the BMP that does not fit whole is left out whole.
    QTest::newRow("no half a surrogate pair")
        << Max - 2 << QStringLiteral("x\U0001F600") << 0 << "ax" << Max - 1 << true;
    // What it replaces makes room, as when it turns typed letters into a word.
    QTest::newRow("replacing at the bound") << Max << "xy" << 2 << "axy" << Max << false;
    QTest::newRow("replacing with more than fits") << Max << "xyz" << 2 << "axy" << Max << true;
}

void TestStatementEdit::inputMethodTextIsCut() {
    QFETCH(qsizetype, before);
    QFETCH(QString, commit);
    QFETCH(int, replaced);
    QFETCH(QString, ending);
    QFETCH(qsizetype, length);
    QFETCH(bool, told);
    StatementEdit edit;
    edit.setPlainText(QString(before, u'a'));
    edit.moveCursor(QTextCursor::End);
    QSignalSpy refused(&edit, &StatementEdit::refused);
    QInputMethodEvent event;
    event.setCommitString(commit, -replaced, replaced);
    QCoreApplication::sendEvent(&edit, &event);
    QCOMPARE(edit.length(), length);
    QVERIFY2(edit.toPlainText().endsWith(ending), qPrintable(edit.toPlainText().right(5)));
    QCOMPARE(refused.count(), told ? 1 : 0);
}

// The statement's length before, the text another X client holds in the
// clipboard (as UTF-8; null for a client that never hands it over), and the
// statement's length and the notice after a paste.
void TestStatementEdit::pastesFromAnotherClient_data() {
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("notice");
    const QString cut =
        QStringLiteral("The statement holds at most 10,000 characters; the rest was left out.");
    QTest::newRow("a silent owner")
        << qsizetype(5) << QByteArray() << qsizetype(5)
        << "Nothing was pasted: the program holding the text did not hand it over.";
    QTest::newRow("three bytes a character, exactly the room")
        << Max - 10 << QStringLiteral("\u20AC").repeated(10).toUtf8() << Max << QString();
    QTest::newRow("four bytes a character, exactly the room")
        << Max - 10 << QStringLiteral("\U0001F600").repeated(5).toUtf8() << Max << QString();
    QTest::newRow("three bytes a character, one over")
        << Max - 10 << QStringLiteral("\u20AC").repeated(11).toUtf8() << Max << cut;
}

// Run on an X server (tst_statement_edit_x11), the clipboard held by
// test_peer, whose path QUORVEL_TEST_PEER gives.
void TestStatementEdit::pastesFromAnotherClient() {
    QFETCH(qsizetype, before);
    QFETCH(QByteArray, held);
    QFETCH(qsizetype, length);
    QFETCH(QString, notice);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs an X server; tst_statement_edit_x11 runs it on one");
    }
    const QString peer = qEnvironmentVariable("QUORVEL_TEST_PEER");
    QVERIFY2(!peer.isEmpty(), "QUORVEL_TEST_PEER names no test_peer");
    QStringList arguments{QStringLiteral("own"), QStringLiteral("CLIPBOARD")};
    QTemporaryFile text;
    if (!held.isNull()) {
        QVERIFY(text.open() && text.write(held) == held.size() && text.flush());
        arguments << text.fileName();
    }
    QProcess owner;
    owner.start(peer, arguments);
    QVERIFY(owner.waitForReadyRead(10000));
    QCOMPARE(owner.readLine(), QByteArray("owned\n"));

    Probe edit;
    edit.setPlainText(QString(before, u'a'));
    edit.moveCursor(QTextCursor::End);
    QSignalSpy refused(&edit, &StatementEdit::refused);
    edit.insertFromMimeData(QGuiApplication::clipboard()->mimeData());
    owner.kill();
    owner.waitForFinished();
    QCOMPARE(edit.length(), length);
    QCOMPARE(edit.toPlainText(),
             QString(before, u'a') + QString::fromUtf8(held).left(length - before));
    QCOMPARE(refused.isEmpty() ? QString() : refused.first().first().toString(), notice);
}

QUORVEL_TEST_MAIN(TestStatementEdit)
#include "tst_statement_edit.moc"
