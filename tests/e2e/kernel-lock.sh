#!/usr/bin/env bash
# The kernel lock in the running program. While the shutdown dialog shows,
# every thread carries no new privileges and a system call filter, and gdb,
# attached from outside, makes each thread create, open for writing, make a
# folder, unlink, rename and truncate files, open a TCP and a netlink socket
# and start a program: every call is refused with an errno and the folder
# they aim at stays as it was. The show then goes on to its end (a key on the
# black screen, one on the closing page after its guard time) with exit status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
cleanup() {
    [[ -z ${PROGRAM_PID:-} ]] || kill "$PROGRAM_PID" 2>/dev/null || true
    e2e_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
target=$work/target
mkdir "$target"
echo "kept as it is" >"$target/kept"
listing() { find "$target" -printf '%p %s %T@\n' | sort; cat "$target/kept"; }
before=$(listing)

watch_start "$work/watch.log"
"$ONLYAGAME" >"$work/app.out" 2>&1 &
app=$!
E2E_CHILDREN+=("$app")
PROGRAM_PID=$app
shutdown=$(await_window "Shut Down Windows" 1 30)
mark forced-calls

threads=0
for status in /proc/"$app"/task/*/status; do
    threads=$((threads + 1))
    grep -q '^NoNewPrivs:[[:space:]]*1$' "$status" || fail "no NoNewPrivs on $status: $(grep NoNewPrivs "$status")"
    grep -q '^Seccomp:[[:space:]]*2$' "$status" || fail "no filter on $status: $(grep Seccomp "$status")"
done
note "$threads threads, each with NoNewPrivs 1 and Seccomp 2"

FORCE_CALLS_FOLDER=$target timeout 60 gdb -nx -batch -p "$app" -x "$(dirname "$0")/force-calls.py" \
    >"$work/gdb.out" 2>&1 || fail "gdb failed: $(tail -n 5 "$work/gdb.out")"
grep '^forced ' "$work/gdb.out" >"$work/forced" || true
# 9 calls on every thread, each refused with EPERM (1) or EACCES (13).
calls=$(wc -l <"$work/forced")
((calls == 9 * threads)) || fail "$calls forced calls answered, not $((9 * threads)): $(tail -n 5 "$work/gdb.out")"
worked=$(awk '$4 != -1 && $4 != -13' "$work/forced")
[[ -z $worked ]] || fail "calls not refused (thread call result):
$worked"
note "$calls forced calls, each refused: $(awk '{ print $3 "=" $4 }' "$work/forced" | sort -u | tr '\n' ' ')"
after=$(listing)
[[ $after == "$before" ]] || fail "the folder changed:
$before
---
$after"

page=$(answer_black_screen "$shutdown")
close_page "$EPOCHREALTIME"
app_gone() { ! kill -0 "$app" 2>/dev/null; }
poll 10 app_gone || fail "the program did not end after a key on the closing page"
status=0
wait "$app" || status=$?
((status == 0)) || fail "exit status $status: $(tail -n 5 "$work/app.out")"
note "closing page $page; exit status 0"
echo ok
