// Sets up the About box, centres it on each showing and sets its notice on activation.
#include "U_About.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include "accessible_interfaces.h"
#include "jpeg_picture.h"
#include "quorvel_application.h"
#include "ui_U_About.h"

TAboutBox* AboutBox = nullptr;

const QString TAboutBox::CopyrightNotice =
    QStringLiteral("Copyright \u00a9 2026 the Quorvel Puzzle developers");

TAboutBox::TAboutBox(QWidget* parent, const QString& picture)
    : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    installAccessibleInterfaces();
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
    qreal pixelRatio = 1;
    for (const QScreen* each : QGuiApplication::screens()) {
        pixelRatio = qMax(pixelRatio, each->devicePixelRatio());
    }
    JpegPicture jpeg;
    if (jpeg.load(picture, ui->ProgramIcon->size() * pixelRatio)) {
        ui->ProgramIcon->setPixmap(QPixmap::fromImage(jpeg.image()));
    } else {
        qWarning("About picture not shown: %s", qPrintable(jpeg.errorString()));
        ui->ProgramIcon->setAccessibleDescription(QString());
    }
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
    QuorvelApplication::handle([this] { ui->Copyright->setText(CopyrightNotice); });
}

bool TAboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QDialog::event(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Single-line labels grow to fit their caption, as the layout's labels
    // size themselves: a substitute font can be a little wider than the one
    // the layout was drawn with. Done here rather than at start-up, where
    // measuring would load the box's bold fonts before they are needed.
    for (QLabel* label : {ui->ProductName, ui->Version}) {
        label->resize(label->size().expandedTo(label->sizeHint()));
    }
    // Centred at every showing, not just the first, on the screen the user
    // is working on.
    const QWidget* active = QApplication::activeWindow();
    const QScreen* target = active != nullptr ? active->screen() : screen();
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
    ui->OKButton->setFocus();
}
