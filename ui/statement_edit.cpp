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

#include "platform/x11/foreign_text.h"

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

bool StatementEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Asked when the context menu opens, to enable Paste, and while a drag
    // passes over. Qt's own answer reads the whole text: only the owner of a
    // selection is asked, within the patience.
    const foreign_text::Origin origin = foreign_text::originOf(source, draggedFromElsewhere_);
    if (origin == foreign_text::Origin::Own) {
        return QPlainTextEdit::canInsertFromMimeData(source);
    }
    return foreign_text::offersText(source, origin, OwnerPatience);
}

void StatementEdit::insertFromMimeData(const QMimeData* source) {
    // Every paste and drop comes here: Ctrl+V, Shift+Insert, the middle
    // button, the context menu, a drop. Qt's own insertion is not used: it
    // reads a selection that offers no formats at all past its end.
    const foreign_text::Origin origin = foreign_text::originOf(source, draggedFromElsewhere_);
    if (origin == foreign_text::Origin::Drag && dropped_) {
        inserted_ = insertBounded(*dropped_);
        return;
    }
    const foreign_text::Text got =
        foreign_text::read(source, origin, OwnerPatience, std::max<qsizetype>(room(), 0));
    switch (got.outcome) {
        case foreign_text::Text::Outcome::NoAnswer:
            tell(origin == foreign_text::Origin::Drag
                     ? tr("Nothing was dropped: the program the text came from did not hand it "
                          "over.")
                     : tr("Nothing was pasted: the program holding the text did not hand it "
                          "over."));
            return;
        case foreign_text::Text::Outcome::NoText:
            return;
        case foreign_text::Text::Outcome::Got:
            // Text read only in part is always longer than the room left.
            inserted_ = insertBounded(got.text);
            return;
    }
}

StatementEdit::Inserted StatementEdit::insertBounded(QString text) {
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
    return text.isEmpty() ? Inserted::Nothing : cut ? Inserted::Part : Inserted::All;
}

Qt::DropAction StatementEdit::dropActionFor(const QDropEvent& event) {
    // A drop goes in beside the selection, not in its place.
    const qsizetype fits = std::max<qsizetype>(MaximumLength - length(), 0);
    // Read once a drag comes in: its text does not change on the way.
    if (!dragged_ || draggedEntry_ != foreign_text::dragsEntered()) {
        draggedEntry_ = foreign_text::dragsEntered();
        dragged_ =
            foreign_text::dragged(event.mimeData(), window()->windowHandle(), OwnerPatience, fits);
    }
    switch (dragged_->outcome) {
        case foreign_text::Text::Outcome::NoAnswer:
            // The drop would bring nothing either.
            return Qt::IgnoreAction;
        case foreign_text::Text::Outcome::Got: {
            QString text = dragged_->text;
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (!dragged_->cut && text.size() <= fits) {
                return event.dropAction();
            }
            break;
        }
        case foreign_text::Text::Outcome::NoText:
            // A source that hands its text only to the drop: its length is
            // unknown until then.
            break;
    }
    // What does not fit whole is copied, so that the source keeps it.
    return fits > 0 && event.possibleActions().testFlag(Qt::CopyAction) ? Qt::CopyAction
                                                                        : Qt::IgnoreAction;
}

void StatementEdit::answerDrag(QDragMoveEvent* event) {
    if (!event->isAccepted() || event->source() != nullptr) {
        return;
    }
    // The source decides from this answer, not from the drop, whether to
    // delete its text: a move is answered only where the text will fit.
    const Qt::DropAction action = dropActionFor(*event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void StatementEdit::dragEnterEvent(QDragEnterEvent* event) {
    dragged_.reset();
    draggedFromElsewhere_ = event->source() == nullptr;
    QPlainTextEdit::dragEnterEvent(event);
    draggedFromElsewhere_ = false;
    answerDrag(event);
}

void StatementEdit::dragMoveEvent(QDragMoveEvent* event) {
    draggedFromElsewhere_ = event->source() == nullptr;
    QPlainTextEdit::dragMoveEvent(event);
    draggedFromElsewhere_ = false;
    answerDrag(event);
}

void StatementEdit::dragLeaveEvent(QDragLeaveEvent* event) {
    dragged_.reset();
    QPlainTextEdit::dragLeaveEvent(event);
}

void StatementEdit::dropEvent(QDropEvent* event) {
    draggedFromElsewhere_ = event->source() == nullptr;
    inserted_ = Inserted::Nothing;
    // The source was told move, copy or nothing from the text read while the
    // drag moved, and deletes its text on a move as soon as the drop is sent:
    // the drop brings in that text rather than asking for it again, since an
    // answer that is late this time (the source busy, the machine loaded)
    // would refuse a drop that the source has already taken for a move.
    if (draggedFromElsewhere_ && dragged_ && draggedEntry_ == foreign_text::dragsEntered() &&
        dragged_->outcome == foreign_text::Text::Outcome::Got) {
        dropped_ = dragged_->text;
    }
    QPlainTextEdit::dropEvent(event);
    draggedFromElsewhere_ = false;
    dropped_.reset();
    dragged_.reset();
    if (event->source() != nullptr || !event->isAccepted()) {
        return;
    }
    // The source is told what became of its text: a drop that brought
    // nothing is refused, one cut at the bound was a copy.
    if (inserted_ == Inserted::Nothing) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    } else if (inserted_ == Inserted::Part) {
        event->setDropAction(Qt::CopyAction);
    }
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
