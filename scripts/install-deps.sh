#!/usr/bin/env bash
# Installs the Debian packages the program needs to build and run (and, with --test, to be
# tested, packaged and benchmarked). Safe to run again: it installs only what is missing and
# finishes an install that was cut short. --list prints one list's names, or all of them.
# (scripts/make-test-jpegs.sh, run by hand to remake the decoder's test files, names the
# few tools it needs beyond these.)
set -euo pipefail

# To build the program: the Build-Depends of debian/control, less debhelper
# (tests/package/build_depends.sh checks that the two agree).
build_packages=(
    cmake libfontconfig-dev libicu-dev libjpeg-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    # The client library of Qt's Wayland plugin, where the program's
    # shared-memory buffer integration comes from, and that plugin itself:
    # the library's CMake files name its plugins, and qt6-wayland-dev does
    # not pull them in.
    qt6-wayland-dev qt6-wayland
    # wayland-scanner, which writes the code of the protocol extensions the
    # platform layer speaks beyond Qt's own, and Qt's native interface, which
    # hands it Qt's Wayland connection and surfaces.
    libwayland-bin libwayland-dev qt6-base-private-dev
)
# The compiler and the presets' generator (every Debian package build has
# build-essential; debian/rules builds with make).
build_tools=(build-essential ninja-build)
# What the program needs as it runs.
run_packages=(
    # Qt's platform plugin for Wayland sessions, the default on most desktops.
    qt6-wayland
    # Metric-close stand-ins for the layout's "MS Sans Serif".
    fonts-liberation fonts-dejavu-core fonts-dejavu-extra
)

# To run the test suite: the Build-Depends marked <!nocheck>.
test_packages=(
    googletest libgtest-dev
    xvfb xauth xdotool x11-utils x11-apps openbox fontconfig
    # The windows are laid out for these fonts' metrics.
    fonts-liberation fonts-dejavu-core fonts-dejavu-extra
    valgrind shellcheck
    # A Wayland compositor, GTK's desktop themes for Qt, screenshots read by
    # the tests, and the SVG icon drawn for them.
    weston qt6-gtk-platformtheme imagemagick librsvg2-bin
    # GNOME's and KDE's compositors, kwin's window decorations, and the X
    # server both run for X11 programs.
    mutter kwin-wayland kwin-style-breeze xwayland
    # The shells users meet them in: GNOME Shell, Plasma's shell with its
    # desktop, Qt 5's Wayland plugin it runs on and the activity manager it
    # needs, kwin on X11, and a kiosk compositor.
    gnome-shell plasma-workspace plasma-desktop qtwayland5 kactivitymanagerd kwin-x11 cage
    # The screen-reader tests: a session bus, the accessibility bus, Orca with
    # a voice (speech-dispatcher does not pull one in), and the tree reader.
    dbus-daemon at-spi2-core orca speech-dispatcher speech-dispatcher-espeak-ng python3-pyatspi
    # An input method that can be killed mid-typing.
    ibus
    # What the installed files are checked with: the desktop-file and
    # AppStream validators, the catalogue composer, and Python for reading
    # XML and compile commands.
    desktop-file-utils appstream appstream-util appstream-compose python3
    # GNOME's settings as a session hands them out: dconf behind gsettings
    # (whose gdbus also reads GNOME Shell's state in the tests),
    # the settings daemon's XSETTINGS, and the settings portal with its GTK
    # back end.
    libglib2.0-bin dconf-service dconf-gsettings-backend gsettings-desktop-schemas
    gnome-settings-daemon xdg-desktop-portal xdg-desktop-portal-gtk
)
# Beyond the suite's own needs: the Debian package built and checked (the
# package tests), its autopkgtest, the benchmarks and the fuzz run.
check_tools=(
    # The package build and the tools that check what it makes: Debian's
    # checker, the hardening report, man for the manual page, git for the
    # tree that is built.
    debhelper dpkg-dev devscripts lintian file man-db git autopkgtest
    # The benchmarks and their click on X11 (their second Wayland
    # compositor, mutter, is the suite's too).
    libbenchmark-dev libx11-dev libxtst-dev libxdamage-dev
    # The fuzz build: clang with libFuzzer, and nasm for the SIMD code of its
    # own libjpeg-turbo, built from Debian's source.
    clang libclang-rt-14-dev nasm
)

# shellcheck source=die.sh source-path=SCRIPTDIR
source "$(dirname "$0")/die.sh"

packages=("${build_packages[@]}" "${build_tools[@]}" "${run_packages[@]}")
case "${1:-}" in
    --test) packages+=("${test_packages[@]}" "${check_tools[@]}") ;;
    --list)
        # The names of one list, one a line: build or test; or of every
        # package --test installs (the tests' check of their tools' packages).
        case "${2:-}" in
            build) printf '%s\n' "${build_packages[@]}" ;;
            test) printf '%s\n' "${test_packages[@]}" ;;
            all) printf '%s\n' "${packages[@]}" "${test_packages[@]}" "${check_tools[@]}" ;;
            *) die "usage: $0 --list build|test|all" ;;
        esac
        exit 0
        ;;
    "") ;;
    *) die "usage: $0 [--test | --list build|test|all]" ;;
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
