#!/usr/bin/env bash
# Drives the program through the Orca screen reader and checks what it says.
#
#   orca_check.sh PROGRAM LOGINFOLDER
#
# A private X server (Xvfb) with a window manager, a private session bus
# (which starts the accessibility bus), and speech-dispatcher with an output
# module that appends every utterance to a file. Orca runs on them; the
# program is started on a folder with two accountants, whose lock another
# copy holds for ten seconds; the login is tabbed
# through, the first accountant chosen with Down and logged in, and the main
# window tabbed through. Then what Orca spoke must hold the captions, the
# accountant's name and the main window's title, and neither a control name
# nor a character of the password, and the waiting window must have been
# heard while the wait lasted.
#
# Several runs may share a machine and a user: each has its own home,
# configuration and runtime folders, X server and buses, and its Orca neither
# looks for another run's nor ends it. Each key is pressed once the program
# has the X focus, and the next one once Orca has said what the key brought,
# however slow a loaded machine makes that.
#
# Exit status: 0 passed, 1 failed, 77 skipped (Orca could not run here; the
# reason is printed).
set -uo pipefail

readonly skip=77
. "$(dirname "$0")/../support/xvfb.sh"
readonly name1="سالم"
readonly name2="خالد"
# Letters that no word Orca says in English is made of alone.
readonly password="qxz"

if [ "${1:-}" != "--inside" ]; then
    [ $# -eq 2 ] || { echo "usage: $0 PROGRAM LOGINFOLDER" >&2; exit 2; }
    program="$(realpath "$1")"
    loginfolder="$(realpath "$2")"
    for tool in Xvfb openbox dbus-run-session orca speech-dispatcher xdotool; do
        command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit $skip; }
    done
    [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] ||
        { echo "SKIPPED: speech-dispatcher's generic output module is not installed"; exit $skip; }
    # Orca's own interpreter, as its first line names it.
    orca_python="$(head -1 "$(command -v orca)" | sed -n 's/^#! *//p')"
    orca_python="${orca_python:-python3}"
    "$orca_python" -c 'import pyatspi, speechd' 2>/dev/null ||
        { echo "SKIPPED: Orca's Python modules (pyatspi, speechd) do not load"; exit $skip; }

    work="$(mktemp -d)"
    trap 'kill $xvfb 2>/dev/null; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config/speech-dispatcher/modules" "$work/run" "$work/app"
    chmod 700 "$work/run"

    # The program keeps its data beside itself (or in ZANDREL_HOME).
    cp "$program" "$work/app/zandrel"
    "$loginfolder" "$work/app" "$name1" "$password" "$name2" "222" || exit 1

    cat > "$work/config/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$work/speechd-log"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "ar"
# The module plays nothing, but opens a sound device; libao falls back to
# its null device where a machine has no sound.
AudioOutputMethod "libao"
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
EOF
    # Each utterance one line of the file; the module hands the text over
    # quoted for the shell.
    {
        echo "GenericExecuteSynth \"printf '%s\\\\n' \\'\$DATA\\' >> $work/spoken.txt\""
        for language in ar ar-SA en en-US c; do
            echo "GenericLanguage \"$language\" \"$language\" \"utf-8\""
        done
        echo 'AddVoice "ar" "MALE1" "ar"'
        echo 'AddVoice "en" "MALE1" "en"'
        echo 'DefaultVoice "ar"'
    } > "$work/config/speech-dispatcher/modules/file.conf"
    mkdir -p "$work/speechd-log"
    touch "$work/spoken.txt"

    start_xvfb "$work" || exit $skip

    env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
        DISPLAY=":$(cat "$work/display")" LANG=C.UTF-8 WORK="$work" ORCA_PYTHON="$orca_python" \
        dbus-run-session -- "$0" --inside
    exit $?
fi

# ---- inside the private session -------------------------------------------
spoken="$WORK/spoken.txt"
pids=()
program=
ending() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    # The speech-dispatcher that Orca started, which would outlive it a while.
    local file
    for file in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do
        [ -s "$file" ] && kill "$(cat "$file")" 2>/dev/null
    done
}
trap ending EXIT

# Waits until Orca has said a line matching `pattern` (an extended regular
# expression) past the first `from` lines of the speech file, leaving out the
# name of `key`, which Orca says as the key goes down; `seconds` at the most.
wait_spoken() {
    local pattern="$1" seconds="$2" from="${3:-0}" key="${4:-}"
    for _ in $(seq $((seconds * 10))); do
        tail -n +$((from + 1)) "$spoken" | grep -viFx -e "$key" -e "$key " | grep -qE -- "$pattern" && return 0
        sleep 0.1
    done
    return 1
}
# Waits until Orca has said nothing for a second.
wait_quiet() {
    local before after
    for _ in $(seq 30); do
        before="$(wc -c < "$spoken")"
        sleep 1
        after="$(wc -c < "$spoken")"
        [ "$before" = "$after" ] && return 0
    done
}
# Waits until the X focus is in a window of the program: a key pressed before
# the window manager has given it the focus would go elsewhere.
wait_focus() {
    for _ in $(seq 300); do
        [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$program" ] && return 0
        sleep 0.1
    done
    echo "the program did not have the focus for the key $1" >> "$WORK/keys.log"
}
# Presses `key` once the program has the focus, and waits until Orca has said
# what it brought: a line matching `heard`, or any line but the key's name;
# then until Orca is quiet.
press() {
    local key="$1" heard="${2:-.}" from
    wait_focus "$key"
    from="$(wc -l < "$spoken")"
    xdotool key "$key"
    wait_spoken "$heard" 30 "$from" "$key" ||
        echo "nothing matching \"$heard\" was said after the key $key" >> "$WORK/keys.log"
    wait_quiet
}

openbox >"$WORK/openbox.log" 2>&1 &
pids+=($!)

# Orca as its launcher starts it, but without looking for the user's other
# Orcas, to refuse to start beside them or to end them (`--replace`), and
# under its interpreter's process name, so that another run's Orca does not
# find this one either: each run's Orca is alone on its own buses.
"$ORCA_PYTHON" - "$(command -v orca)" --debug-file="$WORK/orca-debug.txt" >"$WORK/orca.log" 2>&1 <<'EOF' &
import runpy
import sys

launcher = sys.argv[1]
sys.argv = ["orca"] + sys.argv[2:]
main = runpy.run_path(launcher, run_name="orca_launcher")["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: False
sys.exit(main())
EOF
pids+=($!)
if ! wait_spoken 'Screen reader on' 90; then
    echo "SKIPPED: Orca did not start speaking:"
    tail -5 "$WORK/orca.log"
    tail -5 "$WORK/speechd-log/"*.log 2>/dev/null
    exit $skip
fi
wait_quiet
echo "== started" >> "$spoken"

# Another copy of the program holds the folder's lock for ten seconds, as
# while it saves: the start waits for it, and the waiting window must be
# heard while the wait lasts, not only after it.
"$ORCA_PYTHON" -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a+")
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(120)' "$WORK/app/zandrel.lock" >"$WORK/holder.log" 2>&1 &
holder=$!
pids+=($holder)
for _ in $(seq 100); do grep -q held "$WORK/holder.log" && break; sleep 0.1; done
echo "== start while another copy saves" >> "$spoken"

# The program on the accessibility bus, without control names.
(cd "$WORK/app" && exec env -u ZANDREL_CONTROL_NAMES ZANDREL_HOME="$WORK/app" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ./zandrel) >"$WORK/program.log" 2>&1 &
program=$!
pids+=($program)
sleep 10
kill "$holder" 2>/dev/null
echo "== the other copy saved" >> "$spoken"
if ! wait_spoken 'المحاسب' 60 "$(wc -l < "$spoken")"; then
    echo "FAILED: the login was never announced"
    cat "$spoken" "$WORK/program.log"
    exit 1
fi
wait_quiet

echo "== login" >> "$spoken"
for caption in "الرقم السري" "اليوم" "الشهر" "السنة" "خروج" "المحاسب"; do
    press Tab "$caption"
done
echo "== choose the first accountant" >> "$spoken"
press Down "$name1"
echo "== a wrong password" >> "$spoken"
press w star
press Return "الرقم السري غير صحيح"
echo "== the message closed" >> "$spoken"
press Return "الرقم السري"
press BackSpace
echo "== type the password" >> "$spoken"
for character in $(sed 's/./& /g' <<<"$password"); do
    press "$character" star
done
echo "== log in" >> "$spoken"
press Return 'Zandrel frame'
for _ in $(seq 14); do
    press Tab
done
echo "== end" >> "$spoken"

kill "$program" 2>/dev/null

echo "---- what Orca said ----"
cat "$spoken"
echo "------------------------"
[ -s "$WORK/keys.log" ] && cat "$WORK/keys.log"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
said() { grep -qF -- "$1" "$spoken"; }

login="$(sed -n '/^== login$/,/^== log in$/p' "$spoken")"
main="$(sed -n '/^== log in$/,/^== end$/p' "$spoken")"

for caption in "المحاسب" "الرقم السري" "اليوم" "الشهر" "السنة" "خروج"; do
    grep -qF -- "$caption" <<<"$login" || fail "the login's caption \"$caption\" was not spoken"
done
grep -qF -- "$name1" <<<"$login" || fail "the accountant chosen, \"$name1\", was not spoken"
grep -qF -- "الرقم السري" <<<"$(sed -n '/^== choose/,/^== type/p' "$spoken")" ||
    fail "the password box was not announced by its caption when the focus entered it"
grep -qF -- "الرقم السري غير صحيح" <<<"$(sed -n '/^== a wrong/,/^== the message/p' "$spoken")" ||
    fail "the message box of a wrong password was not announced with its text"
grep -qF -- "ينتظر انتهاء نسخة أخرى" <<<"$(sed -n '/^== start while/,/^== the other copy saved$/p' "$spoken")" ||
    fail "the window of the wait for another copy was not spoken while the wait lasted"
grep -qF -- "برنامج Zandrel" <<<"$main" || fail "the main window's title was not spoken"
for caption in "المحاسبين" "تغيير الفرع" "سند قبض" "سند صرف" "الفئات"; do
    grep -qF -- "$caption" <<<"$main" || fail "the main window's caption \"$caption\" was not spoken"
done

# Control names, as whole words: Orca's own words hold none of them.
for control in co te td tm ty co1 dg Command1 Command2 Command3 Command5 Command10 Command12 \
               Command14 Command15 Command16 mh fr dt Form1 Form11; do
    grep -qw -- "$control" "$spoken" && fail "the control name \"$control\" was spoken"
done
grep -qiF -- "$password" "$spoken" && fail "the password was spoken"
for ((i = 0; i < ${#password}; ++i)); do
    grep -qiw -- "${password:i:1}" "$spoken" && fail "the password's character \"${password:i:1}\" was spoken"
done

[ $failures -eq 0 ] || exit 1
echo "PASSED"
