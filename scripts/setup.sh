#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zirazez needs, when missing.
# Quiet and quick when everything is present; uses sudo only when not run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    fonts-ipafont-gothic fonts-noto-cjk
    libgtest-dev libbenchmark-dev libmuparser-dev
    xvfb xauth x11-utils openbox imagemagick
    xfwm4 metacity mutter kwin-x11 icewm fluxbox twm dbus-daemon
    clang libclang-rt-14-dev llvm locales
    librsvg2-bin dpkg-dev desktop-file-utils appstream strace xdotool file lintian valgrind
    qt6-wayland weston sway kwin-wayland mutter xwayland dbus-daemon dbus-bin procps python3
    fcitx5 fcitx5-mozc fcitx5-frontend-qt6 ibus ibus-mozc mozc-server xclip
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng at-spi2-core x11-xserver-utils
    libfontconfig-dev libxcb-damage0-dev python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The Japanese locale that the window tests run in, as on a Japanese desktop.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    echo "setup: generating the locale ja_JP.UTF-8"
    "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
