// Checks the collation locale chosen from the environment and the line order.
#include "puzzle/collation.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/result_listing.h"
#include "zero_to_nine_lines.h"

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
    // The longest name taken is 64 characters, not counting codeset and modifier.
    const std::string longest(64, 'a');
    const std::string longest_with_codeset = longest + ".UTF-8@euro";
    const std::string one_too_long(65, 'a');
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
        {longest.c_str(), nullptr, nullptr, longest.c_str()},
        {nullptr, nullptr, longest_with_codeset.c_str(), longest.c_str()},
        {one_too_long.c_str(), nullptr, nullptr, ""},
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
    std::vector<std::string> lines =
        puzzle::CollectUnsortedResults(puzzle::AllResultsLo, puzzle::AllResultsHi);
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

// A locale id, as CollationLocaleId makes it of a setting, and the
// collation the listing is then sorted in.
struct LocaleCase {
    const char* setting;
    const char* collation;
};

class CollationLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CollationLocale, OrdersResultLinesByValue) {
    const LineCollator collator(puzzle::CollationLocaleId(GetParam().setting, nullptr, nullptr));
    EXPECT_EQ(collator.LocaleName(), GetParam().collation);
    EXPECT_TRUE(OrdersResultLinesByValue(collator));
}

// Keywords are dropped from the locale ("en-u-kr-digit-space" is "en"), so
// none reorders digits and spaces, weighs numbers by value, ignores spaces
// or changes strength or case.
INSTANTIATE_TEST_SUITE_P(
    Locales, CollationLocale,
    testing::Values(LocaleCase{"", "root"}, LocaleCase{"C", "root"},
                    LocaleCase{"en_US.UTF-8", "en_US"}, LocaleCase{"de_DE.UTF-8", "de"},
                    LocaleCase{"tr_TR.UTF-8", "tr"}, LocaleCase{"sv_SE.UTF-8", "sv"},
                    LocaleCase{"th_TH.UTF-8", "th"}, LocaleCase{"ja_JP.UTF-8", "ja"},
                    LocaleCase{"ar_EG.UTF-8", "ar"}, LocaleCase{"xx_YY.UTF-8", "root"},
                    LocaleCase{"zz", "root"}, LocaleCase{"en-u-kr-digit-space", "en"},
                    LocaleCase{"en_US-u-kr-digit-space", "en_US"},
                    LocaleCase{"en-u-kr-latn-digit", "en"}, LocaleCase{"en-u-kn-true", "en"},
                    LocaleCase{"en-u-ka-shifted", "en"}, LocaleCase{"en-u-kf-upper", "en"},
                    LocaleCase{"en-u-ks-level1", "en"}, LocaleCase{"en-u-kc-true", "en"},
                    LocaleCase{"en-u-kb-true", "en"}, LocaleCase{"de-u-co-phonebk", "de"},
                    LocaleCase{"en-u-co-search", "en"},
                    LocaleCase{"sv_SE-u-co-search-kn-true", "sv"},
                    LocaleCase{"en-u-kr-digit-space-kn-true-ka-shifted-ks-level1", "en"}),
    [](const testing::TestParamInfo<LocaleCase>& info) {
        std::string name = *info.param.setting ? info.param.setting : "unset";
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

// What each locale setting of CTest's list (tests/hostile_locales.cmake:
// users' machines and hostile ones) makes of the listing: the collation its
// values of LC_ALL, LC_COLLATE and LANG choose, the known lines for 0 to 9,
// and ascending order of X.
TEST(Collation, EachLocaleSettingChoosesItsCollation) {
    struct Setting {
        std::string name;
        std::string collation;
        std::map<std::string, std::string> variables;
    };
    std::ifstream list(QUORVEL_HOSTILE_LOCALES, std::ios::binary);
    std::vector<Setting> settings;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        Setting setting;
        std::getline(fields, setting.name, '|');
        std::getline(fields, setting.collation, '|');
        for (std::string variable; std::getline(fields, variable, ' ');) {
            const std::size_t equals = variable.find('=');
            setting.variables[variable.substr(0, equals)] = variable.substr(equals + 1);
        }
        settings.push_back(setting);
    }
    ASSERT_GE(settings.size(), 20u) << "read from " << QUORVEL_HOSTILE_LOCALES;

    const std::vector<std::string> zero_to_nine(ZeroToNineLines.begin(), ZeroToNineLines.end());
    for (const Setting& setting : settings) {
        const auto value = [&setting](const char* name) {
            const auto found = setting.variables.find(name);
            return found == setting.variables.end() ? nullptr : found->second.c_str();
        };
        const LineCollator collator(
            puzzle::CollationLocaleId(value("LC_ALL"), value("LC_COLLATE"), value("LANG")));
        EXPECT_EQ(collator.LocaleName(), setting.collation) << setting.name;
        EXPECT_EQ(puzzle::CollectResults(0, 9, collator), zero_to_nine) << setting.name;
        EXPECT_TRUE(OrdersResultLinesByValue(collator)) << setting.name;
    }
}

// The collator kept for a name is made once, for that name: en_US_POSIX
// orders lines of equal value unlike root ("3 = 9 - 3 * 2 * 1" first).
TEST(Collation, KeptCollatorIsMadeOnceForItsName) {
    const LineCollator& posix = puzzle::KeptLineCollator("en_US_POSIX");
    const LineCollator& root = puzzle::KeptLineCollator("");
    EXPECT_EQ(&puzzle::KeptLineCollator("en_US_POSIX"), &posix);
    EXPECT_EQ(&puzzle::KeptLineCollator(""), &root);
    EXPECT_EQ(posix.LocaleName(), "en_US_POSIX");
    EXPECT_EQ(root.LocaleName(), "root");
    EXPECT_EQ(puzzle::CollectResults(3, 3, posix).front(), "   3 = 9 - 3 * 2 * 1 ");
    EXPECT_EQ(puzzle::CollectResults(3, 3, root).front(), "   3 = 9 - 3 - 2 - 1 ");
}

}  // namespace
