#!/usr/bin/env bash
# Every tool a test may require (tool_packages in common.sh) comes in a
# package that scripts/install-deps.sh installs (or one of those pulls in,
# as build-essential pulls in the compiler), or an essential one, so
# that no test skips on a machine set up by it; and where the tool is
# installed, it does come in that package (or one the package pulls in), so
# that a skip names the package to install.
# Usage: tool_packages.sh
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=common.sh source-path=SCRIPTDIR
source "$here/common.sh"
listed=$("$here/../../scripts/install-deps.sh" --list all)

# What each installed package depends on, one "package dependency" a line.
dpkg-query -W -f='${Package} ${Depends},${Pre-Depends}\n' |
    awk '{ package = $1; $1 = ""; n = split($0, d, /[,|]/)
           for (i = 1; i <= n; i++) { sub(/^ */, "", d[i]); sub(/[ (:].*/, "", d[i]); if (d[i] != "") print package, d[i] } }' \
    >"$work/depends"
# The package, what it depends on, and what those depend on.
pulled_in() {
    local first
    mapfile -t first < <(awk -v p="$1" '$1 == p {print $2}' "$work/depends")
    printf '%s\n' "$1" "${first[@]}"
    awk 'NR == FNR {wanted[$1]; next} $1 in wanted {print $2}' <(printf '%s\n' "${first[@]}") "$work/depends"
}

# Every file by that name on PATH: a stand-in may come first.
installed_files() {
    case $1 in
        pyatspi) /usr/bin/python3 -c 'import pyatspi; print(pyatspi.__file__)' ;;
        /*) readlink -f "$1" ;;
        *) type -a -P "$1" | while read -r file; do readlink -f "$file"; done ;;
    esac
}

# Everything the listed packages pull in, however deep.
awk 'NR == FNR {seen[$1]; queue[++n] = $1; next} {depends[$1] = depends[$1] " " $2}
     END { for (i = 1; i <= n; i++) { m = split(depends[queue[i]], d, " ")
               for (j = 1; j <= m; j++) if (!(d[j] in seen)) { seen[d[j]]; queue[++n] = d[j] } }
           for (p in seen) print p }' <(printf '%s\n' "$listed") "$work/depends" >"$work/installed"

for tool in "${!tool_packages[@]}"; do
    package=${tool_packages[$tool]}
    if ! grep -qxF "$package" "$work/installed" &&
        [[ $(dpkg-query -W -f='${Essential}' "$package" 2>/dev/null) != yes ]]; then
        record_failure "$tool comes in $package, which scripts/install-deps.sh does not install"
    fi
    tool_installed "$tool" || continue
    mapfile -t files < <(installed_files "$tool" | sort -u)
    # "package, package: file" a line.
    owners=$(dpkg-query -S "${files[@]}" 2>/dev/null | cut -d: -f1 | sed 's/, /\n/g' || true)
    grep -qxF -f <(pulled_in "$package") <<<"$owners" ||
        record_failure "$tool (${files[*]}) comes in '${owners//$'\n'/ }', which $package does not pull in"
done
finish "the ${#tool_packages[@]} tools the tests may need come in the packages scripts/install-deps.sh installs"
