# Sourced by the tests that hand GNOME's settings to the program on the test's own session bus,
# through the settings portal or GNOME's XSETTINGS daemon, after x_server.sh (and
# nested_compositor.sh).
#   use_private_dconf     has the bus start dconf and the portal's back ends with the test's own
#                         home and folders, so gsettings writes nothing outside the test
#   start_settings_portal starts xdg-desktop-portal with its GTK back end for GNOME, on the
#                         display in DISPLAY, and waits until its Settings answer; on exit the
#                         document portal it starts is unmounted before the folders go; its
#                         process id in portal_pid
#   stop_settings_portal  ends the portal start_settings_portal started, within 10 s
#   name_owned NAME       whether NAME has an owner on the session bus, asked without starting one
#   set_setting SCHEMA KEY VALUE
#                         gsettings set, bounded: it waits for dconf's service to take the write
#   start_xsettings_daemon
#                         starts gsd-xsettings on the X display in DISPLAY, and waits until
#                         it has published the X resources, as it does once it owns XSETTINGS;
#                         its process id in xsettings_pid
#   stop_xsettings_daemon ends it, within 10 s
# shellcheck shell=bash disable=SC2154  # work, pids, fail are common.sh's

use_private_dconf() {
    export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=dconf
    dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
        XDG_STATE_HOME XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP DISPLAY ||
        fail "the session bus did not take the test's environment"
}

# gsettings waits until dconf's service has taken the write, on a bus that
# may be starting the service: a service that never answers ends the test
# here, saying so, rather than at its overall time limit.
set_setting() {
    timeout 20 gsettings set "$@" || fail "gsettings set $* did not end within 20 s"
}

# Read from the mount table, not by looking at the folder: a look into a
# FUSE mount whose daemon no longer answers waits for it for ever. Lazily,
# for the same reason.
unmount_documents() {
    if awk -v doc="$XDG_RUNTIME_DIR/doc" '$5 == doc { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        timeout 10 fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || true
    fi
}

# Whether NAME has an owner on the session bus, asked without starting one.
name_owned() {
    [[ $(gdbus call --session --timeout 2 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null) == "(true,)" ]]
}

# Whether the portal's name is owned by the process started here, not one
# the bus started for a call.
portal_started_here() {
    [[ $(gdbus call --session --timeout 2 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.portal.Desktop \
        2>/dev/null) == "(uint32 $portal_pid,)" ]]
}

portal_reads() {
    gdbus call --session --timeout 2 --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme \
        >/dev/null 2>&1
}

start_settings_portal() {
    require_tools /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gtk gdbus
    # common.sh's cleanup reads the test's status first.
    trap 'status_before=$?; unmount_documents; (exit "$status_before"); cleanup' EXIT
    /usr/libexec/xdg-desktop-portal >>"$work/portal.log" 2>&1 &
    portal_pid=$!
    pids+=("$portal_pid")
    # Asked only once it owns its name: a call before would have the bus
    # start a portal of its own.
    wait_for --while "$portal_pid" 30 "the settings portal to own its name" portal_started_here ||
        fail "the settings portal did not take its name: $(tail -n 20 "$work/portal.log")"
    wait_for --while "$portal_pid" 30 "the settings portal to answer" portal_reads ||
        fail "the settings portal did not answer: $(tail -n 20 "$work/portal.log")"
}

stop_settings_portal() {
    kill "$portal_pid"
    ended_within 10 "$portal_pid" || fail "the portal did not end"
}

# gsd-xsettings writes the X resources as it takes the XSETTINGS selection.
xft_published() { xprop -root RESOURCE_MANAGER 2>/dev/null | grep -q Xft.dpi; }

start_xsettings_daemon() {
    /usr/libexec/gsd-xsettings >>"$work/gsd-xsettings.log" 2>&1 &
    xsettings_pid=$!
    pids+=("$xsettings_pid")
    wait_for 30 "gsd-xsettings to start" xft_published || fail "gsd-xsettings did not start: $(cat "$work/gsd-xsettings.log")"
}

stop_xsettings_daemon() {
    kill "$xsettings_pid"
    ended_within 10 "$xsettings_pid" || fail "gsd-xsettings did not end"
}
