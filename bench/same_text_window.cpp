// The benchmarks' yardstick as a program of its own (bench/startup.sh).
#include <QApplication>

#include "same_text_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SameTextWindow window;
    window.show();
    return application.exec();
}
