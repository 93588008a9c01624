#!/usr/bin/env bash
# The Debian package as a user gets it: its name and control fields, lintian,
# its files unpacked into a throw-away root, the desktop entry and AppStream
# metadata under their validators, and the unpacked program answering its two
# options and playing the whole scenario on a private X session (openbox and
# picom), driven as the e2e ring drives the built one. A real install and
# removal through apt in a chroot follows when PACKAGE_TEST_APT=chroot.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$build/onlyagame_${version}_${arch}.deb
[[ -n $version && -f $deb ]] || { echo "FAIL: no package $deb" >&2; exit 1; }
echo "# $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# --- control fields ---------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
echo "# Depends: $depends"
echo "# Installed-Size: $(field Installed-Size) KiB"
check "package name" test "$(field Package)" = onlyagame
check "package version is the project's" test "$(field Version)" = "$version"
check "section games" test "$(field Section)" = games
check "a maintainer" test -n "$(field Maintainer)"
# What apt must pull in on a fresh machine: both faces, and the Qt, C and
# seccomp libraries that shlibdeps found in the program.
for dependency in fonts-wine fonts-urw-base35 libqt6widgets6 libqt6gui6 libqt6core6 libc6 libxcb1 libseccomp2; do
    check "depends on $dependency" grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends"
done

# --- lintian: no errors, no warnings ----------------------------------------
lintian_out=$(lintian --fail-on error,warning "$deb") && lintian_ok=true || lintian_ok=false
[[ -z $lintian_out ]] || echo "$lintian_out"
check "lintian finds no error or warning" $lintian_ok
# The program is built with Debian's hardening: lintian's notes on it are
# only informational, so they are asked for.
hardening=$(lintian -I --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,hardening-no-pie "$deb" || true)
[[ -z $hardening ]] || echo "$hardening"
check "lintian finds the program hardened" test -z "$hardening"

# --- the files, unpacked as dpkg would --------------------------------------
dpkg-deb -x "$deb" "$root"
expected=$(sort <<'LIST'
/usr/games/onlyagame 755
/usr/share/applications/onlyagame.desktop 644
/usr/share/doc/onlyagame/changelog.gz 644
/usr/share/doc/onlyagame/copyright 644
/usr/share/icons/hicolor/128x128/apps/onlyagame.png 644
/usr/share/icons/hicolor/16x16/apps/onlyagame.png 644
/usr/share/icons/hicolor/256x256/apps/onlyagame.png 644
/usr/share/icons/hicolor/32x32/apps/onlyagame.png 644
/usr/share/icons/hicolor/48x48/apps/onlyagame.png 644
/usr/share/icons/hicolor/64x64/apps/onlyagame.png 644
/usr/share/man/man6/onlyagame.6.gz 644
/usr/share/metainfo/org.onlyagame.onlyagame.metainfo.xml 644
LIST
)
found=$(cd "$root" && find . ! -type d -printf '/%P %m\n' | sort)
check "exactly the expected files, with their modes" test "$found" = "$expected"
[[ $found == "$expected" ]] || diff <(echo "$expected") <(echo "$found") >&2 || true
check "no directory writable by others than root" \
    test -z "$(cd "$root" && find . -type d -perm /022 -printf '%P\n')"

desktop=$root/usr/share/applications/onlyagame.desktop
check "desktop entry is valid" desktop-file-validate "$desktop"
# The menu starts the installed program, whatever PATH the session has, and shows its icon.
check "desktop entry starts the installed program" test -x "$root$(sed -n 's/^Exec=//p' "$desktop")"
check "desktop entry's icon is installed" \
    test -f "$root/usr/share/icons/hicolor/48x48/apps/$(sed -n 's/^Icon=//p' "$desktop").png"
check "AppStream metadata is valid" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.onlyagame.onlyagame.metainfo.xml"
for size in 16 32 48 64 128 256; do
    check "icon $size is ${size}x$size" test \
        "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x$size/apps/onlyagame.png")" = "${size}x$size"
done
check "manual page renders without warnings" \
    test -z "$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/onlyagame.6.gz" 2>&1 >/dev/null)"
# Bumping the project's version needs a changelog entry for it.
check "changelog's latest entry is this version" test \
    "$(zcat "$root/usr/share/doc/onlyagame/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version"

# --- the unpacked program ---------------------------------------------------
program=$root/usr/games/onlyagame
# Both answers come before any display is looked for.
answer() { env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@"; }
check "--version answers with the package's version" \
    test "$(answer --version | head -n 1)" = "onlyagame $version"
check "--help says it is harmless" grep -q "deletes, writes and sends nothing" <(answer --help)
check "--version says what the kernel lets it lock" grep -q "^Kernel lock: .*seccomp" <(answer --version)
check "--help and --version end with status 0" answer --help --version >/dev/null
# Any other argument is ignored: the show starts, and without a display it cannot.
check "other arguments start the show" test "$(answer junk 2>&1 >/dev/null)" = \
    "onlyagame: no X display: DISPLAY is not set"

# The whole scenario as the e2e ring plays it, with the program that ONLYAGAME names.
scenario=(env X11_WINDOW_WATCH="$build/tests/e2e/watch/x11-window-watch"
    X11_FOREIGN_WINDOW="$build/tests/e2e/fixtures/x11-foreign-window"
    TIMELINE_TABLE="$build/timeline/timeline.txt" SCENARIO_TIMERS="$build/timeline/timers.sh"
    E2E_SHOTS_DIR="$build/package-test-shots"
    "$source_dir/tools/x-session"
    --wm openbox --compositor picom --panel top -- "$source_dir/tests/e2e/scenario.sh")
echo "# the whole scenario with the unpacked program"
check "the unpacked program plays the whole scenario" env ONLYAGAME="$program" "${scenario[@]}"

if [[ ${PACKAGE_TEST_APT:-} == chroot ]]; then
    echo "# apt install in a fresh bookworm, the whole scenario there, apt remove"
    check "apt installs the package in a fresh system, where it plays the whole scenario, and removes it" \
        "$here/apt-in-chroot.sh" "$deb" "${scenario[@]}"
fi

if ((failures > 0)); then
    echo "package-test: $failures checks failed" >&2
    exit 1
fi
echo "package-test: all checks passed"
