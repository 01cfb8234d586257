#!/usr/bin/env bash
# The Windows build's steps, cross-built on Debian with mingw-w64 (cmake/mingw-w64-x86_64.cmake)
# and run under Wine:
#
#   bash scripts/windows.sh units       # the engine's and the conversions' tests, for Windows
#   bash scripts/windows.sh qt          # Qt for Windows from the release's qt6-base source, cached
#   bash scripts/windows.sh program     # the calculator for Windows: build/windows/app/zirazez.exe
#   bash scripts/windows.sh tests       # the window tests, as Windows programs under Wine on Xvfb
#   bash scripts/windows.sh run [ARG]   # the calculator under Wine, on $DISPLAY
#
# units builds GoogleTest from Debian's sources (/usr/src/googletest) with the same toolchain
# into build/windows-gtest, then the engine, the conversions and their tests alone
# (ZIRAZEZ_UNITS_ONLY) into build/windows-units, statically linked, so that no DLL of the
# compiler's need be found; and runs each test program under Wine in a Wine prefix of its own
# that is removed afterwards. The programs are console programs: Wine needs no X server for
# them. GoogleTest's own output is shown; the step fails when a program fails or runs no test.
#
# qt prints the folder of the cached Qt on its last line; see qt_windows below.
#
# program builds Qt first where it is not cached, then the calculator against it into
# build/windows; the build fails where our code warns. run starts the program built there under
# Wine, in a Wine prefix of its own (build/windows-wine, made at the first run), with the Qt DLLs
# and the compiler's on Wine's PATH (WINEPATH) and Qt's plugins found through a qt.conf beside
# the program, on the X display that DISPLAY names.
#
# CMAKE_BUILD_PARALLEL_LEVEL=N builds with N jobs (all cores otherwise).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command with its output kept in LOG, and shows the log when it fails.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        return 1
    }
}

# GoogleTest for Windows, in build/windows-gtest/install, built once from Debian's sources.
gtest_windows() {
    local gtest_build=build/windows-gtest gtest=$PWD/build/windows-gtest/install
    # GoogleTest's sources are those of the Linux package, so a new package rebuilds them.
    if [ ! -e "$gtest/lib/cmake/GTest/GTestConfig.cmake" ] ||
        [ /usr/src/googletest/CMakeLists.txt -nt "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        logged "$work/gtest.log" cmake --fresh -S /usr/src/googletest -B "$gtest_build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF ||
            fail "configuring GoogleTest for Windows failed"
        logged "$work/gtest.log" cmake --build "$gtest_build" --parallel "$jobs" --target install ||
            fail "building GoogleTest for Windows failed"
    fi
}

# The engine's and the conversions' GoogleTest programs, built for Windows and run under Wine.
units() {
    local gtest=$PWD/build/windows-gtest/install build=build/windows-units
    require_installed wine
    require_installed x86_64-w64-mingw32-g++-posix

    gtest_windows

    logged "$work/configure.log" cmake -S . -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZIRAZEZ_UNITS_ONLY=ON -DGTest_DIR="$gtest/lib/cmake/GTest" \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_CROSSCOMPILING_EMULATOR=wine ||
        fail "configuring the Windows unit tests failed"
    logged "$work/build.log" cmake --build "$build" --parallel "$jobs" ||
        fail "building the Windows unit tests failed"
    if grep -q 'warning:' "$work/build.log"; then
        cat "$work/build.log" >&2
        fail "the Windows build of the engine and the conversions warns"
    fi

    local programs=() program
    mapfile -t programs < <(find "$build/tests" -name '*.exe' -type f | sort)
    [ ${#programs[@]} -gt 0 ] || fail "no test program in $build/tests"

    # A Wine prefix of the run's own, made before the first program so that its output is only
    # the program's.
    export WINEPREFIX=$work/wine WINEDEBUG=-all
    logged "$work/wineboot.log" wine wineboot --init || fail "Wine could not make its prefix"
    local failed=()
    for program in "${programs[@]}"; do
        echo "--- $program under $(wine --version)"
        if ! wine "$program" --gtest_color=no --gtest_brief=1 2>&1 | tee "$work/run.log"; then
            failed+=("$program")
        # A program that runs no test, or whose summary is missing, has not passed.
        elif ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$work/run.log"; then
            failed+=("$program (no test ran)")
        fi
    done
    wineserver -k 2>/dev/null || true
    [ ${#failed[@]} -eq 0 ] || fail "under Wine, failed: ${failed[*]}"
}

# Qt for Windows, built once from the release's own qt6-base source (the version of the
# installed qt6-base-dev, which serves as the host Qt for moc, uic and rcc) into
#   ${XDG_CACHE_HOME:-~/.cache}/zirazez/qt-windows/<version>-<hash>
# where the hash is of everything else that decides what is built: the configure line, the
# toolchain file, and the versions of the compiler, of mingw-w64's headers and of the host Qt.
# A folder with a .complete stamp is taken as it is; anything else there is built again. The
# compiler's runtime DLLs are copied into its bin, so that its programs run with that folder
# alone on Wine's PATH (WINEPATH).
#
# The source comes through `apt-get source`, which needs a deb-src entry: where none offers
# the version, one is added for the archive that the installed qt6-base-dev came from, in a file
# of its own (/etc/apt/sources.list.d/zirazez-qt6-base-src.sources), after saying so, and only
# that file's lists are read. Nothing else of the system changes.
#
# The features left out are those Zirazez does without, and those that do not build from the
# dfsg tarball for mingw (tabletevent: the tarball has no src/3rdparty/wintab; directwrite3
# with direct2d off, on 6.4). directwrite3 builds on 6.8 and is left out there too: with it, Qt
# takes DirectWrite's font database, whose system collection Wine makes by reading every font
# file at each start (bench/README.md, "Under Wine: the 12-point bold and the font database").
# Qt's Test module is kept, since the project asks for it.
qt_windows() {
    local version host_qt compiler headers options key cache prefix src
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) ||
        fail "qt6-base-dev is not installed (bash scripts/setup.sh)"
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null) ||
        fail "g++-mingw-w64-x86-64-posix is not installed (bash scripts/setup.sh)"
    headers=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
    options=(
        -release -shared -nomake examples -nomake tests
        -opengl no -no-dbus -no-freetype -no-icu -no-feature-jpeg -no-feature-gif
        -qt-zlib -qt-libpng -qt-harfbuzz -qt-pcre
        -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
        -no-feature-xml -no-feature-vulkan -no-feature-tabletevent -no-feature-directwrite3
        -qt-host-path /usr
    )
    # Qt 6.8 needs Direct2D for its DirectWrite font database; 6.4 builds without it.
    if dpkg --compare-versions "$version" lt 6.8; then
        options+=(-no-feature-direct2d)
    fi
    local cmake_options=(
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        -DFEATURE_freetype=OFF -DFEATURE_system_doubleconversion=OFF
    )
    key=$( { printf '%s\n' "$host_qt" "$compiler" "$headers" "${options[@]}" \
        "${cmake_options[@]/#-DCMAKE_TOOLCHAIN_FILE=*/toolchain}"; cat "$toolchain"; } |
        sha256sum | cut -c1-12)
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/zirazez/qt-windows
    prefix=$cache/$version-$key
    if [ -e "$prefix/.complete" ]; then
        echo "windows: Qt $version for Windows is cached"
        echo "$prefix"
        return
    fi

    fetch_qt_source "$version"
    src=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$src" ] || fail "apt-get source unpacked no qt6-base folder"

    echo "windows: building Qt $version for Windows into $prefix"
    rm -rf "$prefix" "$prefix.build"
    mkdir -p "$prefix.build"
    logged "$work/qt-configure.log" bash -c 'cd "$1" && shift && "$@"' _ "$prefix.build" \
        "$src/configure" -prefix "$prefix" "${options[@]}" -- "${cmake_options[@]}" ||
        fail "configuring Qt for Windows failed (its log: $prefix.build/config.summary)"
    logged "$work/qt-build.log" cmake --build "$prefix.build" --parallel "$jobs" ||
        fail "building Qt for Windows failed"
    logged "$work/qt-install.log" cmake --install "$prefix.build" ||
        fail "installing Qt for Windows failed"
    local dll
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$prefix/bin/" ||
            fail "the compiler has no $dll"
    done
    rm -rf "$prefix.build"
    touch "$prefix/.complete"
    echo "$prefix"
}

# Unpacks qt6-base VERSION into $work/source with apt-get source, adding a deb-src entry for the
# archive that the installed qt6-base-dev came from when no source entry offers that version.
fetch_qt_source() {
    local version=$1 sudo=() origin uri suite component signed list
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    list=/etc/apt/sources.list.d/zirazez-qt6-base-src.sources
    if ! apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version"; then
        # The line below the installed version in apt-cache policy: "500 URI SUITE/COMPONENT ...".
        origin=$(apt-cache policy qt6-base-dev | awk -v v="$version" \
            '$1 == "***" { getline; print $2, $3; exit }')
        read -r uri suite <<<"$origin"
        component=${suite#*/}
        suite=${suite%/*}
        [[ "$uri" == *://* ]] && [ -n "$suite" ] && [ "$component" != "$suite" ] ||
            fail "the installed qt6-base-dev comes from no archive that apt knows of"
        # The archive's key, as its deb entry names it (deb822 or one-line sources).
        signed=$(awk -v uri="$uri" -v suite="$suite" '
            BEGIN { RS = ""; FS = "\n" }
            {
                types = uris = suites = key = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/) types = " " substr($i, 7) " "
                    if ($i ~ /^URIs:/) uris = " " substr($i, 6) " "
                    if ($i ~ /^Suites:/) suites = " " substr($i, 8) " "
                    if ($i ~ /^Signed-By:/) key = substr($i, 11)
                }
                if (types ~ / deb / && uris ~ " " uri "/? " && suites ~ " " suite " ") {
                    gsub(/^ +| +$/, "", key); print key; exit
                }
            }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
        if [ -z "$signed" ]; then
            signed=$(grep -hs "^deb .*${uri%/}/\? *$suite " /etc/apt/sources.list \
                /etc/apt/sources.list.d/*.list | sed -n 's/.*signed-by=\([^] ]*\).*/\1/p' |
                head -n 1 || true)
        fi
        echo "windows: apt-get source qt6-base needs a deb-src entry; adding one for $uri" \
            "$suite $component to $list, the only change to the system's package sources"
        {
            echo "Types: deb-src"
            echo "URIs: $uri"
            echo "Suites: $suite"
            echo "Components: $component"
            [ -z "$signed" ] || echo "Signed-By: $signed"
        } | "${sudo[@]}" tee "$list" >/dev/null
        "${sudo[@]}" apt-get update -qq -o Dir::Etc::SourceList="$list" \
            -o Dir::Etc::SourceParts=- -o APT::Get::List-Cleanup=0 ||
            fail "reading the source lists of $list failed"
    fi
    mkdir -p "$work/source"
    logged "$work/source.log" bash -c 'cd "$1" && apt-get source -q "qt6-base=$2"' _ \
        "$work/source" "$version" || fail "apt-get source qt6-base=$version failed"
}

# The folder of the cached Qt for Windows, built first where it is not there.
qt_prefix() {
    local prefix
    prefix=$(qt_windows | tail -n 1)
    [ -e "$prefix/.complete" ] || fail "no Qt for Windows in '$prefix'"
    echo "$prefix"
}

# Configures the project for Windows against the cached Qt in BUILD, with the CMake options that
# follow, and builds TARGET there (all when empty); fails where our code warns.
build_for_windows() {
    local build=$1 qt=$2 target=$3
    shift 3
    require_installed x86_64-w64-mingw32-g++-posix
    logged "$work/configure.log" cmake -S . -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DZIRAZEZ_BENCH=OFF "$@" ||
        fail "configuring the Windows build in $build failed"
    logged "$work/build.log" cmake --build "$build" --parallel "$jobs" \
        ${target:+--target "$target"} || fail "building for Windows in $build failed"
    if grep -q 'warning:' "$work/build.log"; then
        cat "$work/build.log" >&2
        fail "the Windows build in $build warns"
    fi
}

# Wine's drive Z: is the Unix root, so that an absolute path P is Z:P to a Windows program.
#
# Lets the programs in FOLDER find Qt's plugins in the cached Qt, and Qt's Japanese texts in the
# release's qt6-translations-l10n (the catalogues are the same files on every platform, and the
# Windows build of qt6-base makes none): Qt reads qt.conf from the program's folder.
write_qt_conf() {
    local folder=$1 qt=$2 translations=/usr/share/qt6/translations
    [ -e "$translations/qtbase_ja.qm" ] ||
        fail "no $translations/qtbase_ja.qm (qt6-translations-l10n, bash scripts/setup.sh)"
    {
        echo "[Paths]"
        echo "Prefix = Z:$qt"
        echo "Plugins = plugins"
        echo "Translations = Z:$translations"
    } >"$folder/qt.conf"
}

# The calculator for Windows, in build/windows.
program() {
    local qt started=$SECONDS
    qt=$(qt_prefix)
    build_for_windows build/windows "$qt" "" -DBUILD_TESTING=OFF
    [ -f build/windows/app/zirazez.exe ] || fail "the build made no build/windows/app/zirazez.exe"
    echo "windows: built build/windows/app/zirazez.exe ($(du -k build/windows/app/zirazez.exe |
        cut -f1) KiB) against Qt in $qt in $((SECONDS - started)) s"
}

# The programs' environment under Wine: the Qt DLLs and the compiler's on Wine's PATH, Wine's
# own messages off, and a prefix of the caller's (WINEPREFIX).
wine_environment() {
    local qt=$1
    export WINEPATH="Z:${qt//\//\\}\\bin" WINEDEBUG=${WINEDEBUG:--all}
}

# Makes the Wine prefix that WINEPREFIX names. Wine is to draw the windows' frames itself, as
# Windows does, from each window's styles (its X11 driver's Decorated=N): the caption's buttons
# are then those the program asks for, and the frame Windows reports is the one on the screen,
# where an X11 window manager's frame would differ from it.
make_wine_prefix() {
    wine_boot "$work/wineboot.log"
    logged "$work/wineboot.log" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated \
        /d N /f || fail "Wine's registry took no Decorated=N"
    wineserver -w
}

# The calculator under Wine on $DISPLAY, with the arguments given.
run() {
    local qt exe=build/windows/app/zirazez.exe
    require_installed wine
    [ -f "$exe" ] || fail "no $exe (bash scripts/windows.sh program)"
    [ -n "${DISPLAY:-}" ] || fail "DISPLAY names no X display to run the program on"
    qt=$(qt_prefix)
    export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows-wine}
    wine_environment "$qt"
    [ -e "$WINEPREFIX/system.reg" ] || make_wine_prefix
    write_qt_conf "$(dirname "$exe")" "$qt"
    wine "$exe" "$@"
}

# The window tests (tests/windows, tests/runtime), the executable's version resource read back
# (tests/desktop/windows, tests/runtime) and the program's command line (tests/app) built for
# Windows into build/windows-tests, and run by ctest under Wine, on an X server of their own
# under openbox (Wine draws the frames all the same), in a Wine prefix of their own that is
# removed afterwards. A window manager is needed for speed: Wine 8 waits, each time a window is
# hidden, for the window manager to mark it withdrawn, and on a server without one each wait
# runs out after two seconds.
tests() {
    local qt folder started=$SECONDS
    require_installed wine
    require_installed Xvfb
    qt=$(qt_prefix)
    gtest_windows
    build_for_windows build/windows-tests "$qt" zirazez_window_tests -DBUILD_TESTING=ON \
        -DGTest_DIR="$PWD/build/windows-gtest/install/lib/cmake/GTest" \
        -DCMAKE_CROSSCOMPILING_EMULATOR=wine
    echo "windows: built the window tests in $((SECONDS - started)) s"
    for folder in build/windows-tests/tests/windows build/windows-tests/tests/runtime; do
        write_qt_conf "$folder" "$qt"
    done

    export WINEPREFIX=$work/wine
    wine_environment "$qt"
    make_wine_prefix
    local status=0
    bash scripts/with-x.sh --wm openbox -- ctest --test-dir build/windows-tests \
        -L 'window|app|resource' \
        --output-on-failure --timeout 600 || status=$?
    wineserver -k 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "under Wine, window tests failed (see above)"
    echo "windows: the window tests passed under $(wine --version) in $((SECONDS - started)) s"
}

case ${1:-} in
units) units ;;
qt) qt_windows ;;
program) program ;;
tests) tests ;;
run)
    shift
    run "$@"
    ;;
*)
    echo "usage: bash scripts/windows.sh units|qt|program|tests|run [ARG...]" >&2
    exit 2
    ;;
esac
