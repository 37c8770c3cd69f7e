// The start-up baselines: the smallest Qt Widgets window, and (with
// --with-text) the same window holding as much text as the main window does.
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    // Made before the window because Qt needs it to exist before any widget. It also takes Qt's
    // own options out of argc and argv, so the check of argv[1] below sees what is left.
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(453, 325);
    if (argc > 1 && std::strcmp(argv[1], "--with-text") == 0) {
        // The window is the parent of this and the other controls and deletes them, so nothing
        // here does.
        auto* text = new QPlainTextEdit(&window);
        text->setGeometry(10, 10, 281, 241);
        text->setPlainText(QStringLiteral(
            "Consider the following equation where \"op\" represents one of the four basic "
            "operators + (addition), - (subtraction), * (multiplication) or / (division).\n\n"
            "X = 9 op 3 op 2  op 1\n\nComplete the equation by filling in the  \"op\" operators "
            "to produce integer X values 0 through 9 in as many ways as possible."));
        (new QListWidget(&window))->setGeometry(322, 50, 121, 265);
        // Steps of 150 put the buttons at 10, 160 and 310, leaving 13 pixels between them.
        int left = 10;
        for (const char* caption : {"Show results 0 thorugh 9", "Show all results", "About"}) {
            auto* button = new QPushButton(QString::fromLatin1(caption), &window);
            button->setGeometry(left, 274, 137, 25);
            left += 150;
        }
    }
    // Comes after the controls are made, since children added to a visible window stay hidden
    // until shown themselves.
    window.show();
    return application.exec();
}
