#!/usr/bin/env bash
# GNOME's own settings on Wayland, through the settings portal: the real program on mutter,
# nested in an X server of the test's own, with xdg-desktop-portal and its GTK back end on the
# test's bus and gsettings writing to dconf there. The dark scheme alone (with the light
# Adwaita theme) makes it dark from its start; Large Text (text-scaling-factor 1.5) grows it at
# start; the scheme switched while it runs turns it dark and light again. A portal that starts
# after the program, and again after it ended, is followed.
# Usage: gnome_settings_wayland.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
enter_private_session -- "$@"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/settings_portal.sh source-path=SCRIPTDIR
source "$here/../support/settings_portal.sh"
require_tools Xvfb mutter xdotool xwd convert gsettings dbus-update-activation-environment
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME QT_STYLE_OVERRIDE QT_FONT_DPI KDE_SESSION_VERSION

start_x_server 1280x1024
start_compositor mutter
use_private_dconf
start_settings_portal

# The main window by its yellow statement, whose inside is 277 x 237 at 1x:
# "x y scale" of the statement's inside, scale in hundredths.
statement() {
    local x y w h
    read -r x y w h < <(find_colour '#ffff00' 0 1) || return 1
    ((h > 100)) || return 1
    echo "$x $y $((w * 100 / 277))"
}
# The grey level of the window's face, left of the statement.
face() {
    local x y scale
    read -r x y scale < <(statement) || return 1
    convert "$work/screen.ppm" -crop "1x1+$((x - 8 * scale / 100))+$((y + 20))" -colorspace gray \
        -format '%[fx:int(255*mean+0.5)]' info:
}
face_between() {
    local level
    level=$(face) || return 1
    ((level >= $1 && level <= $2))
}

run() {
    env -u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland "$program" \
        >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
    pids+=("$program_pid")
    wait_for --while "$program_pid" 30 "the main window to appear" statement >/dev/null ||
        fail "the main window did not appear: $(cat "$work/program.err")"
}
stop() {
    kill "$program_pid"
    ended_within 10 "$program_pid" || fail "the program did not end"
}

set_setting org.gnome.desktop.interface gtk-theme Adwaita
set_setting org.gnome.desktop.interface color-scheme prefer-dark
run
wait_for 10 "the dark scheme at start" face_between 0 80 ||
    fail "color-scheme prefer-dark at start: the face is $(face)"
echo "ok: the dark scheme alone makes it dark at start (face $(face))"
stop

set_setting org.gnome.desktop.interface color-scheme default
set_setting org.gnome.desktop.interface font-name 'Cantarell 11'
set_setting org.gnome.desktop.interface text-scaling-factor 1.5
run
# GNOME's 11 points against the usual 10, times 1.5.
# A failed read would end the test without a word under set -e.
found=$(statement) || fail "with Large Text at 1.5 the statement was not found again"
read -r _ _ scale <<<"$found"
((scale >= 163 && scale <= 167)) || fail "with Large Text at 1.5 the statement is $scale % of its size, not 165 %"
echo "ok: text-scaling-factor 1.5 grows the window to $scale %"
wait_for 10 "the light face" face_between 200 255 || fail "no preference: the face is $(face)"
set_setting org.gnome.desktop.interface color-scheme prefer-dark
wait_for 10 "the dark scheme while running" face_between 0 80 ||
    fail "color-scheme switched to prefer-dark: the face is $(face)"
echo "ok: switched to dark while running (face $(face))"
set_setting org.gnome.desktop.interface color-scheme prefer-light
wait_for 10 "the light scheme while running" face_between 200 255 ||
    fail "color-scheme switched to prefer-light: the face is $(face)"
echo "ok: switched to light while running (face $(face))"
stop

# No portal as the program starts: dconf's light scheme, and nothing more,
# until the portal comes.
stop_settings_portal
set_setting org.gnome.desktop.interface color-scheme default
run
wait_for 10 "the light face without a portal" face_between 200 255 ||
    fail "no portal, no preference: the face is $(face)"
set_setting org.gnome.desktop.interface color-scheme prefer-dark
sleep 1
face_between 200 255 || fail "with no portal running, the face changed to $(face)"
! name_owned org.freedesktop.portal.Desktop || fail "something started a portal"
start_settings_portal
wait_for 10 "the dark scheme of a portal started after the program" face_between 0 80 ||
    fail "a portal started after the program said prefer-dark: the face is $(face)"
echo "ok: a portal started after the program is read (face $(face))"
stop_settings_portal
start_settings_portal
set_setting org.gnome.desktop.interface color-scheme prefer-light
wait_for 10 "the light scheme from the portal started again" face_between 200 255 ||
    fail "the portal started again said prefer-light: the face is $(face)"
echo "ok: a portal started again is followed (face $(face))"
stop
echo "PASS: GNOME's colour scheme and Large Text reach the program on Wayland"
