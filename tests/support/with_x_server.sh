#!/usr/bin/env bash
# Runs a command with DISPLAY naming an Xvfb server of its own and a private
# session bus, both stopped afterwards, in a home and runtime folder of its own.
# Usage: with_x_server.sh COMMAND [ARGS...]
# For tests on the offscreen platform under a GTK desktop theme: Qt's GTK theme
# plugin starts GTK, GTK needs a display even when Qt draws off screen, and its
# accessibility bridge wants a session bus (without one it leaks at exit). The
# bus is the test's own, never the caller's desktop bus or an autolaunched one.
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
# shellcheck source=x_server.sh source-path=SCRIPTDIR
source "$here/x_server.sh"
start_x_server 1280x1024
start_session_bus
"$@"
