#!/usr/bin/env bash
# A settings portal that owns its name and never answers, on the real program's session bus
# (X11, openbox, gsd-xsettings) and on mutter's Wayland: the program still starts, on X11 it
# follows GNOME's settings through XSETTINGS, at start and while it runs, and on Wayland the
# settings file's text size; it never says a word about the portal.
# Usage: silent_portal_settings.sh PATH-TO-XQuorvel PATH-TO-silent_portal
set -euo pipefail
program=$(readlink -f "$1")
silent_portal=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
enter_private_session -- "$@"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/desktop_looks.sh source-path=SCRIPTDIR
source "$here/../support/desktop_looks.sh"
# shellcheck source=../support/settings_portal.sh source-path=SCRIPTDIR
source "$here/../support/settings_portal.sh"
require_tools Xvfb openbox mutter xdotool xwininfo xprop import convert gsettings \
    /usr/libexec/gsd-xsettings dbus-update-activation-environment
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME QT_STYLE_OVERRIDE QT_FONT_DPI KDE_SESSION_VERSION

start_x_server 1920x1200
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
start_window_manager
use_private_dconf
"$silent_portal" 120 >"$work/silent_portal.out" 2>&1 &
pids+=($!)
wait_for --while $! 10 "the silent portal to own its name" test -s "$work/silent_portal.out" ||
    fail "the silent portal did not start: $(cat "$work/silent_portal.out")"

set_setting org.gnome.desktop.a11y.interface high-contrast true
start_xsettings_daemon

start_program XDG_CURRENT_DESKTOP=GNOME
wait_for 10 "High Contrast at start" face_is "$window" 255 ||
    fail "X11, High Contrast through XSETTINGS with a silent portal: the face is $(face_of "$window")"
set_setting org.gnome.desktop.interface gtk-theme Adwaita-dark
set_setting org.gnome.desktop.a11y.interface high-contrast false
wait_for 10 "the dark theme" face_between "$window" 0 80 ||
    fail "X11, Adwaita-dark through XSETTINGS with a silent portal: the face is $(face_of "$window")"
echo "ok: X11: XSETTINGS followed at start and while running, the portal silent"
kill "$program_pid"
ended_within 10 "$program_pid" || fail "the program did not end"
! grep -i portal "$work/err" || fail "the program spoke of the portal"

# Wayland: no XSETTINGS; the settings file still gives the text size.
start_compositor mutter
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-font-name = Sans 15\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
env -u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland QT_QPA_PLATFORMTHEME=gtk3 \
    "$program" >"$work/out" 2>"$work/err" &
program_pid=$!
pids+=("$program_pid")
# The yellow statement, 277 x 237 inside at 1x, half as large again.
grown() {
    local _ w h
    read -r _ _ w h < <(find_colour '#ffff00' 0 1) || return 1
    ((w >= 413 && w <= 418 && h >= 353 && h <= 358))
}
wait_for --while "$program_pid" 30 "the main window, grown by the settings file" grown ||
    fail "Wayland with a silent portal: no main window grown 1.5 times: $(cat "$work/err")"
echo "ok: Wayland: the settings file's 15-point font followed, the portal silent"
! grep -i portal "$work/err" || fail "the program spoke of the portal"
echo "PASS: a portal that never answers leaves the program starting and following the other channels"
