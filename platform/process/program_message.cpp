// Formats and prints the lines a program says on standard error.
#include "platform/process/program_message.h"

#include <QCoreApplication>

#include <cstdio>

namespace program_message {

QString line(const QString& text) {
    const QString name = QCoreApplication::applicationName();
    return (name.isEmpty() ? text : name + QStringLiteral(": ") + text) + QLatin1Char('\n');
}

void print(const QString& text) {
    std::fputs(qPrintable(line(text)), stderr);
    std::fflush(stderr);
}

void nameQtMessages() {
    qSetMessagePattern(QStringLiteral("%{appname}: %{if-category}%{category}: %{endif}%{message}"));
}

}  // namespace program_message
