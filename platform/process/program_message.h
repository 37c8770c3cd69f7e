// A program's own messages on standard error, after its name as Qt knows it.
#pragma once

#include <QString>

namespace program_message {

// "NAME: text" and a newline, NAME being QCoreApplication::applicationName(),
// which the program sets before anything can go wrong; just the text and the
// newline while there is no name.
QString line(const QString& text);

// Writes line(text) to standard error at once.
void print(const QString& text);

// Makes Qt's own messages start with the same name, then their category
// where they have one; QT_MESSAGE_PATTERN, when set, still wins.
void nameQtMessages();

}  // namespace program_message
