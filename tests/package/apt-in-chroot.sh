#!/usr/bin/env bash
# A real `apt install ./onlyagame_*.deb` on a fresh Debian bookworm: a minimal
# system made by debootstrap, into which apt must pull every dependency of the
# package; the installed program answers --version with every library bound;
# `apt remove` then leaves none of its files. Needs root and the Debian mirror.
# A COMMAND given after the package runs while it is installed, with ONLYAGAME
# naming a program that starts the installed one inside the new system (X
# clients there reach the host's X servers through their abstract sockets).
# The downloaded packages stay in CHROOT_CACHE (default: beside the package) so
# that a second run downloads nothing; the system itself is thrown away.
# Usage: apt-in-chroot.sh PACKAGE.deb [COMMAND...]
set -euo pipefail
deb=$(realpath "${1:?usage: apt-in-chroot.sh PACKAGE.deb [COMMAND...]}")
shift
mirror=${CHROOT_MIRROR:-http://deb.debian.org/debian}
cache=${CHROOT_CACHE:-$(dirname "$deb")/chroot-cache}
mkdir -p "$cache/debootstrap" "$cache/apt"
root=$(mktemp -d /tmp/onlyagame-chroot.XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
mounted=()
# The system is removed only when nothing is mounted in it any more: a removal
# would otherwise reach through into the cache or /proc.
cleanup() {
    local m left=0
    for m in "${mounted[@]}"; do
        mountpoint -q "$m" || continue
        umount "$m" 2>/dev/null || umount -l "$m" || left=1
    done
    if ((left)); then
        echo "apt-in-chroot: $root still has mounts; left in place" >&2
    else
        rm -rf "$root" "$root.onlyagame"
    fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

echo "# debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror" \
    >"$cache/debootstrap.log" 2>&1 || { tail -20 "$cache/debootstrap.log"; fail "debootstrap"; }
# What apt downloads for the package stays in the cache too.
mounted+=("$root/var/cache/apt/archives")
mount --bind "$cache/apt" "$root/var/cache/apt/archives" || fail "cannot bind the cache"
mounted=("$root/proc" "${mounted[@]}")
mount -t proc proc "$root/proc" || fail "cannot mount /proc"

cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends "./tmp/$name" >"$cache/apt-install.log" 2>&1 ||
    { tail -20 "$cache/apt-install.log"; fail "apt install ./$name"; }
echo "# apt install ./$name: $(grep -c '^Setting up' "$cache/apt-install.log") packages set up"
for dependency in onlyagame fonts-wine fonts-urw-base35 libqt6widgets6; do
    [[ $(in_root dpkg-query -W -f='${Status}' "$dependency") == "install ok installed" ]] ||
        fail "$dependency is not installed"
done
files=$(in_root dpkg-query -L onlyagame | while read -r f; do [[ -d $root$f ]] || echo "$f"; done)
version=$(in_root dpkg-query -W -f='${Version}' onlyagame)
answer=$(in_root env LD_BIND_NOW=1 /usr/games/onlyagame --version | head -n 1)
[[ $answer == "onlyagame $version" ]] || fail "installed program answered: $answer"
echo "# installed: $answer, $(wc -l <<<"$files") files"
if (($# > 0)); then
    # chroot executes the program in its own place, so its id is the one the command sees.
    launcher=$root.onlyagame
    printf '#!/bin/sh\nexec chroot %q /usr/games/onlyagame "$@"\n' "$root" >"$launcher"
    chmod +x "$launcher"
    ONLYAGAME=$launcher "$@" || { rm -f "$launcher"; fail "$* with the installed program"; }
    rm -f "$launcher"
fi

in_root apt-get remove -y -q onlyagame >"$cache/apt-remove.log" 2>&1 ||
    { tail -20 "$cache/apt-remove.log"; fail "apt remove onlyagame"; }
status=$(in_root dpkg-query -W -f='${Status}' onlyagame 2>/dev/null || true)
[[ -z $status || $status == *not-installed ]] || fail "after apt remove its status is: $status"
while read -r f; do
    [[ ! -e $root$f ]] || fail "apt remove left $f"
done <<<"$files"
echo "# apt remove onlyagame: no file left"
