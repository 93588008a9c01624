#!/usr/bin/env bash
# The careless user's verdicts, against stand-ins whose fault is known: a
# program that crashes, one that exits with an error, and one that lives
# windowless for longer than the careless user allows. Each must fail with its
# own reason; a driver that passed them would pass a broken program too.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

: "${CARELESS_USER:?CARELESS_USER names the driver}"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/$1"
    chmod +x "$work/$1"
}
stand_in crash 'ulimit -c 0; kill -SEGV $$'
stand_in error 'exit 3'
stand_in windowless 'exec sleep 4'

# expect STAND-IN REASON: the driver fails the stand-in and names the reason
# (an extended regular expression).
expect() {
    local status=0
    "$CARELESS_USER" --seed 1 "$work/$1" >"$work/$1.out" 2>&1 || status=$?
    ((status == 1)) || { cat "$work/$1.out"; fail "$1: driver status $status, not 1"; }
    grep -Eq "^FAIL seed 1: $2" "$work/$1.out" || { cat "$work/$1.out"; fail "$1: no '$2'"; }
    grep -q '^replay: careless-user --seed 1' "$work/$1.out" || fail "$1: no replay line"
    note "$1: $(grep -m1 '^FAIL' "$work/$1.out")"
}
expect crash 'crashed: killed by signal 11'
expect error 'ended with exit 3'
# Windowless for its 4 s, or longer as a busy machine reaps it late: more than
# the 3 s allowed either way.
expect windowless 'alive with none of its windows shown for ([4-9]|[1-9][0-9])\.[0-9] s'
