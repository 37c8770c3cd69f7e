#!/usr/bin/env bash
# KDE's settings while the real program runs, on its own X server under openbox: kdeglobals
# rewritten, then the change announced on the session bus as Plasma's settings tools do
# (org.kde.KGlobalSettings.notifyChange, org.kde.kconfig.notify.ConfigChanged). BreezeDark
# turns both windows dark, and CursorBlinkRate=0 stops the statement's cursor blinking.
# Usage: kde_settings.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/desktop_looks.sh source-path=SCRIPTDIR
source "$here/../support/desktop_looks.sh"
require_tools Xvfb openbox xdotool xwininfo import convert dbus-send gdbus
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME QT_STYLE_OVERRIDE QT_FONT_DPI
start_x_session 1280x1024
start_window_manager

kdeglobals() { printf '[General]\nColorScheme=%s\n\n[KDE]\nCursorBlinkRate=%s\n' "$1" "$2" >"$XDG_CONFIG_HOME/kdeglobals"; }
kdeglobals Breeze 500
start_program XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
wait_for 10 "the light face" face_between "$window" 200 255 || fail "Breeze: the face is $(face_of "$window")"

# How many different pictures of the statement's first line, with the text
# cursor in it, ten shots a fifth of a second apart show.
cursor_pictures() {
    local shot
    for shot in 0 1 2 3 4 5 6 7 8 9; do
        import -window "$window" -crop 60x20+12+12 +repage "$work/cursor$shot.png"
        sleep 0.2
    done
    md5sum "$work"/cursor?.png | awk '{print $1}' | sort -u | wc -l
}
# The focus goes from the list to the statement, its cursor at the start.
xdotool windowactivate --sync "$window" key Tab ctrl+Home
blinking=$(cursor_pictures)
((blinking >= 2)) || fail "at CursorBlinkRate=500 the cursor did not blink (one picture in two seconds)"

xdotool key Tab Tab Tab space
about=$(wait_for 10 "the About box to open" visible_window About) || fail "the About box did not open"
kdeglobals BreezeDark 500
dbus-send --session --type=signal /KGlobalSettings org.kde.KGlobalSettings.notifyChange int32:0 int32:0
for each in "$window" "$about"; do
    wait_for 10 "BreezeDark" face_between "$each" 0 80 ||
        fail "BreezeDark announced: window $each's face is $(face_of "$each")"
done
echo "ok: BreezeDark announced by notifyChange: both faces $(face_of "$window") and $(face_of "$about")"
xdotool windowactivate --sync "$about" key Return
wait_for 10 "the About box to close" face_between "$window" 0 80 >/dev/null

# Back from the About button to the statement, whose cursor still blinks.
xdotool windowactivate --sync "$window" key shift+Tab shift+Tab shift+Tab
blinking=$(cursor_pictures)
((blinking >= 2)) || fail "back in the statement, the cursor did not blink (one picture in two seconds)"
kdeglobals BreezeDark 0
gdbus emit --session --object-path /kdeglobals --signal org.kde.kconfig.notify.ConfigChanged \
    "{'KDE': [b'CursorBlinkRate']}" >/dev/null
steady_now() { [[ $(cursor_pictures) == 1 ]]; }
wait_for 10 "the cursor to stop blinking" steady_now ||
    fail "CursorBlinkRate=0 announced by ConfigChanged: the cursor still blinks"
echo "ok: CursorBlinkRate=0 announced by ConfigChanged: the cursor stands still"
echo "PASS: KDE's announced changes of kdeglobals reach the running program"
