#!/usr/bin/env bash
# The Windows program's packages, and their checks under Wine:
#
#   bash scripts/windows-package.sh           # the portable zip and the installer
#   bash scripts/windows-package.sh check     # both, tried under Wine
#   bash scripts/windows-package.sh folder EXE FOLDER   # EXE's folder laid out as the zip's
#                                                       # (the start-up benchmark's, for one)
#
# The first builds Qt for Windows where it is not cached and the program (scripts/windows.sh),
# then writes into build/windows-package:
#
#   zirazez-<version>-windows-x64.zip   the program's folder, to unpack anywhere and run
#   zirazez-<version>-windows-x64-setup.exe   an NSIS installer of the same folder
#   zirazez/                            the folder itself, as both hold it
#
# The folder holds zirazez.exe, the DLLs it needs and nothing else, found by walking the PE
# imports (objdump -p) from the program and from the plugins it loads: the platform plugin
# (platforms/qwindows.dll) and the Windows style (styles/: qwindowsvistastyle.dll on Qt 6.4,
# qmodernwindowsstyle.dll on 6.8). The program's pictures are compiled into it (XPM), so no
# image format plugin is needed. Qt's Japanese texts go to translations/qtbase_ja.qm, which a
# qt.conf beside the program makes Qt's translations folder (runtime/QtTexts.cpp looks there),
# and the guide, readme.htm, goes beside the program, where its Readme window looks for it.
# The version is CMake's project version, read off the project() line of CMakeLists.txt.
#
# check unpacks the zip into a folder of its own and runs the program from there under Wine,
# with nothing on Wine's PATH (WINEPATH) nor a plugin path of Qt's, so that a DLL or plugin
# missing from the zip stops it; it fails unless the program shows its window and, by then,
# has loaded every DLL the zip holds and read qt.conf and the Japanese texts, and unless the
# zip holds nothing else but the guide. Then it installs with the installer silently, checks
# the installed files, the Start-menu entry and the uninstaller's registry key, runs the
# installed program, uninstalls silently and checks that nothing of the installation is left;
# and once more with a file of the user's put into the installed folder, which must stay. Each
# part runs in a Wine prefix of its own, on an X server of its own (scripts/with-x.sh, under
# openbox, which closes the window on Alt+F4), and removes both; ZIRAZEZ_KEEP=1 keeps the
# folder they ran in, with the programs' output and what they opened, and says where.
#
# CMAKE_BUILD_PARALLEL_LEVEL=N builds with N jobs (all cores otherwise).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

out=build/windows-package
product=Zirazez
# The calculator's window is named after the product.
window_title=$product

# The project's version: the one written in the project() line of CMakeLists.txt.
project_version() {
    local version
    version=$(sed -n 's/^project(Zirazez VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
        fail "no four-number version in the project() line of CMakeLists.txt"
    echo "$version"
}

# Who publishes the program: the vendor that its Debian package names.
publisher() {
    sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' packaging/CMakeLists.txt
}

# The DLLs that a PE file imports, one name a line, as its import table spells them.
imports_of() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# The cached Qt for Windows, built first where it is not.
qt_prefix() {
    local prefix
    prefix=$(bash scripts/windows.sh qt | tail -n 1)
    [ -e "$prefix/.complete" ] || fail "scripts/windows.sh qt gave no Qt for Windows"
    echo "$prefix"
}

# The Windows style plugin of that Qt: its name changed with Qt 6.7.
style_plugin() {
    local qt=$1 name
    for name in qmodernwindowsstyle.dll qwindowsvistastyle.dll; do
        [ -e "$qt/plugins/styles/$name" ] && { echo "styles/$name"; return; }
    done
    fail "the Qt for Windows in $qt has no Windows style plugin"
}

# Lays out the folder of the program EXE as the packages hold it, from the Qt for Windows in QT:
# the program, the plugins it loads, every DLL of Qt's bin that one of these imports, directly
# or through another, qt.conf, Qt's Japanese texts and the guide.
#   lay_out EXE QT FOLDER
lay_out() {
    local exe=$1 qt=$2 folder=$3 plugin file name dll style
    style=$(style_plugin "$qt")
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$exe" "$folder/"
    local queue=("$folder/$(basename "$exe")")
    for plugin in platforms/qwindows.dll "$style"; do
        [ -e "$qt/plugins/$plugin" ] || fail "the Qt for Windows in $qt has no $plugin"
        mkdir -p "$folder/$(dirname "$plugin")"
        cp "$qt/plugins/$plugin" "$folder/$plugin"
        queue+=("$folder/$plugin")
    done
    # Windows looks a DLL up by its name whatever its case; the system's own (KERNEL32.dll,
    # msvcrt.dll, ...) are not in Qt's bin and stay out.
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r name; do
            dll=$(find "$qt/bin" -maxdepth 1 -type f -iname "$name" | head -n 1)
            [ -n "$dll" ] || continue
            [ -e "$folder/$(basename "$dll")" ] && continue
            cp "$dll" "$folder/"
            queue+=("$folder/$(basename "$dll")")
        done < <(imports_of "$file")
    done
    # Qt's paths (QLibraryInfo) are those of the program's folder: plugins in its subfolders,
    # as Qt also finds them without this file, and the texts in translations/.
    printf '%s\r\n' '[Paths]' 'Prefix = .' 'Plugins = .' 'Translations = translations' \
        >"$folder/qt.conf"
    local translations
    translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null ||
        /usr/lib/qt6/bin/qtpaths -query QT_INSTALL_TRANSLATIONS)
    [ -e "$translations/qtbase_ja.qm" ] ||
        fail "no qtbase_ja.qm in $translations (qt6-translations-l10n; bash scripts/setup.sh)"
    mkdir -p "$folder/translations"
    cp "$translations/qtbase_ja.qm" "$folder/translations/"
    cp resources/readme.htm "$folder/readme.htm"
    # Stripped of their symbols and debugging sections, as the Debian package's files are.
    find "$folder" -name '*.dll' -o -name '*.exe' | while read -r file; do
        x86_64-w64-mingw32-strip --strip-unneeded "$file"
    done
}

# The program, built for Windows by scripts/windows.sh; its path on standard output.
build_program() {
    bash scripts/windows.sh program >&2 || fail "scripts/windows.sh program failed"
    require_built build/windows/app/zirazez.exe
    echo build/windows/app/zirazez.exe
}

# The NSIS lists of the folder's files: INSTALL gets SetOutPath and File lines, REMOVE a Delete
# line for each file and then an RMDir line for each subfolder, deepest first.
#   file_lists FOLDER INSTALL REMOVE
file_lists() {
    local folder=$1 install=$2 remove=$3 file dir last=
    : >"$install"
    : >"$remove"
    while read -r file; do
        dir=$(dirname "$file")
        if [ "$dir" != "$last" ]; then
            if [ "$dir" = . ]; then
                # shellcheck disable=SC2016 # NSIS's variable, for makensis
                echo 'SetOutPath "$INSTDIR"' >>"$install"
            else
                echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\"" >>"$install"
            fi
            last=$dir
        fi
        echo "File \"$PWD/$folder/$file\"" >>"$install"
        echo "Delete \"\$INSTDIR\\${file//\//\\}\"" >>"$remove"
    done < <(cd "$folder" && find . -type f -printf '%P\n' | sort)
    while read -r dir; do
        echo "RMDir \"\$INSTDIR\\${dir//\//\\}\"" >>"$remove"
    done < <(cd "$folder" && find . -mindepth 1 -type d -printf '%P\n' | sort -r)
}

package() {
    require_installed x86_64-w64-mingw32-objdump
    require_installed makensis
    require_installed zip
    local qt exe version name folder=$out/zirazez size
    qt=$(qt_prefix)
    mkdir -p "$out"
    exe=$(build_program)
    version=$(project_version)
    name=zirazez-$version-windows-x64

    lay_out "$exe" "$qt" "$folder"
    rm -f "$out/$name.zip"
    (cd "$folder" && zip -q -X -r "../$name.zip" .)

    file_lists "$folder" "$out/install-files.nsh" "$out/remove-files.nsh"
    # The installed files' size in KiB, as the list of programs shows it.
    size=$(find "$folder" -type f -printf '%s\n' |
        awk '{ s += $1 } END { printf "%d", (s + 1023) / 1024 }')
    makensis -V2 -NOCD -DVERSION="$version" -DPUBLISHER="$(publisher)" -DSIZE_KB="$size" \
        -DOUTFILE="$PWD/$out/$name-setup.exe" -DINSTALL_FILES="$PWD/$out/install-files.nsh" \
        -DREMOVE_FILES="$PWD/$out/remove-files.nsh" packaging/windows/zirazez.nsi ||
        fail "makensis failed"
    echo "windows-package: $out/$name.zip ($(du -h "$out/$name.zip" | cut -f1))"
    echo "windows-package: $out/$name-setup.exe ($(du -h "$out/$name-setup.exe" | cut -f1))"
}

# --- The checks under Wine.

# A Wine prefix of its own in FOLDER/wine, made before anything runs in it.
new_prefix() {
    mkdir -p "$1"
    export WINEPREFIX=$1/wine WINEDEBUG=-all
    wine_boot "$1/wineboot.log"
}

# Runs the program EXE from its folder under Wine, waits for its window, checks that it has
# loaded every DLL of its folder and read each file Qt reads at its start, and closes it with
# Alt+F4; fails unless it then ends with status 0. What it opened is traced (strace), as Wine
# opens a Windows program's files with the Linux calls.
#   run_program EXE LOG_FOLDER
run_program() {
    local exe=$1 log=$2 folder pid window wine_pid status shipped loaded
    folder=$(dirname "$exe")
    mkdir -p "$log"
    # Wine's server opens the files that a program opens, and hands it the descriptor: it is to
    # be started by the program's run, under the trace, not left from what ran before.
    wineserver -k 2>/dev/null || true
    wineserver -w
    strace -f -qq --seccomp-bpf -e trace=openat -e status=successful -o "$log/opened" \
        wine "$exe" >"$log/program.log" 2>&1 &
    pid=$!
    window=$(find_window 60 --onlyvisible --name "^$window_title\$") || {
        kill "$pid" 2>/dev/null || true
        cat "$log/program.log" >&2
        fail "$exe showed no window named $window_title"
    }
    wine_pid=$(xdotool getwindowpid "$window")
    # Every DLL shipped beside the program, and every one that the program has mapped from there.
    shipped=$(cd "$folder" && find . -iname '*.dll' -printf '%P\n' | sort)
    loaded=$(grep -o "$folder/.*" "/proc/$wine_pid/maps" | sed "s|^$folder/||" |
        grep -i '\.dll$' | sort -u)
    [ "$shipped" = "$loaded" ] || {
        echo "--- shipped:" ${shipped//$'\n'/ } >&2
        echo "--- loaded:" ${loaded//$'\n'/ } >&2
        fail "$exe: the DLLs shipped are not those the program loads"
    }
    # Wine names a file by its drive's link (dosdevices/c:/...), not by the folder's own path.
    local file
    for file in "${read_at_start[@]}"; do
        grep -qF "/$(basename "$folder")/$file\"" "$log/opened" ||
            fail "$exe: the program did not read $file from its folder"
    done
    # Alt+F4 goes to the active window: the program's, once openbox has given it the focus.
    xdotool windowactivate "$window" 2>/dev/null || true
    wait_for bash -c "xdotool getactivewindow | grep -qx $window" ||
        fail "$exe: its window did not become the active one"
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "$exe did not end when its window was closed"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$exe ended with status $status"
    echo "windows-package: $exe showed its window, had loaded its $(wc -w <<<"$shipped") DLLs" \
        "and read ${read_at_start[*]}, and ended when closed"
}

# The files of a folder, one relative path a line, sorted.
files_of() {
    (cd "$1" && find . -mindepth 1 -printf '%P\n' | sort)
}

# Inside the X server of its own: the portable zip, unpacked into a fresh folder and run.
check_zip() {
    local zip=$1 dir=$2 unpacked files extra
    unpacked=$dir/zirazez
    mkdir -p "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    # Besides the DLLs, which the run checks one by one, only these belong in the zip.
    files=$(files_of "$unpacked" | grep -iv '\.dll$' || true)
    extra=$(comm -23 <(echo "$files") <(printf '%s\n' platforms qt.conf readme.htm styles \
        translations translations/qtbase_ja.qm zirazez.exe | sort))
    [ -z "$extra" ] || fail "the zip holds files the program does not need: $extra"
    [ -f "$unpacked/readme.htm" ] || fail "the zip holds no readme.htm beside the program"
    new_prefix "$dir"
    run_program "$unpacked/zirazez.exe" "$dir/run"
}

# The registry values of a key as "NAME TYPE VALUE" lines, from reg.exe's listing.
registry_values() {
    wine reg query "$1" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \([^ ]*\)    \(REG_[A-Z]*\)    \(.*\)$/\1 \2 \3/p' | sort
}

# Inside the X server of its own: the installer and the uninstaller, silently, in a fresh prefix.
check_installer() {
    local setup=$1 zip=$2 dir=$3 version key program_files instdir shortcut before after
    version=$(project_version)
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zirazez'
    new_prefix "$dir"
    program_files=$WINEPREFIX/drive_c/Program\ Files
    instdir=$program_files/Zirazez
    shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Zirazez.lnk
    # Wine's own files in the prefix, apart from its temporary ones, before the installation.
    prefix_files() { files_of "$WINEPREFIX/drive_c" | grep -v '/Temp/' || true; }
    before=$(prefix_files)

    timeout 120 wine "$setup" /S >"$dir/setup.log" 2>&1 || fail "the silent installation failed"
    # The installed folder holds what the zip holds, and the uninstaller.
    diff <({ unzip -Z1 "$zip" | sed 's|/$||'; echo uninstall.exe; } | sort) \
        <(files_of "$instdir") >&2 ||
        fail "the installed files are not those of the zip and the uninstaller"
    [ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
    # The link's target path, in the link's ANSI and UTF-16 strings.
    { strings -a "$shortcut"; strings -a -el "$shortcut"; } >"$dir/shortcut.txt"
    grep -qixF 'C:\Program Files\Zirazez\zirazez.exe' "$dir/shortcut.txt" ||
        fail "the Start-menu entry does not start C:\\Program Files\\Zirazez\\zirazez.exe"
    local size
    size=$(find "$instdir" -type f ! -name uninstall.exe -printf '%s\n' |
        awk '{ s += $1 } END { printf "0x%x", (s + 1023) / 1024 }')
    diff <(registry_values "$key") <(sort <<EOF
DisplayIcon REG_SZ C:\\Program Files\\Zirazez\\zirazez.exe,0
DisplayName REG_SZ Zirazez
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD $size
InstallLocation REG_SZ C:\\Program Files\\Zirazez
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
Publisher REG_SZ $(publisher)
QuietUninstallString REG_SZ "C:\\Program Files\\Zirazez\\uninstall.exe" /S
UninstallString REG_SZ "C:\\Program Files\\Zirazez\\uninstall.exe"
EOF
    ) >&2 || fail "the uninstaller's registry key $key does not hold the values above"
    echo "windows-package: installed: the files, the Start-menu entry and the registry key"

    run_program "$instdir/zirazez.exe" "$dir/run"

    uninstall "$instdir" "$dir"
    after=$(prefix_files)
    diff <(echo "$before") <(echo "$after") >&2 ||
        fail "the uninstallation left the files above behind (> ...) or removed them (< ...)"
    ! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstallation left $key behind"
    echo "windows-package: uninstalled: no file, folder, shortcut or registry key left"

    # A file of the user's in the installation's folder stays, and with it its folders.
    timeout 120 wine "$setup" /S >"$dir/setup.log" 2>&1 || fail "the second installation failed"
    echo "the user's" >"$instdir/translations/notes.txt"
    uninstall "$instdir" "$dir"
    diff <({ echo "$before"; printf '%s\n' "Program Files/Zirazez" \
        "Program Files/Zirazez/translations" "Program Files/Zirazez/translations/notes.txt"; } |
        sort) <(prefix_files) >&2 ||
        fail "uninstalling with a file of the user's in the folder did not leave that file alone"
    echo "windows-package: uninstalled with a file of the user's there: that file alone is left"
}

# Uninstalls the installation in the folder INSTDIR silently and waits for the end. The
# uninstaller copies itself elsewhere and starts that copy unless told by _?= where the
# installation is; a copy is made here, in WORK, and run with it. _?= takes the rest of the
# command line, spaces and all, unquoted: Wine would quote it as an argument, so the command
# line is cmd's, which runs it as it stands and waits.
#   uninstall INSTDIR WORK
uninstall() {
    cp "$1/uninstall.exe" "$2/uninstall.exe"
    timeout 120 wine cmd /c "$(winepath -w "$2/uninstall.exe") /S _?=C:\Program Files\Zirazez" \
        >"$2/uninstall.log" 2>&1 || fail "the silent uninstallation failed"
    rm -f "$2/uninstall.exe"
}

check() {
    require_installed wine
    require_installed xdotool
    require_installed unzip
    require_installed strace
    local version name work
    version=$(project_version)
    name=zirazez-$version-windows-x64
    # shellcheck disable=SC2015 # fail ends the script
    [ -e "$out/$name.zip" ] && [ -e "$out/$name-setup.exe" ] ||
        fail "no $name.zip and $name-setup.exe in $out: bash scripts/windows-package.sh makes them"
    work=$(mktemp -d /tmp/zirazez-windows-package.XXXXXX)
    # shellcheck disable=SC2064 # the folder is known now
    if [ -n "${ZIRAZEZ_KEEP:-}" ]; then
        echo "windows-package: the check runs in $work, which is kept"
    else
        trap "rm -rf '$work'" EXIT
    fi
    # Nothing but the program's own folder may give it a DLL or a plugin.
    unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM
    local self=$zirazez_scripts/windows-package.sh
    echo "--- the portable zip, unpacked and run"
    bash scripts/with-x.sh --wm -- bash "$self" --in-x zip "$PWD/$out/$name.zip" "$work/zip"
    echo "--- the installer and the uninstaller"
    bash scripts/with-x.sh --wm -- bash "$self" --in-x installer "$PWD/$out/$name-setup.exe" \
        "$PWD/$out/$name.zip" "$work/installer"
}

# A part of the check on the X server that with-x.sh started; the prefix's Wine server is
# ended as the part ends, whatever its outcome.
in_x() {
    local part=$1
    shift
    trap 'wineserver -k 2>/dev/null || true' EXIT
    case $part in
    zip) check_zip "$@" ;;
    installer) check_installer "$@" ;;
    esac
}

# The files that Qt reads from the program's folder as it starts: its paths and the texts that
# runtime/QtTexts.cpp loads.
read_at_start=(qt.conf translations/qtbase_ja.qm)

case ${1:-} in
"") package ;;
check) check ;;
--in-x)
    shift
    in_x "$@"
    ;;
folder)
    [ $# -eq 3 ] || { echo "usage: bash scripts/windows-package.sh folder EXE FOLDER" >&2; exit 2; }
    lay_out "$2" "$(qt_prefix)" "$3"
    ;;
*)
    echo "usage: bash scripts/windows-package.sh [check | folder EXE FOLDER]" >&2
    exit 2
    ;;
esac
