#!/usr/bin/env bash
# Checks Zirazez as a user gets it: validates the desktop entry and the AppStream metainfo,
# builds the Debian package, unpacks it into a temporary root and starts the installed program
# on an X server of its own. The Readme window, opened by the keyboard, must show readme.htm
# from the installed program folder, and the bell of a rejected formula must leave the bell
# module unloaded, as on X11 the bell is the X server's. Quiet on success; says what failed and exits non-zero.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# Runs itself again on an X server of its own.
if [ -z "${ZIRAZEZ_CHECK_PACKAGE_INNER:-}" ]; then
    exec bash scripts/with-x.sh -- env ZIRAZEZ_CHECK_PACKAGE_INNER=1 bash "$0" "$@"
fi

id=org.zirazez.Zirazez
work=$(mktemp -d)
program_pid=

cleanup() {
    # Only what this script started.
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# AppStream 1.0 wants the developer as a tag of its own, with an id, in place of the
# developer_name of earlier versions; AppStream 0.16 (Debian 12) does not know that tag yet and
# says so in one information line, the only one tolerated, and only from a version before 1.0.
tolerated='^$'
case $(appstreamcli --version | sed -n 's/^AppStream version: //p') in
0.*) tolerated="^ *I: $id:[0-9]*: unknown-tag developer\$" ;;
esac

# Runs a validator; it passes when it exits 0 and reports nothing but its success line (and,
# for a tree, the names of the files it read), so warnings count as problems too.
validate() {
    local out status=0
    out=$("$@" 2>&1) || status=$?
    if [ "$status" -ne 0 ] ||
        grep -v -e ' Validation was successful' -e '^[[:alnum:]._-]*\.xml$' -e '^$' <<<"$out" |
        grep -qv -e "$tolerated"; then
        printf '%s\n' "$out" >&2
        fail "$* reports problems"
    fi
}

# Waits until the process has ended, for at most the given number of seconds.
wait_gone() {
    local pid=$1 tenths=$(($2 * 10))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

validate desktop-file-validate "packaging/$id.desktop"
validate appstreamcli validate --no-net "packaging/$id.metainfo.xml"

if ! bash scripts/package.sh >"$work/package.log" 2>&1; then
    cat "$work/package.log" >&2
    fail "building the package failed"
fi
deb=$(tail -n 1 "$work/package.log")

# The control data: the version that the metainfo and the change log announce, and the
# libraries found by dpkg-shlibdeps beside the font and Qt's translations.
version=$(dpkg-deb -f "$deb" Version)
newest=$(grep -o -m 1 '<release version="[^"]*"' "packaging/$id.metainfo.xml" | cut -d '"' -f 2)
[ "$version" = "$newest" ] ||
    fail "package version $version, but the metainfo's newest release is $newest"
logged=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[ "$version" = "$logged" ] ||
    fail "package version $version, but the change log's newest entry is $logged"
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
# The library packages are this release's own (libqt6core6t64 on Debian 13, libqt6core6 on
# Debian 12): the packages that hold the libraries the program is linked with.
library_packages=()
libraries=$(ldd build/default/app/zirazez)
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libstdc++.so.6; do
    path=$(awk -v library="$library" '$1 == library { print $3 }' <<<"$libraries")
    [ -n "$path" ] || fail "the program is not linked with $library"
    library_packages+=("$(dpkg -S "$(realpath "$path")" | cut -d : -f 1 | head -n 1)")
done
# The bell module's libcanberra, which brings the sound theme (libcanberra0 depends on
# sound-theme-freedesktop), where the build has the module.
module=build/default/app/modules/zirazez-bell.so
if [ -e "$module" ]; then
    path=$(ldd "$module" | awk '$1 == "libcanberra.so.0" { print $3 }')
    [ -n "$path" ] || fail "the bell module is not linked with libcanberra.so.0"
    library_packages+=("$(dpkg -S "$(realpath "$path")" | cut -d : -f 1 | head -n 1)")
fi
for dep in fonts-ipafont-gothic qt6-translations-l10n "${library_packages[@]}"; do
    grep -qxF "$dep" <<<"$depends_names" || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for recommended in qt6-wayland libcanberra-pulse; do
    grep -qw "$recommended" <<<"$recommends" || fail "Recommends lacks $recommended: $recommends"
done
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "section is not utils"
apt_out=$(apt-get install --simulate -qq "$deb" 2>&1) || {
    printf '%s\n' "$apt_out" >&2
    fail "the package's dependencies cannot be installed"
}

# Debian's own checks of a package. It warns when run as root, as CI runs.
lintian_status=0
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
lintian_out=$(grep -v -x 'running with root privileges is not recommended!' <<<"$lintian_out" || true)
if [ "$lintian_status" -ne 0 ] || [ -n "$lintian_out" ]; then
    printf '%s\n' "$lintian_out" >&2
    fail "lintian finds problems in the package"
fi

root=$work/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"
root=$(realpath "$root")
usr=$root/usr

[ -x "$usr/lib/zirazez/zirazez" ] || fail "no executable in lib/zirazez"
[ -f "$usr/lib/zirazez/readme.htm" ] || fail "no readme.htm in lib/zirazez"
[ ! -e "$module" ] || [ -f "$usr/lib/zirazez/modules/zirazez-bell.so" ] ||
    fail "no bell module zirazez-bell.so in lib/zirazez/modules"
[ "$(readlink "$usr/bin/zirazez")" = ../lib/zirazez/zirazez ] ||
    fail "bin/zirazez is not the link ../lib/zirazez/zirazez"
[ -f "$usr/share/doc/zirazez/copyright" ] || fail "no copyright file"
for size in 16 22 24 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
        fail "no $size×$size PNG icon at ${png#"$root"}"
done
file -b "$usr/share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null | grep -q '^SVG' ||
    fail "no scalable icon"

# The installed copies, together: the metainfo's launchable and the desktop entry's icon must
# be found in the tree.
validate desktop-file-validate "$usr/share/applications/$id.desktop"
validate appstreamcli validate-tree --no-net "$root"

export QT_QPA_PLATFORM=xcb

# Started as the desktop entry starts it, by name through PATH, from another folder; only the
# GUI thread is traced, where the Readme window opens its document, so each call is one line.
(cd "$work" && exec env PATH="$usr/bin:$PATH" \
    strace -qq -o "$work/trace" -e trace=openat zirazez >"$work/program.log" 2>&1) &
program_pid=$!

win=$(find_window 20 --onlyvisible --name '^Zirazez$') || true
[ -n "$win" ] || fail "the calculator window did not appear: $(cat "$work/program.log")"

# The desktop entry's StartupWMClass must name the window's class, or docks show no icon.
wm_class=$(grep '^StartupWMClass=' "$usr/share/applications/$id.desktop" | cut -d = -f 2)
xprop -id "$win" WM_CLASS | grep -q "\"$wm_class\"\$" ||
    fail "window class $(xprop -id "$win" WM_CLASS) does not end in \"$wm_class\""

# Help menu (Alt+H), then its Readme item (S).
timeout 10 xdotool windowfocus --sync "$win" || fail "the calculator window takes no focus"
xdotool key --delay 100 alt+h s
readme=$(find_window 20 --onlyvisible --name '^Readme$') || true
[ -n "$readme" ] || fail "Alt+H S opened no Readme window"

# A formula that cannot be evaluated, which rings the bell: on X11 the X server's.
timeout 10 xdotool windowfocus --sync "$win" || fail "the calculator window takes no focus back"
xdotool type --delay 50 '1+'
xdotool key Return

# Closing the calculator window (Alt+E, then X: Edit, Close) unloads the Readme window as well
# and ends the program.
xdotool key --delay 100 alt+e x
wait_gone "$program_pid" 20 || fail "the program did not end when its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

# The trace ends with the program, complete. On X11 the bell is the X server's: the bell module
# and its libraries are not loaded, at the start nor at the bell.
if grep -E 'zirazez-bell\.so|libcanberra' "$work/trace" | grep -qE '\) = [0-9]+$'; then
    fail "the program loaded the bell module on X11: $(grep -E 'zirazez-bell|libcanberra' "$work/trace" | head -n 3)"
fi
guide=$usr/lib/zirazez/readme.htm
grep -F "openat(AT_FDCWD, \"$guide\"," "$work/trace" | grep -qE '\) = [0-9]+$' || {
    grep 'readme' "$work/trace" >&2 || true
    fail "the Readme window did not open $guide"
}
# Qt's own texts in Japanese, from the catalogue of Qt's translations.
grep -E 'openat\(AT_FDCWD, "[^"]*/qtbase_ja\.qm",' "$work/trace" | grep -qE '\) = [0-9]+$' ||
    fail "the program did not open Qt's Japanese translations (qtbase_ja.qm)"
