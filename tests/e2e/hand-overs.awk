# Judges one run's hand-overs: reads the time line table (TIMELINE_TABLE), then
# the window watcher's log of the run, and prints what it finds, a line each,
# "# ..." for a figure and "FAIL: ..." for a fault.
#
#   awk -v pid=PROGRAM_PID -v requests_in_order=0|1 -v lengths=hold|report \
#       [-v unsent="KEY..."] -f hand-overs.awk timeline.txt watch.log
#
# unsent names the key marks that the driver did not send, as the screen they
# end had ended already: their rows are not judged.
#
# Held, whatever the machine's load:
# - every row happened, and the screens came in the order of the table's rows
#   (the maps of one due time may come in any order among themselves: a
#   window manager maps in its own time);
# - each row came about its nominal time after the row it counts from (a
#   screen's end from its start, a screen's start from the hand-over before
#   it), within a quarter of that time or 500 ms, whichever is larger: a
#   missing or tenfold timer falls outside, a late frame does not
#   (lengths=report only prints them);
# - a row due at a key came after the server took that key;
# - with requests_in_order=1 (no window manager, so that the server's events
#   keep the order of the program's requests): at each hand-over the new
#   screens were shown before the old ones went.
# Printed only: the time line from the first screen's map, each row's error
# against its nominal time, and the largest of the maps' errors; `make bench`
# holds those to their goal.
#
# A hand-over's moment is the first event of its due time in the log: an
# unmap is the program's own act, a map of a managed window waits for the
# window manager. The first screen starts when its window was created, as no
# manager delays that.

function fail(text) {
    print "FAIL: " text
    failures++
}

function ms(micros) { return micros / 1000 }

function numeric(due) { return due ~ /^[0-9]+$/ }

# Which group of rows the row belongs to: rows of the same due time share one.
function group_of(row) { return group[due[row]] }

FNR == NR {
    if ($0 ~ /^#/) next
    count = split($0, field, / *[|] */)
    if (count != 5) next
    rows++
    what[rows] = field[1]; event[rows] = field[2]; title[rows] = field[3]
    nth[rows] = field[4]; due[rows] = field[5]
    if (!(due[rows] in group)) group[due[rows]] = ++groups
    next
}

{
    stamp = $1; kind = $2
    if (kind == "mark") {
        pending[$3] = 1
    } else if (kind == "key-press") {
        for (m in pending) { key_at[m] = stamp; key_server[m] = $4 }
        delete pending
    } else if (kind == "create") {
        if (!($3 in created)) created[$3] = stamp
    } else if ((kind == "map" || kind == "unmap") && $4 == pid) {
        name = $0
        for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", name)
        if (kind == "map" && !(($3, "map") in at)) {
            window[name, ++shown[name]] = $3
            if (first == "") first = $3
        }
        if (!(($3, kind) in at)) at[$3, kind] = stamp
    }
}

END {
    if (first == "") { fail("the program showed no window"); exit 1 }
    origin = at[first, "map"]
    start = first in created ? created[first] : origin
    if (first in created)
        printf "# the first screen was mapped %.1f ms after its window was created\n", ms(origin - start)

    for (r = 1; r <= rows; r++) {
        id = window[title[r], nth[r]]
        if (id == "" || !((id, event[r]) in at)) {
            fail(what[r] " never happened (no " event[r] " of \"" title[r] "\" #" nth[r] ")")
            continue
        }
        t[r] = at[id, event[r]]
        g = group_of(r)
        if (!(g in moment) || t[r] < moment[g]) moment[g] = t[r]
        if (event[r] == "map") {
            if (!(g in first_map) || t[r] < first_map[g]) first_map[g] = t[r]
            if (!(g in last_map) || t[r] > last_map[g]) last_map[g] = t[r]
        }
    }

    # The time line as the benchmark measures it, from the first screen's map.
    worst = 0
    for (r = 1; r <= rows; r++) {
        if (!(r in t)) continue
        if (numeric(due[r])) {
            error = ms(t[r] - origin) - due[r]
            # An old screen's window stays until the new one is on the
            # screen: its unmap tells nothing of the timers.
            if (event[r] == "map" && (error < 0 ? -error : error) > worst) worst = error < 0 ? -error : error
            printf "# %-24s %9.1f ms (nominal %6d, %+7.1f)\n", what[r], ms(t[r] - origin), due[r], error
        } else if (due[r] in key_at) {
            printf "# %-24s %9.1f ms (%+7.1f after the server took %s)\n", what[r], ms(t[r] - origin),
                ms(t[r] - key_at[due[r]]), due[r]
        }
    }
    printf "# worst timed hand-over error: %.1f ms (goal <= 5 ms)\n", worst

    # Each row against the row it counts from.
    for (r = 1; r <= rows; r++) {
        if (!(r in t)) continue
        if (!numeric(due[r])) {
            if (index(" " unsent " ", " " due[r] " ")) {
                print "# not judged: " what[r] ": no key " due[r] " was sent"
            } else if (!(due[r] in key_at)) {
                fail(what[r] ": the server took no key after the mark " due[r])
            } else if (t[r] < key_at[due[r]]) {
                fail(what[r] " came before the key " due[r] " that brings it")
            }
            continue
        }
        from = 0
        if (event[r] == "unmap") {
            for (s = 1; s <= rows; s++)
                if (event[s] == "map" && title[s] == title[r] && nth[s] == nth[r]) from = due[s]
        } else {
            for (s = 1; s < r; s++)
                if (numeric(due[s]) && due[s] < due[r] && due[s] > from) from = due[s]
        }
        if (from == 0) {
            since = start; reference = "the first screen's start"
        } else {
            since = moment[group[from]]; reference = "the hand-over due at " from " ms"
        }
        nominal = due[r] - from
        bound = nominal / 4 > 500 ? nominal / 4 : 500
        took = ms(t[r] - since)
        off = took - nominal
        if (off > bound || off < -bound) {
            text = sprintf("%s came %.1f ms after %s, not %d ms ± %d", what[r], took, reference, nominal, bound)
            if (lengths == "report") print "# OUTSIDE ITS BOUND: " text
            else fail(text)
        } else {
            printf "# %-24s %9.1f ms after %s (nominal %d ± %d)\n", what[r], took, reference, nominal, bound
        }
    }

    # The screens in the table's order: each group's maps after the last map
    # of the group before it, and the first screen before all of them.
    previous = origin; previous_what = "the first screen"
    for (g = 1; g <= groups; g++) {
        if (!(g in first_map)) continue
        for (r = 1; r <= rows; r++)
            if (group_of(r) == g && event[r] == "map" && (r in t) && t[r] <= previous)
                fail(what[r] " came before " previous_what)
        previous = last_map[g]
        for (r = 1; r <= rows; r++)
            if (group_of(r) == g && event[r] == "map" && (r in t) && t[r] == previous) previous_what = what[r]
    }

    if (requests_in_order) {
        for (r = 1; r <= rows; r++) {
            if (event[r] != "unmap" || !(r in t)) continue
            for (s = 1; s <= rows; s++)
                if (event[s] == "map" && due[s] == due[r] && (s in t) && t[s] > t[r])
                    fail(what[r] " before " what[s] ": the old screen went before the new one was shown")
        }
    }
    exit failures > 0
}
