#!/usr/bin/env bash
# Drags between two instances of the real program, and from a plain Qt
# program into one, on Xvfb with openbox, driven by xdotool in small steps:
# a copy, a move, a move that does not fit or is refused, a drag cancelled
# with Escape, and a target or a source killed half way. After each the
# dragged text is in the source or in the target, and never taken from the
# source without arriving.
# Usage: drag_and_drop.sh PATH-TO-XQuorvel PATH-TO-test_peer PATH-TO-drag_source
set -euo pipefail
program=$(readlink -f "$1")
peer=$(readlink -f "$2")
qt_source=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
start_x_session 1280x1024
start_window_manager

bound=10000
dragged=dragged
head -c "$bound" /dev/zero | tr '\0' y >"$work/full"
head -c $((bound - 3)) /dev/zero | tr '\0' y >"$work/room-for-3"

# instance NAME X: starts the program with its window at X, 0; sets NAME_pid
# and NAME_window.
a_pid='' a_window='' b_pid='' b_window=''
instance() {
    env "$program" >"$work/$1.out" 2>"$work/$1.err" &
    local pid=$! id
    pids+=("$pid")
    id=$(wait_for --while "$pid" 30 "window $1 to appear" \
        xdotool search --all --onlyvisible --pid "$pid" --name '^Quorvel Puzzle$') ||
        fail "window $1 did not appear: $(cat "$work/$1.err")"
    xdotool windowmove "$id" "$2" 0
    # openbox moves it when it gets to the request; a click sent before that
    # lands where the window was, and the keys after it miss the statement.
    window_manager_barrier
    printf -v "$1_pid" %s "$pid"
    printf -v "$1_window" %s "$id"
}
# Click in the statement, below its text, so keys go there.
into() { xdotool mousemove --window "$1" 150 220 click 1; }
# The clipboard held by test_peer, handing out FILE: sets owner.
own_clipboard() {
    rm -f "$work/owner.out"
    "$peer" own CLIPBOARD "$1" >"$work/owner.out" &
    owner=$!
    pids+=("$owner")
    wait_for --while "$owner" 10 "the selection to be taken" test -s "$work/owner.out" ||
        fail "test_peer did not take the selection"
}
# The statement's text, copied out through the clipboard; an empty
# statement copies nothing, and the marker stays.
printf '(empty)' >"$work/marker"
statement() {
    own_clipboard "$work/marker"
    into "$1"
    xdotool key ctrl+a ctrl+c
    local text
    text=$(timeout 20 "$peer" read CLIPBOARD)
    end_processes "$owner"
    wait "$owner" 2>/dev/null || true
    [[ $text == '(empty)' ]] || printf '%s' "$text"
}
# set_statement WINDOW TEXT|@FILE: the statement's text replaced.
set_statement() {
    into "$1"
    xdotool key ctrl+a Delete
    if [[ $2 == @* ]]; then
        own_clipboard "${2#@}"
        xdotool key ctrl+v
        timeout 20 "$peer" ping "$1" >/dev/null
        end_processes "$owner"
        wait "$owner" 2>/dev/null || true
    else
        xdotool type --delay 20 "$2"
    fi
    # A statement that did not take its text would fail a later check as a
    # drag's fault.
    if [[ $2 == @* ]]; then cp "${2#@}" "$work/set"; else printf '%s' "$2" >"$work/set"; fi
    wait_for 10 "the statement to take its text" same_statement "$1" "$work/set" >/dev/null ||
        fail "the statement did not take its text before the drag: $(statement "$1" | head -c 200)"
}
# Presses on the source at X, Y, and moves over the target's statement in
# steps, as a hand does: Qt starts a drag only after the pointer has moved a
# little with the button held.
drag_over() {
    xdotool mousemove --window "$1" "$2" "$3" mousedown 1
    sleep 0.3
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove_relative 3 3
        sleep 0.1
    done
    xdotool mousemove --window "$4" 140 210
    sleep 0.3
    xdotool mousemove --window "$4" 150 220
    sleep 0.5
}
answers() { timeout 10 "$peer" ping "$1" >/dev/null 2>&1; }
# same_statement WINDOW FILE: the statement holds the file's text.
same_statement() { [[ $(statement "$1") == "$(cat "$2")" ]]; }

# check_target NAME BEFORE AFTER: the target's statement, which held BEFORE,
# holds AFTER: a text, @FILE for a file's, "+" for BEFORE and the dragged
# word after it, "~" for the full statement with the start of the word in it.
check_target() {
    local got
    if [[ $3 == "~" ]]; then
        got=$(statement "$b_window")
        check "$1: the target's length" "${#got}" "$bound"
        check "$1: what the target kept of the word" "${got//y/}" dra
        return
    fi
    case $3 in
        +) printf '%s%s' "$2" "$dragged" >"$work/expected" ;;
        @*) cp "${3#@}" "$work/expected" ;;
        *) printf '%s' "$3" >"$work/expected" ;;
    esac
    wait_for 10 "$1: the target's text" same_statement "$b_window" "$work/expected" >/dev/null || true
    got=$(statement "$b_window")
    # Only the start is shown: say too whether the word arrived further on.
    [[ $got == "$(cat "$work/expected")" ]] ||
        echo "$1: the target's ${#got} characters hold the dragged word $(grep -o -F "$dragged" <<<"$got" | wc -l) times" >&2
    check "$1: the target's text" "$(head -c 200 <<<"$got")" "$(head -c 200 "$work/expected")"
}

# name | the target's text | how the drag ends | source's text after | target's
# after (as check_target takes it)
while IFS='|' read -r name target ending source_after target_after; do
    instance a 0
    instance b 640
    set_statement "$a_window" "$dragged"
    set_statement "$b_window" "$target"
    # The whole statement of a selected, and dragged from its first word.
    into "$a_window"
    xdotool key ctrl+a
    case $ending in
        copy)
            drag_over "$a_window" 30 22 "$b_window"
            xdotool keydown ctrl
            xdotool mousemove --window "$b_window" 152 222
            sleep 0.5
            xdotool mouseup 1
            xdotool keyup ctrl
            ;;
        drop)
            drag_over "$a_window" 30 22 "$b_window"
            xdotool mouseup 1
            ;;
        escape)
            drag_over "$a_window" 30 22 "$b_window"
            xdotool key Escape
            sleep 0.3
            xdotool mouseup 1
            ;;
        target-killed)
            drag_over "$a_window" 30 22 "$b_window"
            kill -KILL "$b_pid"
            wait "$b_pid" 2>/dev/null || true
            xdotool mousemove_relative 5 5
            sleep 0.5
            xdotool mouseup 1
            ;;
        source-killed)
            drag_over "$a_window" 30 22 "$b_window"
            kill -KILL "$a_pid"
            wait "$a_pid" 2>/dev/null || true
            xdotool mouseup 1
            ;;
    esac
    sleep 1
    if [[ $ending == target-killed ]]; then
        check "$name: the target" "$(process_ended "$b_pid" && echo gone)" gone
    else
        check_target "$name" "$target" "$target_after"
    fi
    if [[ $ending == source-killed ]]; then
        check "$name: the target answers" "$(answers "$b_window" && echo yes)" yes
    else
        check "$name: the source's text" "$(statement "$a_window")" "$source_after"
    fi
    end_processes "$a_pid" "$b_pid"
    wait "$a_pid" "$b_pid" 2>/dev/null || true
done <<CASES
a move|kept |drop||+
a copy|kept |copy|$dragged|+
a move into a full statement, refused|@$work/full|drop|$dragged|@$work/full
a move where three characters fit, made a copy|@$work/room-for-3|drop|$dragged|~
cancelled with Escape|kept |escape|$dragged|kept 
the target killed half way|kept |target-killed|$dragged|
the source killed half way|kept |source-killed||kept 
CASES

# A plain Qt program's drag: what it says it did, and where the text went.
# name | the actions it offers | the target's text | what the drag ended as | target's after
while IFS='|' read -r name actions target ended target_after; do
    instance b 640
    set_statement "$b_window" "$target"
    "$qt_source" "$dragged" "$actions" >"$work/qt-source.out" 2>"$work/qt-source.err" &
    qt_pid=$!
    pids+=("$qt_pid")
    qt_window=$(wait_for --while "$qt_pid" 30 "the drag source's window" visible_window 'Drag source') ||
        fail "the drag source did not start: $(cat "$work/qt-source.err")"
    xdotool windowmove "$qt_window" 0 400
    window_manager_barrier
    drag_over "$qt_window" 100 100 "$b_window"
    xdotool mouseup 1
    wait_for 10 "$name: the drag to end" test -s "$work/qt-source.out" >/dev/null || true
    check "$name: what the source did" "$(cat "$work/qt-source.out")" "$ended"
    check_target "$name" "$target" "$target_after"
    end_processes "$b_pid" "$qt_pid"
    wait "$b_pid" "$qt_pid" 2>/dev/null || true
done <<CASES
a Qt program's move|copy,move|kept |move|+
a Qt program's copy|copy|kept |copy|+
a Qt program's move into a full statement|copy,move|@$work/full|ignore|@$work/full
a Qt program's move where three characters fit|copy,move|@$work/room-for-3|copy|~
a Qt program's move-only drag where three characters fit|move|@$work/room-for-3|ignore|@$work/room-for-3
CASES

finish "every drag left its text in the source or in the target"
