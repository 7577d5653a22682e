#!/usr/bin/env bash
# Runs a command on a private X server of 1366×768 (Xvfb) under a window
# manager (openbox) that keeps 32 pixels at the bottom for a task bar, as a
# desktop of that size does: the windows get real frames and title bars, and
# the fonts are those the machine has.
# Exit status: the command's, or 77 (skipped) where the X server or the
# window manager cannot run here.
set -uo pipefail
readonly skip=77
. "$(dirname "$0")/../support/xvfb.sh"

for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit $skip; }
done
work="$(mktemp -d)"
xvfb=""
wm=""
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

start_xvfb "$work" || exit $skip
export DISPLAY=":$(cat "$work/display")"

# The task bar's room, as openbox's margins.
cat > "$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>32</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!
# Openbox announces itself on the root window once it manages the screen.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "SKIPPED: openbox did not start: $(tail -3 "$work/openbox.log")"; exit $skip; }

QT_QPA_PLATFORM=xcb "$@"
