# Sourced by the project's scripts: die MESSAGE prints "SCRIPT: MESSAGE" on
# stderr, SCRIPT being the script's name without .sh, and exits with status 1.
# shellcheck shell=bash
die() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}
