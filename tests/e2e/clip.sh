#!/usr/bin/env bash
# The file-deletion clip on a real X server, in a pure blue picture box: it
# moves from frame to frame, and its key colour shows the box's blue, never
# the button face the clip is drawn on.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

out=$(mktemp)
shots=$(mktemp -d)
"${CLIP_FIXTURE:?CLIP_FIXTURE names the fixture program}" >"$out" 2>&1 &
E2E_CHILDREN+=("$!")

poll 10 grep -q '^clip ' "$out" || fail "the fixture reported no clip: $(cat "$out")"
poll 10 xdotool search --onlyvisible --name '^Clip$' || fail "the Clip form never appeared"
window=$(xdotool search --onlyvisible --name '^Clip$' | head -n 1)
read -r _ cx cy cw ch < <(grep '^clip ' "$out")
[[ $cw -eq 272 && $ch -eq 60 ]] || fail "the clip window is ${cw}x${ch}, expected the clip's 272x60"
read -r wx wy < <(window_origin "$window")
x=$((wx + cx))
y=$((wy + cy))
note "clip at $x,$y"

# The clip's top-left corner is its key colour: once painted, it is blue.
expect_pixel "$x" "$y" "0 0 255" 0 "key colour at the clip's corner"
expect_pixel $((x + cw - 1)) $((y + ch - 1)) "0 0 255" 0 "key colour at the opposite corner"

# shot NAME: the clip's rectangle as raw 8-bit RGB.
shot() { import -window root -crop "${cw}x${ch}+${x}+${y}" -depth 8 "rgb:$shots/$1.rgb"; }
# changed_since OLD NEW: takes NEW, which differs from OLD.
changed_since() { shot "$2" && ! cmp -s "$shots/$1.rgb" "$shots/$2.rgb"; }
# count NAME R G B: pixels of exactly that colour in the shot.
count() {
    convert -size "${cw}x${ch}" -depth 8 "rgb:$shots/$1.rgb" -format %c histogram:info:- |
        awk -v want="($2,$3,$4)" '{
            key = substr($0, index($0, "("), index($0, ")") - index($0, "(") + 1)
            gsub(/ /, "", key)
            if (key == want) n = $1 + 0
        } END { print n + 0 }'
}

shot first
poll 10 changed_since first second || fail "the clip shows the same picture after 10 s"
poll 10 changed_since second third || fail "the clip stopped after its second picture"

total=$((cw * ch))
for name in first second third; do
    buttonface=$(count "$name" 212 208 200)
    blue=$(count "$name" 0 0 255)
    note "$name: $blue of $total pixels blue, $buttonface button face"
    ((buttonface == 0)) || fail "$name: $buttonface pixels show the key colour instead of the box's blue"
    ((blue > total / 2)) || fail "$name: only $blue of $total pixels show the box's blue"
    ((blue < total)) || fail "$name: the clip draws nothing"
done
rm -rf "$out" "$shots"
echo "ok"
