#!/usr/bin/env bash
# SetLayeredWindowAttributes on a black window over a known background: at
# alpha 122 each channel shows background x 133/255, at 255 the window is
# black, whether a compositor blends it or the program dims a picture of the
# screen itself. The window is made translucent while hidden, shown, then
# grown, as the black screen form is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Background (200,100,50) and a white box, so that the dimmed screen is seen to
# be the real one and not a flat colour.
background_window >/dev/null
white=$(foreign_window --class WhiteBox --title white --geometry 200x100+380+330 --color FFFFFF)
poll 10 is_viewable "$white" || fail "white box did not map"
read -r wx wy < <(window_origin "$white")
expect_pixel 120 120 "200 100 50" 0 "background"
expect_pixel $((wx + 100)) $((wy + 50)) "255 255 255" 0 "white box"

fixture_start
black=$(fx hidden black 250 250 500 350 '#000000')
[[ $(fx alpha black 122) == 0 ]] || fail "SetLayeredWindowAttributes reported an error"
is_viewable "$black" && fail "opacity showed the hidden window"
fx show black >/dev/null
poll 10 is_viewable "$black" || fail "black window did not map"
read -r bx by < <(window_origin "$black")

dim_bg="104 52 26"   # (200,100,50) x 133/255
dim_white="133 133 133"
expect_pixel $((bx + 20)) $((by + 20)) "$dim_bg" 2 "alpha 122 over the background"
expect_pixel $((wx + 100)) $((wy + 50)) "$dim_white" 2 "alpha 122 over the white box"
expect_pixel 120 120 "200 100 50" 0 "outside the window"

# Grown after it appeared, as a maximised form is: the new area is dimmed too.
old_origin="$bx $by"
fx geometry black 60 60 900 650 >/dev/null
moved() { [[ $(window_origin "$black") != "$old_origin" ]]; }
poll 10 moved || fail "black window did not move"
read -r bx by < <(window_origin "$black")
expect_pixel $((bx + 10)) $((by + 10)) "$dim_bg" 2 "alpha 122 after growing"
expect_pixel $((wx + 100)) $((wy + 50)) "$dim_white" 2 "white box after growing"

[[ $(fx alpha black 255) == 0 ]] || fail "SetLayeredWindowAttributes reported an error at 255"
expect_pixel $((bx + 10)) $((by + 10)) "0 0 0" 0 "alpha 255"
expect_pixel $((wx + 100)) $((wy + 50)) "0 0 0" 0 "alpha 255 over the white box"

# Translucent again while shown: what lies behind is still known.
fx alpha black 122 >/dev/null
expect_pixel $((wx + 100)) $((wy + 50)) "$dim_white" 2 "alpha 122 again"

# A compositor that starts or stops while the program runs is followed: the
# next opacity goes to it as the window's property, and back to the dimmed
# picture once it has gone.
if [[ ${X_SESSION_COMPOSITOR:-none} == none ]]; then
    picom --backend xrender --config /dev/null >/dev/null 2>&1 &
    picom_pid=$!
    E2E_CHILDREN+=("$picom_pid")
    compositor_up() { xwininfo -root -children | grep -q '"picom"'; }
    poll 15 compositor_up || fail "picom did not start"
    # Qt writes the property at every change; fully opaque is all ones.
    has_opacity() { xprop -id "$black" _NET_WM_WINDOW_OPACITY | grep -q ' = [0-9]' &&
        ! xprop -id "$black" _NET_WM_WINDOW_OPACITY | grep -q ' = 4294967295$'; }
    opacity_to_compositor() { fx alpha black 122 >/dev/null && has_opacity; }
    poll 5 opacity_to_compositor || fail "a compositor started later got no opacity property"
    kill "$picom_pid"
    wait "$picom_pid" 2>/dev/null || true
    opacity_by_picture() { fx alpha black 121 >/dev/null && ! has_opacity; }
    poll 5 opacity_by_picture || fail "the opacity property stayed after the compositor had gone"
    expect_pixel $((wx + 100)) $((wy + 50)) "133 133 133" 3 "alpha 121 dimmed by the program again"
fi
fx quit >/dev/null
echo "PASS window-opacity (compositor: $X_SESSION_COMPOSITOR)"
