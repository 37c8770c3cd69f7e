#!/usr/bin/env bash
# Runs the real program inside Plasma 5.27 on Wayland: kwin nested in an X server of the test's
# own, with Plasma's shell (its panel and task manager) and the activity manager it needs, and
# reads kwin's own view of the windows through its scripting: both matched to the program's
# desktop entry, the About box transient for the main window and centred over it, closed by
# Escape, and Ctrl+Q ending the program cleanly.
# Usage: plasma_session.sh PATH-TO-XQuorvel
# Skips when a tool is not installed; a shell that does not start is a failure.
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
enter_private_session --own-tmp --keep "$(dirname "$(dirname "$program")")" -- "$@"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/desktop_entry.sh source-path=SCRIPTDIR
source "$here/../support/desktop_entry.sh"
activity_manager=/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
require_tools Xvfb kwin_wayland plasmashell "$activity_manager" gdbus xdotool xwd convert \
    dbus-update-activation-environment /usr/lib/x86_64-linux-gnu/qt5/plugins/wayland-shell-integration \
    /usr/share/plasma/shells/org.kde.plasma.desktop

start_x_server 1280x1024
# No screen locker, which would lock the nested session while the test waits.
printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$XDG_CONFIG_HOME/kscreenlockerrc"
install_desktop_entry "$program"
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
# The services the bus starts for Plasma carry the test's mark, so that they
# are ended with it rather than outlive it on its output.
dbus-update-activation-environment DISPLAY HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME \
    XDG_CACHE_HOME XDG_STATE_HOME XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION QUORVEL_TEST_RUN ||
    fail "the session bus did not take the test's environment"
start_compositor kwin
export WAYLAND_DISPLAY=$wayland_socket
"$activity_manager" >"$work/activities.out" 2>&1 &
pids+=($!)
QT_QPA_PLATFORM=wayland plasmashell --no-respawn >"$work/plasmashell.out" 2>&1 &
plasmashell_pid=$!
pids+=("$plasmashell_pid")

# kwin's windows, one a line: caption | desktop file | the caption of the
# window it is transient for ("-") | frame x y width height. A script is
# loaded, run and unloaded for each look; what it prints goes to kwin's log.
kwin_windows() {
    # Named afresh each time: wait_for runs this in a subshell.
    local look=${EPOCHREALTIME//[!0-9]/}
    local name=look$look marker="windows $look:"
    cat >"$work/$name.js" <<JS
var list = workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var w = list[i], g = w.frameGeometry;
    print("$marker " + w.caption + " | " + w.desktopFileName + " | " +
          (w.transientFor ? w.transientFor.caption : "-") + " | " + g.x + " " + g.y + " " + g.width + " " + g.height);
}
JS
    local id
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$work/$name.js" "$name" | tr -dc '0-9') || return 1
    [[ -n $id && $id != -* ]] || return 1
    # kwin 5.27 names a loaded script's object by its number alone.
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" \
        --method org.kde.kwin.Script.run >/dev/null 2>&1 ||
        gdbus call --session --dest org.kde.KWin --object-path "/$id" \
            --method org.kde.kwin.Script.run >/dev/null || return 1
    # Printed as the script runs, but written to the log a little later.
    sleep 0.3
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null || true
    grep -a -F "js: $marker " "$work/compositor.out" | sed "s/^.*js: $marker //"
}
window_line() { kwin_windows | grep -a "^$1 |" | head -n 1 | grep .; }
panel_up() { kwin_windows | grep -q '| org.kde.plasmashell |'; }
wait_for --while "$plasmashell_pid" 60 "Plasma's shell to show its panel" panel_up ||
    fail "plasmashell showed no panel: $(tail -n 5 "$work/plasmashell.out")"

env QT_QPA_PLATFORM=wayland "$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
pids+=("$program_pid")
main=$(wait_for --while "$program_pid" 30 "the main window" window_line 'Quorvel Puzzle') ||
    fail "kwin never listed the main window: $(cat "$work/program.err")"
IFS='|' read -r _ main_entry main_parent _ <<<"$main"
check "the main window's desktop entry" "$(xargs <<<"$main_entry")" org.quorvel.puzzle
check "the window the main window belongs to" "$(xargs <<<"$main_parent")" -

press Tab Tab Tab Tab space
about=$(wait_for 10 "the About box" window_line About) || fail "the About box did not open: $(cat "$work/program.err")"
main=$(window_line 'Quorvel Puzzle')
IFS='|' read -r _ about_entry about_parent about_frame <<<"$about"
IFS='|' read -r _ _ _ main_frame <<<"$main"
check "the About box's desktop entry" "$(xargs <<<"$about_entry")" org.quorvel.puzzle
check "the window the About box belongs to" "$(xargs <<<"$about_parent")" "Quorvel Puzzle"
read -r ax ay aw ah <<<"$about_frame"
read -r mx my mw mh <<<"$main_frame"
off_x=$((2 * ax + aw - 2 * mx - mw)) off_y=$((2 * ay + ah - 2 * my - mh))
((off_x * off_x <= 36 && off_y * off_y <= 36)) ||
    record_failure "the About box ($about_frame) is not centred over the main window ($main_frame)"
echo "the main window's frame at $main_frame, the About box's at $about_frame"

press Escape
about_gone() { ! window_line About >/dev/null; }
wait_for 10 "the About box to close" about_gone || fail "Escape did not close the About box"
press ctrl+q
ended_within 10 "$program_pid" || fail "Ctrl+Q did not end the program"
check "the exit status after Ctrl+Q" "$status" 0
finish "inside Plasma on Wayland both windows are the program's, the About box centred over the main window"
