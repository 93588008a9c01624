#!/usr/bin/env bash
# Every show ends for the person in front of it.
#
# One show per display: a show that crashed leaves the display free; then two,
# and then ten, starts at the same moment make one show, which a person ends
# with its two keys (exit status 0). Every other start ends within a second,
# with exit status 0, having printed nothing and mapped no window.
#
# A page that waits for a key has the keyboard: in the first of those shows,
# another program takes the focus while the black screen's prompt blinks, and
# again once the closing page listens; a key a second later still ends each
# page at once.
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

# The prompt's row on the black screen shows red: it blinks.
prompt_blinks() {
    local w h
    read -r w h < <(tr 'x' ' ' <<<"${X_SESSION_SIZE:-1024x768}")
    # Counted, not grep -q: an early exit would fail the pipe.
    (($(import -window root -crop "$((w / 2))x40+$((w / 4))+$(((h - 89) / 2 + 50))" -depth 8 txt:- 2>/dev/null |
        grep -c '#FF0000') > 0))
}
active_window() { normal_id "$(xdotool getactivewindow 2>/dev/null || echo 0)"; }
other_has_focus() { [[ $(active_window) == "$OTHER_WINDOW" ]]; }

# key_after_focus_loss PAGE WHAT DONE...: another program takes the focus from
# PAGE; a second later a key every 100 ms until DONE succeeds, which must be
# within half a second.
key_after_focus_loss() {
    local page=$1 what=$2 taken keys_from ended_ms
    shift 2
    [[ $(active_window) == "$(normal_id "$page")" ]] || note "$what: not active before the loss"
    taken=${EPOCHREALTIME/./}
    xdotool windowactivate "$OTHER_WINDOW" 2>/dev/null || true
    poll 1 other_has_focus ||
        fail "$what: the other program could not take the focus"
    pause "$(awk -v t="$taken" -v now="${EPOCHREALTIME/./}" 'BEGIN { l = (t + 1000000 - now) / 1e6; printf "%.3f", (l > 0 ? l : 0) }')"
    keys_from=${EPOCHREALTIME/./}
    until "$@"; do
        ((${EPOCHREALTIME/./} - keys_from < 500000)) ||
            fail "$what: keys from 1 s after the focus loss did not end the page within 0.5 s (active: $(active_window))"
        xdotool key space
        pause 0.1
    done
    ended_ms=$(((${EPOCHREALTIME/./} - taken) / 1000))
    note "$what: focus taken by another program; a key ended the page $ended_ms ms after the loss"
}

# one_show N [focus-loss]: N starts at once, one show to its end by keys.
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

    local shutdown black page shown_at
    shutdown=$(await_window "Shut Down Windows" 1 25)
    if [[ ${2:-} == focus-loss ]]; then
        black=$(await_window Form1 1 5)
        await_unmap "$shutdown" 15
        poll_every 100 20 prompt_blinks || fail "the black screen's prompt never blinked"
        key_after_focus_loss "$black" "the black screen" seen map Form1 2
        page=$(seen map Form1 2)
        pause "$(awk -v guard="$timer_key_guard_ms" 'BEGIN { printf "%.3f", guard / 1000 + 0.3 }')"
        key_after_focus_loss "$page" "the closing page" gone "$show"
    else
        page=$(answer_black_screen "$shutdown")
        shown_at=$EPOCHREALTIME
        close_page "$shown_at"
    fi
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

# Beneath the show's screens, ready to take the focus.
OTHER_WINDOW=$(foreign_window --class Other --title "another program" --geometry 300x200+40+40 --color 2E8B57)
one_show 2 focus-loss
one_show 10
echo ok
