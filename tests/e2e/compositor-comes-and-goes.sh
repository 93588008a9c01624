#!/usr/bin/env bash
# The compositor goes and comes back while the screen is dimmed behind the
# shutdown dialog. When it goes, the server draws the black screen opaque at
# once, and the program turns to its own picture of the dimmed screen: only
# within the program's reaction (REACTION_MS) may a sample be solid black.
# When a compositor comes, it shows that picture as it is until the program
# gives the black screen its opacity again. Sampled at a spot the dialog does
# not cover, again and again across each switch, the screen is never
# undimmed, and it settles on the dimmed colour, under the compositor by the
# black screen's opacity again. The dialog stands for 10 s: the switches
# come within them.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

background_window >/dev/null
read -r _ h < <(tr 'x' ' ' <<<"${X_SESSION_SIZE:-1024x768}")
spot_x=30 spot_y=$((h - 30))
read -r br bg bb < <(printf '%d %d %d\n' "0x${X_SESSION_BACKGROUND:1:2}" "0x${X_SESSION_BACKGROUND:3:2}" "0x${X_SESSION_BACKGROUND:5:2}")
dim="$(((br * 133 + 127) / 255)) $(((bg * 133 + 127) / 255)) $(((bb * 133 + 127) / 255))"

picom_pid=''
launch_picom() {
    picom --backend xrender --config /dev/null >/dev/null 2>&1 &
    picom_pid=$!
    E2E_CHILDREN+=("$picom_pid")
}
compositor_up() { xwininfo -root -children | grep -q '"picom"'; }

REACTION_MS=${REACTION_MS:-150}
# samples WHAT MS: the spot, as often as it can be read, for MS milliseconds
# from now; a black sample past the reaction time or an undimmed one fails.
samples() {
    local from=${EPOCHREALTIME/./} r g b n=0 black=0 at
    while ((${EPOCHREALTIME/./} < from + $2 * 1000)); do
        read -r r g b < <(pixel "$spot_x" "$spot_y")
        [[ -n $r ]] || continue
        n=$((n + 1))
        at=$(((${EPOCHREALTIME/./} - from) / 1000))
        if ((r <= 12 && g <= 12 && b <= 12)); then
            ((at <= REACTION_MS)) || fail "$1: solid black behind the dialog $at ms on (sample $n)"
            black=$((black + 1))
        fi
        ((r < br - 30)) || fail "$1: an undimmed frame ($r $g $b) $at ms on (sample $n)"
    done
    note "$1: $n samples, $black black within the first $REACTION_MS ms, none undimmed"
}

launch_picom
poll 15 compositor_up || fail "picom did not start"
watch_start "$work/watch.log"
"$ONLYAGAME" >"$work/app.out" 2>&1 &
PROGRAM_PID=$!
E2E_CHILDREN+=("$PROGRAM_PID")
await_window "Shut Down Windows" 1 25 >/dev/null
expect_pixel "$spot_x" "$spot_y" "$dim" 2 "dimmed by the compositor"
# The program keeps a picture of the dimmed screen from a moment after the
# scene is up: the compositor goes well into the dim.
pause 1

compositor_gone() { ! compositor_up; }
kill -KILL "$picom_pid"
samples "the compositor gone" 1500
poll 5 compositor_gone || fail "picom did not go"
expect_pixel "$spot_x" "$spot_y" "$dim" 2 "dimmed by the program's picture"

launch_picom
samples "a compositor back" 2500
poll 15 compositor_up || fail "picom did not start again"
expect_pixel "$spot_x" "$spot_y" "$dim" 2 "dimmed under the compositor again"
black=$(seen map "Form1")
opacity=$(xprop -id "$black" _NET_WM_WINDOW_OPACITY)
# 122 of 255, however rounded.
[[ $opacity =~ =\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] / 42949673 == 47)) ||
    fail "the black screen does not have its opacity back under the compositor: $opacity"
echo ok
