#!/usr/bin/env bash
# The whole program on a real X server, as a person meets it: no input until
# the black screen asks for a key, then a key, then a key on the closing page
# once it listens. Checks the time line of the screens against their nominal
# hand-over times, the stacking in each phase, the dimmed then black screen,
# refused closes of the guarded screens, the exit status, and, with
# SYSCALLS=traced, through strace that the run writes nothing, connects only
# to the X server, starts no other program and locks itself. The traced run is slower
# wherever the program lists or opens files, so its time line is reported,
# not held to the tolerance (TIMELINE=report).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}" "${X11_WINDOW_WATCH:?X11_WINDOW_WATCH names the watcher}"
shots=${E2E_SHOTS_DIR:-$(mktemp -d)}
variant=${X_SESSION_WM:-none}-${X_SESSION_COMPOSITOR:-none}
((${X_SESSION_MONITORS:-1} == 1)) || variant+=-monitors-$X_SESSION_MONITORS
((${X_SESSION_SCALE:-1} == 1)) || variant+=-scale-$X_SESSION_SCALE-${X_SESSION_HIDPI:-env}
mkdir -p "$shots"
E2E_FAIL_SHOT=$shots/failed-$variant.png
rm -f "$E2E_FAIL_SHOT"
# The dialogs and the pages belong on the primary monitor; the dimming and
# the black cover every monitor and every panel.
read -r screen_w screen_h primary_x primary_y < <(tr 'x+' '  ' <<<"${X_SESSION_PRIMARY:-${X_SESSION_SIZE:-1024x768}+0+0}")
scale=${X_SESSION_SCALE:-1}
tolerance_ms=60
# Checks that let the run go on to show everything that is wrong with it.
errors=0
soft_fail() {
    echo "FAIL: $*" >&2
    errors=$((errors + 1))
}

work=$(mktemp -d)
app_pid=''
# strace outlives a signal while its tracee runs: end the program first.
# Only the calls that open, change or start something, name an address, or
# lock the program are traced: tracing every message to the X server would slow the very
# hand-overs whose times this test checks.
trap '[[ -n $app_pid ]] && { kill "$app_pid" 2>/dev/null || true; }; e2e_cleanup; rm -rf "$work"' EXIT
log=$work/watch.log

background_window >"$work/background"
background=$(cat "$work/background")
# rgb_of '#RRGGBB': "R G B"; dimmed_by_black "R G B": that colour under the
# translucent black (alpha 122 of 255).
rgb_of() { printf '%d %d %d\n' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }
dimmed_by_black() {
    local r g b
    read -r r g b <<<"$1"
    printf '%d %d %d' $(((r * 133 + 127) / 255)) $(((g * 133 + 127) / 255)) $(((b * 133 + 127) / 255))
}
# Spots that only a window covering every monitor and panel can cover: the
# middle of the stand-in panel and of the second monitor, "X Y COLOUR" each.
wide_spots=()
if [[ -n ${X_SESSION_PANEL:-} ]]; then
    read -r pw ph px py < <(tr 'x+' '  ' <<<"$X_SESSION_PANEL")
    wide_spots+=("$((px + pw / 4)) $((py + ph / 2)) $(rgb_of "${X_SESSION_PANEL_COLOUR:-#2E8B57}") panel")
fi
if ((${X_SESSION_MONITORS:-1} > 1)); then
    read -r whole_w whole_h < <(tr x ' ' <<<"$X_SESSION_SIZE")
    # The primary monitor is the first; the second one lies beside it.
    wide_spots+=("$((primary_x + screen_w + screen_w / 2)) $((whole_h / 2)) $(rgb_of "$X_SESSION_BACKGROUND") second-monitor")
fi
# expect_wide_spots WHAT [COLOUR]: each spot shows its own colour dimmed, or
# COLOUR.
expect_wide_spots() {
    local spot x y r g b where want
    for spot in "${wide_spots[@]}"; do
        read -r x y r g b where <<<"$spot"
        if [[ -z ${2:-} && $where == panel && ${X_SESSION_WM:-} == xfwm4 ]]; then
            # xfwm4 lifts a full-screen window over the panels only while that
            # window has the focus, and the dialog above the dimmed screen
            # holds it; nothing short of drawing the dialog inside the black
            # screen would dim the panel there.
            note "left undimmed by xfwm4: the panel, at ($(pixel "$x" "$y"))"
            continue
        fi
        want=${2:-$(dimmed_by_black "$r $g $b")}
        expect_pixel "$x" "$y" "$want" 2 "$1 on the $where"
    done
}

watch_start "$log"
E2E_FRAME_NAME=frames-$variant frames_start "$work/frames.log"

if [[ ${SYSCALLS:-untraced} == traced ]]; then
    strace -f --seccomp-bpf -e trace=%file,%process,connect,bind,listen,accept,accept4,sendto,$LOCK_CALLS \
        -o "$work/strace.log" "$ONLYAGAME" >"$work/app.out" 2>&1 &
else
    "$ONLYAGAME" >"$work/app.out" 2>&1 &
fi
app=$!
E2E_CHILDREN+=("$app")

# --- reading the watch log ----------------------------------------------------

# The program's pid is the one on its first window, the splash.
program_events() {
    awk -v pid="$app_pid" '$4 == pid { t = $0; for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", t); print $1, $2, $3, t }' "$log"
}
# stamp EVENT ID: the microsecond stamp of that window's first such event.
stamp() { awk -v e="$1" -v id="$2" '$2 == e && $3 == id { print $1; exit }' "$log"; }
mark_stamp() { awk -v m="$1" '$2 == "mark" && $3 == m { print $1; exit }' "$log"; }

# --- the splash: nothing but refused closes ----------------------------------

poll 15 grep -q ' map .* Please Wait..$' "$log" || fail "the splash never appeared"
app_pid=$(awk '$2 == "map" && / Please Wait..$/ { print $4; exit }' "$log")
PROGRAM_PID=$app_pid
frames_follow "$app_pid"
splash=$(seen map "Please Wait..")
on_top_of "$splash" "$background" || fail "the splash is not on top: $(stacking | tr '\n' ' ')"
guarded_closes() {
    mark "close-$2"
    if [[ ${X_SESSION_WM:-none} != none ]]; then
        timeout 5 xdotool windowactivate --sync "$1" key alt+F4 || fail "could not activate $2"
        wmctrl -i -c "$1"
    fi
}
guarded_closes "$splash" splash

ask=$(await_window "Confirm Folder Delete")
on_top_of "$ask" "$background" || fail "the delete question is not on top"
# An old screen goes once the new one is on the screen, within a bound.
poll 1 seen unmap "$splash" || fail "the splash is still shown over the question"

# --- the folder view and the deleting dialog ----------------------------------

view=$(await_window 'C:\etc')
deleting=$(await_window "Deleting...")
# spot_in ID DY: the middle of the window across, DY pixels below its top.
spot_in() {
    local x y w
    read -r x y w _ < <(window_geometry "$1")
    echo "$((x + w / 2)) $((y + $2))"
}
# Points that the shutdown dialog will not cover.
deleting_spot=$(spot_in "$deleting" 40)
view_spot=$(spot_in "$view" 20)
on_top_of "$deleting" "$view" "$background" || fail "Deleting... is not above the folder view: $(stacking | tr '\n' ' ')"
guarded_closes "$deleting" deleting
guarded_closes "$view" view

# --- the shutdown dialog over the translucent black screen -------------------

shutdown=$(await_window "Shut Down Windows")
black=$(await_window "Form1" 1)
poll 5 on_top_of "$shutdown" "$black" "$background" ||
    fail "Shut Down Windows is not above the black screen: $(stacking | tr '\n' ' ')"
read -r bx by bw bh < <(window_geometry "$black")
[[ "$bx $by $bw $bh" == "$primary_x $primary_y $screen_w $screen_h" ]] ||
    fail "the black screen covers $bw x $bh at $bx,$by, not the primary monitor"
# Where no dialog stands: a corner of the screen.
spot_x=$((primary_x + 30)) spot_y=$((primary_y + screen_h - 30))
dim=$(dimmed_by_black "$(rgb_of "$X_SESSION_BACKGROUND")")
expect_pixel "$spot_x" "$spot_y" "$dim" 2 "the screen dimmed by the translucent black"
expect_wide_spots "dimmed by the translucent black"
# Where the deleting dialog and the folder view stood: once they are gone,
# the desktop shows dimmed there too, not a picture of them.
await_unmap "$deleting" 5
await_unmap "$view" 5
for spot in "$deleting_spot" "$view_spot"; do
    read -r x y <<<"$spot"
    expect_pixel "$x" "$y" "$dim" 2 "the dimmed desktop where a closed window stood"
done
screenshot "$shots/shutdown-$variant.png"
guarded_closes "$shutdown" shutdown

# A click on the black screen must neither lift it over the dialog nor keep
# the focus from it for longer than the dialog's 900-ms recapture.
mark click
xdotool mousemove "$((primary_x + screen_w - 40))" "$((primary_y + screen_h - 40))" click 1
clicked=$EPOCHREALTIME
# Without a window manager nobody names an active window: the X input focus is it.
active_is_shutdown() {
    local active
    if [[ ${X_SESSION_WM:-none} == none ]]; then
        active=$(xdotool getwindowfocus)
    else
        active=$(xdotool getactivewindow)
    fi
    [[ $(normal_id "$active") == "$(normal_id "$shutdown")" ]]
}
# Sampled until a while after the focus is back: the manager restacks on
# its own time, and a lift may show only between two samples.
lifted=0 back_ms=''
for ((i = 0; i < 100; i++)); do
    on_top_of "$shutdown" "$black" || lifted=$((lifted + 1))
    if active_is_shutdown && [[ -z $back_ms ]]; then
        back_ms=$(awk -v a="$clicked" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
        i=90
    fi
done
if [[ -z $back_ms ]]; then
    soft_fail "the dialog did not take the focus back after the click"
elif ((back_ms > 900 + tolerance_ms)); then
    # Late but back: a time, judged with the time line below.
    note "OUTSIDE THE TOLERANCE: the dialog took the focus back only after $back_ms ms"
    late_focus=1
else
    note "focus back on the dialog $back_ms ms after the click"
fi
((lifted == 0)) || soft_fail "a click lifted the black screen over the dialog ($lifted of the stacking samples)"

# --- "go": the black screen turns opaque and topmost, then types -------------

await_unmap "$shutdown" 15
expect_pixel "$spot_x" "$spot_y" "0 0 0" 0 "the opaque black screen"
expect_wide_spots "the opaque black screen" "0 0 0"
# Above every window on its own monitor: what covers the others may lie anywhere.
others=()
while read -r id; do
    [[ $id != "$(normal_id "$black")" ]] || continue
    read -r x _ w _ < <(window_geometry "$id")
    ((x + w <= primary_x || x >= primary_x + screen_w)) || others+=("$id")
done < <(stacking)
on_top_of "$black" "${others[@]}" || fail "the black screen is not topmost: $(stacking | tr '\n' ' ')"

# The prompt blinks in red once the message is typed and the count is done.
frame_top=$((primary_y + (screen_h - 1335 * scale / 15) / 2))
red_in_row() {
    screenshot "$work/now.png" &&
        convert "$work/now.png" -fill black +opaque '#FF0000' -format '%@' info: |
        awk -F'[x+]' -v top="$frame_top" -v s="$scale" '$1 > 50 * s && $4 >= top + 55 * s && $4 <= top + 80 * s { ok = 1 } END { exit !ok }'
}
# A screenshot is costly for the server; twice a second catches the blinking
# prompt soon enough.
poll_every 500 25 red_in_row || fail "\"Press any key to continue...\" never showed"
cp "$work/now.png" "$shots/message-$variant.png"
read -r gw gh gx gy < <(convert "$work/now.png" -fill black +opaque '#00FF00' -format '%@\n' info: | tr 'x+' '  ')
((gw >= 480 * scale && gh <= 49 * scale && gy >= frame_top - 2 && gy + gh <= frame_top + 51 * scale)) ||
    fail "the green message is ${gw}x${gh}+${gx}+${gy}, expected a row of at least $((480 * scale)) pixels at y=$frame_top"
note "message row ${gw}x${gh} at $gx,$gy; shot $shots/message-$variant.png"

# Each key is marked once xdotool has returned: the server has it by then.
xdotool key space
mark key1
page=$(await_window "Form1" 2 5)
poll 1 seen unmap "$black" || fail "the black screen stays after the key"
on_top_of "$page" "$background" || fail "the awareness page is not on top"

# --- the awareness page: a key before 2 s is ignored, one after ends it -------

page_mapped=$(stamp map "$page")
sleep 1
mark early-key
xdotool key space
sleep 0.3
screenshot "$shots/awareness-$variant.png"
mean=$(convert "$shots/awareness-$variant.png" -crop "${screen_w}x${screen_h}+${primary_x}+${primary_y}" -format '%[fx:int(mean*1000)]' info:)
((mean > 20)) || fail "the awareness page is (nearly) all black: mean $mean/1000"
note "awareness page mean brightness $mean/1000; shot $shots/awareness-$variant.png"
expect_wide_spots "the awareness page" "0 0 0"
kill -0 "$app" 2>/dev/null || fail "a key 1 s into the awareness page ended the program"
is_viewable "$page" || fail "a key 1 s into the awareness page closed it"
sleep 0.8
mark key2-start
xdotool key space
mark key2
app_gone() { ! kill -0 "$app" 2>/dev/null; }
poll 5 app_gone || fail "the program did not end after a key 2 s into the awareness page"
status=0
wait "$app" || status=$?
((status == 0)) || fail "exit status $status: $(tail -n 5 "$work/app.out")"
sleep 0.1

# --- the time line, from the program's own first window -----------------------
# A hand-over outside the tolerance ends the run with status 3, unless
# TIMELINE=report, which only prints it; tests/e2e/once-more-if-late.sh
# then gives a run on a loaded machine one more chance.
missed=${late_focus:-0}

t0=$(stamp map "$splash")
rel() { awk -v a="$1" -v z="$t0" 'BEGIN { printf "%.1f", (a - z) / 1000 }'; }
# The largest error of a hand-over on its own timer, against the goal the
# benchmark holds the program to; the tolerance above is what fails the run.
worst_ms=0
# check WHAT STAMP NOMINAL_MS [timed] [EVENT]
# An old screen's window stays until the next one is on the screen, for at
# most held_ms: its unmap may come that much later, and tells nothing of the
# timers.
held_ms=150
check() {
    local at late=$tolerance_ms
    [[ -n $2 ]] || { soft_fail "$1 never happened"; return; }
    at=$(rel "$2")
    [[ ${5:-} != unmap ]] || late=$((tolerance_ms + held_ms))
    [[ ${4:-} != timed || ${5:-} == unmap ]] ||
        worst_ms=$(awk -v a="$at" -v n="$3" -v w="$worst_ms" 'BEGIN { d = a - n; if (d < 0) d = -d; print (d > w ? d : w) }')
    if awk -v a="$at" -v n="$3" -v t="$tolerance_ms" -v l="$late" 'BEGIN { d = a - n; exit !(d <= l && d >= -t) }'; then
        note "$(printf '%-28s %9.1f ms (nominal %6.0f, %+6.1f)' "$1" "$at" "$3" "$(awk -v a="$at" -v n="$3" 'BEGIN{print a - n}')")"
    else
        note "OUTSIDE THE TOLERANCE: $1 at $at ms, nominal $3 ms ± $tolerance_ms"
        missed=$((missed + 1))
    fi
}
early=$(rel "$(mark_stamp early-key)")
# The hand-overs and their nominal times, from the table the benchmark reads too.
while IFS=$'\t' read -r what event title nth due; do
    timed=timed
    [[ $due =~ ^[0-9]+$ ]] || { due=$(rel "$(mark_stamp "$due")"); timed=after-key; }
    id=$(seen map "$title" "$nth") || { soft_fail "no window \"$title\" #$nth"; continue; }
    check "$what" "$(stamp "$event" "$id")" "$due" "$timed" "$event"
done < <(awk -F' *[|] *' '!/^#/ && NF == 5 { print $1 "\t" $2 "\t" $3 "\t" $4 "\t" $5 }' \
    "$(dirname "$0")/timeline.txt")
note "worst timed hand-over error: $worst_ms ms (goal <= 5 ms)"
# The close requests must have reached each guarded screen while it was up.
for pair in "splash $splash" "deleting $deleting" "view $view" "shutdown $shutdown"; do
    read -r what id <<<"$pair"
    sent=$(mark_stamp "close-$what")
    [[ -n $sent && $sent -lt $(stamp unmap "$id") ]] ||
        soft_fail "the close requests to the $what came after it had gone"
done
awk -v e="$early" -v m="$(rel "$page_mapped")" 'BEGIN { exit !(e - m < 1900) }' ||
    fail "the early key came ${early} ms, not within 1.9 s of the page's map"
awk -v k="$(rel "$(mark_stamp key2-start)")" -v m="$(rel "$page_mapped")" 'BEGIN { exit !(k - m >= 2000) }' ||
    fail "the last key came before 2 s on the page"
# Every screen shows once: no window of the program is mapped twice or extra.
# The windows that cover the other monitors bear the program's name.
maps=$(program_events | awk '$2 == "map" && !(NF == 4 && $4 == "onlyagame")' | wc -l)
[[ $maps -eq 7 ]] || soft_fail "$maps windows mapped, expected 7: $(program_events)"
covers=$(program_events | awk '$2 == "map" && NF == 4 && $4 == "onlyagame"' | wc -l)
((covers == 2 * (${X_SESSION_MONITORS:-1} - 1))) ||
    soft_fail "$covers windows covered other monitors, expected two for each: $(program_events)"

# --- what the run did to the system -------------------------------------------

[[ ${SYSCALLS:-untraced} != traced ]] || check_system_calls "$work/strace.log"
frames_verdict || soft_fail "the screen showed bad frames at a hand-over (see above)"
((errors == 0)) || fail "$errors checks failed"
if ((missed > 0)) && [[ ${TIMELINE:-strict} != report ]]; then
    echo "FAIL: $missed hand-overs outside ±$tolerance_ms ms of their nominal times" >&2
    exit 3
fi
echo "ok"
