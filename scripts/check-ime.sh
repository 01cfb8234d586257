#!/usr/bin/env bash
# Types into the calculator through a real Japanese input method, as a Japanese user does with
# the input method left on: Mozc in its hiragana mode, under fcitx5 and under ibus, each on an
# X server of its own (scripts/with-x.sh, under openbox). Real key events go from xdotool
# through the X server and the input method into the program, and the results are read back
# from the clipboard after the program's Edit > Copy (Alt+E, C).
#
#   bash scripts/check-ime.sh [--im fcitx5|ibus]... [PROGRAM]
#
# Each input method in turn (both by default): `1+2` and Enter must give 3 (Mozc would turn
# the keys into the full-width `１＋２`, which the formula does not accept, if it composed in
# the formula box), and Alt+M must store that result at once: after Escape, `2*4`, Enter and
# Alt+P (M＋) the result is 11. PROGRAM defaults to build/default/app/zirazez.
#
# mozc_server ends at once when run as root, so the input method, its D-Bus session and the
# program run as nobody, with a home and runtime folder of their own, from copies of the
# programs that nobody can read.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

# The session itself, run as the unprivileged user inside its D-Bus session.
if [ "${1:-}" = --session ]; then
    im=$2
    program=$3
    probe=$4
    session_prologue "check-ime ($im)"
    case $im in
    fcitx5)
        # Mozc as the input method of the only group, active in every new window, as a
        # Japanese desktop sets it up; Mozc begins in its hiragana mode.
        start_fcitx5 "$log" us mozc True
        ;;
    ibus)
        ibus-daemon --xim --daemonize --replace --panel=disable >"$log/im.log" 2>&1
        # The daemon takes Mozc once it is up.
        wait_for bash -c 'ibus engine mozc-jp; [ "$(ibus engine)" = mozc-jp ]' ||
            fail "ibus did not start with Mozc: $(ibus engine 2>&1)"
        export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
        ;;
    esac
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

    # First an ordinary text box: the input method is on, with Mozc composing in hiragana,
    # which turns `1+2` into full-width characters.
    "$probe" >"$log/probe.out" 2>"$log/probe.log" &
    probe_pid=$!
    active_window ImeProbe >/dev/null || fail "the text box of the probe did not become active"
    case $im in
    fcitx5)
        wait_for bash -c '[ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = mozc ]' ||
            fail "Mozc is not active: fcitx5-remote says $(fcitx5-remote) $(fcitx5-remote -n)"
        ;;
    ibus)
        # Mozc under ibus begins with direct input; the kana key turns hiragana on.
        xdotool key Hiragana_Katakana
        ;;
    esac
    # Enter commits the composition, and Enter again reaches the box.
    xdotool type --delay 20 '1+2'
    xdotool key Return Return
    wait_for bash -c "! kill -0 $probe_pid" || fail "the probe did not end"
    composed=$(cat "$log/probe.out")
    [ "$composed" = "１＋２" ] ||
        fail "Mozc did not compose in the probe's text box: it got \"$composed\", not １＋２"
    wait_for pgrep -u "$(id -u)" -x mozc_server || fail "mozc_server is not running"

    # Then the calculator, with the input method just as it was.
    "$program" >"$log/program.log" 2>&1 &
    program_pid=$!
    active_window Zirazez >/dev/null || fail "the calculator window did not become active"

    clipboard() {
        # Edit > Copy puts the result on the clipboard.
        xdotool key alt+e c
        local text=
        for _ in $(seq 40); do
            text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
            [ "$text" = "$1" ] && break
            sleep 0.05
        done
        printf '%s' "$text"
    }
    xdotool type --delay 20 '1+2'
    xdotool key Return
    result=$(clipboard 3)
    [ "$result" = 3 ] || fail "1+2 and Enter gave \"$result\", not 3"
    xdotool key alt+m Escape
    xdotool type --delay 20 '2*4'
    xdotool key Return alt+p
    result=$(clipboard 11)
    [ "$result" = 11 ] ||
        fail "Alt+M did not store 3: M＋ after 2*4 gave \"$result\", not 11"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    [ "$im" = ibus ] && ibus exit >/dev/null 2>&1
    echo "check-ime ($im): Mozc composed １＋２ in a text box; in the calculator 1+2 gave 3 and Alt+M stored it" >>"$verdict"
    exit 0
fi

ims=()
program=build/default/app/zirazez
probe=build/default/tests/windows/ImeProbe
while [ $# -gt 0 ]; do
    case $1 in
    --im) ims+=("$2"); shift ;;
    *) program=$1 ;;
    esac
    shift
done
[ ${#ims[@]} -gt 0 ] || ims=(fcitx5 ibus)
require_built "$program" "$probe"
program=$(realpath "$program")
probe=$(realpath "$probe")

run_one() {
    local im=$1 work status=0
    work=$(mktemp -d /tmp/zirazez-ime.XXXXXX)
    session_prepare "$work" "$program" "$probe"
    run_session "$work" 60 "$im" "$work/bin/zirazez" "$work/bin/ImeProbe" || status=$?
    cat "$work/home/verdict" 2>/dev/null ||
        echo "check-ime ($im): the session ended with status $status before it could tell"
    [ "$status" -eq 0 ] || session_messages "$work"
    end_session "$work"
    return "$status"
}

status=0
pids=()
for im in "${ims[@]}"; do
    case $im in
    fcitx5 | ibus) ;;
    *) echo "check-ime: unknown input method '$im' (fcitx5 or ibus)" >&2; exit 2 ;;
    esac
    run_one "$im" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit "$status"
