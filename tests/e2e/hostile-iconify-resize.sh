#!/usr/bin/env bash
# Each screen of the program, as it appears, is iconified and resized through
# the window manager, as a person might with its menu or keys, while the
# scenario runs with no other input until the black screen asks for a key.
# No screen has a minimise button or a sizing border: each must be viewable
# and WM_STATE Normal again within a second of being iconified, keep its own
# size through `xdotool windowsize` and `wmctrl -e`, and say so in its size
# hints (program minimum = maximum = its size). The scenario still ends as
# usual, with exit status 0.
#
# A screen that ends at its time while a check runs (the short splash does)
# leaves the rest of its checks skipped; a screen that vanishes before its
# time fails. Its time is its length in the time line table, and whether it
# ended then is judged from the window watcher's stamps, not from how long
# the tools here took.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
results=$work/results
: >"$results"

watch_start "$work/watch.log"
"$ONLYAGAME" >"$work/app.out" 2>&1 &
app=$!
E2E_CHILDREN+=("$app")
PROGRAM_PID=$app

# within_ms MS COMMAND...: runs COMMAND every 50 ms until it succeeds, for at
# most MS milliseconds of wall clock: each xprop or xwininfo may take tens of
# milliseconds on a busy machine, which poll's count of rounds does not see.
within_ms() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000))
    shift
    until "$@" >/dev/null 2>&1; do
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        pause 0.05
    done
}

# --- what the server says about one window ------------------------------------

wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
shown_normally() { is_viewable "$1" && [[ $(wm_state "$1") == Normal ]]; }
window_size() {
    local w h
    read -r _ _ w h < <(window_geometry "$1" 2>/dev/null) && [[ -n $w ]] && echo "${w}x$h"
}
size_is() { [[ $(window_size "$1") == "$2" ]]; }
destroyed() { grep -q " destroy $1 " "$WATCH_LOG"; }
# hint ID WHICH: "WxH" of the program specified minimum or maximum size.
hint() {
    xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null |
        sed -n "s/.*program specified $2 size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p"
}
# down_and_up ID LINE: prints how many ms the window was unmapped, if it was
# unmapped and mapped again after that line of the watcher's log.
down_and_up() {
    awk -v id="$1" -v from="$2" 'NR > from && $3 == id {
            if ($2 == "unmap" && !down) down = $1
            else if ($2 == "map" && down) { printf "%d\n", ($1 - down) / 1000; found = 1; exit }
        }
        END { exit !found }' "$WATCH_LOG"
}
unmapped_since() { awk -v id="$1" -v from="$2" 'NR > from && $2 == "unmap" && $3 == id { f = 1 } END { exit !f }' "$WATCH_LOG"; }
# down_until_destroyed ID LINE: ms from its unmap after that line to its destroy,
# if it never came back in between.
down_until_destroyed() {
    awk -v id="$1" -v from="$2" 'NR > from && $3 == id {
            if ($2 == "unmap" && !down) down = $1
            else if ($2 == "map") exit
            else if ($2 == "destroy" && down) { printf "%d\n", ($1 - down) / 1000; exit }
        }' "$WATCH_LOG"
}
back_from_icon() { down_and_up "$1" "$2" >/dev/null && shown_normally "$1"; }

# lived_ms ID: how long the window was there by the watcher, from its first
# map (the program's first window: from its creation, which no window manager
# delays) to its destruction; fails until it is destroyed.
lived_ms() {
    awk -v id="$1" -v first="$(seen map "Please Wait..")" '$3 == id && $2 == "create" { created = $1 }
        $3 == id && $2 == "map" && !mapped { mapped = $1 }
        $3 == id && $2 == "destroy" { if (id == first && created) mapped = created
            printf "%d\n", ($1 - mapped) / 1000; found = 1; exit }
        END { exit !found }' "$WATCH_LOG"
}

# --- the checks on one screen, in the background --------------------------------

# check_screen NAME ID LIFE_MS: one line a check into $results:
# "NAME<TAB>CHECK<TAB>ok|FAIL|skipped<TAB>detail". LIFE_MS is how long the
# screen lasts by the scenario's time line (empty: until a key).
check_screen() {
    local name=$1 id=$2 life=$3 own check
    report() { printf '%s\t%s\t%s\t%s\n' "$name" "$1" "$2" "$3" >>"$results"; }
    # ended CHECK: true once the window has gone; says whether in its time.
    ended() {
        if ! destroyed "$id" && window_exists "$id"; then return 1; fi
        local lived i
        for ((i = 0; i < 100; i++)); do
            lived=$(lived_ms "$id") && break
            pause 0.02
        done
        if [[ -n $life && -n $lived ]] && ((lived >= life - $(life_bound_ms "$life"))); then
            report "$1" skipped "the screen ended at its time, after $lived ms"
        else
            report "$1" FAIL "the window vanished after ${lived:-?} ms (its screen lasts ${life:-until a key})"
        fi
    }
    own=$(window_size "$id") || { ended hints || true; return; }

    check=hints
    local min max
    min=$(hint "$id" minimum) max=$(hint "$id" maximum)
    if [[ $min == "$own" && $max == "$own" ]]; then
        report $check ok "program minimum = maximum = $own"
    elif ! ended $check; then
        report $check FAIL "size $own, program minimum ${min:-none}, maximum ${max:-none}"
    else
        return
    fi

    check=iconify
    local from down
    from=$(wc -l <"$WATCH_LOG")
    xdotool windowminimize "$id" 2>/dev/null || true
    # The time it was down comes from the watcher's stamps; the wait allows
    # for the tools here on a busy machine.
    if within_ms 5000 back_from_icon "$id" "$from"; then
        down=$(down_and_up "$id" "$from")
        if ((down <= 1000)); then
            report $check ok "down $down ms, then viewable and Normal"
        else
            report $check FAIL "down $down ms before it came back"
        fi
    elif ! window_exists "$id" || destroyed "$id"; then
        down=$(down_until_destroyed "$id" "$from")
        if [[ -n $down ]] && ((down > 1000)); then
            report $check FAIL "iconified, and not back in the $down ms before its screen ended"
        else
            ended $check
        fi
        return
    elif ! unmapped_since "$id" "$from" && shown_normally "$id"; then
        report $check ok "the manager left it up"
    else
        report $check FAIL "5 s after the request: WM_STATE $(wm_state "$id"), $(xwininfo -id "$id" | grep -o 'Map State: .*')"
        # Brought back as a person would, from a task list: the resize checks
        # are judged on their own.
        xdotool windowactivate "$id" 2>/dev/null || true
        within_ms 2000 shown_normally "$id" || report restore FAIL "not shown again after it was activated"
    fi

    local how samples changed now
    for how in xdotool wmctrl; do
        check=resize-$how
        # Judged on its own: a size the last attempt left is put back first.
        size_is "$id" "$own" || xdotool windowsize "$id" "${own%x*}" "${own#*x}" 2>/dev/null || true
        within_ms 1000 size_is "$id" "$own" || true
        case $how in
            xdotool) xdotool windowsize "$id" 300 200 2>/dev/null || true ;;
            wmctrl) wmctrl -i -r "$id" -e 0,-1,-1,300,200 2>/dev/null || true ;;
        esac
        # Sampled for a while: the manager answers in its own time.
        changed=0
        for ((samples = 0; samples < 8; samples++)); do
            pause 0.05
            now=$(window_size "$id") || break
            [[ $now == "$own" ]] || changed=$((changed + 1))
        done
        if within_ms 1000 size_is "$id" "$own"; then
            if ((changed > 0)); then
                report $check ok "back to $own after $changed of 8 samples at another size"
            else
                report $check ok "kept $own"
            fi
        elif ended $check; then
            return
        else
            report $check FAIL "now $(window_size "$id"), was $own"
        fi
    done
}

checkers=()
declare -A required
# check_when_shown TITLE N CHECK...: waits for the program's Nth window of
# that title, then checks it while the scenario goes on; the CHECKs named must
# be done (pass or fail) unless the screen ended at its time before the tools
# here got to them. id_of TITLE N gives the window.
check_when_shown() {
    local id
    id=$(await_window "$1" "$2" 40) || exit 1
    check_screen "$1 #$2" "$id" "$(screen_life_ms "$1" "$2")" &
    checkers+=($!)
    required["$1 #$2"]=${*:3}
    echo "$id" >"$work/id-$2-${1//[^A-Za-z0-9]/_}"
}
id_of() { cat "$work/id-$2-${1//[^A-Za-z0-9]/_}"; }

# tally SCREEN...: once their checks are done, prints them and counts the
# failures: a failed check, or a required one not done. A check cut short as
# its screen ended at its time, and those after it, are only shown: on a busy
# machine the tools here take long enough to miss the end of a 4-s screen.
failures=0
tally() {
    local screen name what verdict detail
    wait "${checkers[@]}" || true
    checkers=()
    for screen in "$@"; do
        while IFS=$'\t' read -r name what verdict detail; do
            [[ $name == "$screen" ]] || continue
            note "$(printf '%-26s %-15s %-7s %s' "$name" "$what" "$verdict" "$detail")"
            [[ $verdict != FAIL ]] || failures=$((failures + 1))
        done <"$results"
        # By ENVIRON: awk -v would read the backslash in C:\etc as an escape.
        if SCREEN=$screen awk -F'\t' '$1 == ENVIRON["SCREEN"] && $3 == "skipped" { f = 1 } END { exit !f }' "$results"; then
            continue
        fi
        for what in ${required[$screen]}; do
            SCREEN=$screen CHECK=$what awk -F'\t' '$1 == ENVIRON["SCREEN"] && $2 == ENVIRON["CHECK"] &&
                ($3 == "ok" || $3 == "FAIL") { done = 1 } END { exit !done }' "$results" || {
                echo "FAIL: $screen: no $what check done" >&2
                failures=$((failures + 1))
            }
        done
    done
}
# A failure in the checks may be why the scenario cannot end: report first.
end_early() {
    ((failures == 0)) || echo "FAIL: $failures checks failed" >&2
    fail "$*"
}

# --- the scenario, untouched but for the checks -----------------------------------

# Each screen with the checks that fit in its time on an idle machine.
all=(hints iconify resize-xdotool resize-wmctrl)
check_when_shown "Please Wait.." 1 hints iconify
check_when_shown "Confirm Folder Delete" 1 hints iconify resize-xdotool
check_when_shown 'C:\etc' 1 hints iconify resize-xdotool
check_when_shown "Deleting..." 1 hints iconify resize-xdotool
check_when_shown "Shut Down Windows" 1 "${all[@]}"
check_when_shown "Form1" 1 "${all[@]}"
tally "Please Wait.. #1" "Confirm Folder Delete #1" 'C:\etc #1' "Deleting... #1" \
    "Shut Down Windows #1" "Form1 #1"

page=$(answer_black_screen "$(id_of "Shut Down Windows" 1)") ||
    end_early "the black screen took no key (is it still iconified?)"
page_seen=$EPOCHREALTIME
check_when_shown "Form1" 2 "${all[@]}"
tally "Form1 #2"
close_page "$page_seen"
app_gone() { ! kill -0 "$app" 2>/dev/null; }
poll 5 app_gone || end_early "the program did not end after a key on the closing page"
status=0
wait "$app" || status=$?
[[ -s $work/app.out ]] && note "the program said: $(head -c 2000 "$work/app.out")"
((status == 0)) || end_early "exit status $status"
((failures == 0)) || fail "$failures checks failed"
echo ok
