#!/usr/bin/env bash
# The runtime's own frames, refused and accepted closes, a key reaching the
# enabled text box, and the exit status, on a real X server.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

out=$(mktemp)
"$FORMS_FIXTURE" >"$out" 2>&1 &
pid=$!
E2E_CHILDREN+=("$pid")

poll 10 xdotool search --onlyvisible --name '^Guarded$' || fail "the Guarded form never appeared"
poll 10 xdotool search --onlyvisible --name '^Tool$' || fail "the Tool form never appeared"
guarded=$(xdotool search --onlyvisible --name '^Guarded$' | head -n 1)
tool=$(xdotool search --onlyvisible --name '^Tool$' | head -n 1)

# Frames by pixels: BorderStyle 1 has a 3-pixel dialog frame, an 18-pixel
# caption bar and only a close box; BorderStyle 4 a 15-pixel caption.
read -r gx gy gw gh < <(xwininfo -id "$guarded" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
[[ $gw -eq $((300 + 6)) && $gh -eq $((100 + 6 + 19)) ]] || fail "Guarded outer size ${gw}x${gh}, expected 306x125"
# Close box: 16x14 button face at the right end of the caption bar, with the
# black cross in its middle.
# The box spans x = w-20 .. w-5 and y = 5 .. 18 with a two-line bevel.
expect_pixel $((gx + gw - 18)) $((gy + 8)) "212 208 200" 0 "close box face"
expect_pixel $((gx + gw - 13)) $((gy + 10)) "0 0 0" 0 "close box cross"
# No maximise or minimise button: the caption bar goes on left of the close box.
left_of_box=$(pixel $((gx + gw - 30)) $((gy + 8)))
[[ $left_of_box != "212 208 200" ]] || fail "a button stands left of the close box"
read -r tx ty tw th < <(xwininfo -id "$tool" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
[[ $th -eq $((67 + 6 + 16)) ]] || fail "Tool outer height $th, expected 89"

# A refused close leaves the form; the accepted one after it proves the
# refused one was handled (events come in order).
if [[ -n $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') ]]; then
    xdotool windowactivate --sync "$guarded" key alt+F4
    wmctrl -i -c "$guarded"
    wmctrl -i -c "$tool"
    poll 10 grep -q "tool closed" "$out" || fail "Tool did not close"
    [[ $(grep -c "refused close" "$out") -ge 2 ]] || fail "Alt+F4 and wmctrl -c did not both reach Guarded"
    is_viewable "$guarded" || fail "Guarded closed although it refused"
fi

# A key typed on the active form reaches its enabled text box and ends the run.
xdotool windowactivate --sync "$guarded" 2>/dev/null || xdotool windowfocus --sync "$guarded"
xdotool type --delay 0 x
status=0
wait "$pid" || status=$?
grep -q "KeyPress 120" "$out" || fail "the key did not reach the text box: $(cat "$out")"
[[ $status -eq 0 ]] || fail "exit status $status after the last form unloaded"

# Without a display: one line naming it, status 1, at once.
status=0
msg=$(env -u DISPLAY "$FORMS_FIXTURE" 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "no display gave status $status"
[[ $(printf '%s\n' "$msg" | wc -l) -eq 1 && $msg == *DISPLAY* ]] || fail "no display printed: $msg"
rm -f "$out"
echo "ok"
