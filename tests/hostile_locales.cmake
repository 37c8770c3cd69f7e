# The locale settings the listing is tried under: what users' machines have,
# and what no machine should have but some do. Each entry is a name, the
# collation the listing must then use, and the settings made on top of an
# environment without LC_ALL, LC_COLLATE and LANG. The engine's tests make
# each setting in turn in one process (tests/puzzle/collation_test.cpp), the
# window tests run once per entry (e2e/hostile_environment.sh); both read the
# list from the build tree.
string(REPEAT "de_DE" 20000 very_long)
string(ASCII 255 254 128 garbage_prefix)
string(ASCII 1 127 garbage_suffix)
set(garbage "${garbage_prefix}de_DE${garbage_suffix}")

set(hostile_locales
    "unset|root|"
    "empty|root|LC_ALL= LC_COLLATE= LANG="
    "C|root|LC_ALL=C"
    "POSIX|root|LC_ALL=POSIX"
    "en_US|en_US|LC_ALL=en_US.UTF-8"
    "de_DE|de|LC_ALL=de_DE.UTF-8"
    "de_DE with modifier|de|LC_ALL=de_DE.UTF-8@euro"
    "tr_TR|tr|LC_ALL=tr_TR.UTF-8"
    "tr_TR from LANG|tr|LANG=tr_TR.UTF-8"
    "sv_SE|sv|LC_ALL=sv_SE.UTF-8"
    "collation only|sv|LC_COLLATE=sv_SE.UTF-8 LANG=C"
    "th_TH|th|LC_ALL=th_TH.UTF-8"
    "digits before spaces|en|LANG=en-u-kr-digit-space"
    "digits before spaces in LC_ALL|en_US|LC_ALL=en_US-u-kr-digit-space"
    "digits before spaces in LC_COLLATE|sv|LC_COLLATE=sv-u-kr-digit-space LANG=C"
    "numeric, shifted, upper first, primary|en|LC_ALL=en-u-kn-true-ka-shifted-kf-upper-ks-level1"
    "collation type|de|LANG=de-u-co-phonebk"
    "collation keyword|de|LC_ALL=de_DE.UTF-8@collation=phonebook"
    "not installed|root|LC_ALL=xx_YY.UTF-8"
    "a path|root|LC_ALL=../../etc/locale"
    "garbage bytes|root|LC_ALL=${garbage} LANG=${garbage}"
    "very long|root|LANG=${very_long}"
)
list(JOIN hostile_locales "\n" hostile_locales_text)
file(WRITE ${PROJECT_BINARY_DIR}/tests/hostile-locales.txt "${hostile_locales_text}\n")
