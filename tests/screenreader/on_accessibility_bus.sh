#!/usr/bin/env bash
# Runs a command as under a screen reader: on a private X server, with a
# private session bus whose accessibility is switched on, so that Qt raises
# its accessibility events (the offscreen platform raises none).
# Exit status: the command's, or 77 (skipped) where the X server or the bus
# cannot run here.
set -uo pipefail
readonly skip=77
. "$(dirname "$0")/../support/xvfb.sh"

if [ "${1:-}" != "--inside" ]; then
    for tool in Xvfb dbus-run-session gdbus; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit $skip; }
    done
    work="$(mktemp -d)"
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    start_xvfb "$work" || exit $skip
    mkdir -m 700 "$work/run"
    DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work/run" dbus-run-session -- "$0" --inside "$@"
    exit $?
fi

shift
if ! gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null; then
    echo "SKIPPED: the accessibility bus did not start"
    exit $skip
fi
QT_QPA_PLATFORM=xcb exec "$@"
