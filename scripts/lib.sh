# shellcheck shell=bash
# Helpers that the scripts share; each script sources it from its own folder:
#
#   . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# It defines functions and a few names only, and changes nothing as it is read. The scripts
# that run part of themselves as another user (check-ime.sh, check-keyboards.sh,
# check-orca.sh) copy it beside their copy (copy_scripts).

# The folder of the scripts, for a helper that starts another of them.
zirazez_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Ends the script with status 1 and a message: one line naming the script, or $fail_name where
# the script sets it, then whatever the script's own fail_details prints, if it defines one.
# The message goes to standard error, or is added to the file $fail_file where that is set.
fail() {
    {
        echo "${fail_name:-$(basename "$0" .sh)}: $*"
        if declare -F fail_details >/dev/null; then
            fail_details
        fi
    } >>"${fail_file:-/dev/stderr}"
    exit 1
}

# Waits up to 10 s (or TRIES times 50 ms) for a command to succeed; its output is dropped.
wait_for() {
    for _ in $(seq "${TRIES:-200}"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

# Stops a process group: asks its processes to end, and kills what is left after 3 s. Done once
# only exited processes, not yet collected by their parents, are left.
stop_group() {
    local group=$1
    kill -TERM -- "-$group" 2>/dev/null || return 0
    for _ in $(seq 60); do
        ps -o stat= -g "$group" 2>/dev/null | grep -qv '^Z' || return 0
        sleep 0.05
    done
    kill -KILL -- "-$group" 2>/dev/null || true
}

# The window managers that Debian users run on X11: those that scripts/with-x.sh starts, and that
# the desktop matrix (check-desktops.sh) and the start-up benchmark run under, each beside a
# bare server ("none").
# shellcheck disable=SC2034 # used by the scripts that source this file
window_managers=(openbox xfwm4 metacity mutter kwin_x11 icewm fluxbox twm)

# The arguments of a script that runs a command in surroundings of its own (with-x.sh,
# with-wayland.sh): its options, then the command, after `--` or from the first word that is
# none of the options. The script describes each option by a row of words:
#
#   OPTION VARIABLE [ALONE [TEST]]
#
# The option sets the script's VARIABLE to the word after it (`--screen 800x600`) or after its
# `=` (`--screen=800x600`). With ALONE it may stand alone and then sets ALONE: a switch
# (`--trace` sets trace to 1). With TEST as well, the word after it is its value only where
# `TEST WORD` succeeds (`--wm twm -- ...`, but `--wm -- ...` gives ALONE, and so may `--wm=twm`).
# The command goes to the array `command`; with none, or an option's value missing, the
# script ends with status 2.
#   command_args ROW... -- ARG...
command_args() {
    local name rows=() row option variable alone test value found
    name=$(basename "$0" .sh)
    while [ "$1" != -- ]; do
        rows+=("$1")
        shift
    done
    shift
    while [ $# -gt 0 ]; do
        if [ "$1" = -- ]; then
            shift
            break
        fi
        found=0
        for row in "${rows[@]}"; do
            read -r option variable alone test <<<"$row"
            if [ "$1" = "$option" ]; then
                if [ -z "$alone" ]; then
                    [ $# -gt 1 ] || { echo "$name: $option needs a value" >&2; exit 2; }
                    value=$2
                    shift
                elif [ -n "$test" ] && [ $# -gt 1 ] && "$test" "$2"; then
                    value=$2
                    shift
                else
                    value=$alone
                fi
            elif [[ "$1" == "$option="* ]] && { [ -z "$alone" ] || [ -n "$test" ]; }; then
                value=${1#"$option="}
            else
                continue
            fi
            printf -v "$variable" '%s' "$value"
            found=1
            break
        done
        [ "$found" -eq 1 ] || break
        shift
    done
    [ $# -gt 0 ] || { echo "$name: no command given" >&2; exit 2; }
    # shellcheck disable=SC2034 # for the script that calls it
    command=("$@")
}

# Ends the script with status 2 unless the program is installed.
require_installed() {
    command -v "$1" >/dev/null || {
        echo "$(basename "$0" .sh): $1 is not installed (bash scripts/setup.sh installs it)" >&2
        exit 2
    }
}

# Ends the script with status 2 unless each of the programs is built.
require_built() {
    local built
    for built in "$@"; do
        [ -x "$built" ] || { echo "$(basename "$0" .sh): $built is not built" >&2; exit 2; }
    done
}

# Sets up the program and builds its default preset, as the user's first steps do.
setup_and_build() {
    bash "$zirazez_scripts/setup.sh"
    cmake --preset default >/dev/null
    cmake --build --preset default
}

# A session of an input method with the program, run from a script of its own (check-ime.sh,
# check-keyboards.sh): the script runs itself again with --session inside the session, as the
# unprivileged user where it is run as root (mozc_server ends at once when run as root).

# Makes the session's folders in WORK: its home and runtime folder. Sets session_user to the
# user the session runs as, and session_as to the command prefix that runs as that user.
session_folders() {
    local work=$1
    mkdir -p "$work/home" "$work/runtime"
    chmod 711 "$work"
    chmod 700 "$work/runtime"
    session_as=()
    session_user=$(id -u)
    if [ "$session_user" -eq 0 ]; then
        session_user=65534
        chown 65534:65534 "$work/home" "$work/runtime"
        session_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
}

# Copies this script and these helpers into DIR, for a user who may be unable to read the
# checkout (root's home, or a home of mode 700).
copy_scripts() {
    install -m 755 "$zirazez_scripts/$(basename "$0")" "$1/$(basename "$0")"
    install -m 644 "$zirazez_scripts/lib.sh" "$1/lib.sh"
}

# Makes the session's folders in WORK (session_folders) and, in WORK/bin, the copies that the
# session's user runs: of this script, its helpers, PROGRAM with the program's guide beside it,
# and PROBE, under their own names.
#   session_prepare WORK PROGRAM PROBE
session_prepare() {
    local work=$1 program=$2 probe=$3
    session_folders "$work"
    mkdir "$work/bin"
    copy_scripts "$work/bin"
    install -m 755 "$program" "$work/bin/$(basename "$program")"
    [ ! -f "$(dirname "$program")/readme.htm" ] ||
        install -m 644 "$(dirname "$program")/readme.htm" "$work/bin/readme.htm"
    install -m 755 "$probe" "$work/bin/$(basename "$probe")"
    chmod 755 "$work/bin"
}

# Runs the copy of this script in WORK/bin as `SCRIPT --session ARG...` as the session's user
# for at most SECONDS, on an X server of its own under openbox (with-x.sh), in a D-Bus session
# of its own, with only the session's folders in WORK in its environment; its output goes to
# WORK/session.log. The session runs in a process group of its own (setsid keeps the shell's
# process id), whose number goes to WORK/group, so that end_session can stop it as a whole
# with every daemon it started. Returns the session's status.
#   run_session WORK SECONDS ARG...
run_session() {
    local work=$1 seconds=$2
    shift 2
    W=$work SCRIPT=$work/bin/$(basename "$0") AS=${#session_as[@]} timeout -k 5 "$seconds" \
        bash "$zirazez_scripts/with-x.sh" --wm -- bash -c '
            echo $$ >"$W/group"
            exec setsid "${@:1:$AS}" env -i PATH=/usr/bin:/bin HOME="$W/home" \
                XDG_RUNTIME_DIR="$W/runtime" DISPLAY="$DISPLAY" \
                dbus-run-session -- bash "$SCRIPT" --session "${@:$AS+1}" \
                >"$W/session.log" 2>&1' _ "${session_as[@]}" "$@"
}

# The last lines of what the session in WORK wrote, for a failure's message.
session_messages() {
    echo "--- the session's messages:"
    tail -n 20 "$1/session.log" 2>/dev/null || true
}

# The processes of USER whose home is HOME: those of a session that left its process group as
# daemons (Mozc's server, Orca under script(1)).
#   session_processes USER HOME
session_processes() {
    local pid
    for pid in $(ps -u "$1" -o pid= 2>/dev/null); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "HOME=$2"; then
            echo "$pid"
        fi
    done
}

# Stops what the session in WORK left running, and removes WORK.
end_session() {
    local work=$1
    [ ! -s "$work/group" ] || stop_group "$(cat "$work/group")"
    # Mozc's server leaves the process group as a daemon: the processes that still have this
    # session's home are stopped one by one.
    local pid
    for pid in $(session_processes "$session_user" "$work/home"); do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

# Inside a session: the start that each such script makes. NAME names the session in its
# messages; $log is the folder that the session's programs write their output to, and $verdict
# the file, in the session's home, that tells the script outside what the session found (fail
# writes its message there, with what the input method and the program said), as the daemons
# of the D-Bus session write to the session's own output.
#   session_prologue NAME
session_prologue() {
    log=$HOME/log
    verdict=$HOME/verdict
    fail_name=$1
    fail_file=$verdict
    fail_details() { session_logs "$log"; }
    mkdir -p "$log"
}

# Inside a session: whether a name has an owner on the session's bus.
bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}

# Inside a session: starts fcitx5 with one group of the keyboard layout's engine
# (keyboard-LAYOUT) and Mozc, and has Qt programs use it. DEFAULT is the group's input method
# in every new window (keyboard-LAYOUT or mozc), active there at once where ACTIVE is True, as
# a Japanese desktop sets Mozc up. fcitx5's output goes to LOG/im.log.
start_fcitx5() {
    local log=$1 layout=$2 default=$3 active=$4
    mkdir -p "$HOME/.config/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' "Default Layout=$layout" "DefaultIM=$default" '' \
        '[Groups/0/Items/0]' "Name=keyboard-$layout" 'Layout=' '' \
        '[Groups/0/Items/1]' 'Name=mozc' 'Layout=' '' '[GroupOrder]' '0=Default' \
        >"$HOME/.config/fcitx5/profile"
    printf '%s\n' '[Behavior]' "ActiveByDefault=$active" >"$HOME/.config/fcitx5/config"
    fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,clipboard \
        >"$log/im.log" 2>&1 &
    wait_for bus_has org.fcitx.Fcitx5 || fail "fcitx5 did not start"
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
}

# The first window that `xdotool search ARG...` finds within SECONDS, its id on standard output;
# fails when none has appeared by then. A search that fails is made again: xdotool walks the
# window tree and ends with BadWindow when a window goes as it reads it (a menu or a window
# closing), so `xdotool search --sync` alone can end without the window that comes next.
#   find_window SECONDS ARG...
find_window() {
    local deadline=$((SECONDS + $1)) window
    shift
    while :; do
        window=$(xdotool search "$@" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Inside a session: the X window of that title once it is shown and active; its id on
# standard output.
active_window() {
    local window
    window=$(find_window 10 --onlyvisible --name "^$1\$") || return 1
    wait_for bash -c "xdotool getactivewindow | grep -qx $window" || return 1
    echo "$window"
}

# The keycode of the key whose first keysym is NAME in the X server's layout as it is now
# (xmodmap -pke), on standard output; fails where no key has it first. The keypad's keys are
# pressed by their keycodes with NumLock on (numlock_on), as a user types on them: xdotool,
# given the keypad's keysyms, would type them with Shift and NumLock off, or on a key it maps
# for the purpose.
#   keycode NAME
keycode() {
    local code
    code=$(xmodmap -pke | awk -v s="$1" '$4 == s { print $2; exit }')
    [ -n "$code" ] || return 1
    echo "$code"
}

# Switches NumLock on where it is off; ends the script where it stays off.
numlock_on() {
    xset q | grep -q 'Num Lock: *on' || xdotool key Num_Lock
    xset q | grep -q 'Num Lock: *on' || fail "NumLock does not switch on"
}

# Makes the Wine prefix that WINEPREFIX names, Wine's messages in the file LOG. Wine's offers
# to install its .NET and HTML engines are turned down: no program here needs them.
#   wine_boot LOG
wine_boot() {
    WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 wine wineboot --init >"$1" 2>&1 ||
        fail "Wine could not make its prefix"
}

# Inside a session: what its input method and the program said, from their logs in the
# folder (im.log, program.log), for a failure's message.
session_logs() {
    echo "--- the input method's output:"
    tail -n 15 "$1/im.log" 2>/dev/null || true
    echo "--- the program's output:"
    cat "$1/program.log" 2>/dev/null || true
}
