#!/usr/bin/env bash
# The program stopped (SIGSTOP) for 10 s during the splash and then continued
# (SIGCONT): every later screen stands its full interval by the time line
# table, as the window watcher's map and unmap events time it (the question,
# the folder view, "Deleting..." and the shutdown dialog), each at least its
# interval less the tolerance, and at most a second more on a busy machine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
tolerance_ms=60

watch_start "$work/watch.log"
"$ONLYAGAME" >"$work/app.out" 2>&1 &
PROGRAM_PID=$!
E2E_CHILDREN+=("$PROGRAM_PID")
await_window "Please Wait.." >/dev/null
pause 0.5
kill -STOP "$PROGRAM_PID"
pause 10
kill -CONT "$PROGRAM_PID"
note "stopped for 10 s during the splash"

question=$(await_window "Confirm Folder Delete" 1 5)
view=$(await_window 'C:\etc' 1 10)
deleting=$(await_window "Deleting..." 1 5)
shutdown=$(await_window "Shut Down Windows" 1 10)
await_unmap "$shutdown" 15

# stamp EVENT ID: microseconds of that window's first such event.
stamp() { awk -v e="$1" -v id="$2" '$2 == e && $3 == id { print $1; exit }' "$WATCH_LOG"; }
errors=0
# stands WHAT FROM TO NOMINAL_MS
stands() {
    local ms=$((($3 - $2) / 1000))
    if ((ms < $4 - tolerance_ms || ms > $4 + 1000)); then
        echo "FAIL: $1 stood $ms ms, not $4 ms (-$tolerance_ms, +1000)" >&2
        errors=$((errors + 1))
    else
        note "$(printf '%-24s %6d ms (nominal %5d)' "$1" "$ms" "$4")"
    fi
}
# between FROM TO: how long from the table's row FROM to its row TO.
between() { echo $(($(due_ms "$2") - $(due_ms "$1"))); }
stands "the question" "$(stamp map "$question")" "$(stamp map "$view")" \
    "$(between "question shown" "folder view shown")"
stands "the folder view" "$(stamp map "$view")" "$(stamp map "$shutdown")" \
    "$(between "folder view shown" "shutdown dialog shown")"
stands "Deleting..." "$(stamp map "$deleting")" "$(stamp map "$shutdown")" \
    "$(between "Deleting... shown" "shutdown dialog shown")"
stands "the shutdown dialog" "$(stamp map "$shutdown")" "$(stamp unmap "$shutdown")" \
    "$(between "shutdown dialog shown" "shutdown dialog gone")"
((errors == 0)) || fail "$errors screens did not stand their interval after the stall"
echo ok
