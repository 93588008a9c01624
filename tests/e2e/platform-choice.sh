#!/usr/bin/env bash
# Whatever Qt platform the environment asks for, the program plays on the X
# display, or, with none to reach, says so in one line and ends with status 1:
# never a core dump, never a show that nobody can see or end. Run inside
# tools/x-session: the same table is tried with the session's display and
# with one that no server answers.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# Each row: how the platform variable is set (unset: not at all).
platforms=(unset xcb wayland 'wayland;xcb' offscreen nonsense)

# run_with PLATFORM DISPLAY COMMAND...: COMMAND with QT_QPA_PLATFORM and
# DISPLAY as given ("unset": not set at all), beside a Wayland socket name
# that a Wayland-first setting would try; env execs COMMAND, so a background
# run's $! is the program's own pid.
run_with() {
    local unset=() set=(WAYLAND_DISPLAY=wayland-none)
    [[ $1 == unset ]] && unset+=(-u QT_QPA_PLATFORM) || set+=("QT_QPA_PLATFORM=$1")
    [[ $2 == unset ]] && unset+=(-u DISPLAY) || set+=("DISPLAY=$2")
    shift 2
    exec env "${unset[@]}" "${set[@]}" "$@"
}

# A busy machine may be past the 1.5-s splash before the first look: any
# screen of the program that is mapped on the display will do.
shows_a_screen() { [[ -n $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null) ]]; }

for value in "${platforms[@]}"; do
    # A display no server answers, and none at all.
    for display in :4095 unset; do
        status=0
        (run_with "$value" "$display" "$ONLYAGAME") >"$work/out" 2>"$work/err" || status=$?
        what="QT_QPA_PLATFORM=$value, DISPLAY=$display"
        ((status == 1)) || fail "$what: exit status $status, not 1: $(cat "$work/err")"
        [[ $(wc -l <"$work/err") -eq 1 && $(head -c 10 "$work/err") == 'onlyagame:' ]] ||
            fail "$what: not one line of its own: $(cat "$work/err")"
        [[ ! -s $work/out ]] || fail "$what: wrote to its output: $(cat "$work/out")"
        note "$what: $(cat "$work/err")"
    done

    # The session's own display: the show comes up on it.
    (run_with "$value" "$DISPLAY" "$ONLYAGAME") >"$work/out" 2>&1 &
    pid=$!
    E2E_CHILDREN+=("$pid")
    if ! poll 15 shows_a_screen "$pid"; then
        kill -0 "$pid" 2>/dev/null || fail "QT_QPA_PLATFORM=$value: the program ended: $(cat "$work/out")"
        fail "QT_QPA_PLATFORM=$value: no screen on the X display"
    fi
    note "QT_QPA_PLATFORM=$value: the show is on $DISPLAY"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
echo ok
