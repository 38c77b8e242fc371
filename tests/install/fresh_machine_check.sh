#!/usr/bin/env bash
# The Debian package on a brand-new minimal Debian bookworm (debootstrap minbase, in a
# chroot), as a person's machine gets it: apt-get installs it with every dependency it
# pulls, the desktop's MIME cache then offers it for text files, `lisket` starts from
# the PATH under Xvfb and shows a file and its manual, and apt-get purge and autoremove
# take it and its dependencies away again, leaving none of its files.
#
# Run by hand, as root (chroot, mounts) with Debian's mirror reachable; not part of the
# test command:
#   tests/install/fresh_machine_check.sh build/default
# The base system is built once and cached in /tmp/fresh-base.tar.
set -euo pipefail
build=$(readlink -f "${1:?build folder}")
here=$(readlink -f "$(dirname "$0")")
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot, mounts)"; exit 2; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

packages=$build/package-fresh
bash "$here/package_build.sh" "$build" "$packages"
package=$(ls "$packages"/lisket_*.deb)

base=/tmp/fresh-base.tar
if [ ! -f "$base" ]; then
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
    mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
    staging=$(mktemp -d /tmp/fresh-XXXX)
    debootstrap --variant=minbase bookworm "$staging" "$mirror"
    tar -C "$staging" -cf "$base" . && rm -rf "$staging"
fi

root=$(mktemp -d /tmp/lisket-fresh-XXXX)
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    for mount in dev/shm dev/pts dev proc sys; do umount -l "$root/$mount" 2>/dev/null || true; done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts" 2>/dev/null || true
mount -t tmpfs tmpfs "$root/dev/shm"
mount --bind /sys "$root/sys"
cp "$package" "$root/tmp/"
inside() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive bash -c "$1"; }

echo "== installing $(basename "$package") on a fresh Debian =="
inside "apt-get update -q >/dev/null"
# A desktop's MIME cache is kept by desktop-file-utils; the test tools drive the X server.
inside "apt-get install -y -q --no-install-recommends desktop-file-utils xvfb xdotool x11-utils >/dev/null"
inside "apt-get install -y -q /tmp/$(basename "$package")" >"$packages/fresh-install.log" 2>&1 ||
    fail "apt-get could not install the package: $(tail -n 20 "$packages/fresh-install.log")"
inside "dpkg-query -W -f='\${Status}' lisket" | grep -q 'install ok installed' || fail "lisket is not installed"
inside "command -v lisket" | grep -qx /usr/bin/lisket || fail "lisket is not on the PATH"
grep -q '^text/plain=.*org\.lisket\.Lisket\.desktop' "$root/usr/share/applications/mimeinfo.cache" ||
    fail "the desktop's MIME cache does not offer the viewer for text/plain"

echo "== starting lisket under Xvfb =="
chroot "$root" /usr/bin/Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cat >"$root/tmp/start.sh" <<'SCRIPT'
set -eu
export DISPLAY=:7 QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
printf 'first line of the notes\nsecond line\n' >/tmp/notes.txt
lisket /tmp/notes.txt >/tmp/lisket.log 2>&1 &
viewer=$!
window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^File Viewer - /tmp/notes\.txt$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no viewer window: $(cat /tmp/lisket.log)"; exit 1; }
grep -q ' /usr/lib/lisket/liblisketplatform.so$' /proc/$viewer/maps || { echo "platform library not from /usr/lib/lisket"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key F1
title=$(sed -n '0,/^# /s/^# //p' /usr/share/lisket/Lisket.HLP)
for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || { echo "F1 showed no help window: $(cat /tmp/lisket.log)"; exit 1; }
kill $viewer
SCRIPT
inside "bash /tmp/start.sh" || fail "the installed program did not run as expected"

echo "== removing it =="
inside "apt-get purge -y -q lisket >/dev/null && apt-get autoremove --purge -y -q >/dev/null"
inside "dpkg-query -W -f='\${Status}' lisket 2>/dev/null" | grep -q 'install ok installed' && fail "lisket is still installed"
for path in usr/bin/lisket usr/lib/lisket usr/share/lisket usr/share/applications/org.lisket.Lisket.desktop \
    usr/share/metainfo/org.lisket.Lisket.metainfo.xml usr/share/icons/hicolor/32x32/apps/lisket.png; do
    [ ! -e "$root/$path" ] && [ ! -L "$root/$path" ] || fail "/$path is left after the purge"
done
if grep -q 'org\.lisket\.Lisket' "$root/usr/share/applications/mimeinfo.cache"; then
    fail "the MIME cache still offers the viewer"
fi
inside "dpkg-query -W -f='\${Status}' libqt6widgets6 2>/dev/null" | grep -q 'install ok installed' &&
    fail "autoremove left the Qt libraries the package pulled in"
echo "fresh Debian: the package installs, runs and is removed cleanly"
