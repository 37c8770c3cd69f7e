// Whether the accessibility registry answers before Qt's bridge waits on it.
#pragma once

#include <QString>

#include <chrono>

namespace registry_check {

// Qt's accessibility bridge calls the AT-SPI registry on the main thread
// while the first window is made, waiting 25 s for each answer, so a
// stopped registry holds up the start that long at each call. This asks it
// first: when the accessibility bus is there and its registry does not
// answer `within`, Qt and GTK are pointed at no accessibility bus, so the
// program runs without the screen reader's link, and the warning to give
// is returned; otherwise nothing changes and it returns nothing. Call
// before the application object exists, once the session bus is known to
// answer.
QString dropIfSilent(std::chrono::milliseconds within = std::chrono::seconds(1));

}  // namespace registry_check
