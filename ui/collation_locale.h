// The locale the user's text is sorted in, as this process's environment names it.
#pragma once

#include <string>

namespace collation_locale {

// The ICU locale id of LC_ALL, LC_COLLATE or LANG, the first one set
// deciding; "" (the root collation) without one. The engine reads no
// environment, so the entry reads it and hands the id on.
std::string fromEnvironment();

}  // namespace collation_locale
