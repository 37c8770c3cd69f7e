# Sourced by the shell tests (through common.sh, or on its own by the package
# tests, which keep the caller's home and display): the Debian package of
# every outside tool a test may need, and a skip that names it. Not run on
# its own.
# shellcheck shell=bash
#
#   require_tools TOOL...   skips the test, status 77, with one line naming the
#                           first tool missing and its Debian package
#   tool_installed TOOL     whether it is there

# scripts/install-deps.sh --test installs them all (the test tool_packages
# checks that it does).
declare -A tool_packages=(
    [Xvfb]=xvfb [openbox]=openbox [xdotool]=xdotool [xprop]=x11-utils [xwininfo]=x11-utils
    [xwd]=x11-apps [weston]=weston [import]=imagemagick [convert]=imagemagick
    [dbus-daemon]=dbus-daemon [dbus-run-session]=dbus-daemon [valgrind]=valgrind
    [orca]=orca [speech-dispatcher]=speech-dispatcher
    [/usr/lib/speech-dispatcher-modules/sd_espeak-ng]=speech-dispatcher-espeak-ng
    [/usr/libexec/at-spi-bus-launcher]=at-spi2-core [pyatspi]=python3-pyatspi
    [desktop-file-validate]=desktop-file-utils [appstreamcli]=appstream
    [/usr/libexec/appstreamcli-compose]=appstream-compose
    [appstream-util]=appstream-util [lintian]=lintian [man]=man-db [hardening-check]=devscripts
    [dpkg-deb]=dpkg [dpkg-buildpackage]=dpkg-dev [dh]=debhelper [cmake]=cmake
    [xz]=xz-utils [make]=make [ninja]=ninja-build [python3]=python3
    [git]=git [file]=file [readelf]=binutils [nm]=binutils [strings]=binutils [cc]=gcc
    [fc-list]=fontconfig [qtpaths6]=qt6-base-dev-tools [mutter]=mutter [kwin_wayland]=kwin-wayland
    [Xwayland]=xwayland [dbus-update-activation-environment]=dbus-bin [/usr/bin/python3]=python3
    [ibus-daemon]=ibus [ibus]=ibus
    [gsettings]=libglib2.0-bin [gdbus]=libglib2.0-bin [dbus-send]=dbus-bin
    [/usr/libexec/gsd-xsettings]=gnome-settings-daemon
    [/usr/libexec/xdg-desktop-portal]=xdg-desktop-portal
    [/usr/libexec/xdg-desktop-portal-gtk]=xdg-desktop-portal-gtk
    [ibus-daemon]=ibus [ibus]=ibus [cage]=cage [gnome-shell]=gnome-shell [kwin_x11]=kwin-x11
    [plasmashell]=plasma-workspace [/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd]=kactivitymanagerd
    [/usr/lib/x86_64-linux-gnu/qt5/plugins/wayland-shell-integration]=qtwayland5
    [/usr/share/plasma/shells/org.kde.plasma.desktop]=plasma-desktop
)

# A command, a program at a full path, or the Python module pyatspi for
# Debian's interpreter.
tool_installed() {
    case $1 in
        pyatspi) /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ;;
        /*) [[ -x $1 ]] ;;
        *) command -v "$1" >/dev/null ;;
    esac
}

require_tools() {
    local tool
    for tool in "$@"; do
        if [[ -z ${tool_packages[$tool]:-} ]]; then
            echo "FAIL: no Debian package is known for $tool: add it to tool_packages in tests/support/tools.sh" >&2
            exit 1
        fi
        if ! tool_installed "$tool"; then
            echo "SKIP: $tool is not installed (Debian package ${tool_packages[$tool]}; scripts/install-deps.sh --test installs it)"
            exit 77
        fi
    done
}
