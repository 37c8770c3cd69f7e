# Sourced by the tests that run the program inside GNOME Shell, nested in an X server of
# their own on Wayland or replacing the window manager on it for X11: the shell started with
# its own system and session buses, settings and home, and its state read through
# org.gnome.Shell.Eval, which a small extension of the test's own turns on. Not run on its
# own; source x_server.sh first (after enter_private_session, in nested_compositor.sh).
#   start_gnome_shell wayland|x11 PROGRAM
#                           the shell, once Eval answers, with PROGRAM's desktop entry
#                           installed so that the shell can match its windows; on Wayland
#                           sets wayland_socket; sets shell_pid
#   shell_eval CODE         prints what CODE (JavaScript run in the shell) gave, as JSON;
#                           status 1 when the shell refused it
#   stop_gnome_shell        ends the shell and lets go of what it mounted
# shellcheck shell=bash
# shellcheck disable=SC2154 # work, pids and fail come from x_server.sh

# shellcheck source-path=SCRIPTDIR source=desktop_entry.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_entry.sh"

shell_eval() {
    local reply
    reply=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1" 2>/dev/null) || return 1
    # (true, 'JSON'): what the shell gave, or (false, '...') when it failed.
    [[ $reply == "(true, '"*"')" ]] || return 1
    reply=${reply#"(true, '"}
    printf '%s\n' "${reply%"')"}"
}

start_gnome_shell() {
    local session=$1 program=$2
    # A system bus that lets everything through: the shell asks it for the
    # login manager, accounts and the like, and takes no answer as none.
    cat >"$work/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$work/system-bus.conf" --nofork --nopidfile >"$work/system-bus.log" 2>&1 &
    pids+=($!)
    wait_for --while $! 30 "the system bus to start" test -S "$work/system-bus" ||
        fail "the system bus did not start: $(cat "$work/system-bus.log")"
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system-bus
    # The extension lets Eval run, in the test's home only.
    local extension=$XDG_DATA_HOME/gnome-shell/extensions/shell-state@tests
    mkdir -p "$extension" "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$extension/metadata.json" <<'JSON'
{"uuid": "shell-state@tests", "name": "Shell state for tests",
 "description": "Lets a test read the shell's state through org.gnome.Shell.Eval",
 "shell-version": ["43"]}
JSON
    cat >"$extension/extension.js" <<'JS'
class Extension {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
function init() { return new Extension(); }
JS
    # Settings in a file of the test's own rather than in dconf, whose
    # service would start with the environment the session bus started with.
    export GSETTINGS_BACKEND=keyfile
    # As in a GNOME session, where the shell's own defaults for mutter apply
    # (attached modal dialogs among them).
    export XDG_CURRENT_DESKTOP=GNOME
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYS'
[org/gnome/shell]
enabled-extensions=['shell-state@tests']
disable-extension-version-validation=true
welcome-dialog-last-shown-version='43'

[org/gnome/desktop/screensaver]
lock-enabled=false
KEYS
    install_desktop_entry "$program"
    # What the session bus starts for the shell takes the test's folders,
    # and its mark, so that it is ended with the test.
    dbus-update-activation-environment DISPLAY HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME \
        XDG_CACHE_HOME XDG_STATE_HOME GSETTINGS_BACKEND XDG_CURRENT_DESKTOP DBUS_SYSTEM_BUS_ADDRESS \
        QUORVEL_TEST_RUN ||
        fail "the session bus did not take the test's environment"
    if [[ $session == wayland ]]; then
        wayland_socket=quorvel-test
        MUTTER_DEBUG_DUMMY_MODE_SPECS=$output_size gnome-shell --nested --wayland --no-x11 \
            --wayland-display="$wayland_socket" >"$work/shell.out" 2>&1 &
    else
        gnome-shell --x11 --replace >"$work/shell.out" 2>&1 &
    fi
    shell_pid=$!
    pids+=("$shell_pid")
    # shellcheck disable=SC2317 # called by wait_for
    evaluates() { [[ $(shell_eval '1 + 1') == 2 ]]; }
    wait_for --while "$shell_pid" 60 "GNOME Shell to answer Eval" evaluates ||
        fail "GNOME Shell did not start or did not take the test's extension: $(grep -vE 'Message|WARNING|^$' "$work/shell.out" | tail -n 10)"
    # It starts in the overview, where windows are shown small, once it has
    # started up.
    # shellcheck disable=SC2317 # called by wait_for
    started_up() { [[ $(shell_eval 'Main.layoutManager._startingUp') == false ]]; }
    wait_for 30 "GNOME Shell to finish starting up" started_up || fail "GNOME Shell did not finish starting up"
    shell_eval 'Main.overview.hide()' >/dev/null
    # shellcheck disable=SC2317 # called by wait_for
    overview_hidden() { [[ $(shell_eval 'Main.overview.visible') == false ]]; }
    wait_for 10 "the overview to close" overview_hidden || fail "GNOME Shell's overview did not close"
}

stop_gnome_shell() {
    end_processes "$shell_pid"
    # The document portal it started mounted a file system in the runtime folder.
    fusermount3 -u "$XDG_RUNTIME_DIR/doc" 2>/dev/null || true
}
