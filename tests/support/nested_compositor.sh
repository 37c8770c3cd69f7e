# Sourced by the tests that run the program on a Wayland
# compositor nested in an X server of their own: starting weston, mutter or
# kwin there, clicks that reach it, and finding windows on its screen by
# their colours (with screen.sh). Not run on its own. Source x_server.sh
# after calling enter_private_session, which starts the script again, and
# before this file.
# shellcheck shell=bash
# shellcheck disable=SC2154 # work, pids and fail come from x_server.sh

# shellcheck source-path=SCRIPTDIR source=screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/screen.sh"

# The compositor's output is a window of this size in the top-left corner of
# the X screen; below and right of it is outside.
output_size=1024x768

# Runs the calling script again inside a private session bus (and with
# --own-tmp also in a mount and network namespace of its own with an empty
# /tmp), unless it already runs there; call it first, with the script's
# arguments after "--". X servers take their sockets in /tmp/.X11-unix and,
# abstract, in the network namespace, and write their keymaps in
# /var/lib/xkb: an Xwayland that wants display :0 meets nothing else there.
# Nothing in that /tmp outlives the test. The folders the test reads stay
# where they are: the calling script's tests folder, and each --keep FOLDER
# (the program's, say), also when they lie under /tmp.
# Usage: enter_private_session [--own-tmp [--keep FOLDER]...] -- SCRIPT-ARGUMENTS...
enter_private_session() {
    local own_tmp='' keep=()
    if [[ $1 == --own-tmp ]]; then
        own_tmp=yes
        shift
        while [[ $1 == --keep ]]; do
            keep+=("$(readlink -f "$2")")
            shift 2
        done
    fi
    [[ $1 == -- ]] || { echo "usage: enter_private_session [--own-tmp [--keep FOLDER]...] -- ARGUMENTS..." >&2; exit 2; }
    shift
    keep+=("$(dirname "$(dirname "$(readlink -f "$0")")")")
    if [[ -n $own_tmp ]]; then
        if [[ -z ${QUORVEL_OWN_TMP:-} ]]; then
            local as_root=() refused
            [[ $(id -u) -eq 0 ]] || as_root=(--map-root-user)
            # A container or builder may refuse namespaces; then the X
            # servers would meet the machine's.
            if ! refused=$(unshare "${as_root[@]}" --mount --net true 2>&1); then
                echo "SKIP: no mount and network namespace of the test's own here: $refused"
                exit 77
            fi
            exec env QUORVEL_OWN_TMP=mount unshare "${as_root[@]}" --mount --net -- "$0" "$@"
        fi
        if [[ $QUORVEL_OWN_TMP == mount ]]; then
            mount_own_tmp "${keep[@]}"
            # X servers also write their keymap, compiled, as
            # /var/lib/xkb/server-DISPLAY.xkm: the same display number in
            # another test's namespace would overwrite it while it is read.
            if [[ -d /var/lib/xkb ]] && ! mount -t tmpfs -o mode=755 tmpfs /var/lib/xkb; then
                echo "FAIL: could not mount a /var/lib/xkb of the test's own" >&2
                exit 1
            fi
            export QUORVEL_OWN_TMP=mounted TMPDIR=/tmp
        fi
    fi
    if [[ -z ${QUORVEL_PRIVATE_SESSION:-} ]]; then
        command -v dbus-run-session >/dev/null ||
            { echo "SKIP: dbus-run-session is not installed (scripts/install-deps.sh --test installs dbus-daemon)"; exit 77; }
        exec env QUORVEL_PRIVATE_SESSION=yes dbus-run-session -- "$0" "$@"
    fi
}

# Puts an empty tmpfs on /tmp, with each FOLDER given that lies under /tmp
# bound in at its own path: the new /tmp is made aside, in the old one, and
# then moved over it. A folder the test needs and cannot see would make it
# fail at its first step without saying why, so that is said here.
# Usage: mount_own_tmp FOLDER...
mount_own_tmp() {
    local own folder inside
    if ! own=$(mktemp -d /tmp/quorvel-own-tmp.XXXXXX) || ! mount -t tmpfs -o mode=1777 tmpfs "$own"; then
        echo "FAIL: could not mount a /tmp of the test's own" >&2
        exit 1
    fi
    for folder in "$@"; do
        [[ -d $folder ]] || { echo "FAIL: the test needs $folder, which is not there" >&2; exit 1; }
        [[ $folder == /tmp/* ]] || continue
        inside=$own/${folder#/tmp/}
        if ! mkdir -p "$inside" || ! mount --bind "$folder" "$inside"; then
            echo "FAIL: could not keep $folder in the test's own /tmp" >&2
            exit 1
        fi
    done
    # From inside the old /tmp, which then still holds the empty folder the
    # new one was made in, once it is no longer a mount point.
    if ! (cd /tmp && mount --move "$own" /tmp && rmdir "${own#/tmp/}"); then
        echo "FAIL: could not put the test's own /tmp in place" >&2
        exit 1
    fi
    for folder in "$@"; do
        [[ -d $folder ]] || { echo "FAIL: $folder is gone in the test's own /tmp" >&2; exit 1; }
    done
}

# Starts a compositor on DISPLAY, with a runtime folder and home of its own,
# and waits until it takes clients. Sets compositor_pid and wayland_socket;
# with "xwayland" it also runs an Xwayland for X11 clients and sets
# xwayland_display and xwayland_auth (empty when it needs none).
# Usage: start_compositor weston|mutter|kwin [xwayland]
start_compositor() {
    local name=$1 xwayland=${2:-} width=${output_size%x*} height=${output_size#*x}
    # common.sh made the test's runtime folder and home.
    wayland_socket=quorvel-test
    xwayland_display='' xwayland_auth=''
    local before=()
    [[ -n $xwayland ]] && before=(/tmp/.X11-unix/X*)
    case $name in
        weston)
            weston --backend=x11-backend.so --width="$width" --height="$height" --use-pixman \
                --no-config --idle-time=0 --socket="$wayland_socket" --log="$work/compositor.log" \
                >"$work/compositor.out" 2>&1 &
            ;;
        mutter)
            local x11=(--no-x11)
            [[ -n $xwayland ]] && x11=()
            MUTTER_DEBUG_DUMMY_MODE_SPECS=$output_size mutter --nested --wayland "${x11[@]}" \
                --wayland-display="$wayland_socket" >"$work/compositor.out" 2>&1 &
            ;;
        kwin)
            # Debian's binary carries a file capability that a container may
            # refuse to grant; a plain copy of it needs none.
            cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
            local x11=()
            [[ -n $xwayland ]] && x11=(--xwayland)
            "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$wayland_socket" "${x11[@]}" \
                --width "$width" --height "$height" >"$work/compositor.out" 2>&1 &
            ;;
    esac
    compositor_pid=$!
    pids+=("$compositor_pid")
    wait_for --while "$compositor_pid" 30 "$name to take clients" test -S "$XDG_RUNTIME_DIR/$wayland_socket" ||
        fail "$name did not start: $(tail -n 20 "$work/compositor.out" "$work/compositor.log" 2>/dev/null)"
    [[ -n $xwayland ]] || return 0
    # Its X server's socket is the first one that was not there before.
    local socket
    # shellcheck disable=SC2317 # called by wait_for
    new_x_socket() {
        for socket in /tmp/.X11-unix/X*; do
            [[ " ${before[*]} " == *" $socket "* ]] || { echo "$socket"; return 0; }
        done
        return 1
    }
    socket=$(wait_for 30 "$name to start its Xwayland" new_x_socket) || fail "$name started no Xwayland: $(tail -n 20 "$work/compositor.out")"
    xwayland_display=:${socket#/tmp/.X11-unix/X}
    # mutter's Xwayland admits only the holders of its cookie.
    local cookie
    for cookie in "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*; do
        [[ -f $cookie ]] && xwayland_auth=$cookie
    done
    wait_for 30 "its Xwayland to answer" env DISPLAY="$xwayland_display" XAUTHORITY="$xwayland_auth" xprop -root >/dev/null 2>&1 ||
        fail "$name's Xwayland on $xwayland_display does not answer: $(tail -n 20 "$work/compositor.out")"
}

# Moves the pointer to x y. A nested compositor sees the pointer only once it
# has come in from outside its output, so it goes out first.
point_at() {
    xdotool mousemove 1200 1000
    sleep 0.1
    xdotool mousemove "$1" "$2"
    sleep 0.2
}

# Clicks at x y, COUNT times.
click() {
    point_at "$1" "$2"
    xdotool click --repeat "${3:-1}" --delay 80 1
}

# Presses keys; they reach the compositor only while the pointer is over its
# output, so it is put there first, on a free spot of the screen.
press() {
    point_at 1000 740
    xdotool key "$@"
}

# Where the program's windows are: the top-left corner "x y" of the client
# area. The main window is found by its yellow puzzle statement, whose inside
# is 279 x 239 at 11, 11 of the client area (277 x 237 once shrunk by one).
main_at() {
    local x y w h
    read -r x y w h < <(find_colour '#ffff00' 0 1) || return 1
    [[ $w -eq 277 && $h -eq 237 ]] || return 1
    echo "$((x - 12)) $((y - 12))"
}
# The About box by the red tile of its picture, whose middle is about 36, 36
# into the client area.
about_at() {
    local x y w h
    read -r x y w h < <(find_colour '#c82828' 12 5) || return 1
    echo "$((x + w / 2 - 36)) $((y + h / 2 - 36))"
}
