#!/usr/bin/env bash
# The program under Wayland compositors, each headless and of its own (scripts/with-wayland.sh),
# all side by side:
#   - the window test WaylandTest as a native Wayland client under weston, sway, kwin and mutter;
#   - the program itself under sway and kwin: the compositor knows its windows by the app id
#     org.zirazez.Zirazez, kwin offers no maximise on the calculator, the start has loaded
#     neither the bell module nor libcanberra, and the program prints nothing;
#   - the bell of a formula that cannot be evaluated, under each of the four (WaylandTest's
#     function bell, as the program rings it): where the compositor offers the
#     xdg-system-bell-v1 protocol, the compositor receives its ring request (its protocol
#     traced by --trace) and no sound is played; elsewhere the sound theme's bell plays, as an
#     event sound, on a PulseAudio server of the check's own with a null sink (its log read);
#   - the program in a GNOME Wayland session (mutter with Xwayland): it runs through Xwayland,
#     where mutter frames the calculator with a title bar, offers no maximise on it, and keeps
#     it where the program centred it; the About window, opened from the Help menu with the
#     keyboard, is the calculator's transient and can be neither maximised nor minimised; the
#     program prints nothing; and with QT_QPA_PLATFORM=wayland the user's choice holds.
#
#   bash scripts/check-wayland.sh [BUILD_FOLDER]      (build/default by default)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

id=org.zirazez.Zirazez

# kwin's windows, one line each: title, app id, whether it can be maximised, the title of the
# window it is a transient of. kwin prints what its script prints into its own output. kwin 6
# lists the windows by windowList(), kwin 5 by clientList().
kwin_windows() {
    local script marker=zirazez-check-$RANDOM
    script=$(mktemp /tmp/zirazez-XXXXXX.js)
    cat >"$script" <<EOF
var list = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    var w = list[i];
    print("$marker|" + w.caption + "|" + w.desktopFileName + "|" + w.maximizable + "|" +
        (w.transientFor ? w.transientFor.caption : ""));
}
print("$marker|end");
EOF
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$script" "string:$marker" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.start >/dev/null
    # A script started while a client is still connecting may never run: it is given up after
    # a second, and the caller asks again.
    for _ in $(seq 20); do
        grep -q "$marker|end" "$ZIRAZEZ_COMPOSITOR_LOG" && break
        sleep 0.05
    done
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$marker" >/dev/null || true
    rm -f "$script"
    sed -n "s/^js: $marker|//p" "$ZIRAZEZ_COMPOSITOR_LOG" | grep -v '^end$' || true
}

# sway's windows, one line each: title and app id.
sway_windows() {
    swaymsg -t get_tree --raw | python3 -c '
import json, sys
def walk(node):
    if "app_id" in node:
        print("%s|%s" % (node.get("name"), node.get("app_id")))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# One X11 property of a window, as xprop prints it after the name.
x_property() {
    xprop -id "$1" "$2" 2>/dev/null | sed -n "s/^$2[^=]*= //p"
}

# The program's checks, run inside the compositor's session.
# In a locale whose character set is not UTF-8 (POSIX, as a login without a locale has), Qt
# gives X11 the window's older title property, WM_NAME, in Latin-1, and xdotool, which reads
# it, no longer finds the About window's Japanese title: the checks then run in C.UTF-8, as a
# desktop starts its programs in a UTF-8 locale.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

if [ "${1:-}" = --program ]; then
    kind=$2
    program=$3
    err=$(mktemp)
    pid=
    finish() {
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
        rm -f "$err"
    }
    trap finish EXIT
    # What fails is told on standard output, which the caller gathers.
    fail_name=$kind
    fail_file=/dev/stdout
    # The program's window as the compositor lists it: its title and app id, and for kwin
    # that it cannot be maximised and is nobody's transient.
    sway_lists() { sway_windows | grep -qxF "Zirazez|$id"; }
    kwin_lists() { kwin_windows | grep -qxF "Zirazez|$id|false|"; }
    "$program" 2>"$err" &
    pid=$!
    case $kind in
    sway)
        wait_for sway_lists ||
            fail "sway shows no window Zirazez of $id: $(sway_windows | tr '\n' ' ')"
        ;;
    kwin)
        wait_for kwin_lists ||
            fail "kwin shows no unmaximisable window Zirazez of $id: $(kwin_windows | tr '\n' ' ')"
        ;;
    esac
    case $kind in
    sway | kwin)
        # The bell module and libcanberra wait for the first bell: the start loads neither.
        loaded=$(grep -oE '[^ /]*(zirazez-bell|libcanberra)[^ ]*$' "/proc/$pid/maps" | sort -u |
            tr '\n' ' ' || true)
        [ -z "$loaded" ] || fail "the program loaded $loaded as it started"
        ;;
    gnome)
        # The program's own windows, by the process that set their _NET_WM_PID: mutter 48 draws
        # the frames of X11 windows in a client of its own (mutter-x11-frames), whose frame
        # windows carry the titles of the windows they frame.
        window=
        for _ in $(seq 200); do
            window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zirazez$' \
                2>/dev/null | head -n 1 || true)
            [ -n "$window" ] && [ "$(x_property "$window" WM_NAME)" = '"Zirazez"' ] && break
            window=
            sleep 0.05
        done
        [ -n "$window" ] || fail "the calculator is no X11 window: the program did not use Xwayland"
        wait_for bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" ||
            fail "mutter did not frame the calculator"
        read -r left right top bottom < <(x_property "$window" _NET_FRAME_EXTENTS | tr -d ,)
        [ "$top" -gt 0 ] || fail "the calculator has no title bar: frame $left $right $top $bottom"
        allowed=$(x_property "$window" _NET_WM_ALLOWED_ACTIONS)
        [[ $allowed != *MAXIMIZE* ]] || fail "mutter offers maximise on the calculator: $allowed"
        # Centred on the 1280x1024 screen, frame included, to a pixel. The program corrects its
        # place once mutter has framed the window, so the place is read until it is centred, for
        # 5 s at most.
        centred=0
        for _ in $(seq 100); do
            read -r left right top bottom < <(x_property "$window" _NET_FRAME_EXTENTS | tr -d ,)
            x=0 y=0 w=0 h=0
            eval "$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p;
                s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p; s/^ *Width: *\([0-9]*\)/w=\1/p;
                s/^ *Height: *\([0-9]*\)/h=\1/p')"
            outer_x=$((x - left)) outer_y=$((y - top))
            outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
            dx=$((2 * outer_x + outer_w - 1280)) dy=$((2 * outer_y + outer_h - 1024))
            if [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; then
                centred=1
                break
            fi
            sleep 0.05
        done
        [ "$centred" -eq 1 ] ||
            fail "the calculator is not centred: ${outer_w}x${outer_h}+${outer_x}+${outer_y}"

        # The About window, from the Help menu, by the keyboard as a user opens it.
        xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
        xdotool key alt+h
        sleep 0.2
        xdotool key a
        about=
        for _ in $(seq 200); do
            about=$(xdotool search --all --onlyvisible --pid "$pid" --name '^バージョン情報$' \
                2>/dev/null | head -n 1 || true)
            [ -n "$about" ] && break
            sleep 0.05
        done
        [ -n "$about" ] || fail "Alt+H, A opened no About window"
        wait_for bash -c "xprop -id $about _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE" ||
            fail "mutter did not manage the About window"
        allowed=$(x_property "$about" _NET_WM_ALLOWED_ACTIONS)
        [[ $allowed != *MAXIMIZE* && $allowed != *MINIMIZE* ]] ||
            fail "mutter offers maximise or minimise on the About window: $allowed"
        transient=$(xprop -id "$about" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
        [ -n "$transient" ] && [ "$((transient))" = "$window" ] ||
            fail "the About window is transient for $transient, not the calculator $window"
        ;;
    gnome-wayland)
        # Started the same way with the user's choice of Wayland: no X11 window appears, and
        # the program keeps running.
        sleep 1.5
        kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$err")"
        [ -z "$(xdotool search --all --pid "$pid" --name '^Zirazez$' 2>/dev/null)" ] ||
            fail "QT_QPA_PLATFORM=wayland was not followed: the calculator is an X11 window"
        ;;
    esac
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    [ ! -s "$err" ] || fail "the program printed: $(cat "$err")"
    exit 0
fi

# The bell, inside the compositor's session that --trace records: WaylandTest's function bell
# with a PulseAudio server of its own, then what the compositor and the sound server got.
if [ "${1:-}" = --bell ]; then
    test=$2
    module=$(dirname "$test")/modules/zirazez-bell.so
    log=$ZIRAZEZ_COMPOSITOR_LOG
    work=$(mktemp -d /tmp/zirazez-bell.XXXXXX)
    group=
    finish() {
        [ -z "$group" ] || stop_group "$group"
        rm -rf "$work"
    }
    trap finish EXIT
    # The sound server is in a session of its own, which a signal to the check's group misses.
    trap 'exit 130' INT
    trap 'exit 143' TERM
    fail_name="the bell under $ZIRAZEZ_COMPOSITOR"
    fail_file=/dev/stdout
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    sound=$work/sound.log
    : >"$sound"
    server=0
    if command -v pulseaudio >/dev/null; then
        # Its own user's, with nothing but a null sink and the socket the test plays to; -vvvv
        # logs each stream with its properties.
        (cd "$work/home" && exec setsid env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
            pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
            --disable-shm=yes --log-target=stderr -vvvv \
            --load="module-null-sink sink_name=zirazez" \
            --load="module-native-protocol-unix socket=$work/native auth-anonymous=1") \
            </dev/null >"$sound" 2>&1 &
        group=$!
        wait_for test -S "$work/native" || fail "pulseaudio did not start: $(tail -n 5 "$sound")"
        server=1
    fi
    PULSE_SERVER=unix:$work/native QT_QPA_PLATFORM=wayland timeout 30 "$test" bell \
        >"$work/test.log" 2>&1 || fail "WaylandTest bell failed: $(cat "$work/test.log")"
    [ -z "$group" ] || stop_group "$group"
    group=
    # The compositor's part, from its trace: the global it offers and the ring it receives
    # (libwayland 1.23 writes an object as interface#id, earlier ones as interface@id).
    offered=0 rung=0 played=0
    grep -q -- '-> wl_registry[@#][0-9]*\.global([0-9]*, "xdg_system_bell_v1", ' "$log" && offered=1
    ring=$(grep -o 'xdg_system_bell_v1[@#][0-9]*\.ring([^)]*)' "$log" | head -n 1 || true)
    [ -z "$ring" ] || rung=1
    # The sound server's part: a stream of the event "bell" in the event role, played.
    if awk '/Created input [0-9]+ "bell"/ { input = 1; next }
            input && /^I: .*sink-input\.c:     / { properties = properties $0 "\n"; next }
            input { input = 0 }
            END { exit !(properties ~ /event\.id = "bell"/ && properties ~ /media\.role = "event"/) }' \
        "$sound" && grep -q 'zirazez: state: IDLE -> RUNNING' "$sound"; then
        played=1
    fi
    # The module has the compositor's bell where the build generated the protocol's code.
    has_system_bell=0
    grep -qa xdg_system_bell_v1 "$module" 2>/dev/null && has_system_bell=1
    if [ "$offered" -eq 1 ] && [ "$has_system_bell" -eq 1 ]; then
        [ "$rung" -eq 1 ] || fail "$ZIRAZEZ_COMPOSITOR offers xdg_system_bell_v1, but received no ring"
        [ "$played" -eq 0 ] || fail "the compositor's bell was rung, and the sound theme's played as well"
        echo "observed: $ZIRAZEZ_COMPOSITOR received $ring (xdg-system-bell-v1); no sound played"
    else
        [ "$rung" -eq 0 ] || fail "a ring that the compositor did not offer: $ring"
        if [ "$server" -eq 0 ]; then
            echo "observed: $ZIRAZEZ_COMPOSITOR offers no xdg_system_bell_v1; the sound theme's bell not checked: pulseaudio is not installed"
            exit 0
        fi
        [ "$played" -eq 1 ] || fail "$ZIRAZEZ_COMPOSITOR offers no xdg_system_bell_v1$(
            [ "$offered" -eq 0 ] || echo ' to this build'), and the sound server played no bell ($(
            grep -E 'Created input|event\.id|media\.role' "$sound" | tr -s ' ' | tr '\n' ' ' |
                grep . || echo 'no stream'))"
        echo "observed: $ZIRAZEZ_COMPOSITOR offers no xdg_system_bell_v1$(
            [ "$offered" -eq 0 ] || echo ' to this build'); the sound server played the event \"bell\" ($(
            sed -n 's/.*media\.filename = "\(.*\)"/\1/p' "$sound" | head -n 1))"
    fi
    exit 0
fi

build=${1:-build/default}
program=$build/app/zirazez
test=$build/tests/windows/WaylandTest
for built in "$program" "$test"; do
    [ -x "$built" ] || { echo "check-wayland: $built is not built" >&2; exit 2; }
done

out=$(mktemp -d /tmp/zirazez-check-wayland.XXXXXX)
trap 'rm -rf "$out"' EXIT
names=()
pids=()
# Runs a check in the background, bounded to a minute, its output kept for the report.
start() {
    local name=$1
    shift
    names+=("$name")
    (timeout -k 5 60 "$@" >"$out/$name.log" 2>&1) &
    pids+=($!)
}
for compositor in weston sway kwin mutter; do
    start "WaylandTest under $compositor" bash scripts/with-wayland.sh --compositor "$compositor" \
        -- env QT_QPA_PLATFORM=wayland "$test"
done
for compositor in weston sway kwin mutter; do
    start "the bell under $compositor" bash scripts/with-wayland.sh --compositor "$compositor" \
        --trace -- bash "$0" --bell "$test"
done
for compositor in sway kwin; do
    start "the program under $compositor" bash scripts/with-wayland.sh --compositor "$compositor" \
        -- bash "$0" --program "$compositor" "$program"
done
start "the program on GNOME Wayland" bash scripts/with-wayland.sh --compositor mutter --xwayland \
    -- bash "$0" --program gnome "$program"
start "the program on GNOME Wayland, QT_QPA_PLATFORM=wayland" bash scripts/with-wayland.sh \
    --compositor mutter --xwayland -- env QT_QPA_PLATFORM=wayland bash "$0" --program \
    gnome-wayland "$program"

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "passed: ${names[$i]}"
        sed -n 's/^observed: /    /p' "$out/${names[$i]}.log"
    else
        status=1
        echo "FAILED: ${names[$i]}"
        sed 's/^/    /' "$out/${names[$i]}.log"
    fi
done
exit "$status"
