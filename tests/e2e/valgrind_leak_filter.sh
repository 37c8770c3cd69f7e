#!/usr/bin/env bash
# The valgrind session's leak filter (own_leaks.awk) on recorded log excerpts:
# it must count the leaks the program's code allocates, with or without debug
# information, and not a leak in Qt's D-Bus thread that the program's list
# box happened to start.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
found=$(awk -v program=/build/ui/XQuorvel -f "$here/own_leaks.awk" "$here/fixtures/valgrind-leaks.log" |
    sed -n -E 's/.*definitely lost in loss record ([0-9]+) of.*/\1/p' | tr '\n' ' ')
# 126: Qt's D-Bus thread, reached from ListBox::ListBox; 139: a QAction the
# list box leaks (release build); 148: a vector it leaks through
# std::make_unique (debug build, inlined header frames first).
expected="139 148 "
if [[ $found != "$expected" ]]; then
    echo "FAIL: the filter counted loss records '${found}' as the program's, not '${expected}'"
    exit 1
fi
echo "PASS: the filter counts the program's own leaks (records $expected) and no library's"
