#!/usr/bin/env bash
# Makes the two font sets the start-up benchmarks run under, each a private
# fontconfig file with a cache of its own, and changes nothing on the system:
# - small: DejaVu and Liberation only, as a minimal desktop has them;
# - large: the system's fonts plus the Noto families (fonts-noto-core, -cjk,
#   -color-emoji, -extra, -ui-core, -ui-extra, -mono), as on a desktop that
#   has them installed. Their packages are fetched with `apt-get download`
#   into DIR/debs the first time and unpacked under DIR/root, never installed.
# Both include the system's and the user's fontconfig rules (conf.d).
# Usage: bench/font_sets.sh DIR
# Prints "small FACES" and "large FACES"; use them with
# FONTCONFIG_FILE=DIR/small/fonts.conf or DIR/large/fonts.conf.
set -euo pipefail
[[ $# -eq 1 ]] || {
    echo "usage: $0 DIR" >&2
    exit 2
}
mkdir -p "$1"
dir=$(readlink -f "$1")
packages=(fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-noto-extra
    fonts-noto-ui-core fonts-noto-ui-extra fonts-noto-mono)

# One fontconfig file: its own cache folder first, so that fontconfig writes
# its caches there and nowhere else, then the font folders and the rules.
# Usage: write_set NAME FOLDER... -- RULE-FILE...
write_set() {
    local name=$1 folder
    shift
    mkdir -p "$dir/$name/cache"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        echo "  <cachedir>$dir/$name/cache</cachedir>"
        while [[ $1 != -- ]]; do
            echo "  <dir>$1</dir>"
            shift
        done
        shift
        for folder in /etc/fonts/conf.d "$@"; do
            echo "  <include ignore_missing=\"yes\">$folder</include>"
        done
        echo '</fontconfig>'
    } >"$dir/$name/fonts.conf"
}

faces() { FONTCONFIG_FILE="$dir/$1/fonts.conf" fc-list | wc -l; }

write_set small /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation --

if [[ ! -d $dir/root/usr/share/fonts ]]; then
    mkdir -p "$dir/debs"
    (cd "$dir/debs" && apt-get download "${packages[@]}" >/dev/null) ||
        {
            echo "font_sets: could not download ${packages[*]}" >&2
            exit 1
        }
    for package in "$dir"/debs/*.deb; do
        dpkg-deb -x "$package" "$dir/root.partial"
    done
    mv "$dir/root.partial" "$dir/root"
fi
# The packages' own rules, as installing them would link them into conf.d.
rules=()
for rule in "$dir"/root/etc/fonts/conf.d/*.conf; do
    [[ -L $rule || -e $rule ]] || continue
    target=$(readlink "$rule" || true)
    if [[ $target == /* && -e $dir/root$target ]]; then
        rules+=("$dir/root$target")
    elif [[ -f $rule ]]; then
        rules+=("$rule")
    fi
done
write_set large /usr/share/fonts /usr/local/share/fonts "$dir/root/usr/share/fonts" -- "${rules[@]}"

for name in small large; do
    echo "$name $(faces "$name")"
done
