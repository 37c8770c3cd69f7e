// Sets up the About box after the main window's first frame; shows it centred by its frame.
#include "ui/U_About.h"

#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWindow>

#include "platform/appearance/desktop_appearance.h"
#include "platform/appearance/readable_colours.h"
#include "platform/application/application.h"
#include "platform/application/first_frame.h"
#include "platform/picture/jpeg_picture.h"
#include "platform/wayland/modal_surface.h"
#include "platform/windows/minimise_together.h"
#include "platform/windows/screens.h"
#include "platform/windows/unmanaged_focus.h"
#include "platform/windows/window_frame.h"
#include "ui/accessible_interfaces.h"
#include "ui/layout_font.h"
#include "ui_U_About.h"

TAboutBox* AboutBox = nullptr;

const QString TAboutBox::CopyrightNotice =
    QStringLiteral("Copyright \u00a9 2026 the Quorvel Puzzle developers");

namespace {

// The window the box belongs to: the program's main window when there is one.
QWidget* ownerOf(const QWidget* box) {
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    QWidget* main = application != nullptr ? application->mainForm() : nullptr;
    return main != nullptr && main != box ? main : QApplication::activeWindow();
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent, const QString& picture)
    : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()), picture_(picture) {
    installAccessibleInterfaces();
    useLayoutFont();
    QWidget* owner = ownerOf(this);
    if (owner != nullptr && !owner->isVisible()) {
        afterFirstFrame(owner, this, [this] { build(); });
    } else {
        build();
    }
}

void TAboutBox::build() {
    if (built_) {
        return;
    }
    built_ = true;
    ui->setupUi(this);
    // Tied to their panel, the labels are read as the box's description
    // rather than one by one, where a screen reader skips the short ones.
    for (QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Comments}) {
        label->setBuddy(ui->Panel1);
    }
    // A dialog frame: title and close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Decoded only as large as the frame needs on the sharpest screen.
    JpegPicture jpeg;
    if (jpeg.load(picture_, ui->ProgramIcon->size() * screens::sharpestPixelRatio())) {
        ui->ProgramIcon->setPixmap(QPixmap::fromImage(jpeg.image()));
    } else {
        qWarning("About picture not shown: %s", qPrintable(jpeg.errorString()));
        ui->ProgramIcon->setAccessibleDescription(QString());
    }
    window_frame::refuseMaximise(this);
    readable_colours::keepTextReadable(this);
    connect(&desktop_appearance::DesktopAppearance::instance(),
            &desktop_appearance::DesktopAppearance::changed, this,
            [this] { readable_colours::keepTextReadable(this); });
    // Minimised with the main window, and brought back above it with the
    // focus on OK, where the compositor would minimise it alone (Wayland).
    minimise_together::keepWithParent(this, ui->OKButton);
    // Attached to the main window where the compositor attaches only the
    // dialogs it is told are modal (GNOME on Wayland).
    modal_surface::markWhenShown(this);
    // Where no window manager gives it the keyboard, it takes it, and gives
    // it back to the main window when it closes.
    unmanaged_focus::takeWhereUnmanaged(this);
    // Ctrl+W closes a window on the desktops; here it does what Escape does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &QDialog::reject);
}

TAboutBox::~TAboutBox() = default;

QString TAboutBox::summary() const {
    QStringList parts;
    for (const QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Comments}) {
        if (!label->text().trimmed().isEmpty()) {
            parts << label->text().trimmed();
        }
    }
    if (!ui->ProgramIcon->accessibleDescription().isEmpty()) {
        parts << ui->ProgramIcon->accessibleName() + QStringLiteral(": ") +
                     ui->ProgramIcon->accessibleDescription();
    }
    return parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

void TAboutBox::FormActivate() {
    Application::handle([this] { ui->Copyright->setText(CopyrightNotice); });
}

void TAboutBox::setVisible(bool visible) {
    if (visible) {
        build();
        // A child of the main window, so that window managers and compositors
        // keep it above that window and minimise and restore the two
        // together. Set before the window is shown, which is when it is
        // announced to them.
        if (QWidget* owner = ownerOf(this); owner != nullptr && owner->windowHandle() != nullptr) {
            create();
            windowHandle()->setTransientParent(owner->windowHandle());
        }
    }
    QDialog::setVisible(visible);
}

int TAboutBox::exec() { return minimise_together::exec(this); }

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation comes with every showing, but a compositor may show the box
    // without handing it the focus, and then no activation event arrives.
    // So the notice is set here, once per showing and before the first
    // frame of it, rather than on the activation event.
    FormActivate();
    // Single-line labels grow to fit their caption, as the layout's labels
    // size themselves: a substitute font can be a little wider than the one
    // the layout was drawn with. Done here rather than at start-up, where
    // measuring would load the box's bold fonts before they are needed.
    for (QLabel* label : {ui->ProductName, ui->Version}) {
        label->resize(label->size().expandedTo(label->sizeHint()));
    }
    // Centred by its frame at every showing, not just the first, on the
    // screen the user is working on; framed as the main window is.
    window_frame::centreOnWorkingScreen(this, ownerOf(this));
    ui->OKButton->setFocus();
}
