#!/usr/bin/env bash
# The cursor probe's three calls: GetCursorPos, WindowFromPoint and
# GetClassNameA find a foreign window's WM_CLASS class, our own picture box's
# runtime class (inside its native client window too), our form's over our
# button, which has no window of its own, and nothing over the bare root.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

foreign=$(foreign_window --class ThunderCommandButton --title foreign --geometry 120x40+600+500)
poll 10 is_viewable "$foreign" || fail "foreign window did not map"
fixture_start
form=$(fx window form 100 100 300 200 '#D4D0C8')
fx button form 20 20 100 30 >/dev/null
fx picture form 150 20 100 60 >/dev/null
poll 10 is_viewable "$form" || fail "form did not map"

read -r fx_ fy < <(window_origin "$foreign")
read -r ox oy < <(window_origin "$form")

probe_at() {
    xdotool mousemove "$1" "$2"
    fx probe
}

read -r handle class < <(probe_at $((fx_ + 60)) $((fy + 20)))
[[ $class == ThunderCommandButton ]] || fail "over the foreign window: '$class' ($handle)"
note "over the foreign window: $handle $class"
# The same window keeps its handle.
read -r again _ < <(probe_at $((fx_ + 10)) $((fy + 10)))
[[ $again == "$handle" ]] || fail "foreign window got a new handle: $again, was $handle"

read -r handle class < <(probe_at $((ox + 70)) $((oy + 35)))
[[ $class == FormsForm ]] || fail "over our button: '$class' ($handle)"
note "over our button: $handle $class"

read -r picture class < <(probe_at $((ox + 200)) $((oy + 21)))
[[ $class == FormsPictureBox ]] || fail "over our picture box's edge: '$class' ($picture)"
read -r handle class < <(probe_at $((ox + 200)) $((oy + 50)))
[[ $handle == "$picture" ]] || fail "inside our picture box: '$class' ($handle, box $picture)"
note "over our picture box: $handle $class"

read -r handle class < <(probe_at $((ox + 250)) $((oy + 150)))
[[ $class == FormsForm ]] || fail "over our form: '$class' ($handle)"
note "over our form: $handle $class"

# Our form in front of the foreign window: ours wins where they overlap.
fx geometry form 550 450 300 200 >/dev/null
fx front form >/dev/null
# (Command substitution, not a pipe: the fixture's pipes reach no subshell.)
covered() {
    local reply
    reply=$(fx probe)
    [[ ${reply#* } == FormsForm ]]
}
xdotool mousemove $((fx_ + 60)) $((fy + 20))
poll 10 covered || fail "the foreign window is still found under our form"

read -r handle class < <(probe_at 5 5)
[[ $handle == 0x0 ]] || fail "over the bare root: '$class' ($handle)"
note "over the bare root: $handle"
fx quit >/dev/null
echo "PASS pointer-window ($X_SESSION_WM)"
