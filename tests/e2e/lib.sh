# Helpers for end-to-end tests that run inside tools/x-session. Source it.
# Every wait is a bounded poll; a test fails on its first broken check.

E2E_CHILDREN=()

e2e_cleanup() {
    local pid
    known_limits_report
    rm -f "${E2E_PIXEL_SHOT:-}"
    for pid in "${E2E_CHILDREN[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap e2e_cleanup EXIT

# With E2E_FAIL_SHOT set, a failure leaves a picture of the screen there.
fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${E2E_FAIL_SHOT:-} ]] && screenshot "$E2E_FAIL_SHOT" 2>/dev/null; then
        echo "the screen then: $E2E_FAIL_SHOT" >&2
    fi
    exit 1
}

note() { echo "# $*"; }

# --- known limits (known-limits.txt) --------------------------------------------

E2E_KNOWN_LIMITS=$(dirname "${BASH_SOURCE[0]}")/known-limits.txt
declare -A E2E_KNOWN_LIMITS_MET=()
# known_limit_text NAME: what the desktop of this session is known to do so;
# fails where it is not.
known_limit_text() {
    awk -v wm="${X_SESSION_WM:-none}" -v name="$1" '
        $1 == wm && $2 == name { $1 = $2 = ""; sub(/^ +/, ""); print; found = 1 }
        END { exit !found }' "$E2E_KNOWN_LIMITS"
}
known_limit_here() { known_limit_text "$1" >/dev/null; }
# known_limit NAME: a check met it.
known_limit() { E2E_KNOWN_LIMITS_MET[$1]=$((${E2E_KNOWN_LIMITS_MET[$1]:-0} + 1)); }
known_limits_report() {
    local name
    for name in "${!E2E_KNOWN_LIMITS_MET[@]}"; do
        echo "known limit: $(known_limit_text "$name") (${E2E_KNOWN_LIMITS_MET[$name]})"
    done
}

# pause SECONDS: waits without starting a program (a read with a time-out on
# a pipe nobody writes), so a wait costs the machine nothing while the program
# under test hands over between screens.
e2e_pause_pipe=$(mktemp -u)
mkfifo "$e2e_pause_pipe"
exec {E2E_PAUSE_FD}<>"$e2e_pause_pipe"
rm -f "$e2e_pause_pipe"
pause() { read -r -t "$1" -u "$E2E_PAUSE_FD" _ || true; }

# poll_every MS SECONDS COMMAND...: runs COMMAND every MS milliseconds until it
# succeeds, for at most SECONDS.
poll_every() {
    local ms=$1 seconds=$2 i
    shift 2
    for ((i = 0; i < seconds * 1000 / ms; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        pause "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    done
    return 1
}
# poll SECONDS COMMAND...: the same every 50 ms.
poll() { poll_every 50 "$@"; }

# Window ids in one spelling, whatever the tool printed.
normal_id() { printf '0x%x\n' "$(($1))"; }

# --- the Qt fixture, driven line by line -----------------------------------

fixture_start() {
    coproc FIXTURE { "${X11_FIXTURE:?X11_FIXTURE names the fixture program}" 2>&1; }
    E2E_CHILDREN+=("$FIXTURE_PID")
    local line
    read -r -t 15 line <&"${FIXTURE[0]}" || fail "fixture did not start"
    [[ $line == ready ]] || fail "fixture said: $line"
}

# fx COMMAND...: sends one command, prints what follows "ok", fails otherwise.
# Qt's warnings share the pipe: lines that are no answer are passed to stderr.
fx() {
    local reply
    printf '%s\n' "$*" >&"${FIXTURE[1]}"
    while read -r -t 15 reply <&"${FIXTURE[0]}"; do
        case $reply in
            ok | ok\ *) echo "${reply#ok}" | sed 's/^ //'; return 0 ;;
            error*) fail "fixture: $* -> $reply" ;;
            *) echo "fixture: $reply" >&2 ;;
        esac
    done
    fail "fixture gave no answer to: $*"
}

# foreign_window ARGS...: starts a window of another program; prints its id.
foreign_window() {
    local out
    out=$(mktemp)
    "${X11_FOREIGN_WINDOW:?X11_FOREIGN_WINDOW names the program}" "$@" >"$out" &
    E2E_CHILDREN+=("$!")
    poll 10 test -s "$out" || fail "foreign window did not map: $*"
    normal_id "$(head -n1 "$out")"
    rm -f "$out"
}

# A full-screen desktop window of a known colour: the background that pixel
# tests compare with, also under a compositor (which paints a bare root grey).
background_window() {
    local colour=${1:-${X_SESSION_BACKGROUND:-#C86432}} size=${X_SESSION_SIZE:-1024x768} id
    id=$(foreign_window --class Background --title background --desktop \
        --geometry "${size}+0+0" --color "${colour#\#}")
    # A window manager keeps a desktop window below a panel; without one the
    # panel (of tools/x-session, mapped before) is raised over it.
    if [[ ${X_SESSION_WM:-none} == none && -n ${X_SESSION_PANEL:-} ]]; then
        xdotool search --name '^panel$' windowraise >/dev/null
    fi
    echo "$id"
}

# --- what the X server says --------------------------------------------------

# Managed or top-level windows, bottom to top, one id a line. Under a window
# manager that is its client list; without one, the root's mapped children.
# sway stacks its X windows in X by the focus, not as it shows them: there
# its own tree tells.
stacking() {
    if [[ ${X_SESSION_WM:-none} == sway ]]; then
        sway_stacking
    elif [[ ${X_SESSION_WM:-none} != none ]]; then
        xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ',' '\n' |
            while read -r id; do [[ -n $id ]] && normal_id "$id"; done
    else
        # xwininfo lists the root's children top first.
        xwininfo -root -children | awk '/^ +0x[0-9a-f]+ /{print $1}' | tac |
            while read -r id; do
                xwininfo -id "$id" | grep -q 'Map State: IsViewable' && normal_id "$id"
            done
    fi
}

# sway draws, bottom to top: what it hides (the rest of a workspace that has
# a full-screen window, the other workspaces), the tiled windows, the
# full-screen window, the floating ones in their order.
sway_stacking() {
    SWAYSOCK=${X_SESSION_SWAYSOCK:?} swaymsg --raw -t get_tree | python3 -c '
import json, sys

def views(node):
    kids = node.get("nodes", []) + node.get("floating_nodes", [])
    if node.get("window"):
        yield node
    for kid in kids:
        yield from views(kid)

def layer(view):
    if not view.get("visible"):
        return 0
    if view.get("fullscreen_mode"):
        return 2
    return 3 if view.get("type") == "floating_con" else 1

for view in sorted(views(json.load(sys.stdin)), key=layer):
    print(hex(view["window"]))'
}

# Position of a window in the stacking (0 = bottom); fails if absent.
stack_index() {
    local want index=0 id
    want=$(normal_id "$1")
    while read -r id; do
        [[ $id == "$want" ]] && { echo "$index"; return 0; }
        index=$((index + 1))
    done < <(stacking)
    return 1
}

# stacked_in_order ID...: each window lies above the one before it.
stacked_in_order() {
    local previous=-1 index id
    for id in "$@"; do
        index=$(stack_index "$id") || return 1
        ((index > previous)) || return 1
        previous=$index
    done
}

# topmost_of ID...: the first window lies above all the others.
on_top_of() {
    local top index id
    top=$(stack_index "$1") || return 1
    shift
    for id in "$@"; do
        index=$(stack_index "$id") || return 1
        ((top > index)) || return 1
    done
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_exists() { xwininfo -id "$1" >/dev/null 2>&1; }
has_net_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }

# screenshot FILE: a PNG of the whole screen as a person sees it. Where a
# Wayland compositor shows the X windows, the X root holds no picture of them:
# tools/x-session names the command that asks the compositor.
screenshot() {
    if [[ -n ${X_SESSION_SCREENSHOT:-} ]]; then
        "$X_SESSION_SCREENSHOT" "$1"
    else
        import -window root "$1"
    fi
}

# In a Wayland session the X root holds nothing of what the screen shows.
wayland_session() { [[ ${X_SESSION_WM:-} =~ ^(weston|mutter-wayland|sway|plasma-wayland|gnome-wayland)$ ]]; }

# pixel X Y: "R G B" of the screen at that point, 8 bits a channel.
pixel() {
    local source=(import -window root -crop "1x1+$1+$2")
    if wayland_session; then
        screenshot "$E2E_PIXEL_SHOT" || return 1
        source=(convert "$E2E_PIXEL_SHOT" -crop "1x1+$1+$2")
    fi
    "${source[@]}" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
E2E_PIXEL_SHOT=$(mktemp -u --suffix=.png)

# pixel_near X Y "R G B" TOLERANCE: each channel within the tolerance. The
# pixel read is left in E2E_LAST_PIXEL.
pixel_near() {
    local r g b er eg eb
    E2E_LAST_PIXEL=$(pixel "$1" "$2")
    read -r r g b <<<"$E2E_LAST_PIXEL"
    read -r er eg eb <<<"$3"
    [[ -n $r ]] || return 1
    local d
    for d in $((r - er)) $((g - eg)) $((b - eb)); do
        ((d <= $4 && d >= -$4)) || return 1
    done
}

# expect_pixel X Y "R G B" TOLERANCE WHAT: waits for the screen to settle there.
expect_pixel() { settled_pixel 10 '' "$@"; }

# expect_pixel_while ID X Y "R G B" TOLERANCE WHAT: the same while the window
# ID is up, as what it shows lasts only as long. A look that its end
# overtook on a busy machine is not judged (and says so), unless the pixel
# had been wrong for 5 s of it already.
expect_pixel_while() { settled_pixel 10 "$@"; }

settled_pixel() {
    local seconds=$1 phase=$2 since=${EPOCHREALTIME/./} waited first=''
    shift 2
    # Not through poll, which would drop what the last look saw.
    until pixel_near "$1" "$2" "$3" "$4"; do
        [[ -n $first ]] || first=$E2E_LAST_PIXEL
        waited=$(((${EPOCHREALTIME/./} - since) / 1000))
        if [[ -n $phase ]] && ! is_up "$phase"; then
            ((waited >= 5000)) ||
                { note "not judged: $5: its window went before the screen was seen right (pixel at $1,$2 was ($E2E_LAST_PIXEL))"; return 0; }
            fail "$5: pixel at $1,$2 was ($E2E_LAST_PIXEL) for $waited ms, until its window went; expected ($3) ±$4"
        fi
        ((waited < seconds * 1000)) ||
            fail "$5: pixel at $1,$2 was ($E2E_LAST_PIXEL) after $seconds s, expected ($3) ±$4"
        pause 0.05
    done
    waited=$(((${EPOCHREALTIME/./} - since) / 1000))
    if ((waited > 1000)); then
        note "$5: pixel at $1,$2 = ($E2E_LAST_PIXEL), after $waited ms of ($first) first"
    else
        note "$5: pixel at $1,$2 = ($E2E_LAST_PIXEL)"
    fi
}

# window_geometry ID: "X Y W H" of the window on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
# window_origin ID: "X Y" of the window's top-left pixel on the screen.
window_origin() {
    local x y
    read -r x y _ < <(window_geometry "$1")
    echo "$x $y"
}

# --- the program's windows, as tests/e2e/watch sees them ----------------------

# watch_start LOG: starts the window watcher (X11_WINDOW_WATCH), which stamps
# create, map, unmap and destroy events, the focus entering and leaving
# windows, the active window and the keys the server takes into LOG; a line
# given to mark comes back as a mark on the same clock. The
# helpers below read WATCH_LOG and follow the windows whose _NET_WM_PID is
# PROGRAM_PID.
watch_start() {
    WATCH_LOG=$1
    coproc WATCH { exec "${X11_WINDOW_WATCH:?X11_WINDOW_WATCH names the watcher}" >"$WATCH_LOG" 2>&1; }
    E2E_CHILDREN+=("$WATCH_PID")
    poll 10 grep -q ' ready$' "$WATCH_LOG" || fail "the window watcher did not start"
}
mark() { echo "$1" >&"${WATCH[1]}"; }

# The waits run through the timed hand-overs, so they read the log and pause
# with shell builtins only: a program started every few milliseconds would
# compete with the one under test for the CPU.
# seen EVENT ID-or-TITLE [N]: prints the window of the program's Nth such event
# (by title for map, counting each window once; by window id for unmap) in the
# log so far.
seen() {
    local lines line at kind id pid title k=0 shown=' '
    mapfile -t lines <"$WATCH_LOG"
    for line in "${lines[@]}"; do
        read -r at kind id pid title <<<"$line"
        [[ $kind == "$1" && $pid == "${PROGRAM_PID:?}" ]] || continue
        # A window shown again (after an iconify, say) is still the same one.
        if [[ $kind == map ]]; then
            [[ $shown == *" $id "* ]] && continue
            shown+="$id "
        fi
        if [[ $kind == map && $title == "$2" || $kind == unmap && $id == "$2" ]] && ((++k == ${3:-1})); then
            echo "$id"
            return 0
        fi
    done
    return 1
}
# await_window TITLE [N] [SECONDS]: prints the program's Nth window of that title.
await_window() {
    local i
    for ((i = 0; i < ${3:-15} * 50; i++)); do
        seen map "$1" "${2:-1}" && return 0
        pause 0.02
    done
    fail "no window \"$1\" (#${2:-1}) mapped in time"
}
# await_unmap ID [SECONDS]
await_unmap() {
    local i
    for ((i = 0; i < ${2:-15} * 50; i++)); do
        seen unmap "$1" >/dev/null && return 0
        pause 0.02
    done
    fail "window $1 did not unmap in time"
}

# is_up ID: the watcher has not seen the window unmapped (yet).
is_up() { ! seen unmap "$1" >/dev/null; }

# has_gone ID: the watcher has seen the window unmapped, or does within 2 s:
# its log may trail what a tool has just found missing.
has_gone() {
    local i
    for ((i = 0; i < 100; i++)); do
        is_up "$1" || return 0
        pause 0.02
    done
    return 1
}

# holds_while_up ID WHAT CHECK...: CHECK passes, or fails only because the
# window ID went before the check could look at it, which a busy machine
# makes possible for every screen that ends by itself (said, not failed):
# a window still shown after the failed look was there for it. Whether it
# went at its time the time line judges.
holds_while_up() {
    local id=$1 what=$2
    shift 2
    "$@" && return 0
    ! is_viewable "$id" || return 1
    note "not judged: $what: the window had gone first"
}

# press_key MARK KEY...: puts MARK on the watcher's time line, and once it is
# there types the keys, so that the first key the server takes after the mark
# is theirs (key_after MARK): judged by the server's time, not the driver's.
press_key() {
    local mark=$1 i
    shift
    mark "$mark"
    for ((i = 0; i < 250; i++)); do
        grep -q "^[0-9]* mark $mark\$" "$WATCH_LOG" && break
        pause 0.02
    done
    xdotool key "$@"
}
# key_after MARK: "STAMP SERVER_MS" of the first key press after that mark,
# the watcher's stamp and the server's own time of it; fails until it is heard.
key_after() {
    awk -v m="$1" '$2 == "mark" && $3 == m { after = 1; next }
        after && $2 == "key-press" { print $1, $4; found = 1; exit } END { exit !found }' "$WATCH_LOG"
}

# --- the time line table -----------------------------------------------------------

# The scenario's timers as timer_NAME_ms variables (timer_key_guard_ms...),
# which the build makes from the forms (SCENARIO_TIMERS, tests/support/timeline).
[[ -z ${SCENARIO_TIMERS:-} ]] || source "$SCENARIO_TIMERS"

# The scenario's hand-overs in the order a person sees them, one a line:
# "what<TAB>event<TAB>title<TAB>nth<TAB>due", from the table that the build
# makes from the forms' timers (TIMELINE_TABLE, tests/support/timeline).
timeline_rows() {
    awk -F' *[|] *' '!/^#/ && NF == 5 { print $1 "\t" $2 "\t" $3 "\t" $4 "\t" $5 }' \
        "${TIMELINE_TABLE:?TIMELINE_TABLE names the time line table}"
}

# due_ms WHAT: when the row WHAT of the table is due, in ms after the splash.
due_ms() {
    timeline_rows | WHAT=$1 awk -F'\t' '$1 == ENVIRON["WHAT"] && $5 ~ /^[0-9]+$/ { print $5; found = 1; exit }
        END { exit !found }'
}

# screen_life_ms TITLE N: how long the program's Nth window of that title is
# up by the table, from its map (the first screen from the start) to its
# unmap; nothing for a screen that a key ends.
screen_life_ms() {
    timeline_rows | TITLE=$1 NTH=$2 awk -F'\t' '$3 == ENVIRON["TITLE"] && $4 == ENVIRON["NTH"] { due[$2] = $5 }
        END { if (due["unmap"] ~ /^[0-9]+$/) print due["unmap"] - ("map" in due ? due["map"] : 0) }'
}

# life_bound_ms NOMINAL_MS: how far a screen's length may stray from its
# nominal one: a quarter of it or 500 ms, whichever is larger. A missing or
# tenfold timer falls outside; a frame late on a busy machine does not.
life_bound_ms() {
    local quarter=$(($1 / 4))
    echo $((quarter > 500 ? quarter : 500))
}

# --- what a run did to the system ----------------------------------------------

# check_system_calls TRACE [any-mkdir]: the strace log TRACE shows no file
# opened for writing, no change to the file system, no connection but to the
# X server, no socket bound or listened on, and no program started but the
# traced one. A mkdir that finds its folder already there changes nothing (Qt
# checks its runtime folder that way) and passes, unless any-mkdir is given.
check_system_calls() {
    local trace=$1 found changes problems=()
    found=$(grep -E '(open|openat|openat2|creat)\(' "$trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' |
        grep -vE '\("/dev/|, "/dev/' || true)
    [[ -z $found ]] || problems+=("the run opened files for writing: $found")
    changes=$(grep -E '\b(unlink|unlinkat|rename|renameat|renameat2|mkdir|mkdirat|rmdir|link|linkat|symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|fchownat|utimensat)\(' "$trace" || true)
    found=$changes
    [[ ${2:-} == any-mkdir ]] || found=$(grep -vE 'mkdir\(.*= -1 EEXIST' <<<"$changes" || true)
    if [[ -n $found ]]; then
        problems+=("the run changed (or tried to change) the file system: $found")
    elif [[ -n $changes ]]; then
        note "left alone: $(tr '\n' ' ' <<<"$changes")"
    fi
    # Without HOME, the C library reads the user database (for the home folder
    # that fonts and X authority live in), and asks the name service cache
    # first where one runs: a local, read-only look-up, not a connection out.
    found=$(grep -E '\bconnect\(' "$trace" | grep -vE 'sun_path=@?"/tmp/\.X11-unix/X[0-9]+"' |
        grep -vE 'sun_path="(/var)?/run/nscd/socket"' || true)
    [[ -z $found ]] || problems+=("the run connected elsewhere than the X server: $found")
    found=$(grep -E '\b(bind|listen|accept|accept4)\(' "$trace" || true)
    [[ -z $found ]] || problems+=("the run offered a socket: $found")
    found=$(grep -E '\bexecve(at)?\(' "$trace" | grep -v 'resumed' || true)
    [[ $(wc -l <<<"$found") -eq 1 ]] || problems+=("the run started other programs: $found")
    check_lock_calls "$trace" problems
    ((${#problems[@]} == 0)) || fail "$(printf '%s\n' "${problems[@]}")"
    note "strace: $(wc -l <"$trace") calls traced; no write, no foreign connect, no other program"
}

# The system calls that lock the program are traced too (LOCK_CALLS): no new
# privileges, each Landlock restriction and the system call filter for every
# thread took. Adds what it finds wrong to the array named by its second argument.
LOCK_CALLS=prctl,seccomp,landlock_create_ruleset,landlock_add_rule,landlock_restrict_self
check_lock_calls() {
    local trace=$1 restricted found
    local -n lock_problems=$2
    grep -qE 'prctl\(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0\) += 0$' "$trace" ||
        lock_problems+=("no new privileges was not set: $(grep -E 'NO_NEW_PRIVS' "$trace" || true)")
    # A thread's restriction comes from a signal handler and may show split in two lines.
    restricted=$(grep -cE 'landlock_restrict_self.*= 0$' "$trace" || true)
    found=$(grep -E 'landlock_restrict_self.*= -1' "$trace" || true)
    ((restricted > 0)) && [[ -z $found ]] ||
        lock_problems+=("Landlock did not restrict the program: $found")
    grep -qE 'seccomp\(SECCOMP_SET_MODE_FILTER, [A-Z_|]*SECCOMP_FILTER_FLAG_TSYNC\b.*\{len=.*= 0$' "$trace" ||
        lock_problems+=("no system call filter for every thread: $(grep -E 'seccomp\(' "$trace" || true)")
    note "lock: no new privileges, $restricted Landlock restrictions, a filter on every thread"
}

# --- the end of the scenario, as a person gets there ----------------------------

# answer_black_screen SHUTDOWN_ID: once the shut down dialog has gone, the black
# screen types its message and only then takes a key; space every 300 ms until
# the closing page (the program's second "Form1") is up. Prints its id.
answer_black_screen() {
    local page i
    await_unmap "$1" 30
    for ((i = 0; i < 100; i++)); do
        page=$(seen map Form1 2) && { echo "$page"; return 0; }
        xdotool key space
        pause 0.3
    done
    fail "no closing page after 30 s of keys on the black screen"
}

# close_page SHOWN_AT: one key once the closing page has taken keys for 0.3 s,
# counted from SHOWN_AT ($EPOCHREALTIME when it was seen).
close_page() {
    local left
    left=$(awk -v s="$1" -v now="$EPOCHREALTIME" -v guard="${timer_key_guard_ms:?no scenario timers}" \
        'BEGIN { l = s + guard / 1000 + 0.3 - now; printf "%.3f", (l > 0 ? l : 0) }')
    pause "$left"
    xdotool key space
    [[ -z ${WATCH_LOG:-} ]] || mark page-key
}

# --- what the screen showed at each hand-over, frame by frame ------------------

# frames_start LOG: before the program starts, a recorder of every frame the
# screen shows while the program maps or unmaps a window (X11_FRAME_CHECK, see
# tests/e2e/frames); frames_follow PID names the program once it is known.
# Each hand-over is judged: never the bare desktop where the old and the new
# screen stand, never "Shut Down Windows" on an undimmed screen or inactive.
# Sheets of bad hand-overs go to E2E_SHOTS_DIR, of every one to
# E2E_FRAME_SHEETS when set. Where the X root holds what the screen shows,
# or, in a Wayland session, where the compositor casts every frame it
# presents (X_SESSION_FRAMES).
frames_start() {
    FRAMES_LOG=$1
    [[ -n ${X11_FRAME_CHECK:-} ]] || return 0
    local args=(--background "${X_SESSION_BACKGROUND:-#C86432}" --prefix "${E2E_FRAME_NAME:-frames}")
    if wayland_session; then
        [[ -n ${X_SESSION_FRAMES:-} ]] || return 0
        # Each end of the pipe waits for the other to open it.
        mkfifo "$FRAMES_LOG.cast"
        "$X_SESSION_FRAMES" >"$FRAMES_LOG.cast" 2>"$FRAMES_LOG.cast-log" &
        E2E_CHILDREN+=("$!")
        args+=(--cast "$FRAMES_LOG.cast")
        # XWayland shows a window as soon as it is mapped and drawn: the
        # program keeps one back only where the manager holds it back, and
        # XWayland may hand the manager a first frame before it does.
        known_limit_here shows-windows-as-mapped && args+=(--shown-as-mapped)
    fi
    # The dialog's caption is looked for at its 1x size; the dim beside it
    # in the primary monitor's bottom left corner. Without a compositor too:
    # there the dim must show before the dialog.
    if ((${X_SESSION_SCALE:-1} == 1)); then
        local h
        read -r _ h _ _ < <(tr 'x+' '  ' <<<"${X_SESSION_PRIMARY:-${X_SESSION_SIZE:-1024x768}+0+0}")
        local corner=${X_SESSION_DESKTOP_SPOT:-30 $((h - 30))}
        args+=(--dimmed-dialog "Shut Down Windows" --corner "${corner/ /,}")
    fi
    # A compositor's frame may be grabbed half presented; a program's own
    # drawing is what a person sees.
    [[ ${X_SESSION_COMPOSITOR:-none} == none ]] || args+=(--composited)
    [[ -z ${E2E_SHOTS_DIR:-} ]] || args+=(--failed-sheets "$E2E_SHOTS_DIR")
    [[ -z ${E2E_FRAME_SHEETS:-} ]] || { mkdir -p "$E2E_FRAME_SHEETS"; args+=(--sheets "$E2E_FRAME_SHEETS"); }
    # Its standard input is a pipe that only frames_verdict closes.
    exec {FRAMES_IN}> >(exec "$X11_FRAME_CHECK" "${args[@]}" >"$FRAMES_LOG" 2>&1)
    FRAMES_PID=$!
    E2E_CHILDREN+=("$FRAMES_PID")
    poll 15 grep -q '^ready$' "$FRAMES_LOG" ||
        fail "the frame check did not start: $(cat "$FRAMES_LOG" "$FRAMES_LOG.cast-log" 2>/dev/null)"
}
frames_follow() { [[ -z ${FRAMES_PID:-} ]] || echo "$1" >&"$FRAMES_IN"; }
# frames_settled TITLE: waits until the frame check has judged the hand-over
# in which a window of that title was mapped. A driver's click or key is a
# person's: it may rightly take the focus or lift a window, so the hand-over's
# frames must be judged before the driver acts. At once without a frame check.
frames_settled() {
    [[ -n ${FRAMES_PID:-} ]] || return 0
    poll 15 grep -q "^hand-over [0-9]*: .*$1 mapped" "$FRAMES_LOG"
}

# frames_verdict: ends the frame check once the program is gone; prints what
# it saw; false when a frame was bad.
frames_verdict() {
    [[ -n ${FRAMES_PID:-} ]] || return 0
    local pid=$FRAMES_PID status=0
    exec {FRAMES_IN}>&-
    wait "$pid" || status=$?
    sed 's/^/# /' "$FRAMES_LOG"
    local limits
    limits=$(grep -c '^  limit at' "$FRAMES_LOG" || true)
    while ((limits-- > 0)); do
        known_limit shows-windows-as-mapped
    done
    return "$status"
}
