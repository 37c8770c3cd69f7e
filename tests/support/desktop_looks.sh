# Sourced by the tests of the desktop's appearance: what a window's face and text look like,
# measured on a screenshot of the window.
#   face_of ID              the grey level (0-255) of the window's face, just inside its corner
#   face_is ID LEVEL        whether it is exactly LEVEL
#   face_between ID LO HI   whether it is from LO to HI
#   darkest_in ID W H X Y   the darkest grey level in that part of the window
# shellcheck shell=bash disable=SC2154  # $work is common.sh's

face_of() {
    import -window "$1" "$work/face.png" 2>/dev/null &&
        convert "$work/face.png" -crop 1x1+3+3 -colorspace gray -format '%[fx:int(255*mean+0.5)]' info:
}
face_is() { [[ $(face_of "$1") == "$2" ]]; }
face_between() {
    local level
    level=$(face_of "$1") || return 1
    ((level >= $2 && level <= $3))
}
darkest_in() {
    import -window "$1" "$work/part.png" 2>/dev/null &&
        convert "$work/part.png" -crop "${2}x$3+$4+$5" -colorspace gray -format '%[fx:int(255*minima+0.5)]' info:
}
