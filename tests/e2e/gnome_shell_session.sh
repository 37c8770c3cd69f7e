#!/usr/bin/env bash
# Runs the real program inside GNOME Shell 43, nested in an X server of the test's own on
# Wayland, or as the X server's window manager for X11, and reads the shell's own view of the
# windows: the window matched to the program's desktop entry, the About box a modal dialog of
# the main window, attached to it and centred over it, and the same window before and after the
# box is dragged by its title bar, the main window moving with it.
# Usage: gnome_shell_session.sh wayland|x11 PATH-TO-XQuorvel
# Skips when a tool is not installed; a shell that does not start is a failure.
set -euo pipefail
session=${1:-}
if [[ ! $session =~ ^(wayland|x11)$ || -z ${2:-} ]]; then
    echo "usage: $0 wayland|x11 PATH-TO-XQuorvel" >&2
    exit 2
fi
program=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
enter_private_session --own-tmp --keep "$(dirname "$(dirname "$program")")" -- "$@"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/gnome_shell.sh source-path=SCRIPTDIR
source "$here/../support/gnome_shell.sh"
require_tools Xvfb gnome-shell gdbus xdotool xwd convert dbus-daemon dbus-update-activation-environment

start_x_server 1280x1024
start_gnome_shell "$session" "$program"

environment=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
# WAYLAND_DEBUG shows what the program asks of the compositor.
[[ $session == wayland ]] && environment=(-u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1)
env "${environment[@]}" "$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
pids+=("$program_pid")
said() { grep -v '^\[ *[0-9.]*\]' "$work/program.err" || true; }

# The program's windows as the shell sees them, one a line: title (About or
# Main), id, application, type, the id of the window it is transient for (0
# for none), whether attached, and the frame's x y width height.
windows() {
    shell_eval "global.display.list_all_windows()
        .filter(w => ['Quorvel Puzzle', 'About'].includes(w.get_title()))
        .map(w => { const r = w.get_frame_rect(), app = Shell.WindowTracker.get_default().get_window_app(w),
                          parent = w.get_transient_for();
                    return [w.get_title() === 'About' ? 'About' : 'Main', w.get_id(), app ? app.get_id() : '-',
                            w.get_window_type() === Meta.WindowType.MODAL_DIALOG ? 'modal' : w.get_window_type(),
                            parent ? parent.get_id() : 0, w.is_attached_dialog(), r.x, r.y, r.width, r.height].join(' '); })
        .join(';')" | tr -d '"' | tr ';' '\n'
}
window_of() { windows | awk -v t="$1" '$1 == t' | grep .; }
main=$(wait_for --while "$program_pid" 30 "the main window to be mapped" window_of Main) ||
    fail "the shell never saw the main window: $(said)"
read -r _ main_id main_app _ _ _ mx my mw mh <<<"$main"
check "the application the shell matched" "$main_app" org.quorvel.puzzle.desktop

# "About" from the keyboard: the list has the focus at start-up, "About" is
# four Tabs on. Keys reach the shell while the pointer is over its output.
has_keyboard() { [[ $(shell_eval 'global.display.focus_window ? global.display.focus_window.get_id() : 0') == "$main_id" ]]; }
# A program started from a terminal may be denied the focus (mutter's
# focus-stealing prevention); a click on the list gives it, as it would a user.
if ! wait_for 5 "the main window to take the keyboard" has_keyboard; then
    read -r cx cy < <(wait_for 10 "the main window to be drawn" main_at) || fail "the main window is not drawn"
    click $((cx + 380)) $((cy + 150))
    wait_for 10 "the main window to have the keyboard" has_keyboard || fail "the main window never had the keyboard"
fi
press Tab Tab Tab Tab space
# Listed by the shell as soon as it is made, and placed once it has drawn.
about_mapped() {
    local width
    read -r _ _ _ _ _ _ _ _ width _ <<<"$(window_of About)"
    ((${width:-0} > 0))
}
wait_for 10 "the About box to be mapped" about_mapped || fail "the About box did not open: $(said)"

# The box is a modal dialog of the main window, attached to it, and centred
# over it across (mutter puts an attached dialog at the top of its parent).
check_attached() {
    local when=$1 _ id type parent attached ax ay aw ah
    read -r _ id _ type parent attached ax ay aw ah <<<"$(window_of About)"
    read -r _ _ _ _ _ _ mx my mw mh <<<"$(window_of Main)"
    check "$when: the About box's type" "$type" modal
    check "$when: the window the About box belongs to" "$parent" "$main_id"
    check "$when: the About box attached" "$attached" true
    # Within 3 pixels: mutter centres the box's surface, a little larger than
    # its frame here.
    local off=$((2 * ax + aw - 2 * mx - mw))
    ((off * off <= 36)) || record_failure "$when: the About box ($ax $ay $aw $ah) is not centred across the main window ($mx $my $mw $mh)"
    ((ay >= my && ay + ah <= my + mh)) || record_failure "$when: the About box ($ax $ay $aw $ah) is not over the main window ($mx $my $mw $mh)"
    echo "$when: the main window's frame at $mx $my ($mw x $mh), the About box's at $ax $ay ($aw x $ah)"
    about_id=$id
}
check_attached "first showing"
first_about=$about_id
if [[ $session == wayland ]]; then
    grep -q 'gtk_surface1@[0-9]*\.set_modal()' "$work/program.err" ||
        record_failure "the program never marked the About box modal through gtk-shell"
fi

# Drags the box by its title bar, 150 to the right and 100 down: mutter
# takes no click on a window with an attached dialog, and moves the two
# together.
read -r _ _ _ _ _ _ mx my _ _ <<<"$(window_of Main)"
read -r _ _ _ _ _ _ ax ay _ _ <<<"$(window_of About)"
point_at $((ax + 20)) $((ay + 12))
xdotool mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove $((ax + 20 + 30 * step)) $((ay + 12 + 20 * step))
    sleep 0.1
done
xdotool mouseup 1
moved() { read -r _ _ _ _ _ _ x y _ _ <<<"$(window_of Main)" && ((x != mx || y != my)); }
wait_for 10 "the main window to move" moved || fail "the main window did not move with the About box"
# A second in which the box, if it were shown afresh, would be replaced.
sleep 1
check "About boxes after the drag" "$(window_of About | wc -l)" 1
check_attached "after the drag"
check "the About box's window after the drag" "$about_id" "$first_about"

press Escape
about_gone() { ! window_of About >/dev/null; }
wait_for 10 "the About box to close" about_gone || fail "Escape did not close the About box"
wait_for 10 "the main window to have the keyboard again" has_keyboard || fail "the main window did not get the keyboard back"
press ctrl+q
ended_within 10 "$program_pid" || fail "Ctrl+Q did not end the program"
check "the exit status after Ctrl+Q" "$status" 0
! grep -qiE 'protocol error|wl_display@1\.error' "$work/program.err" || record_failure "the compositor reported a protocol error"
stop_gnome_shell
finish "inside GNOME Shell ($session) the About box is the main window's attached modal dialog and stays one window"
