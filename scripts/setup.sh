#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zirazez needs, when missing.
# Quiet and quick when everything is present; uses sudo only when not run as root.
#
# The list names packages by what every supported release calls them. Where a release's
# archive decides the name (the clang runtime that matches the clang it installs) or offers a
# package that others lack (kwin's Breeze decoration, which kwin 6 needs to draw frames at
# all), the name is read off the archive itself, so that a later release needs no change here.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-translations-l10n libgl-dev libxcb1-dev
    fonts-ipafont-gothic fonts-noto-cjk
    libgtest-dev libbenchmark-dev libmuparser-dev
    xvfb xauth x11-utils openbox imagemagick
    xfwm4 metacity mutter kwin-x11 icewm fluxbox twm dbus-daemon
    clang llvm locales
    librsvg2-bin dpkg-dev desktop-file-utils appstream strace xdotool file lintian valgrind
    qt6-wayland weston sway kwin-wayland xwayland dbus-bin procps python3
    fcitx5 fcitx5-mozc fcitx5-frontend-qt6 ibus ibus-mozc mozc-server xclip
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng at-spi2-core x11-xserver-utils
    libfontconfig-dev libxcb-damage0-dev python3-matplotlib
    libxkbcommon-dev x11-xkb-utils
    libwayland-dev wayland-protocols libcanberra-dev libcanberra-pulse pulseaudio-utils
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine nsis zip unzip
)
# Installed where the release's archive has them.
optional=(kwin-style-breeze)

# Debian 12 and later, and releases built on them (their os-release names Debian in ID_LIKE).
. /etc/os-release
unsupported() {
    echo "setup: ${PRETTY_NAME:-this system} is not supported; Zirazez supports Debian 12 and 13 and the releases built on them" >&2
    exit 1
}
case " ${ID:-} ${ID_LIKE:-} " in
*" debian "*) ;;
*) unsupported ;;
esac
if [ "${ID:-}" = debian ] && [[ "${VERSION_ID:-}" =~ ^[0-9]+$ ]] && [ "$VERSION_ID" -lt 12 ]; then
    unsupported
fi

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The PulseAudio server that the Wayland checks play the bell to (scripts/check-wayland.sh),
# unless the system's sound server is PipeWire's: beside pipewire-pulse, whose user service
# conflicts with PulseAudio's, it is left out, and the check says that it did not listen.
installed pipewire-pulse || packages+=(pulseaudio)

# The archive's lists are read once, and only when something is missing.
updated=
update() {
    [ -n "$updated" ] && return
    "${sudo[@]}" apt-get update -qq
    updated=1
}
offered() {
    [ -n "$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '(none)')" ]
}

# The clang runtime (sanitizers, libFuzzer) of the clang that the archive installs as `clang`.
clang_runtime() {
    local version
    version=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n1)
    [ -n "$version" ] && echo "libclang-rt-$version-dev"
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
have_runtime=
for p in $(dpkg-query -W -f='${Package}\n' 'libclang-rt-*-dev' 2>/dev/null); do
    installed "$p" && have_runtime=1
done
need_lookup=
[ -z "$have_runtime" ] && need_lookup=1
for p in "${optional[@]}"; do
    installed "$p" || need_lookup=1
done

if [ ${#missing[@]} -gt 0 ] || [ -n "$need_lookup" ]; then
    # Look-ups in the archive need its lists; a system that is complete never reads them.
    if [ -n "$need_lookup" ] && ! offered "${packages[0]}"; then
        update
    fi
    if [ -z "$have_runtime" ]; then
        runtime=$(clang_runtime) || true
        if [ -z "$runtime" ]; then
            update
            runtime=$(clang_runtime) || true
        fi
        [ -n "$runtime" ] || { echo "setup: the archive names no clang runtime for its clang" >&2; exit 1; }
        missing+=("$runtime")
    fi
    for p in "${optional[@]}"; do
        if ! installed "$p" && offered "$p"; then
            missing+=("$p")
        fi
    done
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    update
    # Through env, since sudo resets the environment: the packages ask nothing.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The Japanese locale that the window tests run in, as on a Japanese desktop.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    echo "setup: generating the locale ja_JP.UTF-8"
    "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# The system's font caches. fontconfig's trigger writes them as the packages are installed, and
# a font folder changed after it (the index of the X11 bitmap fonts) is left with a cache that
# no longer matches. Root's programs write that cache afresh on first use; any other user's
# program scans the folder again each time it starts with a home of its own, as the tests'
# window managers and sessions do, which takes seconds on a busy machine. A program run with an
# empty home writes a cache of its own only for such a folder.
if command -v fc-list >/dev/null; then
    probe=$(mktemp -d)
    HOME=$probe XDG_CACHE_HOME=$probe/cache XDG_CONFIG_HOME=$probe/config XDG_DATA_HOME=$probe/data \
        fc-list >/dev/null 2>&1 || true
    if compgen -G "$probe/cache/fontconfig/*.cache-*" >/dev/null; then
        echo "setup: updating the system's font caches"
        "${sudo[@]}" fc-cache -s
    fi
    rm -rf "$probe"
fi
