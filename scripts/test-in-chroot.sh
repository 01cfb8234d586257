#!/usr/bin/env bash
# Runs the test command on a fresh system of another Debian release, as a newcomer would: builds
# that release with debootstrap from the mirror this machine's apt uses, makes a normal user
# there with adduser (a home of mode 700, its default) and in the sudo group, clones the
# checkout's committed HEAD into a folder of that home whose path has a space,
# ~/my work/zirazez, and runs `bash scripts/test.sh` there as that user, which installs
# everything it needs itself through sudo, with ZIRAZEZ_WINDOWS=skip: the Windows program and its
# window tests run once per CI run, in the machine's own run, and here would build Qt for Windows
# again. Removes the system afterwards. (This machine's own run of .ci/run is root's, so between
# them CI covers both.)
#
#   bash scripts/test-in-chroot.sh [RELEASE]      # RELEASE: a Debian code name, trixie unless given
#
# Needs root for debootstrap, the mounts and chroot; uses sudo when not run as root. The
# packages it downloads are kept in /var/cache/zirazez/RELEASE, so that a second run reads
# them from there instead of from the mirror; the system itself is new every run. Runs side by
# side share that cache: each system has an archive of its own, filled from the cache at the
# start and given back to it at the end, under a lock, so that one run's apt never waits for,
# or fails on, another's lock.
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
# Held while a run reads or writes the cache. Packages are hard links where the system's folder
# is on the cache's file system, copies elsewhere.
lock=$cache.lock
archive=
link_packages() { # FROM TO
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -l -t "$2" {} + 2>/dev/null ||
        find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}
store_packages() {
    (flock 9 && link_packages "$archive" "$cache/apt") 9>"$lock" || true
}
root=$(mktemp -d "/var/tmp/zirazez-$release.XXXXXX")
# The system's / is this folder: every user of the system must be able to enter it.
chmod 755 "$root"

# Processes left inside the system (D-Bus daemons and the like) are stopped, every mount is
# undone, and the folder is removed only once nothing is mounted below it any more.
cleanup() {
    local pid
    [ -n "$archive" ] && store_packages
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
flock "$lock" debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" "$mirror" \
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
archive=$root/var/cache/apt/archives
(flock 9 && link_packages "$cache/apt" "$archive") 9>"$lock"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The system shares this machine's name; an installed system lists its own name in /etc/hosts,
# which sudo looks up.
printf '127.0.1.1\t%s\n' "$(hostname)" >>"$root/etc/hosts"
chmod 700 "$root/root"

# Each command runs in the background and is waited for, so that a signal reaches the traps
# at once instead of after the command.
in_system() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb CI="${CI:-}" ${ZIRAZEZ_TEST_JOBS:+ZIRAZEZ_TEST_JOBS=$ZIRAZEZ_TEST_JOBS} \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} "$@" &
    wait $!
}
# What a newcomer has before the README's commands: git to clone with, sudo, and an account
# made by adduser in the sudo group. Nobody types sudo's password in CI, so the sudo group
# needs none here; everything else about the account is adduser's default.
in_system apt-get update -qq
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git ca-certificates sudo adduser \
    >/dev/null
user=newcomer
in_system adduser --quiet --disabled-password --comment "" "$user" 2>/dev/null ||
    in_system adduser --quiet --disabled-password --gecos "" "$user"
in_system adduser --quiet "$user" sudo
echo '%sudo ALL=(ALL:ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/zirazez-ci"
chmod 440 "$root/etc/sudoers.d/zirazez-ci"
home=$(chroot "$root" getent passwd "$user" | cut -d: -f6)
mode=$(stat -c %a "$root$home")
[ "$mode" = 700 ] || { echo "test-in-chroot: adduser made $home with mode $mode, not 700" >&2; exit 1; }
checkout="$home/my work/zirazez"
mkdir -p "$root$home/my work"
git clone -q --no-local --no-hardlinks . "$root$checkout"
chroot "$root" chown -R "$user:$user" "$home/my work"

# The user's own environment, as a login gives it: no sbin folders on the PATH.
in_system runuser -u "$user" -- /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    ZIRAZEZ_WINDOWS=skip \
    ${ZIRAZEZ_TEST_JOBS:+ZIRAZEZ_TEST_JOBS=$ZIRAZEZ_TEST_JOBS} \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    bash -c 'cd "$1" && . /etc/os-release &&
        echo "test-in-chroot: $PRETTY_NAME, as $(id -un) in $PWD" && exec bash scripts/test.sh' \
    bash "$checkout"
