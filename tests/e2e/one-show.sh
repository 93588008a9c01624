#!/usr/bin/env bash
# One show per display. A show that crashed leaves the display free; then two,
# and then ten, starts at the same moment make one show, which a person ends
# with its two keys (exit status 0). Every other start ends within a second,
# with exit status 0, having printed nothing and mapped no window.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
watch_start "$work/watch.log"

# A process that is gone, or a zombie its parent has not reaped yet.
gone() { [[ ! -e /proc/$1 ]] || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
maps_of() { awk -v pid="$1" '$2 == "map" && $4 == pid' "$WATCH_LOG"; }
splash_pid_after() {
    awk -v from="$1" 'NR > from && $2 == "map" && / Please Wait..$/ { print $4; found = 1; exit }
        END { exit !found }' "$WATCH_LOG"
}

# starts N: starts N programs at once; their pids go to STARTED, the log line
# they started after to LOG_FROM, the moment to STARTED_AT.
starts() {
    local i
    STARTED=()
    LOG_FROM=$(wc -l <"$WATCH_LOG")
    STARTED_AT=${EPOCHREALTIME/./}
    for ((i = 0; i < $1; i++)); do
        "$ONLYAGAME" >"$work/out.${#STARTED[@]}" 2>&1 &
        STARTED+=("$!")
        E2E_CHILDREN+=("$!")
    done
}

# one_show N: N starts at once, one show to its end by keys.
one_show() {
    local n=$1 pid i show='' late=() status
    starts "$n"
    poll 15 splash_pid_after "$LOG_FROM" || fail "$n starts: no splash appeared"
    show=$(splash_pid_after "$LOG_FROM")
    [[ " ${STARTED[*]} " == *" $show "* ]] || fail "$n starts: the splash is of pid $show, not of one of them"
    PROGRAM_PID=$show
    for i in "${!STARTED[@]}"; do
        pid=${STARTED[i]}
        [[ $pid != "$show" ]] || continue
        until gone "$pid"; do
            if ((${EPOCHREALTIME/./} - STARTED_AT > 1000000)); then
                late+=("$pid")
                break
            fi
            pause 0.02
        done
    done
    ((${#late[@]} == 0)) || fail "$n starts: ${#late[@]} besides the show still ran 1 s after the start"
    note "$n starts: the $((n - 1)) besides the show ended within $(((${EPOCHREALTIME/./} - STARTED_AT) / 1000)) ms"
    for i in "${!STARTED[@]}"; do
        pid=${STARTED[i]}
        [[ $pid != "$show" ]] || continue
        status=0
        wait "$pid" || status=$?
        ((status == 0)) || fail "$n starts: pid $pid ended with status $status: $(cat "$work/out.$i")"
        [[ ! -s $work/out.$i ]] || fail "$n starts: pid $pid said: $(cat "$work/out.$i")"
    done

    local shutdown page shown_at
    shutdown=$(await_window "Shut Down Windows" 1 25)
    page=$(answer_black_screen "$shutdown")
    shown_at=$EPOCHREALTIME
    close_page "$shown_at"
    poll 5 gone "$show" || fail "$n starts: the show did not end after its two keys"
    status=0
    wait "$show" || status=$?
    ((status == 0)) || fail "$n starts: the show ended with status $status"
    for pid in "${STARTED[@]}"; do
        [[ $pid == "$show" || -z $(maps_of "$pid") ]] ||
            fail "$n starts: pid $pid mapped windows: $(maps_of "$pid")"
    done
    note "$n starts: one show (pid $show), ended by two keys with status 0"
}

# A show killed outright frees the display: the server drops its selection
# with its connection.
starts 1
poll 15 splash_pid_after "$LOG_FROM" || fail "the first start showed no splash"
kill -KILL "${STARTED[0]}"
wait "${STARTED[0]}" 2>/dev/null || true
note "a show killed during its splash"

one_show 2
one_show 10
echo ok
