#!/usr/bin/env bash
# Runs the test command on a fresh system of another Debian release, as a newcomer would: builds
# that release with debootstrap from the mirror this machine's apt uses, clones the checkout's
# committed HEAD into its /root (mode 700, as on a new system), and runs `bash scripts/test.sh`
# there as root, which installs everything it needs itself. Removes the system afterwards.
#
#   bash scripts/test-in-chroot.sh [RELEASE]      # RELEASE: a Debian code name, trixie unless given
#
# Needs root for debootstrap, the mounts and chroot; uses sudo when not run as root. The
# packages it downloads are kept in /var/cache/zirazez/RELEASE, so that a second run reads
# them from there instead of from the mirror; the system itself is new every run.
set -euo pipefail
cd "$(dirname "$0")/.."

release=${1:-trixie}
[[ "$release" =~ ^[a-z]+$ ]] || { echo "test-in-chroot: '$release' is no Debian code name" >&2; exit 2; }

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=CI,ZIRAZEZ_TEST_JOBS,CMAKE_BUILD_PARALLEL_LEVEL bash "$0" "$@"
fi

if ! command -v debootstrap >/dev/null; then
    echo "test-in-chroot: installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

# The first Debian archive among this machine's apt sources (one-line or deb822 form).
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(\[[^]]*\] \)\?\(https\?:[^ ]*\/debian\/\?\) .*/\2/p' | head -n1) || true
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n 's/^URIs: *\(https\?:[^ ]*\/debian\/\?\)$/\1/p' | head -n1) || true
fi
mirror=${mirror:-http://deb.debian.org/debian}

cache=/var/cache/zirazez/$release
mkdir -p "$cache/debootstrap" "$cache/apt"
root=$(mktemp -d "/var/tmp/zirazez-$release.XXXXXX")
# The system's / is this folder: every user of the system must be able to enter it.
chmod 755 "$root"

# Processes left inside the system (D-Bus daemons and the like) are stopped, every mount is
# undone, and the folder is removed only once nothing is mounted below it any more.
cleanup() {
    local pid
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    for mnt in $(findmnt -rn -o TARGET | grep -F "$root/" | sort -r); do
        umount "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true
    done
    if findmnt -rn -o TARGET | grep -qF "$root/"; then
        echo "test-in-chroot: $root still has mounts below it; left in place" >&2
        return
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "test-in-chroot: Debian $release from $mirror in $root"
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" "$mirror" \
    >"$root.debootstrap.log" 2>&1 || {
    tail -n 20 "$root.debootstrap.log" >&2
    rm -f "$root.debootstrap.log"
    exit 1
}
rm -f "$root.debootstrap.log"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mount --bind "$cache/apt" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chmod 700 "$root/root"

# Each command runs in the background and is waited for, so that a signal reaches the traps
# at once instead of after the command.
in_system() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb CI="${CI:-}" ${ZIRAZEZ_TEST_JOBS:+ZIRAZEZ_TEST_JOBS=$ZIRAZEZ_TEST_JOBS} \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} "$@" &
    wait $!
}
# What a newcomer has before the README's commands: git to clone with, and sudo.
in_system apt-get update -qq
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git ca-certificates sudo >/dev/null
git clone -q --no-local --no-hardlinks . "$root/root/zirazez"
in_system bash -c 'cd /root/zirazez && . /etc/os-release && echo "test-in-chroot: $PRETTY_NAME" &&
    exec bash scripts/test.sh'
