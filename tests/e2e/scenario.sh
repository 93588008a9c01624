#!/usr/bin/env bash
# The whole program on a real X server, as a person meets it: no input until
# the black screen asks for a key, then a key, an early key on the closing
# page, and a key once it listens. Checks that every screen comes, in order,
# for about its own time (tests/e2e/hand-overs.awk), the stacking in each
# phase, the dimmed then black screen, refused closes of the guarded screens,
# the focus that the shutdown dialog takes back, what the keys do, the exit
# status, and, with SYSCALLS=traced, through strace that the run writes
# nothing, connects only to the X server, starts no other program and locks
# itself. The time line against the nominal times is printed; `make bench`
# holds it to its goal. The traced run is slower wherever the program lists
# or opens files, so its screens' lengths are printed, not held
# (TIMELINE=report).
#
# A busy machine may make this driver late, never the program wrong: what the
# program did is judged from the X server's events and their times, and a
# check that a screen's own end overtook is said, not failed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}" "${X11_WINDOW_WATCH:?X11_WINDOW_WATCH names the watcher}"
shots=${E2E_SHOTS_DIR:-$(mktemp -d)}
variant=${X_SESSION_WM:-none}-${X_SESSION_COMPOSITOR:-none}
((${X_SESSION_MONITORS:-1} == 1)) || variant+=-monitors-$X_SESSION_MONITORS
((${X_SESSION_SCALE:-1} == 1)) || variant+=-scale-$X_SESSION_SCALE-${X_SESSION_HIDPI:-env}
[[ ${SYSCALLS:-untraced} != traced ]] || variant+=-traced
mkdir -p "$shots"
E2E_FAIL_SHOT=$shots/failed-$variant.png
rm -f "$E2E_FAIL_SHOT"
# The dialogs and the pages belong on the primary monitor; the dimming and
# the black cover every monitor and every panel.
read -r screen_w screen_h primary_x primary_y < <(tr 'x+' '  ' <<<"${X_SESSION_PRIMARY:-${X_SESSION_SIZE:-1024x768}+0+0}")
scale=${X_SESSION_SCALE:-1}
# Checks that let the run go on to show everything that is wrong with it.
errors=0
soft_fail() {
    echo "FAIL: $*" >&2
    errors=$((errors + 1))
}

work=$(mktemp -d)
# The watcher's log stays beside the pictures: the run's time line in full.
log=$shots/watch-$variant.log
app_pid=''
# strace outlives a signal while its tracee runs: end the program first.
# Only the calls that open, change or start something, name an address, or
# lock the program are traced: tracing every message to the X server would slow the very
# hand-overs whose times this test checks.
trap '[[ -n $app_pid ]] && { kill "$app_pid" 2>/dev/null || true; }; e2e_cleanup; rm -rf "$work"' EXIT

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
# Spots that only a window covering every monitor and panel can cover: a
# spot of the panel's own colour and the middle of the second monitor,
# "X Y COLOUR" each.
wide_spots=()
# A panel that hides while a full-screen window stands on its monitor leaves
# the desktop to be seen, and dimmed, in its place.
if [[ -n ${X_SESSION_PANEL:-} ]]; then
    read -r px py <<<"$X_SESSION_PANEL_SPOT"
    panel_seen=${X_SESSION_PANEL_COLOUR:-#2E8B57}
    [[ -z ${X_SESSION_PANEL_HIDES:-} ]] || panel_seen=$X_SESSION_BACKGROUND
    wide_spots+=("$px $py $(rgb_of "$panel_seen") panel")
fi
if ((${X_SESSION_MONITORS:-1} > 1)); then
    read -r whole_w whole_h < <(tr x ' ' <<<"$X_SESSION_SIZE")
    # The primary monitor is the first; the second one lies beside it.
    wide_spots+=("$((primary_x + screen_w + screen_w / 2)) $((whole_h / 2)) $(rgb_of "$X_SESSION_BACKGROUND") second-monitor")
fi
# expect_wide_spots WHAT [COLOUR]: each spot shows its own colour dimmed, or
# COLOUR; with WIDE_WHILE naming a window, only while that window is up
# (expect_pixel_while).
expect_wide_spots() {
    local spot x y r g b where want
    for spot in "${wide_spots[@]}"; do
        read -r x y r g b where <<<"$spot"
        want=${2:-$(dimmed_by_black "$r $g $b")}
        if [[ -z ${2:-} && $where == panel && -n ${WIDE_WHILE:-} ]] &&
            known_limit_here panel-undimmed-during-dialog; then
            # The manager lifts a full-screen window over the panels only
            # while that window has the focus, and the dialog above the dimmed
            # screen holds it; nothing short of drawing the dialog inside the
            # black screen would dim the panel there. Either it is dimmed
            # after all, or it shows itself as it is.
            if pixel_near "$x" "$y" "$want" 2; then
                note "$1 on the $where: pixel at $x,$y = ($E2E_LAST_PIXEL), dimmed after all"
            else
                expect_pixel_while "$WIDE_WHILE" "$x" "$y" "$r $g $b" 2 "undimmed on the $where"
                known_limit panel-undimmed-during-dialog
            fi
            continue
        fi
        if [[ -n ${WIDE_WHILE:-} ]]; then
            expect_dimmed_while "$WIDE_WHILE" "$x" "$y" "$want" "$1 on the $where"
        else
            expect_pixel "$x" "$y" "$want" 2 "$1 on the $where"
        fi
    done
}

# expect_dimmed_while ID X Y "R G B" WHAT: while the window is up, the spot
# shows that colour, the desktop under the translucent black. A desktop that
# draws nothing behind a full-screen window shows black there instead.
expect_dimmed_while() {
    if known_limit_here black-behind-full-screen && ! pixel_near "$2" "$3" "$4" 2; then
        expect_pixel_while "$1" "$2" "$3" "0 0 0" 0 "$5 (black: a known limit)"
        known_limit black-behind-full-screen
    else
        expect_pixel_while "$1" "$2" "$3" "$4" 2 "$5"
    fi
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
    awk -v pid="$app_pid" '$2 ~ /^(map|unmap|destroy)$/ && $4 == pid {
        t = $0; for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", t); print $1, $2, $3, t }' "$log"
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
# A window manager lists a window it has just mapped in its own time: each
# screen is given a second (two for the longer ones) to be seen on top.
holds_while_up "$splash" "the splash on top" poll 1 on_top_of "$splash" "$background" ||
    fail "the splash is not on top: $(stacking | tr '\n' ' ')"
# Alt+F4 and the window manager's close, each of which a guarded screen must
# refuse: one that closed would end before its time. A screen that went at
# its time before the driver got to it is not asked.
guarded_closes() {
    mark "close-$2"
    [[ ${X_SESSION_WM:-none} != none ]] || return 0
    if ! timeout 5 xdotool windowactivate --sync "$1" key alt+F4; then
        if has_gone "$1"; then
            note "not asked to close: the $2 had gone first"
            return 0
        fi
        known_limit_here refuses-activation || fail "could not activate the $2"
        known_limit refuses-activation
        note "not asked by Alt+F4 to close: the $2 could not be activated"
    fi
    wmctrl -i -c "$1" || has_gone "$1" || fail "wmctrl could not ask the $2 to close"
}
guarded_closes "$splash" splash

ask=$(await_window "Confirm Folder Delete")
holds_while_up "$ask" "the delete question on top" poll 2 on_top_of "$ask" "$background" ||
    fail "the delete question is not on top"
# An old screen goes once the new one is on the screen, within a bound.
poll 1 seen unmap "$splash" || fail "the splash is still shown over the question"

# --- the folder view and the deleting dialog ----------------------------------

view=$(await_window 'C:\etc')
deleting=$(await_window "Deleting...")
# spot_in ID DY: the middle of the window across, DY pixels below its top;
# fails once the window has gone.
spot_in() {
    local x y w
    read -r x y w _ < <(window_geometry "$1" 2>/dev/null)
    [[ -n $w ]] || return 1
    echo "$((x + w / 2)) $((y + $2))"
}
# Points that the shutdown dialog will not cover.
closed_spots=()
for pair in "$deleting 40" "$view 20"; do
    read -r id dy <<<"$pair"
    if spot=$(spot_in "$id" "$dy"); then
        closed_spots+=("$spot")
    else
        note "not judged: where the window $id stood: it had gone first"
    fi
done
holds_while_up "$deleting" "Deleting... above the folder view" poll 2 on_top_of "$deleting" "$view" "$background" ||
    fail "Deleting... is not above the folder view: $(stacking | tr '\n' ' ')"
guarded_closes "$deleting" deleting
guarded_closes "$view" view

# --- the shutdown dialog over the translucent black screen -------------------

shutdown=$(await_window "Shut Down Windows")
black=$(await_window "Form1" 1)
# A desktop that shows notification banners holds them back while a
# full-screen window covers the primary monitor, as it does for a film: one
# sent as the dim comes must show over none of the screens that cover the
# monitor, and once the show is over (see the end).
[[ -z ${X_SESSION_NOTIFY:-} ]] || "$X_SESSION_NOTIFY" "Held back" "until the show is over" ||
    fail "could not send the desktop a notification"
# The translucent phase lasts as long as the dialog: its checks hold while it is up.
poll 5 on_top_of "$shutdown" "$black" "$background" || ! is_up "$shutdown" ||
    fail "Shut Down Windows is not above the black screen: $(stacking | tr '\n' ' ')"
read -r bx by bw bh < <(window_geometry "$black")
[[ "$bx $by $bw $bh" == "$primary_x $primary_y $screen_w $screen_h" ]] ||
    fail "the black screen covers $bw x $bh at $bx,$by, not the primary monitor"
# Where no dialog stands: a corner of the screen.
read -r spot_x spot_y <<<"${X_SESSION_DESKTOP_SPOT:-30 $((screen_h - 30))}"
spot_x=$((primary_x + spot_x)) spot_y=$((primary_y + spot_y))
dim=$(dimmed_by_black "$(rgb_of "$X_SESSION_BACKGROUND")")
expect_dimmed_while "$shutdown" "$spot_x" "$spot_y" "$dim" "the screen dimmed by the translucent black"
WIDE_WHILE=$shutdown expect_wide_spots "dimmed by the translucent black"
# Where the deleting dialog and the folder view stood: once they are gone,
# the desktop shows dimmed there too, not a picture of them.
await_unmap "$deleting" 5
await_unmap "$view" 5
read -r dx dy dw dh < <(window_geometry "$shutdown" 2>/dev/null)
for spot in "${closed_spots[@]}"; do
    read -r x y <<<"$spot"
    if ((x >= dx && x < dx + dw && y >= dy && y < dy + dh)) && known_limit_here centres-floating-windows; then
        # The closed window stood in the middle of the screen, where the dialog stands now.
        known_limit centres-floating-windows
        note "not judged: the dimmed desktop at $x,$y: the dialog covers where the closed window stood"
        continue
    fi
    expect_dimmed_while "$shutdown" "$x" "$y" "$dim" "the dimmed desktop where a closed window stood"
done
is_up "$shutdown" && screenshot "$shots/shutdown-$variant.png"
# The dialog is active from its first frame until someone acts: the closes
# and the click below come once the frames of its coming are judged.
frames_settled "Shut Down Windows" || fail "the frame check did not judge the shutdown scene's coming"
# The program asks for the black screen, then the dialog, to be active: the
# black screen must not keep the focus long enough to be drawn active, which
# a frame may miss. The watcher sees the focus enter and leave the window
# itself; a manager that passes the focus on through each new window
# (icewm) holds it there for a fraction of a millisecond. Only the dialog's
# own time counts: once it has gone at its time, the black screen rightly
# takes the focus, and a busy machine may bring this driver here after that.
shown_at=$(stamp map "$shutdown")
taken=$(awk -v id="$black" -v from="$shown_at" -v gone="$(stamp unmap "$shutdown")" '
    gone != "" && $1 >= gone { exit }
    $1 < from || $3 != id || $4 != "Normal" || $5 !~ /^(Nonlinear|Ancestor|Inferior)$/ { next }
    $2 == "focus-in" && !since { since = $1 }
    $2 == "focus-out" && since { if ($1 - since > longest) { longest = $1 - since; at = since }; since = 0 }
    END {
        if (since && gone != "") {
            if (gone - since > longest) { longest = gone - since; at = since }
            since = 0
        }
        if (since) printf "from %d ms after the dialog'"'"'s map on\n", (since - from) / 1000
        else if (longest >= 5000) printf "for %d ms from %d ms after the dialog'"'"'s map\n", longest / 1000, (at - from) / 1000
    }' "$log")
if [[ -n $taken ]]; then
    if known_limit_here focuses-each-new-window; then
        known_limit focuses-each-new-window
        note "the black screen had the focus $taken"
    else
        soft_fail "the black screen had the focus $taken, before anyone acted"
    fi
fi
guarded_closes "$shutdown" shutdown

# A click on the black screen must neither lift it over the dialog nor keep
# the focus from it for long: the dialog takes it back at the next tick of its
# focus timer, and a busy machine (and this driver's own slow looks) is given
# $focus_bound_ms ms in all, three ticks and more. Judged only while the
# dialog is up.
focus_bound_ms=$((3 * timer_focus_ms + 300))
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
if is_up "$shutdown"; then
    mark click
    xdotool mousemove "$((primary_x + screen_w - 40))" "$((primary_y + screen_h - 40))" click 1
    clicked=${EPOCHREALTIME/./}
    # Sampled until a while after the focus is back: the manager restacks on
    # its own time, and a lift may show only between two samples.
    lifted=0 back_ms='' after_back=0
    while is_up "$shutdown" && ((after_back < 10)); do
        since_ms=$(((${EPOCHREALTIME/./} - clicked) / 1000))
        [[ -n $back_ms ]] || ((since_ms <= focus_bound_ms)) || break
        if ! on_top_of "$shutdown" "$black" && is_up "$shutdown"; then
            lifted=$((lifted + 1))
        fi
        if [[ -n $back_ms ]]; then
            after_back=$((after_back + 1))
        elif active_is_shutdown; then
            back_ms=$(((${EPOCHREALTIME/./} - clicked) / 1000))
        fi
    done
    if [[ -n $back_ms ]]; then
        note "focus back on the dialog $back_ms ms after the click"
    elif is_up "$shutdown" && known_limit_here refuses-activation; then
        known_limit refuses-activation
        note "the dialog did not take the focus back within $focus_bound_ms ms of the click"
    elif is_up "$shutdown"; then
        soft_fail "the dialog did not take the focus back within $focus_bound_ms ms of the click"
    else
        note "not judged: the focus after the click: the dialog went at its time first"
    fi
    ((lifted == 0)) || soft_fail "a click lifted the black screen over the dialog ($lifted of the stacking samples)"
else
    note "not judged: a click on the translucent black: the dialog had gone first"
fi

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

# Each key is put on the watcher's time line by the server's own event.
press_key key1 space
page=$(await_window "Form1" 2 10)
page_seen=${EPOCHREALTIME/./}
# An old screen goes once the new one is on the screen, within a bound.
poll 1 seen unmap "$black" || fail "the black screen stays after the key"
poll 5 on_top_of "$page" "$background" || fail "the awareness page is not on top"

# --- the awareness page: a key before its guard time is ignored, one after ends it

# The page listens from its guard time after its load, which came after the
# server took the first key: a key that the server takes sooner after that
# one must leave the page, with a margin of 0.3 s for the program reading its
# keys late. A key that the driver sends later than that is not judged: the
# page may then rightly end on it.
early_bound_ms=$((timer_key_guard_ms - 300))
app_gone() { ! kill -0 "$app" 2>/dev/null; }
pause 0.3
press_key early-key space
for ((i = 0; i < 250; i++)); do
    early=$(key_after early-key) && break
    pause 0.02
done
[[ -n $early ]] || fail "the server took no key after the mark early-key"
read -r _ early_ms <<<"$early"
read -r _ key1_ms < <(key_after key1) || fail "the server took no key after the mark key1"
early_gap_ms=$((early_ms - key1_ms))
if ((early_gap_ms < early_bound_ms)); then
    early_judged=1
    note "an early key, $early_gap_ms ms after the key that brought the page"
else
    early_judged=0
    note "not judged: the early key: the server took it $early_gap_ms ms after the key that brought the page (the driver was late)"
fi
# A page that wrongly ends on the early key does so at once: it is given
# half a second. A late early key may rightly end the page: it is given 2 s
# to do so.
ended_early=0
if ((early_judged)); then
    for ((i = 0; i < 25; i++)); do
        is_up "$page" || break
        pause 0.02
    done
    is_up "$page" || fail "a key $early_gap_ms ms after the key that brought the awareness page closed it"
    ! app_gone || fail "a key $early_gap_ms ms after the key that brought the awareness page ended the program"
elif has_gone "$page"; then
    ended_early=1
fi
if ((ended_early)); then
    note "not judged: the awareness page's look: the late early key ended it"
else
    screenshot "$shots/awareness-$variant.png"
    mean=$(convert "$shots/awareness-$variant.png" -crop "${screen_w}x${screen_h}+${primary_x}+${primary_y}" -format '%[fx:int(mean*1000)]' info:)
    ((mean > 20)) || fail "the awareness page is (nearly) all black: mean $mean/1000"
    note "awareness page mean brightness $mean/1000; shot $shots/awareness-$variant.png"
    expect_wide_spots "the awareness page" "0 0 0"
fi
unsent_keys=''
if ((ended_early)); then
    unsent_keys=key2
else
    # Its load came before its map, which this driver saw no earlier.
    pause "$(awk -v s="$page_seen" -v now="${EPOCHREALTIME/./}" -v guard="$timer_key_guard_ms" \
        'BEGIN { l = (s - now) / 1e6 + guard / 1000 + 0.3; printf "%.3f", (l > 0 ? l : 0) }')"
    press_key key2 space
fi
poll 10 app_gone || fail "the program did not end after a key past the awareness page's guard time"
status=0
wait "$app" || status=$?
((status == 0)) || fail "exit status $status: $(tail -n 5 "$work/app.out")"
sleep 0.1

# --- the banner held back ----------------------------------------------------

if [[ -n ${X_SESSION_NOTIFY:-} ]]; then
    # Banners come down from the top of the primary monitor, in its middle.
    # The one held back shows now, and goes a few seconds after the last key.
    strip="$((screen_w / 2))x$((120 * scale))+$((primary_x + screen_w / 4))+$primary_y"
    # The banner's own colour (#RRGGBB, in $work/banner): the one that fills
    # most of the strip besides the desktop and the panel, an eighth of it
    # at least.
    banner_colour() {
        screenshot "$work/after.png" &&
            convert "$work/after.png" -crop "$strip" +repage -depth 8 -format %c histogram:info:- |
            awk -v least=$((screen_w / 2 * 120 * scale / 8)) \
                -v skip="$X_SESSION_BACKGROUND ${X_SESSION_PANEL_COLOUR:-}" '
                index(" " toupper(skip) " ", " " $3 " ") == 0 && $1 + 0 > best { best = $1 + 0; colour = $3 }
                END { if (best >= least) print colour; else exit 1 }' >"$work/banner"
    }
    if poll_every 250 10 banner_colour; then
        colour=$(cat "$work/banner")
        for pair in "shutdown the dimmed screen" "message the black screen" "awareness the awareness page"; do
            read -r name what <<<"$pair"
            # Only what this run saw: a page that ended early leaves no shot.
            [[ $shots/$name-$variant.png -nt $work/background ]] || continue
            held=$(convert "$shots/$name-$variant.png" -crop "$strip" +repage -depth 8 \
                -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:int(mean*w*h)]' info:)
            ((held < 100)) || soft_fail "a notification banner showed over $what ($held pixels of its $colour)"
        done
        note "the notification's banner ($colour) showed once the show was over"
    else
        soft_fail "the notification sent as the dim came never showed, not even after the show"
    fi
fi

# --- the time line, from the program's own first window -----------------------
# Without a window manager the server's events keep the order of the
# program's requests, so there the new screen of each hand-over must show
# before the old one goes; a manager maps in its own time.
in_order=0
[[ ${X_SESSION_WM:-none} != none ]] || in_order=1
while IFS= read -r line; do
    case $line in
        FAIL:*) soft_fail "${line#FAIL: }" ;;
        *) echo "$line" ;;
    esac
done < <(awk -v pid="$app_pid" -v requests_in_order="$in_order" -v lengths="${TIMELINE:-hold}" \
    -v unsent="$unsent_keys" -f "$(dirname "$0")/hand-overs.awk" "$TIMELINE_TABLE" "$log" || true)
for pair in "splash $splash" "deleting $deleting" "view $view" "shutdown $shutdown"; do
    read -r what id <<<"$pair"
    sent=$(mark_stamp "close-$what")
    gone_at=$(stamp unmap "$id")
    [[ -z $sent || -z $gone_at ]] || ((sent < gone_at)) ||
        note "not judged: a refused close of the $what: the requests came after it had gone"
done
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
echo "ok"
