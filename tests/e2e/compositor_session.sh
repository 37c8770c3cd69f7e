#!/usr/bin/env bash
# Drives the real program under GNOME's and KDE's compositors, mutter and kwin, nested in an X
# server of the test's own, on Wayland or through the compositor's Xwayland: both listings read
# back, the About box modal, above the main window and where the README says it opens, its
# notice at two showings, the five ways to close it, title-bar maximise and double clicks on both
# windows, minimising the box and bringing it back, Ctrl+Q and Ctrl+W, and the compositor killed.
# Usage: compositor_session.sh mutter|kwin wayland|xwayland PATH-TO-XQuorvel
# Skips only when a tool is not installed; a compositor that does not start is a failure.
set -euo pipefail
compositor=${1:-} platform=${2:-}
if [[ ! $compositor =~ ^(mutter|kwin)$ || ! $platform =~ ^(wayland|xwayland)$ || -z ${3:-} ]]; then
    echo "usage: $0 mutter|kwin wayland|xwayland PATH-TO-XQuorvel" >&2
    exit 2
fi
if ! program=$(readlink -f "$3") || [[ ! -f $program || ! -x $program ]]; then
    echo "FAIL: no program to run at $3" >&2
    exit 1
fi
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
# The program's plugins are beside it, in the folder above its own.
enter_private_session --own-tmp --keep "$(dirname "$(dirname "$program")")" -- "$@"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
python=/usr/bin/python3
binary=$compositor
[[ $compositor == kwin ]] && binary=kwin_wayland
tools=(Xvfb "$binary" xdotool xprop xwininfo xwd convert dbus-update-activation-environment "$python")
[[ $platform == xwayland ]] && tools+=(Xwayland)
require_tools "${tools[@]}"
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed (scripts/install-deps.sh --test installs it)"; exit 77; }

start_x_server 1280x1024
if [[ $platform == xwayland ]]; then
    start_compositor "$compositor" xwayland
else
    start_compositor "$compositor"
fi
# The accessibility bus, started by the session bus, keeps its socket in this
# runtime folder, not in the home folder that parallel runs would share.
dbus-update-activation-environment DISPLAY HOME XDG_RUNTIME_DIR ||
    fail "the session bus did not take the test's environment"

# How each compositor draws the title bars, offsets from a window's client
# area: the title's middle above its top, and each button's middle left of
# its right edge ("-" where there is none): maximise on both windows,
# minimise and close on the About box. The program draws them on mutter's
# Wayland, 30 pixels high with borders of 3, with no maximise on these
# fixed-size windows and only close on the box; mutter's and kwin's own are 37.
case $compositor-$platform in
    mutter-wayland) title=15 close=14 maximise=- minimise=- frame_top=30 frame_side=3 ;;
    mutter-xwayland) title=19 close=20 maximise=- minimise=- frame_top=37 frame_side=0 ;;
    kwin-*) title=19 close=19 maximise=- minimise=50 frame_top=37 frame_side=0 ;;
esac
main_width=453 main_height=325 about_width=342 about_height=249
width=${output_size%x*} height=${output_size#*x}

start_on_compositor() {
    local environment=(-u WAYLAND_DISPLAY DISPLAY="$xwayland_display" XAUTHORITY="$xwayland_auth"
        QT_QPA_PLATFORM=xcb)
    if [[ $platform == wayland ]]; then
        # WAYLAND_DEBUG shows what the program asks of the compositor, and
        # what the compositor tells it.
        environment=(-u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1)
    fi
    env "${environment[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
    pids+=("$program_pid")
    wait_for --while "$program_pid" 30 "the main window to appear" main_at >/dev/null || fail "the main window did not appear: $(said)"
    main=$(placed main_at) || fail "the main window did not stay in one place: $(said)"
    read -r mx my <<<"$main"
}
# What the program said on standard error, without WAYLAND_DEBUG's lines.
said() { grep -v '^\[ *[0-9.]*\]' "$work/program.err" || true; }
alive() {
    kill -0 "$program_pid" 2>/dev/null || fail "$1: the program is gone: $(said | tail -n 3)"
    kill -0 "$compositor_pid" 2>/dev/null || fail "$1: $compositor is gone: $(tail -n 5 "$work/compositor.out")"
}
# Reads the result list over AT-SPI once it holds $1 lines.
lines() { "$python" "$here/result_lines.py" "$1" 2>&1; }
read_back() {
    local count=$1 first=$2 last=$3 got
    got=$(lines "$count") || fail "$4: $got"
    [[ $(head -n 1 <<<"$got") == "$first" && $(tail -n 1 <<<"$got") == "$last" ]] ||
        fail "$4: the list reads '$(head -n 1 <<<"$got")' ... '$(tail -n 1 <<<"$got")'"
}
# The title bar's button or spot OFFSET from the right edge of the window at x y of WIDTH.
title_at() { echo "$(($1 + $3 - $4)) $(($2 - title))"; }
# Where FINDER (main_at, about_at) finds its window once the compositor has
# placed it. mutter on Wayland shows a window just mapped at its first spot
# for a frame or more, and moves it to its place only once the program has
# answered the configure that places it: a first reading can be that spot.
# So the place is read half a second apart until two readings agree, for at
# most ten seconds.
placed() {
    rm -f "$work/last-place"
    wait_for 10 "$1 to find its window in one place" same_place "$1"
}
# FINDER's reading, when it is the one before it (kept in a file: wait_for
# runs each try in a subshell).
same_place() {
    local place
    place=$("$1") || return 1
    if [[ -f $work/last-place && $(<"$work/last-place") == "$place" ]]; then
        echo "$place"
        return 0
    fi
    echo "$place" >"$work/last-place"
    sleep 0.4
    return 1
}
# Whether FINDER (main_at, about_at) finds its window at PLACE within ten
# seconds; a window asked to maximise may be elsewhere for a frame or two.
found_at() {
    local finder=$1 place=$2
    there() { [[ $("$finder") == "$place" ]]; }
    wait_for 10 "$finder to find its window at $place" there
}
about_shown() { about_at >/dev/null; }
about_gone() { ! about_at >/dev/null; }
# The main window on screen, where the box may cover its yellow statement
# (all of it, through Xwayland, where the X server can tell instead).
main_shown() {
    if [[ $platform == xwayland ]]; then
        x11 xwininfo -id "$main_window" | grep -q IsViewable
    else
        screenshot
        find_colour '#ffff00' 0 1 | grep -q .
    fi
}
main_gone() { ! main_shown; }
open_about() {
    click $((mx + 367)) $((my + 22))
    wait_for 10 "the About box to open" about_at >/dev/null || { alive "the About click"; fail "the About box did not open ($1)"; }
    about=$(placed about_at) || fail "the About box did not stay in one place ($1)"
    read -r ax ay <<<"$about"
}
# The notice is drawn: dark text in its place on the box's light face.
notice_shown() {
    local dark
    dark=$(convert "$work/screen.ppm" -crop "123x39+$((ax + 156))+$((ay + 96))" -colorspace gray \
        -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:)
    ((dark > 40)) || fail "the copyright notice is not shown ($1: $dark dark pixels)"
}
close_about() {
    wait_for 5 "the About box to go" about_gone || fail "$1 did not close the About box"
    alive "closing the About box with $1"
}
# The Wayland toplevel the program made last, as WAYLAND_DEBUG names it.
newest_toplevel() { grep -oE 'new id xdg_toplevel@[0-9]+' "$work/program.err" | tail -n 1 | sed 's/new id //'; }
# Title-bar maximise (where there is a button) and a double click on the
# title of the window NAME, its client area at X Y and WIDTH wide, which
# FINDER finds at PLACE; TOPLEVEL is its Wayland toplevel. The fixed-size
# window stays as it is and the program answers.
title_bar_clicks() {
    local name=$1 x=$2 y=$3 width=$4 finder=$5 place=$6 toplevel=$7
    if [[ $maximise != - ]]; then
        # shellcheck disable=SC2046 # two coordinates
        click $(title_at "$x" "$y" "$width" "$maximise")
        wait_for 5 "the maximise request of $name" grep -q "$toplevel.set_maximized()" "$work/program.err" ||
            { alive "maximise on $name"; fail "the click did not reach the maximise button of $name"; }
        alive "maximise on $name"
    fi
    click $((x + width / 2)) $((y - title)) 2
    # Nothing to wait for when all goes well: the compositor is given a
    # second to move or resize the window, which it must not do.
    sleep 1
    alive "double click on the title of $name"
    found_at "$finder" "$place" || fail "$name moved or changed size: $("$finder" || true)"
}
# A window to the X server's eyes, on Xwayland: its id from its title.
x11() { env DISPLAY="$xwayland_display" XAUTHORITY="$xwayland_auth" "$@"; }
x11_window() { x11 xdotool search --onlyvisible --name "$1" | head -n 1; }
# Whether the program's main window has the keyboard: on Wayland the
# compositor has said so (wl_keyboard.enter), on Xwayland the X server's
# input focus is on it.
has_keyboard() {
    if [[ $platform == wayland ]]; then
        grep -qE 'wl_keyboard@[0-9]+\.enter\(' "$work/program.err"
    else
        [[ $(x11 xdotool getwindowfocus 2>/dev/null) == "$(x11_window '^Quorvel Puzzle$')" ]]
    fi
}

start_on_compositor
alive "the start"
if [[ $platform == wayland ]]; then
    main_toplevel=$(grep -m1 -oE 'new id xdg_toplevel@[0-9]+' "$work/program.err" | sed 's/new id //')
else
    main_window=$(x11_window '^Quorvel Puzzle$')
fi

title_bar_clicks "the main window" "$mx" "$my" $main_width main_at "$main" "${main_toplevel:-}"

# Both listings, read back as they are listed.
click $((mx + 78)) $((my + 286))
read_back 25 "   0 = 9 / 3 - 2 - 1 " "   9 = 9 + 3 - 2 - 1 " "'Show results 0 thorugh 9'"
click $((mx + 230)) $((my + 286))
read_back 48 "   0 = 9 / 3 - 2 - 1 " "  55 = 9 * 3 * 2 + 1 " "'Show all results'"

# The About box: where this compositor puts it, above the main window as its
# child, its notice shown, modal.
open_about "first showing"
case $compositor-$platform in
    mutter-wayland)
        # Over the main window, centred across it and below its top: mutter
        # places a dialog it knows is modal over its parent. Read until it is
        # there, for ten seconds, should its move land later than its frames.
        over_main() {
            local x y off
            read -r x y < <(about_at) || return 1
            off=$((2 * (x - mx) - main_width + about_width))
            ((off * off <= 4 && y > my && y + about_height < my + main_height)) && echo "$x $y"
        }
        about=$(wait_for 10 "the About box to be over the main window" over_main) ||
            fail "the About box is at $(about_at || true), not over the main window at $mx $my"
        read -r ax ay <<<"$about" ;;
    *)
        # Centred on the screen by its frame.
        off_x=$((2 * ax + about_width - width)) off_y=$((2 * (ay - frame_top) + about_height + frame_top - height))
        ((off_x * off_x <= 4 && off_y * off_y <= 4)) ||
            fail "the About box's frame is not centred on the screen: client area at $ax $ay" ;;
esac
if [[ $platform == wayland ]]; then
    about_toplevel=$(newest_toplevel)
    grep -q "$about_toplevel.set_parent($main_toplevel)" "$work/program.err" ||
        fail "the About box ($about_toplevel) did not name the main window ($main_toplevel) its parent"
else
    about_window=$(x11_window '^About$')
    transient=$(x11 xprop -id "$about_window" WM_TRANSIENT_FOR | awk '{print $NF}')
    ((transient == main_window)) || fail "the About box is transient for $transient, not the main window ($main_window)"
fi
notice_shown "first showing"
# A click on the main window, where the box does not cover it: the list
# stays as it was, and the box has the focus again (Space presses OK).
covered() {
    (($1 >= ax - frame_side && $1 < ax + about_width + frame_side &&
        $2 >= ay - frame_top && $2 < ay + about_height + frame_side))
}
free_x='' free_y=''
# On "Show results 0 thorugh 9" (10, 274 to 147, 299 of the client area).
for spot in "78 286" "14 286" "78 296"; do
    read -r x y <<<"$spot"
    if ! covered $((mx + x)) $((my + y)); then
        free_x=$((mx + x)) free_y=$((my + y))
        break
    fi
done
[[ -n $free_x ]] || fail "the About box covers all of 'Show results 0 thorugh 9'"
click "$free_x" "$free_y"
# A second in which the click must not reach the button behind the box.
sleep 1
read_back 48 "   0 = 9 / 3 - 2 - 1 " "  55 = 9 * 3 * 2 + 1 " "a click on the main window under the About box"
about_shown || fail "a click on the main window hid the About box"
press space
close_about "Space, after a click on the main window"

# Maximise and a double click on the box's title leave it as it is.
open_about "second showing"
notice_shown "second showing"
[[ $platform == wayland ]] && about_toplevel=$(newest_toplevel)
title_bar_clicks "the About box" "$ax" "$ay" $about_width about_at "$about" "${about_toplevel:-}"
click $((ax + 178)) $((ay + 214))
close_about "OK"

for key in Return Escape ctrl+w; do
    open_about "before $key"
    press "$key"
    close_about "$key"
done
open_about "before its close button"
# shellcheck disable=SC2046 # two coordinates
click $(title_at "$ax" "$ay" $about_width "$close")
close_about "the title bar's close button"

# Minimising the box minimises the main window too; both come back with
# Alt+Tab, the box above the main window with the focus on OK.
open_about "before minimising"
if [[ $minimise != - ]]; then
    # shellcheck disable=SC2046 # two coordinates
    click $(title_at "$ax" "$ay" $about_width "$minimise")
    wait_for 5 "the About box to go" about_gone || fail "the minimise button did not minimise the About box"
    wait_for 5 "the main window to go" main_gone || fail "the main window stayed on screen when the About box was minimised"
    alive "minimising the About box"
    press alt+Tab
    wait_for 5 "the About box to show" about_shown || fail "Alt+Tab did not bring the About box back"
    wait_for 5 "the main window to show" main_shown || fail "Alt+Tab did not bring the main window back"
    found_at about_at "$about" || fail "the About box came back elsewhere: $(about_at || true)"
else
    # mutter offers no way to minimise a modal dialog (nor does the
    # program's title bar on its Wayland); mutter's key does nothing.
    press super+h
    # A second in which neither window may go.
    sleep 1
    about_shown || fail "Super+H hid the About box"
    main_shown || fail "Super+H hid the main window"
fi
press space
close_about "Space after minimising"
read_back 48 "   0 = 9 / 3 - 2 - 1 " "  55 = 9 * 3 * 2 + 1 " "after the About box"

# Ctrl+Q quits, cleanly, saying nothing.
press ctrl+q
ended_within 10 "$program_pid" || fail "Ctrl+Q did not end the program"
((status == 0)) || fail "after Ctrl+Q the program ended with status $status: $(said)"
[[ -z $(said) ]] || fail "the program said: $(said)"
! grep -qiE 'protocol error|wl_display@1\.error' "$work/program.err" || fail "the compositor reported a protocol error"

# Ctrl+W closes the main window, which ends the program. A window just
# shown has the keyboard only once the compositor has given it.
start_on_compositor
wait_for 10 "the main window to have the keyboard" has_keyboard || fail "the main window never had the keyboard"
press ctrl+w
ended_within 10 "$program_pid" || fail "Ctrl+W did not end the program"
((status == 0)) || fail "after Ctrl+W the program ended with status $status: $(said)"

# The compositor gone: one line of the program's own, status 1.
start_on_compositor
kill -TERM "$compositor_pid"
ended_within 10 "$program_pid" || fail "the program did not end when $compositor was killed"
lost="XQuorvel: stopped: lost the connection to the Wayland compositor"
[[ $platform == xwayland ]] && lost="XQuorvel: stopped: lost the connection to the X11 display server"
((status == 1)) || fail "with $compositor killed the program ended with status $status: $(said)"
[[ $(said) == "$lost" ]] || fail "with $compositor killed the program said: $(said)"
echo "PASS: listings, the About box, title bars, minimising, the keys and a lost compositor behaved on $compositor ($platform)"
