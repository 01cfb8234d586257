#!/usr/bin/env bash
# A scripted session with the Windows program under Wine, driven through the X server as a user
# drives it: keys typed with xdotool at full speed, the on-screen keys clicked where the layout
# puts them, the clipboard filled and read by another X client (xclip), and what the program
# shows read back as a user reads it: the result through Edit > Copy, the formula through
# Ctrl+A and Ctrl+C, the windows' names and places from the X server. It checks a formula by
# Enter and by "＝", an Input Error, the numeric keypad with NumLock on, the on-screen keys,
# the memory keys, Copy (the first one after the start too) and Paste, the About window being
# in charge while open and closed by Enter, the Readme window's size and place, and that Close,
# from the menu and from the window, ends the program within a bound, the Readme open or not.
#
#   bash scripts/check-wine-session.sh [--setting SETTING]... [--linux [PROGRAM]] [--shots DIR]
#
# SETTING is where the program's windows live, each on an X server of its own (with-x.sh):
#   window-manager   under openbox, as Wine runs on a Linux desktop;
#   virtual-desktop  in Wine's virtual desktop (explorer /desktop), whose windows Wine manages
#                    itself as Windows does;
#   bare             on a server with no window manager at all, which no user has.
# The first two by default. Each run has a Wine prefix of its own, removed afterwards.
#
# The program is build/windows/app/zirazez.exe (bash scripts/windows.sh program); with --linux
# the same session drives the Linux build (default build/default/app/zirazez) instead, which
# the settings then only give a window manager or none. --shots DIR keeps the screenshots taken
# of the calculator, the About window and the Readme window there, and at a failure the screen
# and the program's whole output (with WINEDEBUG set, Wine's trace).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

# The on-screen keys' rectangles in the calculator's client area, in twips, from the layout
# table (windows/FormMain.cpp), with the client area's size; the memory keys lie in their frame,
# whose origin is added. A twip is 1/15 of a pixel at 96 dpi, which the X servers here have.
client_twips=(4215 4950)
key_rect() {
    case $1 in
    BS) echo 120 1320 615 375 ;;
    '(') echo 840 1320 615 375 ;;
    ')') echo 1560 1320 615 375 ;;
    '^') echo 2400 1320 735 375 ;;
    C) echo 3240 1320 855 855 ;;
    7) echo 120 1800 615 375 ;;
    8) echo 840 1800 615 375 ;;
    9) echo 1560 1800 615 375 ;;
    +) echo 2400 1800 735 375 ;;
    4) echo 120 2280 615 375 ;;
    5) echo 840 2280 615 375 ;;
    6) echo 1560 2280 615 375 ;;
    -) echo 2400 2280 735 375 ;;
    =) echo 3240 2280 855 1335 ;;
    1) echo 120 2760 615 375 ;;
    2) echo 840 2760 615 375 ;;
    3) echo 1560 2760 615 375 ;;
    '*') echo 2400 2760 735 375 ;;
    0) echo 120 3240 615 375 ;;
    00) echo 840 3240 615 375 ;;
    .) echo 1560 3240 615 375 ;;
    /) echo 2400 3240 735 375 ;;
    MC) echo $((120 + 120)) $((3720 + 600)) 855 375 ;;
    MR) echo $((120 + 1080)) $((3720 + 600)) 855 375 ;;
    MS) echo $((120 + 2040)) $((3720 + 600)) 855 375 ;;
    M+) echo $((120 + 3000)) $((3720 + 600)) 855 375 ;;
    LblOutput) echo 120 840 3015 375 ;;
    TxtInput) echo 120 0 3975 735 ;;
    *) return 1 ;;
    esac
}

# --- the session itself, run on its X server -------------------------------------------------
if [ "${1:-}" = --session ]; then
    setting=$2
    kind=$3
    program=$4
    shots=$5
    # shellcheck disable=SC2034 # read by fail
    fail_name="check-wine-session ($setting, $kind)"
    work=$(mktemp -d /tmp/zirazez-wine-session.XXXXXX)
    program_pid=
    fail_details() {
        echo "--- the program's output:"
        tail -n 30 "$work/program.log" 2>/dev/null || true
        [ -n "$shots" ] || return 0
        cp "$work/program.log" "$shots/$setting-program.log" 2>/dev/null || true
        import -window root "$shots/$setting-failure.png" 2>/dev/null &&
            echo "--- the screen at the failure: $shots/$setting-failure.png"
        return 0
    }
    cleanup() {
        [ -z "$program_pid" ] || stop_group "$program_pid"
        if [ "$kind" = windows ]; then
            wineserver -k 2>/dev/null || true
        fi
        rm -rf "$work"
    }
    trap cleanup EXIT
    # The Japanese titles are found through their UTF-8 names.
    export LC_ALL=C.UTF-8

    if [ "$kind" = windows ]; then
        # No Mono or Gecko installer is asked for, then or later: the program needs neither.
        export WINEPREFIX=$work/wine WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES='mscoree,mshtml='
        wine_boot "$work/wineboot.log"
        wineserver -w
        # Wine's virtual desktop for every program of the prefix, as `explorer /desktop` gives
        # one program.
        if [ "$setting" = virtual-desktop ]; then
            { wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
                wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f
            } >"$work/desktop.log" 2>&1 || fail "Wine's virtual desktop could not be set"
            wineserver -w
        fi
    fi

    # Starts the program in a process group of its own, the Wine processes it starts included:
    # the Windows program as the developers start it (windows.sh run), in this run's prefix.
    start_program() {
        local command=()
        case $kind in
        windows) command=(bash scripts/windows.sh run) ;;
        linux) command=(env QT_QPA_PLATFORM=xcb "$program") ;;
        esac
        setsid "${command[@]}" >"$work/program.log" 2>&1 </dev/null &
        program_pid=$!
        main=$(find_window 60 --onlyvisible --name '^Zirazez$') ||
            fail "the calculator window did not appear within 60 s"
        settle "$main"
        mouse_over "$main"
        has_keyboard "$main" "the calculator window"
    }

    # Under a window manager, waits until the window has the keyboard, at most 10 s. The window
    # manager lights the title bar up (_NET_ACTIVE_WINDOW) as it offers the window the focus
    # (WM_TAKE_FOCUS), but Wine takes the focus only once the program's thread answers that,
    # at times most of a second later: keys typed in between go to the window manager's own
    # window, and are lost. Where Wine manages the windows itself (its virtual desktop, a bare
    # server) it gives the keys to the window it has activated.
    has_keyboard() {
        [ "$setting" = window-manager ] || return 0
        TRIES=200 wait_for bash -c "[ \"\$(xdotool getactivewindow)\" = $1 ] &&
            [ \"\$(xdotool getwindowfocus)\" = $1 ]" ||
            fail "$2 did not get the keyboard within 10 s: the active window is" \
                "$(xdotool getactivewindow 2>&1), the input focus $(xdotool getwindowfocus 2>&1)"
    }

    # Whether the program's own process is still running: the Linux program, or the Windows
    # program's process under this run's Wine prefix (not the wineserver that outlives it).
    program_running() {
        case $kind in
        linux) kill -0 "$program_pid" 2>/dev/null ;;
        windows)
            local pid
            for pid in $(pgrep -f 'zirazez\.exe' 2>/dev/null); do
                { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
                    grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
            done
            return 1
            ;;
        esac
    }

    # Waits until the program has ended, for at most 10 s.
    expect_ended() {
        local what=$1
        local ended=0
        for _ in $(seq 100); do
            program_running || { ended=1; break; }
            sleep 0.1
        done
        [ "$ended" -eq 1 ] || fail "$what did not end the program within 10 s"
        stop_group "$program_pid"
        program_pid=
    }

    # The window's outer rectangle as the user sees it, "LEFT TOP WIDTH HEIGHT": the X window
    # and the frame a window manager reports around it (_NET_FRAME_EXTENTS); where nothing
    # frames the X window, the X window alone, in which Wine draws the frame itself.
    outer_rect() {
        local info x y w h extents l=0 r=0 t=0 b=0
        info=$(xwininfo -id "$1") || return 1
        x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
        y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
        w=$(awk '/Width:/ { print $NF }' <<<"$info")
        h=$(awk '/Height:/ { print $NF }' <<<"$info")
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
        [ -z "$extents" ] || read -r l r t b <<<"$extents"
        echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
    }

    # Waits until the window's place and size have stayed the same for a moment (the window
    # manager frames and moves a new window, the program centres it), at most 10 s.
    settle() {
        local last='' now same=0
        for _ in $(seq 100); do
            now=$(outer_rect "$1" 2>/dev/null) || now=
            if [ -n "$now" ] && [ "$now" = "$last" ]; then
                same=$((same + 1))
                [ "$same" -ge 5 ] && return 0
            else
                same=0
                last=$now
            fi
            sleep 0.1
        done
        fail "the window $(xdotool getwindowname "$1" 2>/dev/null) did not come to rest"
    }

    # The mouse rests over the window, as a user's does who works in it (where nothing else
    # gives the keyboard its place, the X server sends keys to the window under the pointer).
    mouse_over() {
        local x y w h
        read -r x y w h < <(outer_rect "$1")
        xdotool mousemove $((x + w / 2)) $((y + 10))
    }

    # Clicks an on-screen key of the calculator in its middle. The client area lies at the X
    # window's bottom, as wide as the window between equal borders: the menu bar above it, and,
    # where Wine draws the frame itself, the title bar above that.
    click_key() {
        local key rect x y w h win_w win_h border
        read -r win_w win_h < <(xwininfo -id "$main" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF }
            END { print w, h }')
        border=$(((win_w - client_twips[0] / 15) / 2))
        for key in "$@"; do
            rect=$(key_rect "$key") || fail "no on-screen key $key"
            read -r x y w h <<<"$rect"
            xdotool mousemove --window "$main" $((border + (x + w / 2) / 15)) \
                $((win_h - border - (client_twips[1] - y - h / 2) / 15)) click 1
        done
    }

    # The clipboard as another X client reads it; empty when nobody holds it.
    clipboard() {
        timeout 5 xclip -o -selection clipboard 2>/dev/null || true
    }
    # Puts text on the clipboard from another X client, which holds it until someone else
    # takes the clipboard.
    put_clipboard() {
        printf '%s' "$1" | xclip -i -selection clipboard >/dev/null 2>&1
        [ "$(clipboard)" = "$1" ] || fail "xclip could not put '$1' on the clipboard"
    }
    # Waits up to 5 s for the clipboard to hold TEXT; fails with MESSAGE and what it holds.
    expect_clipboard() {
        local text=$1 message=$2
        TRIES=100 wait_for bash -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = '$text' ]" ||
            fail "$message: the clipboard holds '$(clipboard)', not '$text'"
    }
    # What the program copies is told from what the clipboard held before by its text: each
    # read below expects another text than the one before it, and one that expects the same
    # puts another client's marker on the clipboard first. (A marker before every Copy would
    # hand the clipboard from another client to Wine and back within a fraction of a second,
    # where Wine's clipboard bridge now and then keeps a text from before the last change,
    # which no user meets.)
    last_read=
    before_copy() {
        [ "$1" != "$last_read" ] || put_clipboard "-marker-"
        last_read=$1
    }
    # The result as the user copies it: Edit > Copy.
    expect_result() {
        local text=$1 message=$2
        before_copy "$text"
        xdotool key alt+e c
        expect_clipboard "$text" "$message (the result read by Edit > Copy)"
    }
    # The formula as the user copies it: Ctrl+A and Ctrl+C in the formula box.
    expect_formula() {
        local text=$1 message=$2
        before_copy "$text"
        xdotool key ctrl+a ctrl+c
        expect_clipboard "$text" "$message (the formula read by Ctrl+A, Ctrl+C)"
        xdotool key End
    }

    shot() {
        [ -z "$shots" ] || import -window root "$shots/$setting-$1.png"
    }

    # The keypad's keys by their keycodes, pressed with NumLock on as a user types on them.
    keypad() {
        local name code codes=()
        for name in "$@"; do
            code=$(keycode "$name") || fail "no key has $name first"
            codes+=("$code")
        done
        numlock_on
        xdotool key "${codes[@]}"
    }

    # The window of that name, visible within 10 s.
    window_named() {
        find_window 10 --onlyvisible --name "^$1\$" || fail "$2"
    }
    window_gone() {
        TRIES=100 wait_for bash -c "! xdotool search --onlyvisible --name '^$1\$' | grep -q ."
    }

    start_program

    # The first Copy after the start copies the result as it stands, "0", onto a clipboard
    # that nobody held before.
    xdotool key alt+e c
    expect_clipboard 0 "the first Copy after the start"
    last_read=0

    # A formula and Enter, and the same by "＝".
    xdotool type --delay 0 '12.5*(3+4)^2'
    xdotool key Return
    expect_result 612.5 "12.5*(3+4)^2 and Enter"
    expect_formula '12.5*(3+4)^2' "the formula after Enter"
    shot calculator
    xdotool key Escape
    xdotool type --delay 0 '12.5*(3+4)^2'
    click_key '='
    expect_result 612.5 "12.5*(3+4)^2 and a click on ＝"

    # A formula it cannot evaluate: two operands side by side.
    xdotool key Escape
    xdotool type --delay 0 '2(3)'
    xdotool key Return
    expect_result "Input Error " "2(3) and Enter"

    # The keypad: 1, its decimal key, 5, its plus, 2 and its Enter.
    xdotool key Escape
    keypad KP_End KP_Delete KP_Begin KP_Add KP_Down KP_Enter
    expect_result 3.5 "the keypad's 1 . 5 + 2 Enter"
    expect_formula 1.5+2 "the keypad's 1 . 5 + 2"

    # The on-screen keys, every one: the formula they build, and its result.
    xdotool key Escape
    click_key 1 6 . 5 '*' 4
    expect_formula '16.5*4' "the on-screen keys 1 6 . 5 * 4"
    click_key '='
    expect_result 66 "the on-screen keys 1 6 . 5 * 4 ＝"
    click_key C '(' 7 - 3 ')' '^' 2 / 8 + 9 00 BS 0
    expect_formula '(7-3)^2/8+900' "the on-screen keys C ( 7 - 3 ) ^ 2 / 8 + 9 00 BS 0"
    click_key '='
    expect_result 902 "the on-screen keys ( 7 - 3 ) ^ 2 / 8 + 9 00 BS 0 ＝"
    click_key C
    expect_result 0 "the on-screen C"

    # The memory keys, clicked and by their access keys: MS stores the result, MR puts it in
    # the formula, M＋ adds the result to it, MC clears it, after which MR leaves the formula.
    xdotool type --delay 0 '12.5*(3+4)^2'
    xdotool key Return
    click_key MS
    xdotool key Escape
    click_key MR
    expect_formula 612.5 "MS after 612.5, C and MR"
    xdotool type --delay 0 '+1'
    xdotool key Return alt+p
    expect_result 1226 "M＋ (Alt+P) with 612.5 in the memory and 613.5 as the result"
    xdotool key Escape alt+r
    expect_formula 612.5 "MR (Alt+R) after M＋, which stores nothing"
    xdotool key alt+l Escape
    xdotool type --delay 0 '7'
    click_key MR
    xdotool key Return
    expect_result 7 "7, MR and Enter after MC (Alt+L): MR with the memory cleared"

    # Paste: text another X client put on the clipboard goes in at the end of the formula.
    xdotool key Escape
    put_clipboard '3*(2+5)'
    last_read='3*(2+5)'
    xdotool type --delay 0 '1+'
    xdotool key alt+e p
    expect_formula '1+3*(2+5)' "Edit > Paste of 3*(2+5) after 1+"
    xdotool key Return
    expect_result 22 "1+, Edit > Paste of 3*(2+5) and Enter"
    put_clipboard '2^10'
    last_read='2^10'
    xdotool key Escape alt+e p Return
    expect_result 1024 "Edit > Paste of a second text, 2^10, and Enter"

    # The About window: in charge while open, so that keys typed and clicks on the calculator
    # change nothing there, closed by Enter, after which the keys go to the calculator again.
    xdotool key Escape
    xdotool type --delay 0 '5*5'
    xdotool key alt+h a
    about=$(window_named バージョン情報 "Alt+H, A opened no About window (バージョン情報)")
    settle "$about"
    has_keyboard "$about" "the About window"
    shot about
    # The About window stands over the middle of the calculator: the clicks go to the parts a
    # user still sees, the formula box above it and M＋ below it (which would put 0+0 in the
    # formula and run it).
    xdotool type --delay 0 '9+'
    click_key TxtInput
    xdotool type --delay 0 '8'
    click_key M+
    xdotool type --delay 0 '7'
    window_gone バージョン情報 && fail "the About window closed before Enter"
    xdotool key Return
    window_gone バージョン情報 || fail "Enter did not close the About window (or the keys typed after the clicks on the calculator went there)"
    xdotool key Return
    expect_result 25 "keys and clicks while the About window was open reached the calculator, or Enter after it did not"
    xdotool type --delay 0 '+1'
    xdotool key Return
    expect_result 26 "keys after the About window closed did not reach the calculator"

    # The Readme window: one and a half times the calculator's outer size, frame included, and
    # beside it, its top level with the calculator's.
    xdotool key alt+h s
    readme=$(window_named Readme "Alt+H, S opened no Readme window")
    settle "$readme"
    shot readme
    read -r cx cy cw ch < <(outer_rect "$main")
    read -r rx ry rw rh < <(outer_rect "$readme")
    frames() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p'; }
    echo "$setting: calculator ${cw}x$ch+$cx+$cy, Readme ${rw}x$rh+$rx+$ry (outer; frames" \
        "$(frames "$main") and $(frames "$readme"))"
    # Half a pixel each way for the rounding of the scaled size. Under a window manager the
    # program knows only the frame that Wine gives its windows, the one Wine draws in its
    # virtual desktop (Windows' own widths), not the window manager's, which Wine does not
    # pass on: what the user sees is then off by up to half the difference of the two frames in
    # size, and by the difference of their borders in place (the calculator's fixed frame is
    # narrower than the Readme window's). The check allows there up to half the window
    # manager's frame, and no overlap; it is exact in the virtual desktop.
    size_slack=1 gap_slack=0
    if [ "$setting" = window-manager ]; then
        xh=$(xwininfo -id "$main" | awk '/Height:/ { print $NF }')
        size_slack=$(((ch - xh) / 2 + 1))
        gap_slack=$((ch - xh))
    fi
    within() { [ $(($1 - $2)) -le "$size_slack" ] && [ $(($2 - $1)) -le "$size_slack" ]; }
    within "$rh" $(((ch * 3 + 1) / 2)) ||
        fail "the Readme window is $rh pixels high, not 1.5 times the calculator's $ch (± $size_slack)"
    within "$rw" $(((cw * 3 + 1) / 2)) ||
        fail "the Readme window is $rw pixels wide, not 1.5 times the calculator's $cw (± $size_slack)"
    if [ "$rx" -lt $((cx + cw)) ] || [ "$rx" -gt $((cx + cw + gap_slack)) ] ||
        ! within "$ry" "$cy"; then
        fail "the Readme window stands at $rx,$ry, not beside the calculator at $((cx + cw)),$cy"
    fi

    # Close from the menu with the Readme window open: the user goes back to the calculator
    # by a click on it, and Edit > Close.
    click_key LblOutput
    has_keyboard "$main" "the calculator window, clicked with the Readme window open,"
    xdotool key alt+e x
    expect_ended "Edit > Close with the Readme window open"
    window_gone Readme || fail "the Readme window stayed after the program ended"

    # The window's own close (Alt+F4), without and with the Readme window open: the window
    # manager's, or Wine's own where Wine manages the windows. The Linux program on a bare
    # server has nobody to close its window.
    [ "$kind" = linux ] && [ "$setting" = bare ] && exit 0
    start_program
    xdotool key alt+F4
    expect_ended "closing the calculator window (Alt+F4)"
    start_program
    xdotool key alt+h s
    window_named Readme "Alt+H, S opened no Readme window after a new start" >/dev/null
    click_key LblOutput
    has_keyboard "$main" "the calculator window, clicked with the Readme window open,"
    xdotool key alt+F4
    expect_ended "closing the calculator window (Alt+F4) with the Readme window open"
    exit 0
fi

# --- the runs, one per setting ---------------------------------------------------------------
settings=()
kind=windows
program=build/windows/app/zirazez.exe
shots=
while [ $# -gt 0 ]; do
    case $1 in
    --setting)
        [ $# -gt 1 ] || { echo "check-wine-session: --setting needs a value" >&2; exit 2; }
        settings+=("$2")
        shift
        ;;
    --linux)
        kind=linux
        program=build/default/app/zirazez
        if [ $# -gt 1 ] && [[ "$2" != --* ]]; then
            program=$2
            shift
        fi
        ;;
    --shots)
        [ $# -gt 1 ] || { echo "check-wine-session: --shots needs a folder" >&2; exit 2; }
        shots=$(realpath "$2")
        mkdir -p "$shots"
        shift
        ;;
    *)
        echo "usage: bash scripts/check-wine-session.sh [--setting window-manager|virtual-desktop|bare]... [--linux [PROGRAM]] [--shots DIR]" >&2
        exit 2
        ;;
    esac
    shift
done
[ ${#settings[@]} -gt 0 ] || settings=(window-manager virtual-desktop)
for tool in xdotool xclip xwininfo xprop xmodmap xset import; do
    require_installed "$tool"
done
[ "$kind" = linux ] || require_installed wine
require_built "$program"
program=$(realpath "$program")

failed=()
for setting in "${settings[@]}"; do
    wm=()
    case $setting in
    window-manager) wm=(--wm openbox) ;;
    virtual-desktop)
        [ "$kind" = windows ] || { echo "check-wine-session: the virtual desktop is Wine's" >&2; exit 2; }
        ;;
    bare) ;;
    *)
        echo "check-wine-session: unknown setting '$setting'" >&2
        exit 2
        ;;
    esac
    echo "--- $setting"
    timeout -k 10 300 bash scripts/with-x.sh "${wm[@]}" -- \
        bash "$0" --session "$setting" "$kind" "$program" "$shots" || failed+=("$setting")
done
[ ${#failed[@]} -eq 0 ] || fail "failed in: ${failed[*]}"
echo "check-wine-session: passed in ${settings[*]}"
