#!/usr/bin/env bash
# Plays a session with the Orca screen reader, as a blind user meets the calculator: Orca, the
# accessibility bus and speech-dispatcher with espeak-ng run as an unprivileged user in one
# D-Bus session, on an Xvfb of its own under openbox, and the speech goes to a file. Keys go
# through the X server (xdotool) into the real window, so that Qt's accessibility bridge hands
# each one to Orca before the window sees it. From the texts Orca speaks (Orca 43 of Debian 12
# and Orca 48 of Debian 13) it checks that Enter speaks the result and Alt+M the memory, those
# words alone, and the About window its product and version once; and that the access keys
# act while Orca listens: MS, Escape, MR, Enter and Copy put the result on the clipboard.
#
#   bash scripts/check-orca.sh [--locale LOCALE]... [PROGRAM]
#
# One session for each locale, ja_JP.UTF-8 and C.UTF-8 unless named; PROGRAM defaults to the
# release build's. On a failure it prints what Orca said.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."
nobody=65534

# --- Inside the session, as the unprivileged user ---------------------------------------------
if [ "${1:-}" = --session ]; then
    out=$2
    program=$3
    log=$out/orca.log
    pids=()
    # Orca runs under script(1), which gives it a terminal: only then is its debug output
    # written as it happens. Orca refuses to start while another of the same user runs, so
    # each process ends, and is gone, before the next session starts: first what runs under
    # the processes started here (Orca under script), then those.
    stop() {
        local pid orca children=()
        if [ -n "${runner:-}" ]; then
            orca=$(ps -o pid= --ppid "$runner" 2>/dev/null || true)
            if [ -n "$orca" ]; then
                kill $orca 2>/dev/null || true
                for _ in $(seq 50); do
                    kill -0 $orca 2>/dev/null || break
                    sleep 0.1
                done
            fi
        fi
        for pid in "${pids[@]}"; do
            children+=($(ps -o pid= --ppid "$pid" 2>/dev/null || true))
        done
        kill "${children[@]}" "${pids[@]}" 2>/dev/null || true
        wait 2>/dev/null || true
    }
    trap stop EXIT
    fail_file=$out/failures
    # What Orca has said since the offset, one utterance a line: the text inside the quotes
    # of each SPEECH OUTPUT, its lines joined by spaces. The echo of a typed key is left out:
    # Orca 43 and 48 write it with nothing but {'established': False} after the quotes, set
    # off by a space, where what they present otherwise has no space there (43) or names the
    # voice's family (48). Orca 43 ends a presented text with a full stop, which is dropped.
    spoken() {
        tail -c +"$1" "$log" | tr -d '\r' | awk '
            function close_if_done() {
                if (said !~ /\047 ?\{\047established\047/)
                    return
                echo = said ~ /\047 \{\047established\047: False\}$/
                sub(/\047 ?\{\047established\047.*$/, "", said)
                sub(/\.$/, "", said)
                if (!echo)
                    print said
                open = 0
            }
            /^[0-9][0-9]:[0-9][0-9]:[0-9.]+ - SPEECH OUTPUT: \047/ {
                said = $0
                sub(/^[^\047]*\047/, "", said)
                open = 1
                close_if_done()
                next
            }
            /^[0-9][0-9]:[0-9][0-9]:[0-9.]+ - / { open = 0; next }
            open { sub(/^ +/, ""); said = said " " $0; close_if_done() }'
    }
    size() { stat -c %s "$log"; }
    # Waits until Orca, since the offset, has said the texts given, exactly these and nothing
    # else, in this order.
    expect_said() {
        local since=$1 what=$2 heard=
        shift 2
        local wanted
        wanted=$(printf '%s\n' "$@")
        for _ in $(seq 100); do
            heard=$(spoken "$since")
            [ "$heard" = "$wanted" ] && return 0
            sleep 0.1
        done
        fail "Orca did not say $what as [$(paste -sd '|' <<<"$wanted")]," \
            "but as [$(paste -sd '|' <<<"$heard")]"
    }
    # Waits until Orca, since the offset, has said a text that matches the expression.
    expect() {
        local since=$1 pattern=$2 what=$3
        for _ in $(seq 100); do
            spoken "$since" | grep -qE "$pattern" && return 0
            sleep 0.1
        done
        fail "Orca did not say $what (a text matching '$pattern')"
    }
    keys() {
        local key
        for key in "$@"; do
            xdotool key --clearmodifiers "$key"
            sleep 0.25
        done
    }

    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/bus.log" 2>&1 &
    pids+=($!)
    speech-dispatcher --run-single --timeout 0 >"$out/speech-dispatcher.log" 2>&1 &
    pids+=($!)
    script -qfc "exec orca --debug-file=/dev/tty" "$log" >/dev/null 2>&1 </dev/null &
    runner=$!
    pids+=($!)
    # Orca up to 43 writes 'Startup complete' once it listens; Orca 48 writes that it starts
    # its AT-SPI main event loop.
    started='Startup complete|Starting Atspi main event loop'
    for _ in $(seq 200); do
        grep -aqE "$started" "$log" 2>/dev/null && break
        sleep 0.1
    done
    grep -aqE "$started" "$log" 2>/dev/null || fail "Orca did not start"

    start=$(size)
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$out/program.log" 2>&1 &
    pids+=($!)
    window=$(find_window 20 --onlyvisible --name '^Zirazez$') ||
        fail "the calculator window did not appear"
    xdotool windowactivate "$window" 2>/dev/null || true
    expect "$start" "^Zirazez$" "the window's title as it opened"

    # Each result is said as shown, without a word for the kind of message before it.
    xdotool type --delay 40 '12.5*(3+4)^2'
    sleep 0.25
    at=$(size)
    keys Return
    expect_said "$at" "the result of Enter alone" 612.5

    at=$(size)
    keys alt+m
    expect_said "$at" "the memory after Alt+M alone" "メモリー 612.5"

    # The access keys act in order while Orca listens: MS has stored the result, Escape
    # clears it, MR brings the memory back, Enter evaluates it and Copy takes the result.
    xclip -selection clipboard -i /dev/null
    at=$(size)
    keys Escape alt+r Return
    expect_said "$at" "the results of Escape, Alt+R and Enter" 0 612.5
    keys alt+e c
    clipboard=
    for _ in $(seq 50); do
        clipboard=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ "$clipboard" = 612.5 ] && break
        sleep 0.1
    done
    [ "$clipboard" = 612.5 ] ||
        fail "MS, Escape, MR, Enter and Copy left '$clipboard' on the clipboard, not '612.5'"

    # The About window is said by its title and kind, then its labels from the top: the
    # product and version line once, then the copyright.
    at=$(size)
    keys alt+h a
    version='version [0-9]+\.[0-9]+\.[0-9]+'
    expect "$at" "^バージョン情報 (ダイアログ|dialog) Zirazez $version Copyright " \
        "the About window's title, kind, product and version as it opened"
    twice=$(spoken "$at" | grep -E "$version.*$version" || true)
    [ -z "$twice" ] || fail "Orca said the version twice: '$twice'"
    keys Return
    exit 0
fi

# --- On the X server, as root: one session for each locale -----------------------------------
if [ "${1:-}" = --on-x ]; then
    shift
    program=$1
    shift
    xhost "+si:localuser:$(id -nu $nobody)" >/dev/null
    status=0
    for locale in "$@"; do
        work=$(mktemp -d /tmp/zirazez-orca.XXXXXX)
        session_folders "$work"
        mkdir -p "$work/home/.config" "$work/out"
        # The program and this script are copied where the unprivileged user can reach them.
        install -m 755 "$program" "$work/zirazez"
        copy_scripts "$work"
        cp -r /etc/speech-dispatcher "$work/home/.config/speech-dispatcher"
        # Speech goes to a file: without a sound device speech-dispatcher cannot speak, and
        # Orca waits for it.
        echo 'AudioOutputMethod "alsa"' >>"$work/home/.config/speech-dispatcher/speechd.conf"
        printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' \
            "$work/out/speech.raw" >"$work/home/.asoundrc"
        chown -R "$session_user:$session_user" "$work/home" "$work/out"

        # The accessibility bus announces itself on the root window too: the one of an earlier
        # session, gone with it, must not be found.
        xprop -root -remove AT_SPI_BUS 2>/dev/null || true
        started=$SECONDS
        result=0
        # A session of its own, so that every process it leaves behind is found and ended.
        setsid --wait "${session_as[@]}" \
            env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home" \
            XDG_RUNTIME_DIR="$work/runtime" LANG="$locale" LC_ALL="$locale" \
            timeout 90 dbus-run-session -- bash "$work/check-orca.sh" --session \
            "$work/out" "$work/zirazez" >"$work/out/session.log" 2>&1 &
        session=$!
        wait "$session" || result=$?
        # What the session left behind: its own processes, and those that script(1) moved to
        # a session of their own (Orca among them), which still have the session's home.
        left() {
            ps -o pid= -s "$session" 2>/dev/null || true
            session_processes "$session_user" "$work/home"
        }
        # Orca refuses to start while an Orca of the same user is there, even one that is
        # still exiting: the next session starts once every process of this one is gone,
        # waited for at most 10 s.
        for _ in $(seq 100); do
            pids=$(left)
            [ -n "$pids" ] || break
            kill -9 $pids 2>/dev/null || true
            sleep 0.1
        done
        if [ -n "$(left)" ]; then
            echo "check-orca: $locale: processes of the session still ran 10 s after it ended:"
            ps -o pid=,stat=,args= -p "$(left | tr '\n' ',' | sed 's/,$//')" | sed 's/^/  /'
            status=1
        fi

        if [ "$result" -eq 0 ]; then
            echo "check-orca: $locale: passed in $((SECONDS - started)) s"
        else
            status=1
            echo "check-orca: $locale: FAILED after $((SECONDS - started)) s (status $result)"
            if [ -s "$work/out/failures" ]; then
                sed 's/^/  /' "$work/out/failures"
            fi
            echo "  what Orca said:"
            tr -d '\r' <"$work/out/orca.log" 2>/dev/null | grep -a 'SPEECH OUTPUT' |
                sed 's/^/    /' || echo "    nothing"
            tail -n 20 "$work/out/session.log" "$work/out/program.log" 2>/dev/null |
                sed 's/^/  /'
            echo "  the session's files are kept in $work"
        fi
        [ "$result" -ne 0 ] || rm -rf "$work"
    done
    exit "$status"
fi

# --- From the command line --------------------------------------------------------------------
locales=()
program=build/default/app/zirazez
while [ $# -gt 0 ]; do
    case $1 in
    --locale) locales+=("$2"); shift ;;
    --locale=*) locales+=("${1#--locale=}") ;;
    *) program=$1 ;;
    esac
    shift
done
[ ${#locales[@]} -gt 0 ] || locales=(ja_JP.UTF-8 C.UTF-8)
[ -x "$program" ] || { echo "check-orca: no program at $program" >&2; exit 2; }
# Orca runs as another user, so that it never meets the Orca of the user's own desktop: a
# user other than root goes through sudo.
if [ "$(id -u)" -ne 0 ]; then
    exec sudo bash scripts/check-orca.sh "${locales[@]/#/--locale=}" "$program"
fi
exec bash scripts/with-x.sh --wm -- bash scripts/check-orca.sh --on-x "$program" "${locales[@]}"
