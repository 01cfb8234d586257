#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zirazez needs, when missing.
# Quiet and quick when everything is present; uses sudo only when not run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    fonts-ipafont-gothic
    libgtest-dev libbenchmark-dev libmuparser-dev
    xvfb xauth x11-utils imagemagick
    clang libclang-rt-14-dev llvm locales
    librsvg2-bin dpkg-dev desktop-file-utils appstream strace xdotool file lintian valgrind
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
