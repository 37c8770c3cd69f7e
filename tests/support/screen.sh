# Sourced by the tests (and scripts) that find the program's windows on a
# screenshot, where the display cannot say where they are (a Wayland
# compositor places them as it likes). Needs common.sh (or x_server.sh) first.
#   screenshot              the X screen, as $work/screen.ppm (xwd takes it
#                           twenty times faster than ImageMagick's import)
#   find_colour COLOUR FUZZ ERODE
#                           on a fresh screenshot, prints the bounding box
#                           "x y w h" of the pixels within FUZZ percent of
#                           COLOUR, after shrinking them by ERODE pixels to drop
#                           small matches such as window icons; status 1 if none
#   settled_shot ID FILE    a screenshot of window ID as FILE, taken again until
#                           two in a row agree (for wait_for: status 1 until then)
# shellcheck shell=bash disable=SC2154  # $work is common.sh's

screenshot() {
    # Bounded: a compositor that holds the X server grabbed would stop xwd.
    timeout 20 xwd -root -silent >"$work/screen.xwd" || fail "xwd took no screenshot within 20 s"
    convert "xwd:$work/screen.xwd" "$work/screen.ppm"
}

find_colour() {
    local colour=$1 fuzz=$2 erode=$3
    screenshot
    convert "$work/screen.ppm" -fuzz "$fuzz%" -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -morphology Erode "Square:$erode" -format '%@' info: 2>/dev/null |
        awk -F'[x+]' '$1 > 0 && $2 > 0 {print $3, $4, $1, $2; found = 1} END {exit !found}'
}

settled_shot() {
    # The same extension, which tells import the format.
    local next=${2%.*}.next.${2##*.}
    import -window "$1" "$next" || return 1
    if [[ -f $2 ]] && cmp -s "$2" "$next"; then
        rm -f "$next"
        return 0
    fi
    mv "$next" "$2"
    return 1
}
