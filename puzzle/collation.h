// Locale-aware, case-insensitive ordering of text lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace puzzle {

// The ICU locale id for collating text in the user's locale, given the
// values of LC_ALL, LC_COLLATE and LANG (null when unset): the first
// non-empty one, in that order, decides. Returns "" (ICU's root collation)
// for C, POSIX, no value or one that is not a plain locale name. Codeset and
// modifier ("de_DE.UTF-8@euro") are dropped.
std::string CollationLocaleId(const char* lc_all, const char* lc_collate, const char* lang);

// Orders lines by a locale's collation with case folded, where spaces and
// punctuation keep their weight (so a space sorts before every digit). Lines
// the collation calls equal are ordered by their bytes, so the order is total.
class LineCollator {
  public:
    // Uses ICU's root collation when the locale is unknown or cannot be
    // loaded. Keywords in the id are ignored.
    explicit LineCollator(const std::string& locale_id);
    ~LineCollator();

    LineCollator(const LineCollator&) = delete;
    LineCollator& operator=(const LineCollator&) = delete;

    // True when a sorts before b. Both are UTF-8.
    bool Less(std::string_view a, std::string_view b) const;

    // The locale ICU found for the request, "root" after a fallback.
    std::string LocaleName() const;

  private:
    std::unique_ptr<icu::Collator> collator_;
};

// The collator for `locale_id`, made on the first call with that id and kept
// for the rest of the process, so that a listing does not load its rules again.
const LineCollator& KeptLineCollator(const std::string& locale_id);

}  // namespace puzzle
