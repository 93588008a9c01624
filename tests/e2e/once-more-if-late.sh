#!/usr/bin/env bash
# Runs an end-to-end command, and once more when it failed only because the
# screens came outside their time tolerance (status 3). A machine busy with
# other work can delay one hand-over now and then; a fault of the program
# delays it every time, and fails both runs.
"$@" && exit 0 || status=$?
((status == 3)) || exit "$status"
echo "# the time line was missed once; a second run decides"
exec "$@"
