#!/usr/bin/env bash
# A whole run of the program in a bare environment, under strace:
#   EMPTY_ENV=unset          no HOME, XDG_RUNTIME_DIR or DBUS_SESSION_BUS_ADDRESS
#   EMPTY_ENV=readonly-home  HOME a folder nobody may write, no XDG_RUNTIME_DIR
#   EMPTY_ENV=desktop-bus    a live session bus, and an accessibility bus, as on
#                            every desktop: the program must ask neither
# Where a library would fall back on a folder of its own choosing it must not
# create one: no folder made, no file opened for writing, no connection but to
# the X server, no dbus-launch, no program started. strace sees every attempt,
# whoever runs the test (root could write to the read-only home, so it is the
# attempt that fails the test). The scenario still runs to its end (a key on
# the black screen, one on the closing page after its guard time) with exit status 0, and
# no key makes the program read an input method's compose table.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${ONLYAGAME:?ONLYAGAME names the program}"
work=$(mktemp -d)
chmod 711 "$work"
mkdir -m 555 "$work/cwd"
trace=$work/strace.log
: >"$trace"

user=$(id -un)
# Qt's fallback for a missing XDG_RUNTIME_DIR; removed after the run if the
# run made it, so that the next run meets the same machine.
fallback_runtime=/tmp/runtime-$user
fallback_existed=$([[ -e $fallback_runtime ]] && echo yes || echo no)
cleanup() {
    # strace outlives a signal while its tracee runs: end the program first.
    [[ -z ${PROGRAM_PID:-} ]] || kill "$PROGRAM_PID" 2>/dev/null || true
    e2e_cleanup
    [[ $fallback_existed == yes ]] || rm -rf "$fallback_runtime"
    [[ -z ${bus_pid:-} ]] || kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

case ${EMPTY_ENV:-unset} in
    unset) program_env=(env -u HOME -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS) ;;
    readonly-home)
        mkdir -m 555 "$work/home"
        program_env=(env -u XDG_RUNTIME_DIR HOME="$work/home")
        ;;
    desktop-bus)
        # A bus of our own, so the test needs no desktop and leaves none behind.
        read -r bus_address bus_pid < <(dbus-daemon --session --fork --nopidfile \
            --address="unix:path=$work/bus" --print-address=1 --print-pid=1 | paste -s -d ' ')
        [[ -n $bus_pid ]] || fail "no session bus started"
        program_env=(env DBUS_SESSION_BUS_ADDRESS="$bus_address" AT_SPI_BUS_ADDRESS="$bus_address")
        ;;
    *) fail "EMPTY_ENV is unset, readonly-home or desktop-bus, not $EMPTY_ENV" ;;
esac
note "as $user: ${program_env[*]}"

watch_start "$work/watch.log"
(cd "$work/cwd" && exec "${program_env[@]}" strace -f --seccomp-bpf \
    -e trace=%file,%process,%network,$LOCK_CALLS -o "$trace" "$ONLYAGAME") >"$work/app.out" 2>&1 &
app=$!
E2E_CHILDREN+=("$app")

said() { head -c 2000 "$work/app.out"; }
poll 20 grep -q ' map .* Please Wait..$' "$WATCH_LOG" || fail "the splash never appeared; the program said: $(said)"
PROGRAM_PID=$(awk '$2 == "map" && / Please Wait..$/ { print $4; exit }' "$WATCH_LOG")
for title in "Confirm Folder Delete" 'C:\etc' "Deleting..."; do
    await_window "$title" 1 20 >/dev/null
done
shutdown=$(await_window "Shut Down Windows" 1 20)
page=$(answer_black_screen "$shutdown")
close_page "$EPOCHREALTIME"
app_gone() { ! kill -0 "$app" 2>/dev/null; }
poll 10 app_gone || fail "the program did not end after a key on the closing page:
$(grep -E ' (mark|map|unmap) ' "$WATCH_LOG" | tail -n 6)"
status=0
wait "$app" || status=$?
note "closing page $page; exit status $status"
[[ -z $(said) ]] || note "the program said: $(said)"

# Every finding is shown before the verdict.
errors=0
if grep -q 'dbus-launch' "$trace"; then
    echo "FAIL: the run looked for dbus-launch: $(grep 'dbus-launch' "$trace" | head -n 5)" >&2
    errors=$((errors + 1))
fi
if grep -E '/X11/locale/[^"]*/Compose"' "$trace" | grep -vq ENOENT; then
    echo "FAIL: a key made the run read a compose table: $(grep '/Compose"' "$trace" | head -n 3)" >&2
    errors=$((errors + 1))
fi
((status == 0)) || { echo "FAIL: exit status $status" >&2; errors=$((errors + 1)); }
check_system_calls "$trace"
((errors == 0)) || fail "$errors checks failed"
echo ok
