// The puzzle statement: a plain-text edit whose length is bounded and whose
// pastes and drops from other programs neither freeze nor crash it.
#pragma once

#include <QPlainTextEdit>

#include <chrono>
#include <optional>

#include "platform/x11/foreign_text.h"

class StatementEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    // Nearly thirty times the statement, and more than anyone types into it,
    // yet short enough that a paragraph this long without a space is laid out
    // without a pause the user would notice; much longer ones freeze it.
    static constexpr qsizetype MaximumLength = 10000;
    // How long a paste or a drop waits for the program that holds the text.
    static constexpr std::chrono::milliseconds OwnerPatience{300};

    explicit StatementEdit(QWidget* parent = nullptr);

    // The length the bound applies to: every character, line breaks included.
    qsizetype length() const;

  signals:
    // Typed or pasted text was refused or cut, or the text's owner did not
    // hand it over; `why` is what the user was shown.
    void refused(const QString& why);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // How much of a paste or drop went in.
    enum class Inserted { Nothing, Part, All };

    // How many characters can go in where the cursor is, its selection replaced.
    qsizetype room() const;
    // Inserts as much of `text` as fits and says so when not all of it did.
    Inserted insertBounded(QString text);
    void tell(const QString& why);
    // What a drag from another program will do if dropped here.
    Qt::DropAction dropActionFor(const QDropEvent& event);
    void answerDrag(QDragMoveEvent* event);

    bool draggedFromElsewhere_ = false;
    // The text of the drag passing over, as far as it could fit.
    std::optional<foreign_text::Text> dragged_;
    quint64 draggedEntry_ = 0;
    // The text a drop from another program brings in: what was read of it
    // while the drag moved, which the source was answered from.
    std::optional<QString> dropped_;
    Inserted inserted_ = Inserted::Nothing;
};
