#!/usr/bin/env bash
# The screen changes under the full-screen pages, as xrandr changes it: the X
# screen starts as one 1024x768 monitor (the server is made larger, so that it
# can grow). While the black screen dims the desktop, the primary monitor's
# resolution grows to 1152x864 and a monitor is added beside it; while it is
# black, the primary monitor grows to 1280x960, the added monitor is taken
# away and a larger one added. Each time every monitor is covered by a window of the
# program within a second, the primary one by the page itself, and shows
# dimmed or black; the shutdown dialog stays where it stood on the primary
# monitor; the closing page covers the screen as it is then; the show ends
# with exit status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# --- the monitors, as xrandr makes them --------------------------------------

output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
[[ -n $output ]] || fail "xrandr names no connected output"
# mode NAME WIDTH HEIGHT: a mode of that size the output can take.
mode() {
    xrandr --newmode "$1" 0 "$2" 0 0 0 "$3" 0 0 0
    xrandr --addmode "$output" "$1"
}
mode small 1024 768
mode medium 1152 864
mode large 1280 960
xrandr --output "$output" --mode small --fb 1024x768
# monitor NAME WxH+X+Y: a monitor of its own on no output, at 96 dots an inch.
monitor() {
    local w h x y
    read -r w h x y < <(tr 'x+' '  ' <<<"$2")
    xrandr --setmonitor "$1" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" none
}
screen_size() { xdpyinfo | awk '/dimensions:/ { print $2; exit }'; }
[[ $(screen_size) == 1024x768 ]] || fail "the screen did not start at 1024x768: $(screen_size)"

# --- what covers what ------------------------------------------------------------

# windows_covering "X Y W H": the program's viewable windows of exactly that place.
windows_covering() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        [[ $(window_geometry "$id") == "$1" ]] && normal_id "$id"
    done
    return 0
}
is_covered() { [[ -n $(windows_covering "$1") ]]; }
# covered_within MS "X Y W H" WHAT: a window of the program covers that place
# within MS milliseconds from CHANGED_AT (microseconds).
covered_within() {
    local waited
    until is_covered "$2"; do
        waited=$(((${EPOCHREALTIME/./} - CHANGED_AT) / 1000))
        ((waited < $1)) || fail "$3: no window of the program covers $2 after $waited ms"
        pause 0.02
    done
    note "$3: covered after $(((${EPOCHREALTIME/./} - CHANGED_AT) / 1000)) ms"
}
# program_windows: the places of the program's viewable windows, one a line, sorted.
program_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null); do
        window_geometry "$id"
    done | sort
}
# only_windows "X Y W H"...: the program shows these windows and no other, within 2 s.
only_windows() {
    local want i
    want=$(printf '%s\n' "$@" | sort)
    for ((i = 0; i < 40; i++)); do
        [[ $(program_windows) == "$want" ]] && return 0
        pause 0.05
    done
    echo "the program's windows stand at $(program_windows | paste -sd,), not at $(paste -sd, <<<"$want")" >&2
    return 1
}
# change WHAT COMMAND... [';' COMMAND...]...: runs the commands, stamps
# CHANGED_AT after the last.
change() {
    note "$1"
    shift
    local call=() arg
    for arg in "$@" ';'; do
        if [[ $arg == ';' ]]; then
            "${call[@]}" || fail "${call[*]}"
            call=()
        else
            call+=("$arg")
        fi
    done
    CHANGED_AT=${EPOCHREALTIME/./}
}
# A desktop paints its background afresh where the screen grew; so does this
# one, before a monitor comes there.
background() { xsetroot -solid "$X_SESSION_BACKGROUND"; }
# desktop_at X Y: "R G B" the desktop shows there once it has settled (a
# compositor paints the grown screen in its own time, and picom paints a
# root without a picture grey), for at most 2 s.
desktop_at() {
    local last='' now i
    for ((i = 0; i < 20; i++)); do
        now=$(pixel "$1" "$2")
        [[ -n $now && $now == "$last" && $now != "0 0 0" ]] && break
        last=$now
        pause 0.1
    done
    echo "$now"
}
dimmed() {
    local r g b
    read -r r g b <<<"$1"
    echo "$(((r * 133 + 127) / 255)) $(((g * 133 + 127) / 255)) $(((b * 133 + 127) / 255))"
}

dim=$(dimmed "$(printf '%d %d %d' "0x${X_SESSION_BACKGROUND:1:2}" "0x${X_SESSION_BACKGROUND:3:2}" "0x${X_SESSION_BACKGROUND:5:2}")")
black_rgb='0 0 0'

# --- the show ----------------------------------------------------------------------

watch_start "$work/watch.log"
"$ONLYAGAME" >"$work/app.out" 2>&1 &
PROGRAM_PID=$!
E2E_CHILDREN+=("$PROGRAM_PID")

shutdown=$(await_window "Shut Down Windows" 1 60)
black=$(await_window "Form1" 1 5)
poll 5 is_covered "0 0 1024 768" || fail "the dimmed screen does not cover the monitor"
dialog_at=$(window_geometry "$shutdown")

change "the dim: the primary monitor grows to 1152x864, the screen to 2176x864" \
    xrandr --fb 2176x864 --output "$output" --mode medium ';' background
covered_within 1000 "0 0 1152 864" "the primary monitor at its new resolution, dimmed"
# Beyond the primary monitor, where no monitor is yet: the bare desktop.
grown_desktop=$(desktop_at 1600 400)
note "the desktop shows ($grown_desktop) where the screen grew"
change "the dim: a monitor is added on the right" monitor right 1024x768+1152+0
covered_within 1000 "1152 0 1024 768" "the added monitor, dimmed"
is_covered "0 0 1152 864" || fail "the dimmed screen left the primary monitor: $(window_geometry "$black")"
for spot in "1100 850" "1040 20" "1600 400" "1160 10" "2170 760"; do
    read -r x y <<<"$spot"
    expect_pixel_while "$shutdown" "$x" "$y" "$(dimmed "$grown_desktop")" 6 "where the screen grew, dimmed"
done
# Without a compositor the dim is the program's own picture of the screen:
# what it showed before the growth stays; a compositor paints the grown root
# afresh as it sees fit, under the same opacity.
if [[ $X_SESSION_COMPOSITOR == none ]]; then
    expect_pixel_while "$shutdown" 30 738 "$dim" 6 "the primary monitor's first part, still dimmed"
else
    xprop -id "$black" _NET_WM_WINDOW_OPACITY | grep -q '= 2054847098$' || ! is_up "$shutdown" ||
        fail "the dimmed screen lost its opacity: $(xprop -id "$black" _NET_WM_WINDOW_OPACITY)"
fi
holds_while_up "$shutdown" "one window on each monitor and the dialog" \
    only_windows "0 0 1152 864" "1152 0 1024 768" "$dialog_at" ||
    fail "the dim: not one window on each monitor and the dialog where it stood"
holds_while_up "$shutdown" "the shutdown dialog stays where it stood" \
    test "$(window_geometry "$shutdown")" == "$dialog_at" ||
    fail "the shutdown dialog moved from $dialog_at to $(window_geometry "$shutdown")"

await_unmap "$shutdown" 20
# The black screen is opaque now, and waits 5 s before it types.
change "the black screen: the primary monitor grows to 1280x960, the right one goes, a larger one comes" \
    xrandr --fb 2560x960 --output "$output" --mode large ';' background ';' \
    xrandr --delmonitor right ';' monitor side 1280x960+1280+0
covered_within 1000 "0 0 1280 960" "the primary monitor at its new resolution, black"
covered_within 1000 "1280 0 1280 960" "the added monitor, black"
only_windows "0 0 1280 960" "1280 0 1280 960" || fail "the black screen: one window on each monitor, none where one went"
for spot in "1200 900" "1279 959" "1290 10" "1920 480" "2550 950"; do
    read -r x y <<<"$spot"
    expect_pixel_while "$black" "$x" "$y" "$black_rgb" 0 "the grown screen, black"
done

page=$(answer_black_screen "$shutdown")
shown_at=$EPOCHREALTIME
poll 5 is_covered "0 0 1280 960" || fail "the closing page does not cover the primary monitor"
only_windows "0 0 1280 960" "1280 0 1280 960" || fail "the closing page: not one window on each monitor"
expect_pixel_while "$page" 1920 480 "$black_rgb" 0 "the added monitor under the closing page"
close_page "$shown_at"

status=0
wait "$PROGRAM_PID" || status=$?
((status == 0)) || fail "the program ended with status $status: $(cat "$work/app.out")"
[[ -z $(grep -v '^QStandardPaths' "$work/app.out" || true) ]] || note "the program said: $(cat "$work/app.out")"
echo ok
