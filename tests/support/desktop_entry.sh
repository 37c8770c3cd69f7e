# Sourced by the tests that run the program inside a desktop shell that matches windows to
# applications by their desktop entries (GNOME Shell, Plasma). Needs common.sh (or x_server.sh)
# first, for XDG_DATA_HOME.
#   install_desktop_entry PROGRAM
#                           the program's desktop entry, made from the template the
#                           installed one comes from, with PROGRAM as its command, in the
#                           test's own applications folder
# shellcheck shell=bash

install_desktop_entry() {
    mkdir -p "$XDG_DATA_HOME/applications"
    sed -e "s|@QUORVEL_PROGRAM@|$1|" -e "s|@QUORVEL_APP_ID@|org.quorvel.puzzle|" \
        "$(dirname "${BASH_SOURCE[0]}")/../../resources/quorvel-puzzle.desktop.in" \
        >"$XDG_DATA_HOME/applications/org.quorvel.puzzle.desktop"
}
