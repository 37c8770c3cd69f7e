#!/usr/bin/env bash
# GNOME's own settings on X11, through its settings daemon: gsettings writes them to dconf on
# the test's bus, gsd-xsettings hands them to X clients as XSETTINGS, and the real program,
# under openbox, shows them. GNOME's font size and High Contrast at start-up; High Contrast
# off and a dark theme switched while the program runs, with the About box open; Large Text
# at the next start. Then a settings manager that starts after the program, goes away and
# comes back, and GTK's settings.ini edited while nothing else speaks.
# Usage: gnome_settings_x11.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/screen.sh source-path=SCRIPTDIR
source "$here/../support/screen.sh"
# shellcheck source=../support/desktop_looks.sh source-path=SCRIPTDIR
source "$here/../support/desktop_looks.sh"
# shellcheck source=../support/settings_portal.sh source-path=SCRIPTDIR
source "$here/../support/settings_portal.sh"
require_tools Xvfb openbox xdotool xwininfo xprop import convert gsettings /usr/libexec/gsd-xsettings
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME QT_STYLE_OVERRIDE QT_FONT_DPI KDE_SESSION_VERSION
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=dconf
start_x_session 1920x1200
start_window_manager

set_setting org.gnome.desktop.interface font-name 'Cantarell 15'
set_setting org.gnome.desktop.a11y.interface high-contrast true
start_xsettings_daemon

start_program XDG_CURRENT_DESKTOP=GNOME
size=$(window_size "$window")
# 15 points against the usual 10: half as large again, as laid out 453 x 325.
[[ $size == "680x488" || $size == "679x487" || $size == "680x487" || $size == "679x488" ]] ||
    fail "with GNOME's 15-point font the main window is $size, not 1.5 times 453 x 325"
echo "ok: GNOME's 15-point font grows the main window to $size"
wait_for 10 "High Contrast at start" face_is "$window" 255 ||
    fail "High Contrast on at start, the window's face is $(face_of "$window"), not white"
echo "ok: High Contrast at start: a white face"

# The About box opens on the keyboard and stays open through the changes.
xdotool windowactivate --sync "$window" key Tab Tab Tab Tab space
about=$(wait_for 10 "the About box to open" visible_window About) || fail "the About box did not open"
wait_for 10 "the About box in High Contrast" face_is "$about" 255 ||
    fail "the About box's face is $(face_of "$about") under High Contrast, not white"

set_setting org.gnome.desktop.a11y.interface high-contrast false
for each in "$window" "$about"; do
    wait_for 10 "High Contrast to go" face_between "$each" 200 254 ||
        fail "with High Contrast off, window $each's face is $(face_of "$each")"
done
echo "ok: High Contrast switched off while running: both faces $(face_of "$window") and $(face_of "$about")"

set_setting org.gnome.desktop.interface gtk-theme Adwaita-dark
for each in "$window" "$about"; do
    wait_for 10 "the dark theme" face_between "$each" 0 80 ||
        fail "with Adwaita-dark, window $each's face is $(face_of "$each")"
done
echo "ok: Adwaita-dark while running: both faces $(face_of "$window") and $(face_of "$about")"
# The statement keeps its yellow, with dark text on it.
statement_text=$(darkest_in "$window" 15 15 400 340)
((statement_text < 80)) || fail "the statement's text is no longer dark on its yellow: $statement_text"

# GNOME's settings daemon names the HighContrast theme whatever the theme
# was, so High Contrast comes back white.
set_setting org.gnome.desktop.a11y.interface high-contrast true
for each in "$window" "$about"; do
    wait_for 10 "High Contrast again" face_is "$each" 255 ||
        fail "High Contrast switched on again: window $each's face is $(face_of "$each"), not white"
done
echo "ok: High Contrast switched on again while running: white faces"
xdotool windowactivate --sync "$about" key Return
kill "$program_pid"
ended_within 10 "$program_pid" || fail "the program did not end"

# Large Text at the usual font size: gsd-xsettings hands it on as the X
# resource Xft.dpi, which Qt reads as the program starts.
set_setting org.gnome.desktop.interface font-name 'Cantarell 10'
set_setting org.gnome.desktop.interface text-scaling-factor 1.5
large_text() { xprop -root RESOURCE_MANAGER 2>/dev/null | grep -q 'Xft.dpi:.t144'; }
wait_for 10 "gsd-xsettings to publish 144 dots per inch" large_text ||
    fail "gsd-xsettings did not follow Large Text: $(xprop -root RESOURCE_MANAGER)"
start_program XDG_CURRENT_DESKTOP=GNOME
size=$(window_size "$window")
[[ $size == "680x488" || $size == "679x487" || $size == "680x487" || $size == "679x488" ]] ||
    fail "with Large Text at 1.5 the main window is $size, not 1.5 times 453 x 325"
echo "ok: Large Text at 1.5 grows the main window to $size"
kill "$program_pid"
ended_within 10 "$program_pid" || fail "the program did not end"

# No settings manager at start: GTK's settings.ini is all there is.
stop_xsettings_daemon
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
settings_ini=$XDG_CONFIG_HOME/gtk-3.0/settings.ini
printf '[Settings]\ngtk-theme-name = Adwaita\n' >"$settings_ini"
start_program XDG_CURRENT_DESKTOP=GNOME
wait_for 10 "the light theme of settings.ini" face_between "$window" 200 254 ||
    fail "with settings.ini's Adwaita and no settings manager the face is $(face_of "$window")"
# Edited as editors save: a new file renamed over the old one.
printf '[Settings]\ngtk-theme-name = HighContrast\n' >"$settings_ini.new"
mv "$settings_ini.new" "$settings_ini"
wait_for 10 "settings.ini's HighContrast" face_is "$window" 255 ||
    fail "settings.ini switched to HighContrast while running: the face is $(face_of "$window"), not white"
echo "ok: settings.ini edited while running: High Contrast"

# gsd-xsettings started after the program: its dark theme wins over the file.
set_setting org.gnome.desktop.a11y.interface high-contrast false
set_setting org.gnome.desktop.interface gtk-theme Adwaita-dark
start_xsettings_daemon
wait_for 10 "the late settings manager's dark theme" face_between "$window" 0 80 ||
    fail "gsd-xsettings started after the program: the face is $(face_of "$window"), not dark"
echo "ok: a settings manager started after the program is followed (face $(face_of "$window"))"
# Gone, it leaves its last settings rather than the file's.
stop_xsettings_daemon
sleep 2
face_between "$window" 0 80 ||
    fail "with gsd-xsettings gone the face is $(face_of "$window"), not its last dark one"
echo "ok: the settings manager gone, its last settings stay"
# Back again, with other settings.
set_setting org.gnome.desktop.interface gtk-theme Adwaita
start_xsettings_daemon
wait_for 10 "the restarted settings manager's light theme" face_between "$window" 200 254 ||
    fail "gsd-xsettings started again with Adwaita: the face is $(face_of "$window")"
echo "ok: a settings manager started again is followed (face $(face_of "$window"))"
echo "PASS: GNOME's font size, Large Text, High Contrast and dark theme reach both windows on X11"
