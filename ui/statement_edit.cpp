// Bounds what goes into the statement, and reads other programs' text for it
// without Qt's five-second waits on X11.
#include "ui/statement_edit.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QTextCursor>
#include <QToolTip>

#include <algorithm>

#include "platform/x11/x_selection.h"

namespace {

// Text the edit would insert for this key, as its own key handling decides.
bool insertsText(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return true;
    }
    const QString text = event->text();
    return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

// The start of `text` that fits in `fits` characters, without half a
// surrogate pair at its end.
QString fitted(const QString& text, qsizetype fits) {
    QString kept = text.left(fits);
    if (kept.size() < text.size() && !kept.isEmpty() && kept.back().isHighSurrogate()) {
        kept.chop(1);
    }
    return kept;
}

QString cutNotice() {
    return StatementEdit::tr("The statement holds at most %1 characters; the rest was left out.")
        .arg(QLocale().toString(StatementEdit::MaximumLength));
}

}  // namespace

StatementEdit::StatementEdit(QWidget* parent) : QPlainTextEdit(parent) {}

qsizetype StatementEdit::length() const { return document()->characterCount() - 1; }

qsizetype StatementEdit::room() const {
    const QTextCursor cursor = textCursor();
    return MaximumLength - length() + (cursor.selectionEnd() - cursor.selectionStart());
}

void StatementEdit::tell(const QString& why) {
    QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), why, this);
    emit refused(why);
}

QByteArray StatementEdit::foreignSelection(const QMimeData* source) const {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    if (draggedFromElsewhere_) {
        return QByteArrayLiteral("XdndSelection");
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() && source == clipboard->mimeData(QClipboard::Clipboard)) {
        return QByteArrayLiteral("CLIPBOARD");
    }
    if (!clipboard->ownsSelection() && source == clipboard->mimeData(QClipboard::Selection)) {
        return QByteArrayLiteral("PRIMARY");
    }
    return {};
}

bool StatementEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Asked when the context menu opens, to enable Paste, and while a drag
    // passes over. Qt's own answer reads the whole text; a drag's types come
    // with the drag, so only the clipboard's owner is asked.
    const QByteArray selection = foreignSelection(source);
    if (selection == "XdndSelection") {
        return source->hasText();
    }
    if (!selection.isEmpty()) {
        return x_selection::targets(selection, OwnerPatience).text;
    }
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void StatementEdit::insertFromMimeData(const QMimeData* source) {
    // Every paste and drop comes here: Ctrl+V, Shift+Insert, the middle
    // button, the context menu, a drop. Qt's own insertion is not used: it
    // reads a selection that offers no formats at all past its end.
    const QByteArray selection = foreignSelection(source);
    if (selection.isEmpty()) {
        insertBounded(source->hasText() ? source->text() : QString());
        return;
    }
    if (selection == "XdndSelection") {
        // A drag's source may answer only the drop's target, with the
        // drop's time stamp, which Qt has and this does not: it asks
        // whether the source answers at all, then leaves the reading to Qt.
        if (!x_selection::targets(selection, OwnerPatience).answered) {
            tell(tr("Nothing was dropped: the program the text came from did not hand it over."));
            return;
        }
        insertBounded(source->hasText() ? source->text() : QString());
        return;
    }
    // Four bytes of UTF-8 at most for each character that fits, and one
    // more character, to know whether the text was cut.
    const x_selection::Text got =
        x_selection::read(selection, OwnerPatience, 4 * (std::max<qsizetype>(room(), 0) + 1));
    switch (got.outcome) {
        case x_selection::Text::Outcome::NoAnswer:
            tell(tr("Nothing was pasted: the program holding the text did not hand it over."));
            return;
        case x_selection::Text::Outcome::NoText:
            return;
        case x_selection::Text::Outcome::Got:
            // Text read only in part is always longer than the room left.
            insertBounded(got.text);
            return;
    }
}

void StatementEdit::insertBounded(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype fits = std::max<qsizetype>(room(), 0);
    const bool cut = text.size() > fits;
    if (cut) {
        text = fitted(text, fits);
    }
    if (!text.isEmpty()) {
        textCursor().insertText(text);
        ensureCursorVisible();
    }
    if (cut) {
        tell(cutNotice());
    }
}

template <typename Event, typename Handler>
void StatementEdit::handleDrag(Event* event, Handler handler) {
    // A drag from another program has no source object of this one's.
    draggedFromElsewhere_ = event->source() == nullptr;
    handler();
    draggedFromElsewhere_ = false;
}

void StatementEdit::dragEnterEvent(QDragEnterEvent* event) {
    handleDrag(event, [&] { QPlainTextEdit::dragEnterEvent(event); });
}

void StatementEdit::dragMoveEvent(QDragMoveEvent* event) {
    handleDrag(event, [&] { QPlainTextEdit::dragMoveEvent(event); });
}

void StatementEdit::dropEvent(QDropEvent* event) {
    handleDrag(event, [&] { QPlainTextEdit::dropEvent(event); });
}

void StatementEdit::keyPressEvent(QKeyEvent* event) {
    if (insertsText(event) && !isReadOnly() &&
        room() < std::max<qsizetype>(event->text().size(), 1)) {
        tell(tr("The statement holds at most %1 characters.")
                 .arg(QLocale().toString(MaximumLength)));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void StatementEdit::inputMethodEvent(QInputMethodEvent* event) {
    const qsizetype fits = std::max<qsizetype>(room() + event->replacementLength(), 0);
    if (event->commitString().size() <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent bounded(event->preeditString(), event->attributes());
    bounded.setCommitString(fitted(event->commitString(), fits), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&bounded);
    tell(cutNotice());
}
