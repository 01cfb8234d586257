#!/usr/bin/env bash
# Types on real keyboard layouts into the calculator's formula box and into a plain Qt text box
# (tests/windows/KeyProbe.cpp), and compares what each got. The layouts are the X server's own
# (setxkbmap): German, French and US-international with their dead keys and AltGr levels, and
# US with a Compose key on the right Alt, whose sequences come from the locale's Compose table
# and from a ~/.XCompose of the session's own; and the German keypad's decimal key, which the
# formula box takes as its point where the plain box types ",". Real key events go from
# xdotool through the X server into the programs; the formula box's text is read back from the
# clipboard after Ctrl+A and Ctrl+C, and its result after Enter and the program's Edit > Copy
# (Alt+E, C).
#
#   bash scripts/check-keyboards.sh [--im none|fcitx5-off|fcitx5-on]... [--table FILE] [PROGRAM]
#
# Each layout runs on an X server of its own (scripts/with-x.sh, under openbox), with no input
# method (none), with fcitx5 running and switched off (fcitx5-off: its keyboard engine of that
# layout composes in the plain box, by conventions of its own), and with fcitx5 switched on in
# Mozc's hiragana mode (fcitx5-on); all three by default. The formula box takes no input
# method, so its text must equal what the plain box gets with no input method, under each
# setting. Where a row names a result (`2^3` typed the German way gives 8), Enter must give it. The table of every row goes to standard
# output, and to FILE with --table. PROGRAM defaults to build/default/app/zirazez.
#
# The sessions run as nobody when run as root, as mozc_server refuses root, with a home and
# runtime folder of their own.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

# The rows: layout, the row's name, the keys typed (xdotool key names), the result Enter must
# give or "-", and, for keys that include one of the calculator's commands (Alt+M stores the
# result, where a plain box types an "m") or that the formula box takes its own way (the
# keypad's decimal key types its point), the formula box's text. The keys go through the
# layout's own key for each keysym. A name in angle brackets is the key whose first keysym it
# is, pressed by its keycode with NumLock on, as a user types on the keypad: <KP_End> is the
# keypad's 1, <KP_Delete> its decimal key. (xdotool, given the keypad's keysyms, would type
# them with Shift and NumLock off, or on a key it maps for the purpose.)
rows() {
    cat <<'EOF'
de	2^3, dead ^ and Space	2 dead_circumflex space 3	8
de	2^3, dead ^ twice	2 dead_circumflex dead_circumflex 3	8
de	dead ^ and a digit	2 dead_circumflex 3	-
de	dead ^ and a letter it has no sequence with	dead_circumflex q	-
de	dead acute and e	dead_acute e	-
de	AltGr+2 and AltGr+q	ISO_Level3_Shift+2 ISO_Level3_Shift+q	-
de	dead ^, then Alt+M (MS) and 5	4 dead_circumflex alt+m 5	45	45
de	dead ^ left pending, then Enter	4 dead_circumflex	4
de	Alt+Shift+M is MS and types no M	7 alt+shift+m	7	7
de	1, the keypad's decimal key (a comma), 5	<KP_End> <KP_Delete> <KP_Begin>	1.5	1.5
fr	2^3, dead ^ and Space	2 dead_circumflex space 3	8
fr	dead ^ and e	dead_circumflex e	-
fr	dead diaeresis and u	dead_diaeresis u	-
us-intl	6^2, dead ^ and Space	6 dead_circumflex space 2	36
us-intl	dead acute and e, dead acute and Space	dead_acute e dead_acute space	-
us-intl	dead diaeresis and a	dead_diaeresis a	-
us-intl	dead ^ and a digit	dead_circumflex 2	-
us-intl	AltGr+2	ISO_Level3_Shift+2	-
compose	Compose x x, Compose - :	Multi_key x x Multi_key minus colon	-
compose	Compose ^ 2	Multi_key asciicircum 2	-
compose	3, the session's own Compose s q	3 Multi_key s q	9
compose	Compose x and a key that ends no sequence	Multi_key x 7	-
EOF
}

# The X layout of each layout name, and fcitx5's name for it.
setxkbmap_args() {
    case $1 in
    de) echo "-layout de" ;;
    fr) echo "-layout fr" ;;
    us-intl) echo "-layout us -variant intl" ;;
    compose) echo "-layout us -option compose:ralt" ;;
    esac
}
fcitx_layout() {
    case $1 in
    compose) echo us ;;
    *) echo "$1" ;;
    esac
}

# The session itself, run as the unprivileged user inside its D-Bus session: types the rows of
# one layout into the plain box and into the formula box, and writes them to $HOME/rows as
# layout, name, plain box's text, formula box's text, result.
if [ "${1:-}" = --session ]; then
    layout=$2
    im=$3
    program=$4
    probe=$5
    session_prologue "check-keyboards ($layout, $im)"

    # The session's own Compose sequence, beside the locale's table.
    printf '%s\n' 'include "%L"' '<Multi_key> <s> <q> : "^2"' >"$HOME/.XCompose"
    # shellcheck disable=SC2046
    setxkbmap $(setxkbmap_args "$layout") || fail "setxkbmap did not take the layout"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8

    case $im in
    fcitx5-off | fcitx5-on)
        # The layout's keyboard engine first and Mozc second, in the one group, whose layout
        # is the session's; with the input method on, Mozc is active in every new window and
        # begins in its hiragana mode.
        active=False
        default=keyboard-$(fcitx_layout "$layout")
        if [ "$im" = fcitx5-on ]; then
            active=True
            default=mozc
        fi
        start_fcitx5 "$log" "$(fcitx_layout "$layout")" "$default" "$active"
        ;;
    esac

    mapfile -t names < <(rows | awk -F '\t' -v l="$layout" '$1 == l { print $2 }')
    mapfile -t keys < <(rows | awk -F '\t' -v l="$layout" '$1 == l { print $3 }')
    # The keys of a row as xdotool takes them: a key in angle brackets by its keycode in this
    # layout. Such a row is typed with NumLock on (numlock_for).
    xdotool_keys() {
        local key
        for key in "$@"; do
            if [[ "$key" == '<'*'>' ]]; then
                keycode "${key:1:-1}" || return 1
            else
                echo "$key"
            fi
        done
    }
    numlock=()
    for i in "${!keys[@]}"; do
        [[ "${keys[$i]}" == *'<'* ]] && numlock[i]=1
        # shellcheck disable=SC2086
        keys[i]=$(xdotool_keys ${keys[$i]} | tr '\n' ' ') ||
            fail "a key of \"${names[$i]}\" is first on no key of this layout: ${keys[$i]}"
    done
    numlock_for() {
        [ -n "${numlock[$1]:-}" ] || return 0
        numlock_on
    }

    # The plain box: each row's keys and Enter, which prints the box's text.
    "$probe" >"$log/probe.out" 2>"$log/probe.log" &
    probe_pid=$!
    active_window KeyProbe >/dev/null || fail "the plain text box did not become active"
    if [ "$im" = fcitx5-on ]; then
        wait_for bash -c '[ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = mozc ]' ||
            fail "Mozc is not active: fcitx5-remote says $(fcitx5-remote) $(fcitx5-remote -n)"
    elif [ "$im" = fcitx5-off ]; then
        wait_for bash -c '[ "$(fcitx5-remote)" = 1 ]' ||
            fail "fcitx5 is not switched off: fcitx5-remote says $(fcitx5-remote)"
    fi
    lines() { wc -l <"$log/probe.out"; }
    for i in "${!keys[@]}"; do
        numlock_for "$i"
        # shellcheck disable=SC2086
        xdotool key --delay 40 ${keys[$i]} Return
        # With the input method on, an Enter may only commit Mozc's composition, or choose
        # among the candidates of a conversion (Space converts): Enter again until the line
        # comes, a few times.
        printed=0
        for _ in 1 2 3 4 5; do
            TRIES=20 wait_for bash -c "[ \$(wc -l <'$log/probe.out') -gt $i ]" && {
                printed=1
                break
            }
            xdotool key Return
        done
        [ "$printed" -eq 1 ] || fail "the plain box printed nothing for \"${names[$i]}\""
    done
    kill "$probe_pid" 2>/dev/null || true
    wait "$probe_pid" 2>/dev/null || true
    mapfile -t plain <"$log/probe.out"

    # The formula box: each row's keys, its text copied, then Enter and the result copied.
    "$program" >"$log/program.log" 2>&1 &
    program_pid=$!
    active_window Zirazez >/dev/null || fail "the calculator window did not become active"
    # What the clipboard holds once the keys have copied something other than the mark
    # put on it before; the mark itself, when they copy nothing in 3 s. (A copy that came
    # later would be read as the next row's.)
    copied() {
        printf '%s' '(nothing)' | xclip -selection clipboard
        xdotool key --delay 40 "$@"
        local text=
        for _ in $(seq 60); do
            text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
            [ "$text" != '(nothing)' ] && break
            sleep 0.05
        done
        printf '%s' "$text"
    }
    : >"$HOME/rows"
    for i in "${!keys[@]}"; do
        numlock_for "$i"
        # shellcheck disable=SC2086
        xdotool key --delay 40 Escape ctrl+a BackSpace ${keys[$i]}
        formula=$(copied ctrl+a ctrl+c)
        [ "$formula" = '(nothing)' ] && formula=
        result=$(copied Return alt+e c)
        printf '%s\t%s\t%s\t%s\t%s\n' "$layout" "${names[$i]}" "${plain[$i]}" "$formula" \
            "$result" >>"$HOME/rows"
    done
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    echo "check-keyboards ($layout, $im): typed ${#keys[@]} rows" >>"$verdict"
    exit 0
fi

ims=()
table=
program=build/default/app/zirazez
probe=build/default/tests/windows/KeyProbe
while [ $# -gt 0 ]; do
    case $1 in
    --im) ims+=("$2"); shift ;;
    --table) table=$2; shift ;;
    *) program=$1 ;;
    esac
    shift
done
[ ${#ims[@]} -gt 0 ] || ims=(none fcitx5-off fcitx5-on)
require_built "$program" "$probe"
program=$(realpath "$program")
probe=$(realpath "$probe")
results=$(mktemp -d /tmp/zirazez-keyboards.XXXXXX)
trap 'rm -rf "$results"' EXIT

# One layout under one input-method setting, on an X server of its own; its rows go to
# $results/<im>-<layout>.
run_one() {
    local layout=$1 im=$2 work status=0
    work=$(mktemp -d /tmp/zirazez-keys.XXXXXX)
    session_prepare "$work" "$program" "$probe"
    run_session "$work" 120 "$layout" "$im" "$work/bin/zirazez" "$work/bin/KeyProbe" ||
        status=$?
    if [ "$status" -ne 0 ]; then
        cat "$work/home/verdict" 2>/dev/null ||
            echo "check-keyboards ($layout, $im): the session ended with status $status"
        session_messages "$work"
    fi
    cp "$work/home/rows" "$results/$im-$layout" 2>/dev/null || true
    end_session "$work"
    return "$status"
}

layouts=$(rows | cut -f1 | uniq)
status=0
for im in "${ims[@]}"; do
    case $im in
    none | fcitx5-off | fcitx5-on) ;;
    *) echo "check-keyboards: unknown setting '$im' (none, fcitx5-off or fcitx5-on)" >&2; exit 2 ;;
    esac
done
# The sessions without an input method first: they give the texts that the formula box must
# get under an input method too. The layouts of one setting run side by side.
order=()
for im in none fcitx5-off fcitx5-on; do
    [[ " ${ims[*]} " == *" $im "* ]] && order+=("$im")
done
if [[ " ${order[*]} " != *" none "* ]]; then
    order=(none "${order[@]}")
fi
for im in "${order[@]}"; do
    pids=()
    for layout in $layouts; do
        run_one "$layout" "$im" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
done

# The table, and the rows that fail.
report=$results/table
printf '%s\n' "| setting | layout | keys | plain box | formula box | result |" \
    "|---|---|---|---|---|---|" >"$report"
failures=$results/failures
: >"$failures"
for im in "${order[@]}"; do
    for layout in $layouts; do
        [ -s "$results/$im-$layout" ] || {
            echo "$im, $layout: no rows" >>"$failures"
            continue
        }
        while IFS=$'\t' read -r _ name plainText formula result; do
            expected=$(rows | awk -F '\t' -v l="$layout" -v n="$name" '$1 == l && $2 == n { print $4 }')
            reference=$plainText
            own=$(rows | awk -F '\t' -v l="$layout" -v n="$name" '$1 == l && $2 == n { print $5 }')
            if [ -n "$own" ]; then
                reference=$own
            elif [ "$im" != none ]; then
                reference=$(awk -F '\t' -v n="$name" '$2 == n { print $3 }' "$results/none-$layout")
            fi
            printf '| %s | %s | %s | `%s` | `%s` | %s |\n' "$im" "$layout" "$name" "$plainText" \
                "$formula" "$result" >>"$report"
            if [ "$formula" != "$reference" ]; then
                echo "$im, $layout, $name: the formula box got \"$formula\", a plain text box \"$reference\"" >>"$failures"
            fi
            if [ "$expected" != - ] && [ "$result" != "$expected" ]; then
                echo "$im, $layout, $name: Enter gave \"$result\", not $expected" >>"$failures"
            fi
        done <"$results/$im-$layout"
    done
done
cat "$report"
[ -n "$table" ] && cp "$report" "$table"
if [ -s "$failures" ]; then
    sed 's/^/check-keyboards: /' "$failures" >&2
    status=1
fi
exit "$status"
