// Fills the result list from the engine and opens the About box.
#include "ui/U_XQuorvel.h"

#include <QApplication>
#include <QIcon>
#include <QShortcut>

#include <string>
#include <utility>
#include <vector>

#include "platform/appearance/desktop_appearance.h"
#include "platform/appearance/readable_colours.h"
#include "platform/application/application.h"
#include "platform/application/first_frame.h"
#include "platform/picture/png_icon.h"
#include "platform/windows/unmanaged_focus.h"
#include "platform/windows/window_frame.h"
#include "puzzle/collation.h"
#include "puzzle/result_listing.h"
#include "ui/U_About.h"
#include "ui/accessible_interfaces.h"
#include "ui/announcer.h"
#include "ui/layout_font.h"
#include "ui/statement_edit.h"
#include "ui_U_XQuorvel.h"

TForm1* Form1 = nullptr;

namespace {

// The icon in every size it was drawn at, so that a title bar or task bar
// at any scale picks a sharp one rather than scaling up a small one. The
// 32 px one is MAINICON, in its 16 colours; the others are the same design
// in full colour.
QIcon programIcon() {
    QList<std::pair<QSize, QString>> files;
    for (const int size : {16, 22, 24, 48, 64, 128, 256, 512}) {
        files.append({QSize(size, size), QStringLiteral(":/icons/%1.png").arg(size)});
    }
    files.append({QSize(32, 32), QStringLiteral(":/MAINICON.png")});
    return png_icon::fromFiles(files);
}

}  // namespace

TForm1::TForm1(std::string collationLocale, QWidget* parent)
    : QWidget(parent),
      collationLocale_(std::move(collationLocale)),
      ui(std::make_unique<Ui::TForm1>()),
      announcer_(new Announcer(this)) {
    installAccessibleInterfaces();
    useLayoutFont();
    ui->setupUi(this);
    // What the statement refused is shown beside it and told to screen readers.
    connect(ui->Memo1, &StatementEdit::refused, announcer_, &Announcer::announce);
    // A fixed-size window: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The icon is set once the window is up: on X11 Qt reads every size of it
    // at once, for the window manager. It is the program's, so that the
    // About box and any later window carry it too.
    afterFirstFrame(this, this, [] { QApplication::setWindowIcon(programIcon()); });
    window_frame::refuseMaximise(this);
    readable_colours::keepTextReadable(this);
    connect(&desktop_appearance::DesktopAppearance::instance(),
            &desktop_appearance::DesktopAppearance::changed, this,
            [this] { readable_colours::keepTextReadable(this); });
    unmanaged_focus::takeWhereUnmanaged(this);
    // The desktops' keys, which work without a window manager's help too:
    // Ctrl+Q quits, Ctrl+W closes the window (and so ends the program).
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, qApp,
            &QCoreApplication::quit);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &QWidget::close);
    // Where the window was laid out, unless that would put part of its frame
    // off a small or highly scaled screen.
    window_frame::keepFrameOnScreen(this, LaidOutPlace);
}

TForm1::~TForm1() = default;

void TForm1::OneNineBtnClick() {
    Application::handle([this] { ShowResults(puzzle::ZeroToNineLo, puzzle::ZeroToNineHi); });
}

void TForm1::AllBtnClick() {
    Application::handle([this] { ShowResults(puzzle::AllResultsLo, puzzle::AllResultsHi); });
}

void TForm1::AboutBtnClick() {
    Application::handle([] { AboutBox->exec(); });
}

void TForm1::ShowResults(std::int32_t lo, std::int32_t hi) {
    const std::vector<std::string> results =
        puzzle::CollectResults(lo, hi, puzzle::KeptLineCollator(collationLocale_));
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(results.size()));
    for (const std::string& line : results) {
        lines << QString::fromStdString(line);
    }
    ui->ListBox1->setLines(lines);
    // Said without moving the focus, so that the user stays on the button.
    announcer_->announce(lines.size() == 1 ? tr("1 result") : tr("%1 results").arg(lines.size()));
}
