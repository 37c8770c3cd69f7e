// ICU collation for the result lines, configured once per locale.
#include "puzzle/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace puzzle {
namespace {

// Longer than any real locale name; anything past it is not one.
constexpr std::size_t MaxLocaleNameLength = 64;

bool IsLocaleNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Strips ".codeset" and "@modifier" from a POSIX locale name and rejects
// anything that is not made of letters, digits, '_' and '-'.
std::string IcuIdFromPosixName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name.size() > MaxLocaleNameLength || name == "C" || name == "POSIX" ||
        !std::all_of(name.begin(), name.end(), IsLocaleNameCharacter)) {
        return {};
    }
    return std::string(name);
}

std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // Secondary strength folds case but keeps accents; non-ignorable keeps
    // spaces and punctuation in the comparison, which some locales (Thai)
    // would otherwise drop.
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return collator;
}

}  // namespace

std::string CollationLocaleId(const char* lc_all, const char* lc_collate, const char* lang) {
    for (const char* value : {lc_all, lc_collate, lang}) {
        if (value != nullptr && *value != '\0') {
            return IcuIdFromPosixName(value);
        }
    }
    return {};
}

LineCollator::LineCollator(const std::string& locale_id) {
    // Keywords in the id ("en-u-kr-digit-space", "de@colNumeric=yes") can put
    // digits before spaces, weigh numbers by value or ignore spaces; only the
    // language, script, region and variant choose the collation.
    const icu::Locale requested(locale_id.c_str());
    const icu::Locale locale(requested.isBogus() ? "" : requested.getBaseName());
    if (!locale.isBogus()) {
        collator_ = MakeCollator(locale);
    }
    if (!collator_) {
        collator_ = MakeCollator(icu::Locale::getRoot());
    }
}

LineCollator::~LineCollator() = default;

bool LineCollator::Less(std::string_view a, std::string_view b) const {
    if (collator_) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult order = collator_->compareUTF8(
            icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL) {
            return order == UCOL_LESS;
        }
    }
    return a < b;
}

std::string LineCollator::LocaleName() const {
    if (!collator_) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale valid = collator_->getLocale(ULOC_VALID_LOCALE, status);
    if (U_FAILURE(status)) {
        return {};
    }
    return *valid.getName() == '\0' ? "root" : valid.getName();
}

const LineCollator& KeptLineCollator(const std::string& locale_id) {
    static std::mutex mutex;
    static std::map<std::string, LineCollator> kept;
    const std::lock_guard lock(mutex);
    return kept.try_emplace(locale_id, locale_id).first->second;
}

}  // namespace puzzle
