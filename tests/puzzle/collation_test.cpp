// Checks the collation locale chosen from the environment and the line order.
#include "puzzle/collation.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/result_listing.h"

namespace {

using puzzle::LineCollator;

TEST(Collation, LocaleIdFromEnvironmentValues) {
    struct Case {
        const char* lc_all;
        const char* lc_collate;
        const char* lang;
        const char* id;
    };
    const std::string very_long(100000, 'a');
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
        {"de_DE.UTF-8", "sv_SE.UTF-8", "tr_TR.UTF-8", "de_DE"},
        {nullptr, "sv_SE.UTF-8", "tr_TR.UTF-8", "sv_SE"},
        {"", "", "tr_TR.UTF-8", "tr_TR"},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", ""},
        {"POSIX", nullptr, nullptr, ""},
        {"C.UTF-8", nullptr, nullptr, ""},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE"},
        {nullptr, nullptr, "sr_RS@latin", "sr_RS"},
        {nullptr, nullptr, "en", "en"},
        {"\xff\xfe\x01garbage", "de_DE", nullptr, ""},
        {"de DE", nullptr, nullptr, ""},
        {"../../etc/passwd", nullptr, nullptr, ""},
        {very_long.c_str(), nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::CollationLocaleId(c.lc_all, c.lc_collate, c.lang), c.id)
            << (c.lc_all ? c.lc_all : "(unset)") << " / "
            << (c.lc_collate ? c.lc_collate : "(unset)") << " / " << (c.lang ? c.lang : "(unset)");
    }
}

TEST(Collation, CaseIsFoldedAndTiesGoByBytes) {
    const LineCollator collator("en_US");
    EXPECT_TRUE(collator.Less("a", "B"));  // bytes would put 'B' first
    EXPECT_FALSE(collator.Less("B", "a"));
    EXPECT_TRUE(collator.Less("A", "a"));  // equal but for case: byte order decides
    EXPECT_FALSE(collator.Less("a", "A"));
    EXPECT_FALSE(collator.Less("a", "a"));
}

// A collator must give a strict total order that puts the lines in
// ascending order of X, whatever it does with the operators.
testing::AssertionResult OrdersResultLinesByValue(const LineCollator& collator) {
    std::vector<std::string> lines = puzzle::CollectUnsortedResults(-1000000, 100000);
    if (lines.size() != 48u) {
        return testing::AssertionFailure() << lines.size() << " lines instead of 48";
    }
    for (const std::string& a : lines) {
        for (const std::string& b : lines) {
            if (a != b && collator.Less(a, b) == collator.Less(b, a)) {
                return testing::AssertionFailure()
                       << "no strict order between \"" << a << "\" and \"" << b << '"';
            }
        }
    }
    if (!collator.Less("   9 = 9 + 3 - 2 - 1 ", "  10 = 9 + 3 - 2 / 1 ")) {
        return testing::AssertionFailure() << "a space must sort before a digit";
    }
    std::sort(lines.begin(), lines.end(), [&collator](const std::string& a, const std::string& b) {
        return collator.Less(a, b);
    });
    const auto by_value = [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(0, 4)) < std::stoi(b.substr(0, 4));
    };
    if (!std::is_sorted(lines.begin(), lines.end(), by_value)) {
        return testing::AssertionFailure() << "not in ascending order of X";
    }
    return testing::AssertionSuccess();
}

class CollationLocale : public testing::TestWithParam<const char*> {};

TEST_P(CollationLocale, OrdersResultLinesByValue) {
    EXPECT_TRUE(OrdersResultLinesByValue(
        LineCollator(puzzle::CollationLocaleId(GetParam(), nullptr, nullptr))));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CollationLocale,
    testing::Values("", "C", "en_US.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8", "sv_SE.UTF-8",
                    "th_TH.UTF-8", "ja_JP.UTF-8", "ar_EG.UTF-8", "xx_YY.UTF-8", "zz",
                    // Unicode extension keywords, as a locale setting may carry them.
                    "en-u-kr-digit-space", "en_US-u-kr-digit-space", "en-u-kr-latn-digit",
                    "en-u-kn-true", "en-u-ka-shifted", "en-u-kf-upper", "en-u-ks-level1",
                    "en-u-kc-true", "en-u-kb-true", "de-u-co-phonebk", "en-u-co-search",
                    "en-u-kr-digit-space-kn-true-ka-shifted-ks-level1"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = *info.param ? info.param : "unset";
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Keywords reach the collator however the id spells them; none may change
// the order, in any locale ICU has collation data for.
TEST(Collation, NoLocaleOrKeywordBreaksTheOrder) {
    const char* const keywords[] = {
        "",
        "@colReorder=digit-space",
        "@colReorder=Latn-digit",
        "@colNumeric=yes",
        "@colAlternate=shifted",
        "@colStrength=primary",
        "@colStrength=identical",
        "@colCaseFirst=upper;colCaseLevel=yes",
        "@colBackwards=yes",
        "@collation=search",
        "@collation=emoji",
        "@colReorder=digit-space;colNumeric=yes;colAlternate=shifted;colStrength=primary",
    };
    std::int32_t count = 0;
    const icu::Locale* locales = icu::Collator::getAvailableLocales(count);
    ASSERT_GT(count, 100);
    for (std::int32_t i = 0; i < count; ++i) {
        for (const char* keyword : keywords) {
            const std::string id = locales[i].getName() + std::string(keyword);
            EXPECT_TRUE(OrdersResultLinesByValue(LineCollator(id))) << id;
        }
    }
}

TEST(Collation, KeywordsAreDroppedFromTheLocale) {
    EXPECT_EQ(LineCollator("en-u-kr-digit-space").LocaleName(), "en");
    EXPECT_EQ(LineCollator("de@collation=phonebook").LocaleName(), "de");
    EXPECT_EQ(LineCollator("sv_SE-u-co-search-kn-true").LocaleName(), "sv");
}

TEST(Collation, UnknownLocalesFallBackToRoot) {
    for (const char* id : {"xx_YY", "zz", "qqq_ZZ"}) {
        EXPECT_EQ(LineCollator(id).LocaleName(), "root") << id;
    }
    EXPECT_EQ(LineCollator("").LocaleName(), "root");
    EXPECT_EQ(LineCollator("de_DE").LocaleName(), "de");
    EXPECT_EQ(LineCollator("sv_SE").LocaleName(), "sv");
}

// The listing's own collator follows this process's environment. CTest runs
// this suite once per locale setting and says which collation it must give.
TEST(Collation, UserCollatorFollowsTheEnvironment) {
    const char* expected = std::getenv("QUORVEL_EXPECTED_COLLATION");
    if (expected == nullptr) {
        GTEST_SKIP() << "QUORVEL_EXPECTED_COLLATION is not set; CTest sets it for each locale";
    }
    EXPECT_EQ(puzzle::UserLineCollator().LocaleName(), expected);
    EXPECT_EQ(&puzzle::UserLineCollator(), &puzzle::UserLineCollator());
}

}  // namespace
