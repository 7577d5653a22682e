# Sourced by the scripts that run a command on a private X server.
#
# start_xvfb WORK: starts Xvfb at 1366×768, with no TCP, writing its display
# number to WORK/display and its output to WORK/xvfb.log, and sets `xvfb` to
# its process. When it has not started within ten seconds it says why and
# returns 1, for the caller to skip.
start_xvfb() {
    Xvfb -displayfd 4 -screen 0 1366x768x24 -nolisten tcp 4>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$1/display" ] && return 0
        sleep 0.1
    done
    echo "SKIPPED: Xvfb did not start: $(tail -3 "$1/xvfb.log")"
    return 1
}
