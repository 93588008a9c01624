#!/usr/bin/env bash
# The X server dies under the running program (KILL_SIGNAL, KILL or TERM, sent
# to the session's Xvfb one second after the screen titled KILL_AT appears):
# the program must end within 5 s with exit status 1, not by a signal and
# without a core dump, and say why in exactly one readable line on stderr.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
: "${X_SESSION_SERVER_PID:?tools/x-session names its server}"
signal=${KILL_SIGNAL:-KILL}
at=${KILL_AT:-'C:\etc'}
work=$(mktemp -d)
mkdir "$work/cwd"
trap 'e2e_cleanup; rm -rf "$work"' EXIT

watch_start "$work/watch.log"
# Started in a folder of its own with core dumps allowed (a core_pattern
# without a path puts one there), under a wrapper that writes the wait status
# as the kernel gave it: "exit-status signal core-dumped". bash's own wait
# would fold a dump into 128 + signal.
(
    cd "$work/cwd"
    ulimit -c unlimited 2>/dev/null || true
    exec perl -e 'my $out = shift; my $s = system { $ARGV[0] } @ARGV;
        open(my $f, ">", $out) or die "$out: $!";
        print $f join(" ", $s >> 8, $s & 127, ($s & 128) ? 1 : 0), "\n";' \
        "$work/status" "$ONLYAGAME"
) >"$work/stdout" 2>"$work/stderr" &
E2E_CHILDREN+=("$!")

poll 15 grep -q ' map .* Please Wait..$' "$WATCH_LOG" || fail "the splash never appeared; the program said: $(cat "$work/stderr")"
PROGRAM_PID=$(awk '$2 == "map" && / Please Wait..$/ { print $4; exit }' "$WATCH_LOG")
E2E_CHILDREN+=("$PROGRAM_PID")
await_window "$at" 1 25 >/dev/null
pause 1
[[ ! -e $work/status ]] || fail "the program ended before the server did: $(cat "$work/status")"

display=${DISPLAY#:}
display=${display%%.*}
kill -"$signal" "$X_SESSION_SERVER_PID"
killed_at=${EPOCHREALTIME/./}
note "sent SIG$signal to the X server (pid $X_SESSION_SERVER_PID, :$display) with \"$at\" up"

# A killed server leaves its lock and socket behind; they are this session's.
server_gone() { [[ ! -e /proc/$X_SESSION_SERVER_PID ]] || grep -q '^State:.*Z' "/proc/$X_SESSION_SERVER_PID/status"; }
poll 5 server_gone || fail "the X server outlived SIG$signal"
if [[ $(tr -dc 0-9 2>/dev/null <"/tmp/.X$display-lock") == "$X_SESSION_SERVER_PID" ]]; then
    rm -f "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display"
fi

poll 5 test -s "$work/status" || fail "the program still runs 5 s after its X server died"
ended_ms=$(((${EPOCHREALTIME/./} - killed_at) / 1000))
read -r status termsig core <"$work/status"
note "the program ended about $ended_ms ms after the server: exit status $status, signal $termsig, core dumped $core"
mapfile -t said <"$work/stderr"
note "it said on stderr (${#said[@]} lines): $(head -c 1000 "$work/stderr" | cat -A)"

errors=0
check() { "${@:2}" || { echo "FAIL: $1" >&2; errors=$((errors + 1)); }; }
if ((termsig == 0)); then
    check "exit status $status, not 1" test "$status" -eq 1
else
    check "ended by signal $termsig, not with exit status 1" false
fi
check "a core was dumped" test "$core" -eq 0 -a -z "$(ls "$work/cwd")"
check "${#said[@]} lines on stderr, not one" test "${#said[@]}" -eq 1
line=${said[0]:-}
readable() { [[ $line == *[[:alpha:]]* && $line != *[![:print:]]* && ${#line} -le 200 ]]; }
check "the line on stderr is not a readable sentence: $(cat -A <<<"$line")" readable
((errors == 0)) || fail "$errors checks failed"
echo ok
