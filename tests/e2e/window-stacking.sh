#!/usr/bin/env bash
# KeepOnTop on plain windows: two windows made topmost one after the other lie
# above a normal window, the later one in front; a window made topmost while
# hidden stays hidden and comes up in front when shown; the native window and
# its native child are never re-created on the way.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

fixture_start
normal=$(fx window normal 100 100 400 300 '#FFFFFF')
first=$(fx window first 150 150 300 200 '#FF0000')
second=$(fx window second 200 200 300 200 '#00FF00')
child=$(fx native first)
poll 10 is_viewable "$second" || fail "windows did not map"
poll 10 stacked_in_order "$normal" "$first" "$second" || fail "map order: $(stacking | xargs)"

# The normal window comes forward first, so the topmost requests must undo it.
fx front normal >/dev/null
poll 10 on_top_of "$normal" "$first" "$second" || fail "plain raise: $(stacking | xargs)"

fx topmost first >/dev/null
fx topmost second >/dev/null
poll 10 stacked_in_order "$normal" "$first" "$second" ||
    fail "after two KeepOnTop: $(stacking | xargs)"
note "after KeepOnTop first, second (bottom to top): $(stacking | xargs)"
[[ $(fx xid first) == "$first" ]] || fail "the first window was re-created"
window_exists "$child" || fail "the native child window died"

if [[ $X_SESSION_WM != none ]]; then
    has_net_state "$first" _NET_WM_STATE_ABOVE || fail "first has no ABOVE state"
    # Kept above: a normal window shown later stays below both.
    late=$(fx window late 120 120 300 200 '#0000FF')
    poll 10 is_viewable "$late" || fail "late window did not map"
    fx front late >/dev/null
    fx front normal >/dev/null
    # The raises are asynchronous: wait until the manager has done the last one.
    poll 10 on_top_of "$normal" "$late" || fail "normal window not raised: $(stacking | xargs)"
    stacked_in_order "$normal" "$first" "$second" && stacked_in_order "$late" "$first" "$second" ||
        fail "a later or raised normal window rose above the topmost ones: $(stacking | xargs)"
    note "after a later normal window: $(stacking | xargs)"
fi

# Topmost while hidden: it stays hidden, and comes up in front when shown.
hidden=$(fx hidden third 250 250 300 200 '#FFFF00')
fx topmost third >/dev/null
fx window witness 300 300 100 100 '#FF00FF' >/dev/null
poll 10 is_viewable "$(fx xid witness)" || fail "witness did not map"
is_viewable "$hidden" && fail "KeepOnTop showed a hidden window"
fx show third >/dev/null
poll 10 is_viewable "$hidden" || fail "third did not map"
poll 10 on_top_of "$hidden" "$first" "$second" "$normal" ||
    fail "the window made topmost while hidden is not in front: $(stacking | xargs)"
[[ $(fx xid third) == "$hidden" ]] || fail "third was re-created"
if [[ $X_SESSION_WM != none ]]; then
    has_net_state "$hidden" _NET_WM_STATE_ABOVE || fail "third has no ABOVE state after show"
fi
note "after showing the hidden topmost window: $(stacking | xargs)"

# Made topmost in the very step that shows it, as the shutdown scene's last
# step does: the manager has not taken the window yet, and must still keep it
# above, in front of the others.
eager=$(fx hidden eager 400 100 200 150 '#00FFFF')
fx show-topmost eager >/dev/null
poll 10 is_viewable "$eager" || fail "eager did not map"
poll 10 on_top_of "$eager" "$hidden" "$first" "$second" "$normal" ||
    fail "the window made topmost as it was shown is not in front: $(stacking | xargs)"
if [[ $X_SESSION_WM != none ]]; then
    poll 10 has_net_state "$eager" _NET_WM_STATE_ABOVE || fail "eager has no ABOVE state"
    fx window later 420 120 200 150 '#FF8000' >/dev/null
    later=$(fx xid later)
    poll 10 is_viewable "$later" || fail "later did not map"
    fx front normal >/dev/null
    fx front later >/dev/null
    # The raises are asynchronous: once the last one is done, look.
    poll 10 on_top_of "$later" "$normal" || fail "later not raised: $(stacking | xargs)"
    on_top_of "$eager" "$later" || fail "a later normal window rose above eager: $(stacking | xargs)"
fi

if [[ $X_SESSION_WM != none ]]; then
    # Off the taskbar, asked before the first show and once shown; the state
    # must survive Qt's own rewrite of it at map time.
    quiet=$(fx hidden quiet 50 50 100 100 '#808080')
    fx notaskbar quiet >/dev/null
    fx show quiet >/dev/null
    poll 10 has_net_state "$quiet" _NET_WM_STATE_SKIP_TASKBAR || fail "quiet is on the taskbar"
    has_net_state "$quiet" _NET_WM_STATE_SKIP_PAGER || fail "quiet is on the pager"
    fx notaskbar witness >/dev/null
    poll 10 has_net_state "$(fx xid witness)" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "a shown window stayed on the taskbar"
    has_net_state "$(fx xid witness)" _NET_WM_STATE_ABOVE && fail "witness became topmost"
fi
fx quit >/dev/null
echo "PASS window-stacking ($X_SESSION_WM)"
