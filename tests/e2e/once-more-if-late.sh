#!/usr/bin/env bash
# Runs an end-to-end command, and once more when it failed only because the
# screens came outside their time tolerance (status 3). A machine busy with
# other work can delay one hand-over now and then; a fault of the program
# delays it every time, and fails both runs. Every miss is kept visible: its
# lines go to the error output and, when E2E_MISSES_LOG names a file, there
# too, where `make test` shows them after the rings however the rerun ends.
first=$(mktemp)
trap 'rm -f "$first"' EXIT
"$@" | tee "$first"
status=${PIPESTATUS[0]}
((status == 3)) || exit "$status"
misses=$(grep 'OUTSIDE THE TOLERANCE' "$first")
echo "# the time line was missed once; a second run decides" >&2
echo "$misses" >&2
if [[ -n ${E2E_MISSES_LOG:-} ]]; then
    printf '%s (first run of %s):\n%s\n' "$(date -u +%FT%TZ)" "${*: -1}" "$misses" >>"$E2E_MISSES_LOG"
fi
"$@"
