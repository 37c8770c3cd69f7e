#!/usr/bin/env bash
# Installs the Debian packages the program needs to build (and, with --test, to be tested
# and benchmarked). Safe to run again: it installs only what is missing and finishes an
# install that was cut short. (scripts/make-test-jpegs.sh, run by hand to remake the
# decoder's test files, names the few tools it needs beyond these.)
set -euo pipefail

# To build and run the program.
build_packages=(
    cmake ninja-build g++
    libicu-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libjpeg62-turbo-dev
    # Qt's platform plugin for Wayland sessions, the default on most desktops,
    # and its client library, where the program's shared-memory buffer
    # integration comes from.
    qt6-wayland qt6-wayland-dev
    # Metric-close stand-ins for the layout's "MS Sans Serif".
    fonts-liberation fonts-dejavu-core fonts-dejavu-extra
)

# To run every test and benchmark.
test_packages=(
    googletest libgtest-dev libbenchmark-dev libx11-dev
    # The benchmarks' click on X11 and their second Wayland compositor.
    libxtst-dev libxdamage-dev mutter
    xvfb xauth xdotool x11-utils x11-apps openbox fontconfig
    desktop-file-utils appstream dpkg-dev file shellcheck
    # The package checks: a second metainfo validator, Debian's checker,
    # man for the manual page, git for the clean rebuilds.
    appstream-util lintian man-db git
    clang libclang-rt-14-dev valgrind
    # A Wayland compositor, GTK's desktop themes for Qt, and screenshots read by the tests.
    weston qt6-gtk-platformtheme imagemagick
    # The screen-reader tests: a session bus, the accessibility bus, Orca with
    # a voice (speech-dispatcher does not pull one in), and the tree reader.
    dbus-daemon at-spi2-core orca speech-dispatcher speech-dispatcher-espeak-ng python3-pyatspi
    # The fuzz build's own libjpeg-turbo, from Debian's source: its SIMD code.
    nasm
)

die() {
    echo "install-deps: $*" >&2
    exit 1
}

packages=("${build_packages[@]}")
case "${1:-}" in
    --test) packages+=("${test_packages[@]}") ;;
    "") ;;
    *) die "usage: $0 [--test]" ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    die "this needs a Debian system with apt-get and dpkg"
fi

missing=()
for package in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 && -z "$(dpkg --audit 2>/dev/null)" ]]; then
    exit 0
fi

[[ $(id -u) -eq 0 ]] || die "missing packages: ${missing[*]}; run this as root (or with sudo) to install them"

export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg run (an unattended upgrade, a second build) holds the
# package database for a while; wait for it, within bounds, rather than fail.
apt_options=(-o DPkg::Lock::Timeout=300)
# A previous install that was interrupted leaves dpkg half-configured;
# finish it first so this run does not trip over it.
if [[ -n "$(dpkg --audit 2>/dev/null)" ]]; then
    dpkg --configure -a || die "dpkg could not finish an earlier, interrupted install"
fi

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "install-deps: installing ${missing[*]}"
    apt-get "${apt_options[@]}" update -q || die "apt-get update failed: check the package sources in /etc/apt"
    apt-get "${apt_options[@]}" install -y -q --no-install-recommends "${missing[@]}" ||
        die "apt-get could not install: ${missing[*]}"
fi
