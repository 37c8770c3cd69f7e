// The puzzle statement: a plain-text edit whose length is bounded and whose
// pastes and drops from other programs neither freeze nor crash it.
#pragma once

#include <QClipboard>
#include <QPlainTextEdit>

#include <chrono>

class StatementEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    // Nearly thirty times the statement, and more than anyone types into it; a
    // paragraph this long without a space is laid out in a few tens of
    // milliseconds, where one of 250,000 characters took seconds.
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
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    // How many characters can go in where the cursor is, its selection replaced.
    qsizetype room() const;
    // Inserts as much of `text` as fits and says so when not all of it did.
    void insertBounded(QString text);
    void tell(const QString& why);
    // Which X selection another client holds `source` for: CLIPBOARD,
    // PRIMARY, XdndSelection for a drag from another program, or none when
    // the data is the program's own or the platform is not X11.
    QByteArray foreignSelection(const QMimeData* source) const;
    // Runs the edit's own handling of a drag event, knowing where it is from.
    template <typename Event, typename Handler>
    void handleDrag(Event* event, Handler handler);

    bool draggedFromElsewhere_ = false;
};
