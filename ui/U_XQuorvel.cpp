// Fills the result list from the engine and opens the About box.
#include "U_XQuorvel.h"

#include <QScreen>

#include <string>
#include <vector>

#include "U_About.h"
#include "accessible_interfaces.h"
#include "announcer.h"
#include "puzzle/result_listing.h"
#include "quorvel_application.h"
#include "ui_U_XQuorvel.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), announcer_(new Announcer(this)) {
    installAccessibleInterfaces();
    ui->setupUi(this);
    // A fixed-size window: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Where the window was laid out, unless that would put part of it off a
    // small or highly scaled screen. The window manager may still place it.
    const QRect available = screen()->availableGeometry();
    QRect placed(QPoint(339, 209), frameGeometry().size());
    placed.moveRight(qMin(placed.right(), available.right()));
    placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    placed.moveLeft(qMax(placed.left(), available.left()));
    placed.moveTop(qMax(placed.top(), available.top()));
    move(placed.topLeft());
}

TForm1::~TForm1() = default;

void TForm1::OneNineBtnClick() {
    QuorvelApplication::handle([this] { ShowResults(0, 9); });
}

void TForm1::AllBtnClick() {
    QuorvelApplication::handle([this] { ShowResults(AllResultsLo, AllResultsHi); });
}

void TForm1::AboutBtnClick() {
    QuorvelApplication::handle([] { AboutBox->exec(); });
}

void TForm1::ShowResults(std::int32_t lo, std::int32_t hi) {
    const std::vector<std::string> results = puzzle::CollectResults(lo, hi);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(results.size()));
    for (const std::string& line : results) {
        lines << QString::fromStdString(line);
    }
    ui->ListBox1->setLines(lines);
    // Said without moving the focus, so that the user stays on the button.
    announcer_->announce(lines.size() == 1 ? tr("1 result") : tr("%1 results").arg(lines.size()));
}
