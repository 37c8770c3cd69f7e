// Reads the three locale variables and leaves their meaning to the engine.
#include "ui/collation_locale.h"

#include <cstdlib>

#include "puzzle/collation.h"

namespace collation_locale {

std::string fromEnvironment() {
    return puzzle::CollationLocaleId(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                                     std::getenv("LANG"));
}

}  // namespace collation_locale
